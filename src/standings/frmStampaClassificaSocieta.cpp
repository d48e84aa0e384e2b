/*
 * Offers eight standings actions, one per radio option, which "Invio" runs through
 * cmdStampa_Click. Each action reads through the ClubStandings functions, from the meet's print
 * connection or from the standings database. It then writes a document from a Word template, fills
 * a spreadsheet, shows a banded report, or updates or clears the aggregate standings. At most one
 * window exists: a guarded pointer holds it, and closeEvent drops it, so the next opening builds
 * and loads a fresh one. Every failure ends in richiestaRiavvio, which closes the progress window
 * and shows the failure.
 */
#include "standings/frmStampaClassificaSocieta.h"

#include "platform/Dialogs.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/ReadCheck.h"
#include "platform/Spreadsheet.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using namespace ClubStandings;

namespace {

// The single window, or null. A QPointer turns null by itself once the widget is destroyed, and
// closeEvent clears it earlier, so instance and isLoaded treat a closing window as gone.
QPointer<frmStampaClassificaSocieta>& current()
{
    static QPointer<frmStampaClassificaSocieta> w;
    return w;
}

// 400 twips from the top left corner of the main window's client area.
const QPoint kPlace(27, 27);

// A read-only combo box with an object name, so it can be found by name. An empty item list leaves
// it empty until it is filled later.
QComboBox* lista(QWidget* parent, const char* name, const QStringList& items = {})
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->addItems(items);
    return c;
}

} // namespace

// Builds and loads on the first call and after every close. Form_Load runs once per built window,
// so no choice from an earlier opening is carried over.
frmStampaClassificaSocieta& frmStampaClassificaSocieta::instance()
{
    if (!current()) {
        current() = new frmStampaClassificaSocieta();
        current()->Form_Load();
    }
    return *current();
}

bool frmStampaClassificaSocieta::isLoaded()
{
    return !current().isNull();
}

// The main window shows it with a fixed frame at kPlace.
void frmStampaClassificaSocieta::mostra()
{
    frmMain::instance().showFixedChild(&instance(), kPlace);
}

