/*
 * Builds and runs the single form for the entry prints of the open meet. The row chosen in the
 * print-type list decides the rest. Rows 0 and 1 print into a template document. Row 2 prints the
 * ticked athlete groups into a document. Row 3 shows a banded report of entries per club. Rows 4
 * and 5 print race cards for the ticked events. Changing the row reloads the tickable list and
 * turns its controls on or off. The club box and the template list are filled once when the form
 * loads. A form-wide pointer holds the open form, so instance() and existing() return it until it
 * is deleted.
 */
#include "startlists/frmStampaIscrizioni.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/Paths.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "startlists/StartListQueries.h"
#include "shell/WorkArea.h"
#include "shell/frmMain.h"
#include "startlists/EntryPrints.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

// A QPointer turns null by itself when the form is deleted, so after "Esci" the next instance()
// builds and loads a new form.
QPointer<frmStampaIscrizioni>& current()
{
    static QPointer<frmStampaIscrizioni> w;
    return w;
}

// The row index of each entry is the print type that every handler below tests (0-5), so this
// order must not change.
const QStringList kTipi = {QStringLiteral("Elenco società partecipanti"),
                           QStringLiteral("Sintesi iscrizioni per società"),
                           QStringLiteral("Elenco Atleti"),
                           QStringLiteral("Elenco iscrizioni per società"),
                           QStringLiteral("Cartellini Gara Atleti"),
                           QStringLiteral("Cartellini Gara Staffette")};

// 500 twips from the top left corner of the main window's client area.
const QPoint kPlace(33, 33);

// Every query of this form runs on the open meet's connection.
Connection& db()
{
    return deOrvex::Manifestazione();
}

void stampaNonRiuscita(const QString& error)
{
    Dialogs::msgBox(QStringLiteral("Stampa non riuscita: ") + error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

// The meet date as the cards print it (dd/mm/yy).
QString dataBreve(const QString& data)
{
    // For example "05/03/2024" gives "05/03/24"; text that does not parse as dd/MM/yyyy is printed
    // unchanged.
    const QDate d = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : data;
}

} // namespace

// Form_Load runs only here, once per new form, so the lists are filled before the form is shown.
frmStampaIscrizioni& frmStampaIscrizioni::instance()
{
    if (!current()) {
        current() = new frmStampaIscrizioni();
        current()->Form_Load();
    }
    return *current();
}

frmStampaIscrizioni* frmStampaIscrizioni::existing()
{
    return current();
}

void frmStampaIscrizioni::mostra()
{
    frmStampaIscrizioni& w = instance();
    frmMain::instance().showChild(&w);
    // Changing window flags hides the subwindow, so it is placed and shown again afterwards;
    // CustomizeWindowHint with only the title hint leaves no close or resize buttons on the title
    // bar.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget())) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        WorkArea::place(sub, kPlace);
        sub->show();
    }
}

