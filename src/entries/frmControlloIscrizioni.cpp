/*
 * Builds the check window for entries and results and counts them. A single instance is made on
 * first use, and the constructor lays out seven check boxes, a read-only error area, the entry
 * counts and the buttons. Form_Load fills the counts and clears the error area on the first show
 * after construction or after a close. The delete button removes, after confirmation, rows with no
 * result time and no note. The print button sends the meet name and the error text to the printer.
 */
#include "entries/frmControlloIscrizioni.h"

#include "entries/EntryQueries.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/TextPrinter.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmControlloIscrizioni& frmControlloIscrizioni::instance()
{
    // The window is created on the first call with no parent and is never deleted, so it keeps its
    // state between opens.
    static frmControlloIscrizioni* w = new frmControlloIscrizioni();
    return *w;
}

frmControlloIscrizioni::frmControlloIscrizioni()
{
    setObjectName(QStringLiteral("frmControlloIscrizioni"));
    setWindowTitle(QStringLiteral("Controllo Risultati/Iscrizioni"));
    auto check = [this](QCheckBox*& c, const char* name, const char* caption) {
        c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromUtf8(name));
    };
    check(chkTempiLimite, "chkTempiLimite", "Tempi Limite");
    check(chkCategorie, "chkCategorie", "Categorie");
    check(chkDistanza50, "chkDistanza50", "Distanza 50m");
    check(chkPrimatiRegionali, "chkPrimatiRegionali", "Primati Regionali");
    check(chkNonInProgramma, "chkNonInProgramma", "Iscrizioni non in programma gare");
    check(chkNumIscrizioni, "chkNumIscrizioni", "Numero iscrizioni (max X)");
    check(chkStorico, "chkStorico", "Archivio Storico migliori prestazioni");
    auto* frame = new QGroupBox(QStringLiteral("Controlli"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* fl = new QGridLayout(frame);
    int i = 0;
    // Boxes are laid out four per row (row i / 4, column i % 4), so the seven fill row 0 columns 0
    // to 3 and row 1 columns 0 to 2.
    for (QCheckBox* c : {chkTempiLimite, chkCategorie, chkDistanza50, chkPrimatiRegionali, chkNonInProgramma,
                         chkNumIscrizioni, chkStorico}) {
        // The boxes were created with the window as parent and are moved into the frame here.
        c->setParent(frame);
        fl->addWidget(c, i / 4, i % 4);
        ++i;
    }

    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("Label1"));
    // The column titles are placed with runs of spaces in a 6-point copy of the label's font.
    QFont small = heading->font();
    small.setPointSizeF(6);
    heading->setFont(small);
    heading->setText(QStringLiteral("Codice          Nome                               Società                  "
                                    "      Gara            Errore"));
    txtErrori = new QPlainTextEdit(this);
    txtErrori->setObjectName(QStringLiteral("txtErrori"));
    txtErrori->setReadOnly(true);
    // Starts from the system fixed-width font, then asks for Courier New at 8.25 points.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setFamily(QStringLiteral("Courier New"));
    mono.setPointSizeF(8.25);
    txtErrori->setFont(mono);
    txtErrori->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto button = [this](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
    };
    button(cmdControlla, "cmdControlla", QStringLiteral("Controlla"));
    button(cmdCancellaTempiVuoti, "cmdCancellaTempiVuoti",
           QStringLiteral("Cancella risultati/iscrizioni con tempo conseguito VUOTO"));
    button(cmdTempiStorico, "cmdTempiStorico",
           QStringLiteral("Aggiorna tempi di ISCRIZIONE con miglior tempo a storico"));
    button(cmdStampa, "cmdStampa", QStringLiteral("Stampa"));
    button(cmdEsci, "cmdEsci", QStringLiteral("Esci"));
    connect(cmdCancellaTempiVuoti, &QPushButton::clicked, this, &frmControlloIscrizioni::cmdCancellaTempiVuoti_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &frmControlloIscrizioni::cmdStampa_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmControlloIscrizioni::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    lblNumIscrizioniA = new QLabel(this);
    lblNumIscrizioniA->setObjectName(QStringLiteral("lblNumIscrizioniA"));
    lblNumIscrizioniS = new QLabel(this);
    lblNumIscrizioniS->setObjectName(QStringLiteral("lblNumIscrizioniS"));
    // Both counts appear right-aligned in sunken panels at least 60 pixels wide.
    for (QLabel* l : {lblNumIscrizioniA, lblNumIscrizioniS}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(60);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }

    auto* counts = new QGridLayout();
    counts->addWidget(new QLabel(QStringLiteral("Iscrizioni gara individuali"), this), 0, 0);
    counts->addWidget(lblNumIscrizioniA, 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("Iscrizioni gara staffette"), this), 1, 0);
    counts->addWidget(lblNumIscrizioniS, 1, 1);
    auto* actions = new QVBoxLayout();
    for (QPushButton* b : {cmdControlla, cmdCancellaTempiVuoti, cmdTempiStorico})
        actions->addWidget(b);
    auto* bottom = new QHBoxLayout();
    bottom->addLayout(actions);
    bottom->addStretch(1);
    bottom->addLayout(counts);
    bottom->addStretch(1);
    bottom->addWidget(cmdStampa, 0, Qt::AlignBottom);
    bottom->addWidget(cmdEsci, 0, Qt::AlignBottom);
    auto* root = new QVBoxLayout(this);
    root->addWidget(frame);
    root->addWidget(heading);
    root->addWidget(txtErrori, 1);
    root->addLayout(bottom);
    // 13125 x 7665 twips.
    setFixedSize(875, 511);
}