frmStampaClassificaSocieta::frmStampaClassificaSocieta()
{
    setObjectName(QStringLiteral("frmStampaClassificaSocieta"));
    setWindowTitle(QStringLiteral("Stampa classifica per società"));

    // Entry 0 of each filter list is the "all" choice that Form_Load selects. filtri passes the
    // shown texts themselves, so changing a caption here changes the filter value the queries
    // receive.
    cboCategoriaGara = lista(this, "cboCategoriaGara",
                             {QStringLiteral("Tutte"), QStringLiteral("Esordienti B"), QStringLiteral("Esordienti A"),
                              QStringLiteral("Ragazzi"), QStringLiteral("Juniores"), QStringLiteral("Cadetti"),
                              QStringLiteral("Seniores"), QStringLiteral("Assoluti")});
    cboSessoGara =
        lista(this, "cboSessoGara", {QStringLiteral("Tutti"), QStringLiteral("Maschi"), QStringLiteral("Femmine")});
    cboSocieta = lista(this, "cboSocieta");
    cboSocietaAgg = lista(this, "cboSocietaAgg");

    // A QButtonGroup is exclusive by default, so exactly one option is checked from the start.
    // This is why cmdStampa_Click can test the options in any order.
    auto* gruppo = new QButtonGroup(this);
    auto opzione = [this, gruppo](const char* name, const QString& caption) {
        auto* o = new QRadioButton(caption, this);
        o->setObjectName(QString::fromLatin1(name));
        gruppo->addButton(o);
        return o;
    };
    optClassificaSocietaWord =
        opzione("optClassificaSocietaWord", QStringLiteral("Stampa classifica della manifestazione (word)"));
    optClassificaSocietaExcel =
        opzione("optClassificaSocietaExcel", QStringLiteral("Stampa classifica della manifestazione (excel)"));
    optDettaglioPunteggi = opzione("optDettaglioPunteggi", QStringLiteral("Stampa dettaglio punteggi (report)"));
    optClassificaAggregataWord =
        opzione("optClassificaAggregataWord", QStringLiteral("Stampa classifica aggregata (word)"));
    optClassificaAggregataExcel =
        opzione("optClassificaAggregataExcel", QStringLiteral("Stampa classifica aggregata (excel)"));
    optDettaglioPunteggiAgg =
        opzione("optDettaglioPunteggiAgg", QStringLiteral("Stampa dettaglio punteggi classifica aggregata (report)"));
    optAggiornaAggregata = opzione(
        "optAggiornaAggregata", QStringLiteral("Aggiorna classifica aggregata con punteggi di questa manifestazione"));
    optCancellaAgg = opzione("optCancellaAgg", QStringLiteral("Cancella classifica aggregata "));
    optClassificaAggregataWord->setChecked(true);

    listTipoDocumento = new QListWidget(this);
    listTipoDocumento->setObjectName(QStringLiteral("listTipoDocumento"));
    listTipoDocumento->setFixedHeight(90);

    cmdStampa = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Invio"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdStampa->setAutoDefault(false);
    cmdEsci = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setAutoDefault(false);

    auto* filtriLay = new QHBoxLayout;
    filtriLay->addWidget(new QLabel(QStringLiteral("Categoria"), this));
    filtriLay->addWidget(cboCategoriaGara);
    filtriLay->addSpacing(20);
    filtriLay->addWidget(new QLabel(QStringLiteral("Sesso"), this));
    filtriLay->addWidget(cboSessoGara);
    filtriLay->addStretch();

    auto* opzioni = new QGridLayout;
    opzioni->setColumnStretch(0, 1);
    int riga = 0;
    // Puts each option on its own grid row. The two detail options also get a "Societa" label in
    // column 1 and their club list in column 2. riga is captured by reference and counts the rows,
    // 0 to 7 for the eight calls below.
    auto conSocieta = [&](QRadioButton* o, QComboBox* c) {
        opzioni->addWidget(o, riga, 0);
        if (c) {
            auto* l = new QLabel(QStringLiteral("Societa"), this);
            opzioni->addWidget(l, riga, 1, Qt::AlignRight);
            c->setMinimumWidth(220);
            opzioni->addWidget(c, riga, 2);
        }
        ++riga;
    };
    conSocieta(optClassificaSocietaWord, nullptr);
    conSocieta(optClassificaSocietaExcel, nullptr);
    conSocieta(optDettaglioPunteggi, cboSocieta);
    conSocieta(optClassificaAggregataWord, nullptr);
    conSocieta(optClassificaAggregataExcel, nullptr);
    conSocieta(optDettaglioPunteggiAgg, cboSocietaAgg);
    conSocieta(optAggiornaAggregata, nullptr);
    conSocieta(optCancellaAgg, nullptr);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(cmdStampa);
    bottoni->addWidget(cmdEsci);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(filtriLay);
    lay->addSpacing(6);
    lay->addLayout(opzioni);
    lay->addSpacing(6);
    lay->addWidget(new QLabel(QStringLiteral("Modelli word"), this));
    lay->addWidget(listTipoDocumento);
    lay->addLayout(bottoni);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    ListRead::goesOnAfterRead(cmdEsci);
    // Created last, once both club lists exist. From here on, leggiSocieta is the reader that
    // fills them.
    m_societa = new ListRead(cboSocieta, [this] { leggiSocieta(); });
}

// Also run again after the aggregate is updated or cleared, so the template list, the filters and
// both club lists show the new state.
void frmStampaClassificaSocieta::Form_Load()
{
    DocumentWindow::fillTemplateList(listTipoDocumento, dirModelli);
    cboCategoriaGara->setCurrentIndex(0);
    cboSessoGara->setCurrentIndex(0);

    m_societa->fill();
}