frmStampaIscrizioni::frmStampaIscrizioni() : m_random(std::make_unique<RandomOrder>())
{
    setObjectName(QStringLiteral("frmStampaIscrizioni"));
    setWindowTitle(QStringLiteral("Stampa Iscrizioni"));
    setAttribute(Qt::WA_DeleteOnClose);

    listTipoStampa = new QListWidget(this);
    listTipoStampa->setObjectName(QStringLiteral("listTipoStampa"));
    listTipoStampa->addItems(kTipi);
    listTipoDocumento = new QListWidget(this);
    listTipoDocumento->setObjectName(QStringLiteral("listTipoDocumento"));
    lblGare =
        new QLabel(QStringLiteral("Gara                Categoria                  Anno    Livello                      "
                                  "Num. Cartellini"),
                   this);
    lblGare->setObjectName(QStringLiteral("lblGare"));
    listGare = new QListWidget(this);
    listGare->setObjectName(QStringLiteral("listGare"));
    // A fixed-pitch font keeps the item columns under the heading, and stampaDocumento reads group
    // items by character position.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setPointSizeF(8.25);
    fixed.setStyleHint(QFont::TypeWriter);
    listGare->setFont(fixed);
    lblGare->setFont(fixed);
    // The heading's columns stand over the items' text, past their tick boxes.
    lblGare->setContentsMargins(style()->pixelMetric(QStyle::PM_IndicatorWidth) + 10, 0, 0, 0);
    chkSelezionaTutto = new QCheckBox(QStringLiteral("Seleziona tutto"), this);
    chkSelezionaTutto->setObjectName(QStringLiteral("chkSelezionaTutto"));
    cboSocieta = new QComboBox(this);
    cboSocieta->setObjectName(QStringLiteral("cboSocieta"));
    cboSocieta->setEditable(false);
    cmdStampa = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton),
                                QStringLiteral("Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdEsci = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Esci"),
                              this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Tipo stampa"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Modello di stampa"), this), 0, 1);
    grid->addWidget(listTipoStampa, 1, 0);
    grid->addWidget(listTipoDocumento, 1, 1);
    grid->addWidget(lblGare, 2, 0, 1, 2);
    grid->addWidget(listGare, 3, 0, 1, 2);
    grid->addWidget(chkSelezionaTutto, 4, 0);
    auto* club = new QHBoxLayout();
    club->addWidget(new QLabel(QStringLiteral("Solo iscrizioni della"), this));
    club->addWidget(cboSocieta, 1);
    grid->addLayout(club, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdStampa);
    buttons->addWidget(cmdEsci);
    grid->addLayout(buttons, 6, 0, 1, 2);
    listTipoStampa->setFixedHeight(110);
    listTipoDocumento->setFixedHeight(110);
    listGare->setMinimumHeight(220);
    setFixedSize(760, 560);

    // Every change of print type reloads the event list through listTipoStampa_Click.
    connect(listTipoStampa, &QListWidget::currentRowChanged, this, [this] { listTipoStampa_Click(); });
    m_gare = new ListRead(listGare, [this] { caricaListaGare(); });
    m_societa = new ListRead(cboSocieta, [this] { caricaSocieta(); });
    connect(listTipoStampa, &QListWidget::itemDoubleClicked, this, [this] { listTipoStampa_DblClick(); });
    connect(chkSelezionaTutto, &QCheckBox::clicked, this, [this] { chkSelezionaTutto_Click(); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    // The prints of the whole meet use no tick: their press goes on after reading the list; the
    // prints of the ticked events stop there in cmdStampa_Click.
    ListRead::goesOnAfterRead(cmdStampa);
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    ListRead::goesOnAfterRead(cmdEsci);
}

frmStampaIscrizioni::~frmStampaIscrizioni() = default;

void frmStampaIscrizioni::setRandomOrder(std::unique_ptr<RandomOrder> random)
{
    m_random = std::move(random);
}

void frmStampaIscrizioni::Form_Load()
{
    DocumentWindow::fillTemplateList(listTipoDocumento, dirModelli);
    {
        const QSignalBlocker b(listTipoStampa);
        // The blocker stops this row change from running the handler, which is called directly
        // next, so it runs exactly once.
        listTipoStampa->setCurrentRow(0);
    }
    listTipoStampa_Click();
    m_societa->fill();
}

void frmStampaIscrizioni::caricaSocieta()
{
    cboSocieta->clear();
    // The blank first entry is the default choice, and it is passed on as an empty club name.
    cboSocieta->addItem(QString());
    ReadCheck reads;
    bool ok = false;
    cboSocieta->addItems(EntryPrints::clubNames(db(), &ok));
    reads.note(ok, db());
}

void frmStampaIscrizioni::listTipoStampa_Click()
{
    const int tipo = listTipoStampa->currentRow();
    // Rows 2, 4 and 5 work from the ticked list; rows 0, 1 and 3 use the template list and ignore
    // the ticks.
    const bool daLista = tipo == 2 || tipo > 3;
    listTipoDocumento->setEnabled(!daLista);
    m_gare->fill();
    listGare->setEnabled(daLista);
    chkSelezionaTutto->setEnabled(daLista);
    // The list has just been refilled with every item unticked, so the select-all box starts
    // unticked to match.
    chkSelezionaTutto->setChecked(false);
}

void frmStampaIscrizioni::listTipoStampa_DblClick()
{
    cmdStampa_Click();
}

void frmStampaIscrizioni::caricaListaGare()
{
    listGare->clear();
    const int tipo = listTipoStampa->currentRow();
    // Items are unticked; cards keep the event ID as item data, and athlete groups keep an empty
    // value.
    auto add = [this](const QString& text, const QVariant& data) {
        auto* item = new QListWidgetItem(text, listGare);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, data);
    };
    if (tipo == 4 || tipo == 5) {
        QString sql;
        QVariantList params;
        StartListQueries::programmeList(&sql, &params);
        Recordset rs(QString(), &db());
        // If the query fails, the list stays empty and no message is shown here.
        if (!rs.open(sql, params))
            return;
        for (int r = 0; r < rs.recordCount(); ++r) {
            // The fourth character of Gara marks a relay: with "X" the event lists only under row
            // 5, and otherwise only under row 4.
            const bool staffetta =
                rs.valueAt(r, QStringLiteral("Gara")).toString().mid(3, 1).compare(QLatin1String("X")) == 0;
            if (staffetta == (tipo == 5))
                add(EntryPrints::eventItem(rs, r), rs.valueAt(r, QStringLiteral("ID")));
        }
    } else if (tipo == 2) {
        const auto groups = EntryPrints::athleteGroups(db());
        // A failed read gives no groups, so the list stays empty.
        for (const AthleteGroup& g : groups.value_or(QVector<AthleteGroup>()))
            add(EntryPrints::groupItem(g), QVariant());
    }
}

