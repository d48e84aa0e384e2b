/*
 * Builds and lays out the controls shared by the federation import windows, and gives them common
 * steps for reporting a load and guarding a save. A subclass first calls the constructor, which
 * creates the widgets and sets the grid's columns, then calls arrange() with its own outcome row
 * and options, since no layout exists until then. Before saving, lettoInvariato() compares the
 * work table's current stamp with the stamp taken when it was loaded. confermaSalvataggio() then
 * asks whether to replace the meet's entries or add to them.
 */
#include "entryfiles/FederationImportWindow.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/GridColumns.h"
#include "shell/deOrvex.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

void setTextColour(QLabel* label, const QColor& c)
{
    // The label's palette is copied, changed and set back, so only this label's text colour
    // changes.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace

FederationImportWindow::FederationImportWindow(const QString& objectName, const QString& caption,
                                               const QString& fileType, const QStringList& gridFields)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    Label1 = new QLabel(QStringLiteral("Tipo File"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboTipoFile = new QComboBox(this);
    cboTipoFile->setObjectName(QStringLiteral("cboTipoFile"));
    // The combo offers exactly one item, the window's own file type.
    cboTipoFile->addItem(fileType);
    Label2 = new QLabel(QStringLiteral("Nome File"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtNomeFile = new QLineEdit(this);
    txtNomeFile->setObjectName(QStringLiteral("txtNomeFile"));
    // Read-only, so the file name is set by the program rather than typed in.
    txtNomeFile->setReadOnly(true);
    cmdSelFile = new QPushButton(QStringLiteral("..."), this);
    cmdSelFile->setObjectName(QStringLiteral("cmdSelFile"));
    cmdSelFile->setFixedWidth(32);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblMsgErrore = new QLabel(Frame1);
    lblMsgErrore->setObjectName(QStringLiteral("lblMsgErrore"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblMsgErrore->setFont(bold);
    lblMsgErrore->setWordWrap(true);
    lblMsgErrore->setMinimumHeight(48);
    lblMsgErrore->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblGrdCaption = new QLabel(Frame1);
    lblGrdCaption->setObjectName(QStringLiteral("lblGrdCaption"));
    lblGrdCaption->setAlignment(Qt::AlignCenter);
    lblGrdCaption->setFrameShape(QFrame::Panel);
    grdIscrizioni = new QTableView(Frame1);
    grdIscrizioni->setObjectName(QStringLiteral("grdIscrizioni"));
    grdIscrizioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIscrizioni->verticalHeader()->setDefaultSectionSize(20);
    grdIscrizioni->verticalHeader()->hide();
    grdIscrizioni->horizontalHeader()->setDefaultSectionSize(96);
    m_model = new RecordsetModel(this);
    // Each work-table field becomes one grid column whose heading is the field name itself.
    QVector<RecordsetModel::Column> columns;
    for (const QString& f : gridFields)
        columns.append(RecordsetModel::Column{f, f, {}});
    m_model->setColumns(columns);
    grdIscrizioni->setModel(m_model);
    fitHeadings(grdIscrizioni);

    cmdCarica = new QPushButton(QStringLiteral("Carica"), this);
    cmdCarica->setObjectName(QStringLiteral("cmdCarica"));
    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    for (QPushButton* b : {cmdCarica, cmdSalva, cmdEsci}) {
        b->setMinimumSize(96, 32);
        // With auto-default off, a button does not become the default just because it has focus,
        // so Enter does not press Carica, Salva or Esci.
        b->setAutoDefault(false);
    }
}

void FederationImportWindow::arrange(QLayout* outcomeRow, QLayout* options)
{
    // Row 0 holds the file type and row 1 the file name with its browse button; only the field
    // column stretches.
    auto* top = new QGridLayout;
    top->addWidget(Label1, 0, 0);
    top->addWidget(cboTipoFile, 0, 1);
    top->addWidget(Label2, 1, 0);
    top->addWidget(txtNomeFile, 1, 1);
    top->addWidget(cmdSelFile, 1, 2);
    top->setColumnStretch(1, 1);

    auto* frameLay = new QVBoxLayout(Frame1);
    frameLay->addLayout(outcomeRow);
    frameLay->addWidget(lblGrdCaption);
    frameLay->setSpacing(2);
    // The grid alone takes the frame's spare height, below the outcome row and the caption.
    frameLay->addWidget(grdIscrizioni, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdCarica, 0, Qt::AlignTop);
    bottom->addSpacing(16);
    // The subclass's options sit between Carica and Salva, and the stretch after them pushes Salva
    // and Esci to the right edge.
    bottom->addLayout(options);
    bottom->addStretch();
    bottom->addWidget(cmdSalva, 0, Qt::AlignTop);
    bottom->addWidget(cmdEsci, 0, Qt::AlignTop);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(Frame1, 1);
    lay->addLayout(bottom);
}

QString FederationImportWindow::grdCaption() const
{
    return lblGrdCaption->text();
}

void FederationImportWindow::mostraEsito(bool completed, const QString& message)
{
    // On success the given message is ignored and the fixed completion text is shown.
    if (completed) {
        setTextColour(lblMsgErrore, QColor(0x00, 0xC0, 0x00));
        lblMsgErrore->setText(QStringLiteral("Caricamento completato"));
    } else {
        setTextColour(lblMsgErrore, QColor(0xFF, 0x00, 0x00));
        lblMsgErrore->setText(message);
    }
}

FederationImportWindow::Letto FederationImportWindow::lettoInvariato(const WorkTable::Stamp& letto)
{
    WorkTable::Stamp ora;
    {
        // The save stops here when the table cannot be read: its one box says nothing was saved.
        ReadCheck save(ReadCheck::Step::Saving);
        // The ReadCheck lives only for the stamp read, so a read failure is reported as a failed
        // save.
        ora = WorkTable::stamp(deOrvex::Manifestazione());
    }
    // No message box here, since the failure has already been reported.
    if (!ora.valid())
        return Letto::NonLetto;
    // A table that was never loaded (invalid stamp) never counts as unchanged, even when the
    // current stamp is valid.
    if (letto.valid() && ora == letto)
        return Letto::Invariato;
    Dialogs::msgBox(QStringLiteral("I dati caricati sono cambiati: ripetere il caricamento"), Dialogs::Buttons::OK,
                    Dialogs::Icon::Exclamation);
    return Letto::Cambiato;
}

bool FederationImportWindow::confermaSalvataggio(const QString& domanda, const QString& seCancella,
                                                 const QString& seAggiunge, bool* sostituisci)
{
    *sostituisci = Dialogs::msgBox(domanda, Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 1) ==
                   Dialogs::Answer::Yes;
    // The second box's text follows the first answer, and *sostituisci keeps that answer even when
    // this box is cancelled.
    return Dialogs::msgBox(*sostituisci ? seCancella : seAggiunge, Dialogs::Buttons::OKCancel,
                           Dialogs::Icon::Exclamation, QString(), 1) == Dialogs::Answer::OK;
}

QStringList FederationImportWindow::conComponentiStaffetta(QStringList fields)
{
    // Members come one after another: for example, ["Gara"] becomes 25 names, Gara, CodAtl1,
    // Cognome1 … SessoAtl1, CodAtl2 … SessoAtl4.
    for (int k = 1; k <= 4; ++k)
        for (const char* c : {"CodAtl", "Cognome", "Nome", "DataNascita", "CategoriaAtl", "SessoAtl"})
            fields << QString::fromLatin1(c) + QString::number(k);
    return fields;
}