// ReadCheck gathers the read failures of this pass. After a failed read the aggregate list is not
// read at all, and each list keeps only "Tutte".
void frmStampaClassificaSocieta::leggiSocieta()
{
    // A list that cannot be read is read again before the next action, which otherwise would run
    // over clubs it never saw.
    ReadCheck reads;
    cboSocieta->clear();
    cboSocieta->addItem(QStringLiteral("Tutte"));
    // With no meet open, the meet's list holds only "Tutte".
    if (meetIsOpen()) {
        const auto clubs = societaConPunti(deOrvex::ManifestazioneStampa());
        if (reads.ok())
            cboSocieta->addItems(clubs.value_or(QStringList()));
    }
    cboSocietaAgg->clear();
    cboSocietaAgg->addItem(QStringLiteral("Tutte"));
    // classifiche gives nullptr when the standings database cannot be opened. In that case the
    // aggregate list also holds only "Tutte".
    if (Connection* c = classifiche(); c && reads.ok()) {
        const auto clubs = societaAggregate(*c);
        if (reads.ok())
            cboSocietaAgg->addItems(clubs.value_or(QStringList()));
    }
    cboSocieta->setCurrentIndex(0);
    cboSocietaAgg->setCurrentIndex(0);
}

Filtri frmStampaClassificaSocieta::filtri() const
{
    return Filtri{cboCategoriaGara->currentText(), cboSessoGara->currentText()};
}

// Opens the connection lazily and leaves it open, so later calls reuse it.
Connection* frmStampaClassificaSocieta::classifiche()
{
    Connection& c = deOrvex::Classifiche();
    if (!c.isOpen() && !c.open())
        return nullptr;
    return &c;
}

// Ends the progress window before either message box, whatever step failed. When ReadCheck already
// recorded a failed read or write, that failure is reported instead of the restart request.
void frmStampaClassificaSocieta::richiestaRiavvio()
{
    frmElaborazioneInCorso::instance().end();
    // An action stopped by a file that could not be read or written: no restart mends it; the
    // failure is told, unless it has been.
    if (ReadCheck::actionFailed()) {
        ReadCheck::tellActionFailure();
        return;
    }
    Dialogs::msgBox(QStringLiteral("Per effettuare questa stampa occorre chiudere e riaprire Orvex"),
                    Dialogs::Buttons::OK, Dialogs::Icon::None, QStringLiteral("Richiesta riavvio applicazione"));
}

// Null when no template row is selected. The shared pointer lets wordDoc and the shown document
// window hold the same document.
std::shared_ptr<Document> frmStampaClassificaSocieta::nuovoDocumento()
{
    const QListWidgetItem* it = listTipoDocumento->currentItem();
    if (!it)
        return nullptr;
    return std::shared_ptr<Document>(Document::fromTemplate(Paths::join(dirModelli, it->text())));
}

// Progress goes to 30 before the template opens and to 40 once it is open. The caller's writer
// then fills the document, which is kept in wordDoc and presented.
void frmStampaClassificaSocieta::scriviDocumento(const std::function<void(Document&)>& scrivi)
{
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();
    progress.setValue(30);
    std::shared_ptr<Document> d = nuovoDocumento();
    if (!d) {
        // No template listed because the folder is not there: a restart would not mend it.
        if (!listTipoDocumento->currentItem() && !DocumentWindow::templateFolderThere(dirModelli)) {
            progress.end();
            return;
        }
        richiestaRiavvio();
        return;
    }
    progress.setValue(40);
    wordDoc = d;
    scrivi(*d);
    DocumentWindow::present(d);
    progress.end();
}

void frmStampaClassificaSocieta::mostraFoglio(const Spreadsheet& foglio)
{
    QString path;
    // Only a failed write of the sheet leads to the restart request; the other outcomes of show
    // pass without a box.
    if (foglio.show(QStringLiteral("Classifica.xlsx"), &path) == Spreadsheet::Shown::WriteFailed)
        richiestaRiavvio();
}

