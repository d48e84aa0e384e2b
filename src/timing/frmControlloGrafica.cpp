/*
 * Lets the operator fill the `Grafica` table that the scoreboard reads, and builds its controls in
 * code from design positions given in twips. There is one window, reached through `instance()`.
 * `mostra` runs `Form_Load` only when the window is not loaded, and `closeEvent` marks it
 * unloaded, so the next `mostra` resets the boxes and places the window again. Every display
 * button ends in `cmdVisualizzaGara_Click`. `cmdBatteria` first sets `modoGrafica` to ask for the
 * line-up by lane, and `cmdOrdineArrivoComp` first clears the heat to ask for the whole event.
 * Each write replaces the table's 21 rows, a header plus 20 lines, in one transaction, and sets
 * `flagChiusuraGrafica` to -1 on success.
 */
#include "timing/frmControlloGrafica.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "shell/Boxes.h"
#include "shell/Events.h"
#include "shell/FirstRowJoins.h"
#include "shell/Globals.h"
#include "shell/ResultRule.h"
#include "shell/SwimTimes.h"
#include "shell/deOrvex.h"
#include "shell/WorkArea.h"
#include "shell/frmMain.h"
#include "timing/frmGrafica.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

// Design positions are in twips.
int px(int twips)
{
    // 15 twips per pixel, with integer division: 840 gives 56 and 11490 gives 766.
    return twips / 15;
}

// Row 0 holds the header; rows 1 to 20 hold the lines.
constexpr int kRigheGrafica = 21; // header and 20 lines

// The blank entries are real items in the box, so an empty event can be chosen.
const char* const kGare[] = {
    "",      "SL25",   "SL50",   "SL100",   "SL200",   "SL400",  "SL800",  "SL1500", "",       "DO25",
    "DO50",  "DO100",  "DO200",  "",        "RA25",    "RA50",   "RA100",  "RA200",  "",       "FA25",
    "FA50",  "FA100",  "FA200",  "",        "MI100",   "MI200",  "MI400",  "",       "SL4X25", "SL4X50",
    "SL4X100", "SL4X200", "SL6X50", "",     "DO4X25",  "DO4X50", "RA4X25", "RA4X50", "FA4X25", "FA4X50",
    "",      "MI4X25", "MI4X50", "MI4X100", "",        "PD1",    "PD2",    "PD3",    "PD4",    "PD5",
    "",      "OS50",   "OS100",  "OS200",   "TR25",    "TR50",   "TP50",   "PI50",   "MX100",  "PT100",
    "MP50",  "MP100",  "LS200",  "LT25",    "",        "OS4X50", "SM4X25", "MX4X50", "XL4X50"};
// Fixes the list at 69 codes, so adding or removing a code breaks the build until this count
// changes too.
static_assert(std::size(kGare) == 69);

QComboBox* box(QWidget* parent, const char* name, const QStringList& items, int left, int top, int width)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    // Stores the count of fixed items; `Form_Load` trims each box back to this count.
    c->setProperty("voci", int(items.size()));
    c->setCurrentIndex(-1);
    // The 22 pixels move every control below the menu bar, which is 22 pixels high.
    c->setGeometry(px(left), px(top) + 22, px(width), 22);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(left), px(top) + 22, px(width), 28);
    // The design widths fit the captions only in a small type.
    QFont f = b->font();
    f.setPointSizeF(7.5);
    b->setFont(f);
    return b;
}

// The lane as it opens a scoreboard line: the number in the fourth character, lane 10 one
// character earlier.
QString prefissoCorsia(int corsia)
{
    // "   5  " is six characters and " 10  " is five, so after lane 10 the name starts one
    // position earlier than after a single-digit lane.
    if (corsia == 10)
        return QStringLiteral(" 10  ");
    return QStringLiteral("   ") + QString::number(corsia) + QStringLiteral("  ");
}

} // namespace

frmControlloGrafica& frmControlloGrafica::instance()
{
    // Created on the first call and never deleted; every later call returns the same window.
    static frmControlloGrafica* w = new frmControlloGrafica();
    return *w;
}