void frmStampaIscrizioni::chkSelezionaTutto_Click()
{
    if (listGare->count() == 0)
        return;
    const Qt::CheckState state = chkSelezionaTutto->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < listGare->count(); ++i)
        listGare->item(i)->setCheckState(state);
    // Moving to the first row brings the top of the list into view after a bulk tick.
    listGare->setCurrentRow(0);
}

std::shared_ptr<Document> frmStampaIscrizioni::nuovoDocumento()
{
    const QListWidgetItem* it = listTipoDocumento->currentItem();
    if (!it)
        return DocumentWindow::templateFolderThere(dirModelli) ? std::make_shared<Document>() : nullptr;
    const QString path = Paths::join(dirModelli, it->text());
    std::shared_ptr<Document> d = Document::fromTemplate(path);
    if (!d)
        Dialogs::msgBox(QStringLiteral("Impossibile aprire il file ") + path, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
    return d;
}

bool frmStampaIscrizioni::stampaDocumento(int tipo)
{
    std::shared_ptr<Document> d = nuovoDocumento();
    // A missing document counts as success here, because the only failure was already shown in
    // nuovoDocumento or needs no message.
    if (!d)
        return true;
    // The last document is kept on the form after this method returns.
    wordDoc = d;
    QString error;
    bool ok = false;
    const QString nome = nomeManifestazione.toText();
    if (tipo == 0) {
        ok = EntryPrints::stampaElencoSocieta(*d, db(), nome, &error);
    } else if (tipo == 1) {
        ok = EntryPrints::stampaSintesiIscrizioni(*d, db(), nome, &error);
    } else {
        QVector<QPair<QString, int>> gruppi;
        for (int i = 0; i < listGare->count(); ++i) {
            const QListWidgetItem* item = listGare->item(i);
            if (item->checkState() == Qt::Checked)
                gruppi.append({item->text().mid(18, 1), item->text().mid(22, 4).trimmed().toInt()});
        }
        ok = EntryPrints::stampaElencoAtleti(*d, db(), gruppi, nome, *m_random, &error);
    }
    // The document is shown even when the print failed, with the error given afterwards.
    DocumentWindow::present(d);
    if (!ok)
        stampaNonRiuscita(error);
    return ok;
}

void frmStampaIscrizioni::stampaIscrizioniPerSocieta()
{
    const GroupedResult g = EntryPrints::iscrizioniPerSocieta(db(), cboSocieta->currentText());
    if (!g.ok) {
        stampaNonRiuscita(g.error);
        return;
    }
    BandedReport report = EntryPrints::rptIscrizioniPerSocieta(nomeManifestazione.toText());
    report.setData(g);
    report.show(window());
}

void frmStampaIscrizioni::stampaCartellini()
{
    QVector<qint64> ids;
    for (int i = 0; i < listGare->count(); ++i) {
        const QListWidgetItem* item = listGare->item(i);
        if (item->checkState() == Qt::Checked)
            ids.append(item->data(Qt::UserRole).toLongLong());
    }
    QString error;
    // The ticked events go through stampaProgressivi before the cards are read; if that fails, no
    // report is shown.
    if (!EntryPrints::stampaProgressivi(db(), ids, &error)) {
        stampaNonRiuscita(error);
        return;
    }
    const GroupedResult cards = EntryPrints::cartellini(db(), cboSocieta->currentText(), &error);
    if (!cards.ok) {
        stampaNonRiuscita(error);
        return;
    }
    const EntryPrints::MeetHeading h{codiceManifestazione.toText(), nomeManifestazione.toText(),
                                     dataBreve(dataManifestazione.toText()), luogoManifestazione.toText(),
                                     lunghezzaVasca};
    // Row 4 uses the individual card layout and row 5 the relay card layout, matching the split
    // made in caricaListaGare.
    BandedReport report =
        listTipoStampa->currentRow() == 4 ? EntryPrints::rptCartelliniGara(h) : EntryPrints::rptCartelliniGaraStaf(h);
    report.setRows(cards.fields, cards.detail);
    report.show(window());
}

void frmStampaIscrizioni::cmdStampa_Click()
{
    const int tipo = listTipoStampa->currentRow();
    // The ticks of a list the press itself has just read are not chosen yet.
    if ((tipo == 2 || tipo > 3) && m_gare->readByThisPress())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Row -1 (nothing chosen) matches no branch, so only the wait cursor is set and then restored.
    if (tipo >= 0 && tipo <= 2)
        stampaDocumento(tipo);
    else if (tipo == 3)
        stampaIscrizioniPerSocieta();
    else if (tipo == 4 || tipo == 5)
        stampaCartellini();
    QApplication::restoreOverrideCursor();
}

void frmStampaIscrizioni::cmdEsci_Click()
{
    // The form is taken out of its subwindow before the subwindow is scheduled for deletion.
    // close() then deletes the form through WA_DeleteOnClose, which clears the shared pointer.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setWidget(nullptr);
        sub->deleteLater();
    }
    close();
}