void frmStampaClassificaSocieta::cmdStampa_Click()
{
    // A club list that still cannot be read stops the action before the wait cursor is set. Every
    // branch below returns here, so the cursor is always restored.
    if (!m_societa->readBeforeUse())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (optClassificaSocietaWord->isChecked())
        stampaClassificaSocietaWord();
    else if (optClassificaSocietaExcel->isChecked())
        stampaClassificaSocietaExcel();
    else if (optClassificaAggregataExcel->isChecked())
        stampaClassificaAggregataExcel();
    else if (optClassificaAggregataWord->isChecked())
        stampaClassificaAggregataWord();
    else if (optDettaglioPunteggi->isChecked())
        stampaDettaglioPunteggi();
    else if (optDettaglioPunteggiAgg->isChecked())
        stampaDettaglioPunteggiAgg();
    else if (optAggiornaAggregata->isChecked())
        aggiornaAggregata();
    else if (optCancellaAgg->isChecked())
        cancellaAggregata();
    QApplication::restoreOverrideCursor();
}

void frmStampaClassificaSocieta::stampaClassificaSocietaWord()
{
    if (!requireOpenMeet())
        return;
    const Filtri f = filtri();
    // The meet's Word standings total by name, while the Excel sheet below totals by code. Both
    // read the print connection under the same filters.
    const auto totali = totaliPerNome(deOrvex::ManifestazioneStampa(), f);
    if (!totali) {
        richiestaRiavvio();
        return;
    }
    scriviDocumento([&](Document& d) { scriviClassificaManifestazione(d, f, *totali); });
}

void frmStampaClassificaSocieta::stampaClassificaSocietaExcel()
{
    if (!requireOpenMeet())
        return;
    const Filtri f = filtri();
    const auto totali = totaliPerCodice(deOrvex::ManifestazioneStampa(), f);
    if (!totali) {
        richiestaRiavvio();
        return;
    }
    Spreadsheet foglio;
    riempiFoglio(foglio, f, *totali);
    mostraFoglio(foglio);
}

void frmStampaClassificaSocieta::stampaDettaglioPunteggi()
{
    if (!requireOpenMeet())
        return;
    const Filtri f = filtri();
    // The club is the shown text of the list, "Tutte" included, and the query receives it as it
    // stands.
    const GroupedResult g = dettaglioPunteggi(deOrvex::ManifestazioneStampa(), f, cboSocieta->currentText());
    if (!g.ok) {
        richiestaRiavvio();
        return;
    }
    // The title joins the meet name with the filters, e.g. "<meet> - Categoria: Tutte - Tutti".
    BandedReport report = rptClassificaSocieta(nomeManifestazione.toText() + QStringLiteral(" - Categoria: ") +
                                               f.categoria + QStringLiteral(" - ") + f.sesso);
    report.setData(g);
    report.show(window());
}

// Both reads run whenever the connection opened. The result is empty unless each of them gives a
// value; without the connection it is empty at once.
std::optional<frmStampaClassificaSocieta::Aggregata> frmStampaClassificaSocieta::classificaAggregata(const Filtri& f)
{
    Connection* c = classifiche();
    auto manifestazioni = c ? manifestazioniAggregate(*c) : std::nullopt;
    auto totali = c ? totaliAggregati(*c, f) : std::nullopt;
    if (!manifestazioni || !totali)
        return std::nullopt;
    return Aggregata{std::move(*manifestazioni), std::move(*totali)};
}

// The aggregate actions read only the standings database, so unlike the meet's actions they do not
// need an open meet.
void frmStampaClassificaSocieta::stampaClassificaAggregataWord()
{
    const Filtri f = filtri();
    const auto a = classificaAggregata(f);
    if (!a) {
        richiestaRiavvio();
        return;
    }
    scriviDocumento([&](Document& d) { scriviClassificaAggregata(d, a->manifestazioni, f, a->totali); });
}