void frmControlloGrafica::mostra()
{
    frmControlloGrafica& w = instance();
    // Read before `Form_Load`, which sets `m_loaded`, so the setup below runs only when the window
    // opens.
    const bool apri = !w.m_loaded;
    if (apri)
        w.Form_Load();
    frmMain::instance().showChild(&w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    // `setWindowFlags` hides the subwindow, so `show()` is needed after it. The size is fixed only
    // after `adjustSize` has fitted the contents.
    if (sub && apri) {
        // Fixed size, no minimise or maximise button, near the bottom of the main window.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->adjustSize();
        sub->setFixedSize(sub->size());
        WorkArea::place(sub, QPoint(px(400), px(8700)));
        sub->show();
    }
    w.activateWindow();
    // The event box gets the focus on every call, including when an open window comes to the
    // front.
    w.cboGara->setFocus();
}

frmControlloGrafica::frmControlloGrafica()
{
    setObjectName(QStringLiteral("frmControlloGrafica"));
    setWindowTitle(QStringLiteral("Controllo Grafica"));
    buildControls();
}

void frmControlloGrafica::buildControls()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuControlloGrafica2 = menuBar->addAction(QStringLiteral("Controllo Grafica"));
    mnuControlloGrafica2->setObjectName(QStringLiteral("mnuControlloGrafica2"));
    mnuGrafica2 = menuBar->addAction(QStringLiteral("Finestra Grafica"));
    mnuGrafica2->setObjectName(QStringLiteral("mnuGrafica2"));
    menuBar->setGeometry(0, 0, px(11490), 22);
    // Only the "Finestra Grafica" action is connected to a handler here.
    connect(mnuGrafica2, &QAction::triggered, this, &frmControlloGrafica::mnuGrafica2_Click);

    QStringList gare;
    for (const char* g : kGare)
        gare.append(QString::fromLatin1(g));
    // Years from 1980 up to the current year.
    const QStringList anni = Boxes::yearsToThisYear(1980);
    // The leading empty entry lets the box hold no heat; heats 1 to 23 follow.
    QStringList batterie{QString()};
    for (int b = 1; b <= 23; ++b)
        batterie.append(QString::number(b));

    QFont piccolo = font();
    piccolo.setPointSizeF(7);
    auto* lblGara = new QLabel(QStringLiteral("Gara"), this);
    lblGara->setGeometry(px(120), px(240) + 22, px(700), 22);
    auto* lblLivello = new QLabel(QStringLiteral("Livello"), this);
    lblLivello->setGeometry(px(120), px(720) + 22, px(700), 22);
    lblTipoSesso = new QLabel(QStringLiteral("Tipo                                Sesso "), this);
    lblTipoSesso->setObjectName(QStringLiteral("lblTipoSesso"));
    lblTipoSesso->setFont(piccolo);
    lblTipoSesso->setGeometry(px(840), 22, px(2055), px(240));
    lblCategoriaAnno = new QLabel(QStringLiteral("Categoria                               Anno"), this);
    lblCategoriaAnno->setObjectName(QStringLiteral("lblCategoriaAnno"));
    lblCategoriaAnno->setFont(piccolo);
    lblCategoriaAnno->setGeometry(px(3120), 22, px(2400), px(240));
    auto* lblIntervallo = new QLabel(QStringLiteral("Intervallo"), this);
    lblIntervallo->setGeometry(px(9480), px(120) + 22, px(1150), 22);

    cboGara = box(this, "cboGara", gare, 840, 240, 1095);
    cboSessoGara = box(this, "cboSessoGara", {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}, 2160,
                       240, 735);
    cboCategoriaGara = box(this, "cboCategoriaGara",
                           {QString(), QStringLiteral("Propaganda"), QStringLiteral("Esordienti B"),
                            QStringLiteral("Esordienti A"), QStringLiteral("Ragazzi"), QStringLiteral("Juniores"),
                            QStringLiteral("Cadetti"), QStringLiteral("Seniores"), QStringLiteral("Assoluti")},
                           3120, 240, 1455);
    cboAnnoGara = box(this, "cboAnnoGara", anni, 4680, 240, 735);
    cboLivelloGara = box(this, "cboLivelloGara",
                         {QString(), QStringLiteral("Eliminatorie"), QStringLiteral("Semi-Finali"),
                          QStringLiteral("Finali"), QStringLiteral("Spareggio"), QStringLiteral("Fuori Gara")},
                         840, 720, 1455);
    cboTipo = box(this, "cboTipo", {QStringLiteral("Serie"), QStringLiteral("Batteria")}, 3480, 720, 1095);
    cboBatteria = box(this, "cboBatteria", batterie, 4680, 720, 735);
    cboIntervallo = box(this, "cboIntervallo",
                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, 10680,
                        120, 735);

    cmdBatteria = button(this, "cmdBatteria", QStringLiteral("Composizione  Batteria"), 5760, 120, 1815);
    cmdVisualizzaGara = button(this, "cmdVisualizzaGara", QStringLiteral("Ordine di Arrivo Batt."), 5760, 600, 1815);
    cmdCancella = button(this, "cmdCancella", QStringLiteral("Cancella"), 7680, 120, 1695);
    cmdOrdineArrivoComp =
        button(this, "cmdOrdineArrivoComp", QStringLiteral("Ordine di Arrivo Comp."), 7680, 600, 1695);
    cmdEsci = button(this, "cmdEsci", QStringLiteral("Esci"), 10680, 600, 735);
    connect(cmdBatteria, &QPushButton::clicked, this, &frmControlloGrafica::cmdBatteria_Click);
    connect(cmdVisualizzaGara, &QPushButton::clicked, this, &frmControlloGrafica::cmdVisualizzaGara_Click);
    connect(cmdCancella, &QPushButton::clicked, this, &frmControlloGrafica::cmdCancella_Click);
    connect(cmdOrdineArrivoComp, &QPushButton::clicked, this, &frmControlloGrafica::cmdOrdineArrivoComp_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmControlloGrafica::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    // Captions whole in the font in use: a row that needs more room widens the window.
    Boxes::fitCaptions({cmdBatteria, cmdCancella, lblIntervallo, cboIntervallo});
    Boxes::fitCaptions({cmdVisualizzaGara, cmdOrdineArrivoComp, cmdEsci});
    // The width is the design width (766 px), or the right edge of the widest row plus 1 + 5
    // pixels when that is larger. The height is 72 + 40 pixels.
    const int right = std::max(cboIntervallo->geometry().right(), cmdEsci->geometry().right());
    setFixedSize(std::max(px(11490), right + 1 + px(75)), px(1080) + 40);
}

void frmControlloGrafica::Form_Load()
{
    m_loaded = true;
    // Clears any line-up request left pending from an earlier opening.
    modoGrafica.clear();
    for (QComboBox* c : {cboGara, cboSessoGara, cboCategoriaGara, cboAnnoGara, cboLivelloGara, cboTipo, cboBatteria}) {
        // Values added by earlier presets leave with the window.
        const int fisse = c->property("voci").toInt();
        while (c->count() > fisse)
            c->removeItem(c->count() - 1);
        c->setCurrentIndex(-1);
    }
    // The interval box opens at "3" each time the window loads.
    cboIntervallo->setCurrentText(QStringLiteral("3"));
}

void frmControlloGrafica::closeEvent(QCloseEvent* e)
{
    // Lets the next `mostra` reset the boxes and place the window again.
    m_loaded = false;
    e->accept();
}

void frmControlloGrafica::cmdEsci_Click()
{
    frmMain::instance().closeChild(this);
}

void frmControlloGrafica::mnuGrafica2_Click()
{
    frmGrafica::mostra();
}

void frmControlloGrafica::scegli(QComboBox* box, const QString& value)
{
    // An empty value clears the box even when the list holds an empty item.
    if (value.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    int i = Boxes::findKey(box, value);
    // The added item stays until the next `Form_Load` trims it.
    if (i < 0) {
        // A value the fixed list lacks (a later year, another category): the write must still
        // select the event it came with.
        box->addItem(value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void frmControlloGrafica::preset(const QString& gara, const QString& sesso, const QString& anno,
                                 const QString& categoria, const QString& livello, const QString& batteria,
                                 const QString& tipo)
{
    scegli(cboGara, gara);
    scegli(cboSessoGara, sesso);
    scegli(cboAnnoGara, anno);
    scegli(cboCategoriaGara, categoria);
    scegli(cboLivelloGara, livello);
    scegli(cboBatteria, batteria);
    scegli(cboTipo, tipo);
}

void frmControlloGrafica::cmdBatteria_Click()
{
    // `cmdVisualizzaGara_Click` reads this value and clears it at once, so it affects only this
    // one write.
    modoGrafica = QStringLiteral("Batteria");
    cmdVisualizzaGara_Click();
}

void frmControlloGrafica::cmdOrdineArrivoComp_Click()
{
    // With no heat chosen, the write covers the whole event and the header mode becomes "ArrivoC".
    cboBatteria->setCurrentIndex(-1);
    cmdVisualizzaGara_Click();
}

namespace {

// The table's rows in ID order, after adding the rows a short table lacks.
QList<qint64> righeGrafica(Connection& db, bool& ok)
{
    // A table of 18 rows gets 3 inserted rows. A table longer than 21 rows keeps all of them, and
    // the writes then use the first 21 by ID. Each new ID comes from `last_insert_rowid()`.
    QList<qint64> ids;
    Recordset r(QString(), &db);
    ok = r.open(QStringLiteral("SELECT ID FROM Grafica ORDER BY ID"));
    if (!ok)
        return ids;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        ids.append(r.value(QStringLiteral("ID")).toLongLong());
    while (ids.size() < kRigheGrafica) {
        if (db.execute(QStringLiteral("INSERT INTO Grafica (progressivo, cognomenome, societa, tempo) "
                                      "VALUES ('', '', '', '')")) < 0) {
            ok = false;
            return ids;
        }
        ids.append(db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
    }
    return ids;
}

bool svuota(Connection& db)
{
    // Blanks every row, including any beyond the 21 that are used; an update of zero rows still
    // succeeds.
    return db.execute(QStringLiteral("UPDATE Grafica SET progressivo = '', cognomenome = '', societa = '', tempo = ''")) >= 0;
}

// The writes are rolled back first: a box left open must not keep the file locked.
void segnalaErrore(Connection& db, Transaction& t)
{
    // The message is taken before the rollback, which runs on the same connection.
    const QString error = db.lastError();
    t.rollback();
    Dialogs::msgBox(QStringLiteral("Errore nella scrittura della tabella Grafica: ") + error,
                    Dialogs::Buttons::OK, Dialogs::Icon::Critical);
}

} // namespace

bool frmControlloGrafica::pulisciGrafica()
{
    Connection& db = deOrvex::Manifestazione();
    // The added rows and the blanking are committed together or not at all.
    Transaction t(db);
    bool ok = false;
    // Only `ok` matters here; the row IDs are not needed for blanking.
    righeGrafica(db, ok);
    if (!ok || !svuota(db) || !t.commit()) {
        segnalaErrore(db, t);
        return false;
    }
    return true;
}

void frmControlloGrafica::cmdCancella_Click()
{
    pulisciGrafica();
}

void frmControlloGrafica::cmdVisualizzaGara_Click()
{
    // Taken and cleared at once, so a direct press of the display button writes an arrival order.
    const bool composizione = modoGrafica == u"Batteria";
    modoGrafica.clear();
    const QString gara = cboGara->currentText();
    const QString batteria = cboBatteria->currentText();
    const bool conBatteria = !batteria.isEmpty();
    // Relay codes have 'X' as their fourth character: "SL4X25" does, "MX100" does not.
    const bool staffetta = gara.mid(3, 1) == u"X";

    // 1. Selection. A missing result counts as no result: taken only with a note, after every time.
    // The first athlete and club row of each code, so a code held twice never shows a swimmer twice.
    QString sql =
        QStringLiteral("SELECT I.Corsia, I.TempoConseguito, I.Note, A.Cognome, A.Nome, S.Societa FROM Iscrizioni I") +
        FirstRowJoins::atleta(QStringLiteral("I"), QStringLiteral("A")) +
        FirstRowJoins::societa(QStringLiteral("I"), QStringLiteral("S")) +
        QStringLiteral(" WHERE IFNULL(CAST(I.Gara AS TEXT), '') = ? COLLATE NOCASE "
                       "AND IFNULL(CAST(I.SessoGara AS TEXT), '') = ? COLLATE NOCASE "
                       "AND IFNULL(CAST(I.CategoriaGara AS TEXT), '') = ? COLLATE NOCASE "
                       "AND IFNULL(CAST(I.AnnoGara AS TEXT), '') = ? COLLATE NOCASE "
                       "AND IFNULL(CAST(I.LivelloGara AS TEXT), '') = ? COLLATE NOCASE");
    // The values follow the order of the placeholders. Because of `IFNULL` and `CAST`, an empty
    // box matches both NULL and empty stored values, and `NOCASE` ignores letter case.
    QVariantList params{gara, cboSessoGara->currentText(), cboCategoriaGara->currentText(),
                        cboAnnoGara->currentText(), cboLivelloGara->currentText()};
    if (conBatteria) {
        sql += QStringLiteral(" AND I.Batteria = ?");
        params.append(batteria.toInt());
    }
    // The line-up lists every entry by lane, whatever its result. The arrival order keeps entries
    // with a time, or entries that have a note.
    if (composizione) {
        sql += QStringLiteral(" ORDER BY I.Corsia, I.ID");
    } else {
        // A row with a status lists after every time with its note, whatever time it keeps.
        sql += QStringLiteral(" AND (NOT ") + ResultRule::sqlIsNoResult(QStringLiteral("I.TempoConseguito")) +
               QStringLiteral(" OR IFNULL(I.Note, '') <> '') ORDER BY ") +
               ResultRule::sqlRankedTime(QStringLiteral("I.TempoConseguito"), QStringLiteral("I.Note")) +
               QStringLiteral(", IFNULL(A.Cognome, ''), IFNULL(A.Nome, ''), I.ID");
    }

    Connection& db = deOrvex::Manifestazione();
    Recordset sel(QString(), &db);
    // If the read fails, the table is left as it was and the flag is not set.
    if (!sel.open(sql, params)) {
        Dialogs::msgBox(QStringLiteral("Errore nella lettura delle iscrizioni: ") + sel.lastError(),
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }

    // The whole table in one transaction: a refresh of the board never sees half of it.
    Transaction t(db);
    bool ok = false;
    const QList<qint64> ids = righeGrafica(db, ok);
    // Blanking first means rows past the selection end up empty. With 6 entries, rows 7 to 20 are
    // blank.
    ok = ok && svuota(db);
    const QString aggiorna = QStringLiteral(
        "UPDATE Grafica SET progressivo = ?, cognomenome = ?, societa = ?, tempo = ? WHERE ID = ?");

    // 3. Header.
    QString titolo = titoloGara(gara, cboSessoGara->currentText(), cboCategoriaGara->currentText(),
                                cboAnnoGara->currentText()) +
                     u' ' + cboLivelloGara->currentText();
    // A title that starts with "Sta" loses its first nine characters and is cut to at most 50.
    if (titolo.startsWith(u"Sta"))
        titolo = titolo.mid(9, 50);
    // For example, type "Batteria" and heat 3 give "Batteria 3"; with no heat the label is empty.
    const QString etichetta = conBatteria ? cboTipo->currentText() + u' ' + batteria : QString();
    const QString modo = composizione ? QStringLiteral("Corsia")
                         : conBatteria ? QStringLiteral("ArrivoB")
                                       : QStringLiteral("ArrivoC");
    // The interval box counts only when a heat is shown; otherwise the interval is "3".
    const QString intervallo = conBatteria ? cboIntervallo->currentText() : QStringLiteral("3");
    // The header row reuses the line columns: progressivo holds the interval, cognomenome the
    // title, societa the label, and tempo the mode.
    ok = ok && db.execute(aggiorna, {intervallo, titolo, etichetta, modo, ids.value(0)}) >= 0;

    // 4. Lines.
    int k = 1;
    for (sel.moveFirst(); ok && !sel.eof() && k <= 20; sel.moveNext(), ++k) {
        const int corsia = sel.value(QStringLiteral("Corsia")).toInt();
        const QString club = sel.text(QStringLiteral("Societa"));
        QString nome;
        if (staffetta) {
            // A relay shows the club as its name and leaves the club column empty.
            nome = club.left(30);
        } else {
            const QString cognome = sel.text(QStringLiteral("Cognome"));
            const QString nomeProprio = sel.text(QStringLiteral("Nome"));
            // For example, "Rossi" and "Mario" give "Rossi M.", cut to 30 characters; with both
            // parts empty the name stays blank.
            if (!cognome.isEmpty() || !nomeProprio.isEmpty())
                nome = (cognome + u' ' + nomeProprio.left(1) + u'.').left(30);
        }
        // The line-up numbers its lines by lane; the arrival order numbers them by position.
        QString progressivo = composizione ? QString::number(corsia) : QString::number(k);
        QString tempo;
        if (!composizione) {
            const QString risultato = sel.text(QStringLiteral("TempoConseguito"));
            // An untimed entry shows its note in place of a time and "-" in place of a position.
            if (!ResultRule::isTimed(risultato, sel.value(QStringLiteral("Note")))) {
                tempo = sel.text(QStringLiteral("Note"));
                progressivo = QStringLiteral("-");
            } else {
                tempo = formattaTempo(risultato);
            }
        }
        // The lane prefix goes before the name, so the 30-character limit applies to the name
        // alone.
        ok = db.execute(aggiorna, {progressivo, prefissoCorsia(corsia) + nome,
                                   staffetta ? QString() : club.left(25), tempo, ids.value(k)}) >= 0;
    }
    sel.close();

    // On failure the writes are rolled back and the flag keeps its old value.
    if (!ok || !t.commit()) {
        segnalaErrore(db, t);
        return;
    }
    flagChiusuraGrafica = -1;
}