void frmControlloIscrizioni::showEvent(QShowEvent* e)
{
    // m_loaded is false on the first show and after each close, so the counts are read again every
    // time the window is opened, but not when it is shown again without a close.
    if (!m_loaded)
        Form_Load();
    // Fixed border and no control box: it closes by Esci only.
    frmMain::fixFrame(this, {}, QPoint(300 / 15, 300 / 15));
    QWidget::showEvent(e);
}

void frmControlloIscrizioni::Form_Load()
{
    Connection& db = deOrvex::Manifestazione();
    // qMax turns the -1 error value into "0", so a failed count shows as zero.
    lblNumIscrizioniA->setText(QString::number(qMax(0, EntryQueries::countOfKind(db, QStringLiteral("A")))));
    lblNumIscrizioniS->setText(QString::number(qMax(0, EntryQueries::countOfKind(db, QStringLiteral("S")))));
    txtErrori->clear();
    m_loaded = true;
}

void frmControlloIscrizioni::closeEvent(QCloseEvent* e)
{
    // Clearing the flag makes the next show run Form_Load again, and the close is always accepted.
    m_loaded = false;
    e->accept();
}

void frmControlloIscrizioni::cmdCancellaTempiVuoti_Click()
{
    Connection& db = deOrvex::Manifestazione();
    bool ok = true;
    // A read error, an empty result and a declined confirmation each return before anything is
    // deleted.
    const QVector<qint64> ids = EntryQueries::entriesWithoutResult(db, &ok);
    if (!ok) {
        Dialogs::msgBox(QStringLiteral("Impossibile leggere le iscrizioni: ") + db.lastError(), Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        return;
    }
    if (ids.isEmpty()) {
        Dialogs::msgBox(QStringLiteral("Non ci sono iscrizioni con tempo VUOTO"), Dialogs::Buttons::OK,
                        Dialogs::Icon::Information);
        return;
    }
    const QString question =
        QStringLiteral("Verranno cancellate ") + Numbers::leadingBlankForm(ids.size()) +
        QStringLiteral("  iscrizioni/risultati con tempo conseguito VUOTO. Premere OK per cancellare ANNULLA per non "
                       "effettuare la cancellazione");
    // Only the OK answer goes on to delete.
    if (Dialogs::msgBox(question, Dialogs::Buttons::OKCancel, Dialogs::Icon::Question,
                        QStringLiteral("Cancellazione SOCIETA"), 1) != Dialogs::Answer::OK)
        return;
    // deleteEntries deletes all the rows in one transaction or returns -1. The error message then
    // uses the connection's lastError.
    const int deleted = EntryQueries::deleteEntries(db, ids);
    if (deleted < 0) {
        Dialogs::msgBox(QStringLiteral("Impossibile cancellare: ") + db.lastError(), Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        return;
    }
    Dialogs::msgBox(QStringLiteral("Cancellate ") + Numbers::leadingBlankForm(deleted) +
                        QStringLiteral("  iscrizioni/risultati"),
                    Dialogs::Buttons::OK, Dialogs::Icon::Information);
}

void frmControlloIscrizioni::cmdStampa_Click()
{
    // The printout starts with the meet name and a line of two blanks, then one printed line per
    // line of the error area. An empty area prints only those two lines.
    QStringList lines{nomeManifestazione.toText(), QStringLiteral("  ")};
    const QString report = txtErrori->toPlainText();
    if (!report.isEmpty())
        lines += report.split(u'\n');
    QString error;
    if (!TextPrinter::print(lines, &error))
        Dialogs::msgBox(error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

void frmControlloIscrizioni::cmdEsci_Click()
{
    // When frmMain does not close the window through closeChild, the window closes itself.
    if (!frmMain::instance().closeChild(this))
        close();
}