void frmStampaClassificaSocieta::stampaClassificaAggregataExcel()
{
    const Filtri f = filtri();
    const auto a = classificaAggregata(f);
    if (!a) {
        richiestaRiavvio();
        return;
    }
    Spreadsheet foglio;
    riempiFoglioAggregato(foglio, f, a->manifestazioni, a->totali);
    mostraFoglio(foglio);
}

void frmStampaClassificaSocieta::stampaDettaglioPunteggiAgg()
{
    // Without the database connection, g keeps its default state, and only its ok flag decides
    // whether the restart request is shown.
    Connection* c = classifiche();
    const Filtri f = filtri();
    GroupedResult g;
    if (c)
        g = dettaglioPunteggiAgg(*c, f, cboSocietaAgg->currentText());
    if (!g.ok) {
        richiestaRiavvio();
        return;
    }
    BandedReport report =
        rptClassificaSocietaAgg(QStringLiteral("Categoria: ") + f.categoria + QStringLiteral(" - ") + f.sesso);
    report.setData(g);
    report.show(window());
}

// The steps run in order: an open meet, the database, the check for stored points of other meets
// with this code, the confirmation, the update, the count, and the reload. Unlike the prints, the
// points are read from the meet's main connection.
void frmStampaClassificaSocieta::aggiornaAggregata()
{
    if (!requireOpenMeet())
        return;
    Connection* c = classifiche();
    if (!c) {
        richiestaRiavvio();
        return;
    }
    const Origine origine{codiceManifestazione.toText(), dataManifestazione.toText(), nomeManifestazione.toText()};
    // The rows go by the code: the points of another meet of the same code go only when the
    // operator says so.
    const auto altre = ClubStandings::altreManifestazioni(*c, origine);
    if (!altre) {
        richiestaRiavvio();
        return;
    }
    // The names of the other meets are listed one per line. Any answer but Yes returns before the
    // progress window opens, leaving the database as it was.
    if (!altre->isEmpty() &&
        Dialogs::msgBox(QStringLiteral("La classifica aggregata contiene già i punteggi di un'altra manifestazione "
                                       "con il codice ") +
                            origine.codice + QStringLiteral(":\n") + altre->join(u'\n') +
                            QStringLiteral("\nSostituirli con i punteggi di ") + origine.nome + QStringLiteral(" (") +
                            origine.data + QStringLiteral(")?"),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2) != Dialogs::Answer::Yes)
        return;
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();
    // The filters are read again here, so the update covers only the category and sex shown.
    const auto n = ClubStandings::aggiornaAggregata(deOrvex::Manifestazione(), *c, origine, filtri(), progress);
    // richiestaRiavvio ends the progress window that was opened above.
    if (!n) {
        richiestaRiavvio();
        return;
    }
    progress.end();
    Dialogs::msgBox(QStringLiteral("Inseriti o aggiornati n. ") + Numbers::leadingBlankForm(*n) +
                        QStringLiteral(" punteggi"),
                    Dialogs::Buttons::OK, Dialogs::Icon::Information);
    // Reloads the lists so that clubs added by the update can be chosen.
    Form_Load();
}

void frmStampaClassificaSocieta::cancellaAggregata()
{
    // The confirmation comes before the database is opened, so a No never touches the connection.
    if (Dialogs::msgBox(QStringLiteral("Confermi cancellazione di tutta la classifica aggregata?"),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2) != Dialogs::Answer::Yes)
        return;
    Connection* c = classifiche();
    if (!c || !ClubStandings::cancellaAggregata(*c)) {
        richiestaRiavvio();
        return;
    }
    Form_Load();
}

void frmStampaClassificaSocieta::cmdEsci_Click()
{
    frmMain::instance().closeChild(this);
}

// The window is cleared only when it is the current one, so closing an older window never drops a
// newer one. Deleting the sub-window also deletes this widget, which is its child.
void frmStampaClassificaSocieta::closeEvent(QCloseEvent* e)
{
    // Unloaded from now on: the next opening starts from the first choices.
    if (current() == this)
        current().clear();
    e->accept();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}
