#include "registry/frmSocietaMan.h"

#include "platform/Dialogs.h"
#include "platform/ReadCheck.h"
#include "platform/TextCase.h"
#include "registry/ClubQueries.h"
#include "registry/RegistryRules.h"
#include "shell/KeyFilters.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {
constexpr int kCodeWidth = 6;

RecordFrame::Setup clubSetup()
{
    RecordFrame::Setup s;
    s.rowNoun = QStringLiteral("Societa ");
    s.newRowText = QStringLiteral("Nuova Società");
    s.initialLetter = QString();
    s.initialSort = QStringLiteral("Societa");
    s.findNameLabel = QStringLiteral("Societa");
    return s;
}
} // namespace

frmSocietaMan& frmSocietaMan::instance()
{
    static frmSocietaMan* w = new frmSocietaMan();
    return *w;
}

frmSocietaMan::frmSocietaMan() : RecordFrame(clubSetup())
{
    setObjectName(QStringLiteral("frmSocietaMan"));
    setWindowTitle(QStringLiteral("Società"));

    auto* fields = new QWidget(this);
    txtCodSoc = new QLineEdit(fields);
    txtCodSoc->setObjectName(QStringLiteral("txtCodSoc"));
    txtCodSoc->setMaxLength(6);
    txtCodSoc->setFixedWidth(90);
    DigitKeyFilter::install(txtCodSoc);
    txtSocieta = new QLineEdit(fields);
    txtSocieta->setObjectName(QStringLiteral("txtSocieta"));
    txtSocieta->setMaxLength(30);
    txtSocieta->setMinimumWidth(320);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Codice Società"), txtCodSoc);
    form->addRow(QStringLiteral("Società"), txtSocieta);
    addField(txtCodSoc);
    addField(txtSocieta);
    // Blanks alone become empty, which the save's own check refuses by name.
    ValueKinds::attach(txtCodSoc, ValueKinds::BoxKind::clubCode(QStringLiteral("Codice Società")));
    ValueKinds::attach(txtSocieta, ValueKinds::BoxKind::name(QStringLiteral("Società"), 30, false));

    grdSocieta = new QTableView(this);
    grdSocieta->setObjectName(QStringLiteral("grdSocieta"));
    setGrid(grdSocieta, {{QStringLiteral("ID"), QStringLiteral("ID"), {}},
                         {QStringLiteral("CodSoc"), QStringLiteral("CodSoc"), {}},
                         {QStringLiteral("Societa"), QStringLiteral("Societa"), {}},
                         {QStringLiteral("Regione"), QStringLiteral("Regione"), {}}});
    grdSocieta->setColumnWidth(0, 50);
    grdSocieta->setColumnWidth(1, 80);
    grdSocieta->setColumnWidth(2, 260);
    grdSocieta->setColumnWidth(3, 70);
    grdSocieta->setMinimumSize(500, 300);
    assemble(fields);
    setFixedSize(sizeHint());
    Form_Load();
}

void frmSocietaMan::apriListaIniziale()
{
    // At opening every club, unsorted and unfiltered; the sort applies from the first re-read.
    ReadCheck reads;
    reads.note(lista().open(ClubQueries::clubList()), lista());
}

QString frmSocietaMan::queryBase() const
{
    return ClubQueries::clubList();
}

QString frmSocietaMan::ordinamentoPerColonna(const QString& field) const
{
    for (const char* c : {"CodSoc", "Societa", "Regione"})
        if (field == QLatin1String(c))
            return field;
    return QString();
}

QWidget* frmSocietaMan::campoNome() const
{
    return txtSocieta;
}

QWidget* frmSocietaMan::campoCodice() const
{
    return txtCodSoc;
}

void frmSocietaMan::dopoNuovo()
{
    txtCodSoc->setFocus(Qt::OtherFocusReason);
}

void frmSocietaMan::impostaCampi()
{
    Recordset& r = lista();
    if (!r.hasCurrent()) {
        pulisciCampi();
        return;
    }
    txtCodSoc->setText(r.text(QStringLiteral("CodSoc")));
    txtSocieta->setText(r.text(QStringLiteral("Societa")));
}

void frmSocietaMan::txtCodSoc_Validate()
{
    txtCodSoc->setText(RegistryRules::padCode(txtCodSoc->text(), kCodeWidth));
}

void frmSocietaMan::txtSocieta_Validate()
{
    txtSocieta->setText(TextCase::capitals(txtSocieta->text()));
}

void frmSocietaMan::convalidaCampo(QWidget* field)
{
    if (field == txtCodSoc)
        txtCodSoc_Validate();
    else if (field == txtSocieta)
        txtSocieta_Validate();
}

bool frmSocietaMan::controlli()
{
    if (txtCodSoc->text().isEmpty()) {
        segnalaErrore(txtCodSoc, QStringLiteral("Inserire il Codice Società"));
        return false;
    }
    if (txtSocieta->text().isEmpty()) {
        segnalaErrore(txtSocieta, QStringLiteral("Inserire denominazione della Società"));
        return false;
    }
    // The whole table is looked at, not only the clubs the letter filter shows, and with the code
    // as it will be stored: a second club with the same code is never written.
    const qint64 self = statoEdit() == EDIT ? lista().value(QStringLiteral("ID")).toLongLong() : 0;
    const QString code = RegistryRules::padCode(txtCodSoc->text(), kCodeWidth);
    if (!controllaCodice(txtCodSoc, [&](Connection& db) { return ClubQueries::codeTaken(db, code, self); }))
        return false;
    // A code box still red from an earlier check stops the save without a further word.
    return !isRosso(txtCodSoc);
}

void frmSocietaMan::scriviRiga(Recordset& r)
{
    // A save by Page Up or Page Down leaves the focused box without its leaving rule: the stored
    // values get the padding and the capitals all the same.
    r.setValue(QStringLiteral("CodSoc"), RegistryRules::padCode(txtCodSoc->text(), kCodeWidth));
    r.setValue(QStringLiteral("Societa"), TextCase::capitals(txtSocieta->text()));
}

void frmSocietaMan::dopoCancellazione(bool cancellata)
{
    if (!cancellata || lista().recordCount() > 0)
        return;
    Dialogs::beep();
    Dialogs::msgBox(QStringLiteral("L'archivio società è ora vuoto"), Dialogs::Buttons::OK, Dialogs::Icon::Information);
}
