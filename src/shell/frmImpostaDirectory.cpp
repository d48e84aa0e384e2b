/*
 * Builds and runs the working-folders window: three read-only boxes, each filled only through the
 * folder picker behind its "..." button. Each picker is given a file pattern that previews the
 * files belonging in that folder. Opening copies the three global folders into the boxes. Salva
 * copies the boxes back and hides the window; Annulla hides it and leaves the globals untouched.
 */
#include "shell/frmImpostaDirectory.h"

#include "platform/ListRead.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/frmDirectory.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmImpostaDirectory& frmImpostaDirectory::instance()
{
    static frmImpostaDirectory* w = new frmImpostaDirectory();
    return *w;
}

frmImpostaDirectory::frmImpostaDirectory()
{
    setObjectName(QStringLiteral("frmImpostaDirectory"));
    setWindowTitle(QStringLiteral("Imposta cartelle di lavoro"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    lay->addLayout(grid);
    int row = 0;
    // Each call adds two grid rows, the caption across both columns and below it the button and
    // its box, and advances row by 2. The boxes take neither focus nor typing, so a folder changes
    // only through the picker.
    auto addRow = [&](const char* caption, const char* button, const char* box, QPushButton*& b, QLineEdit*& e) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromUtf8(button));
        b->setFixedWidth(32);
        e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(box));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(420);
        grid->addWidget(l, row, 0, 1, 2);
        grid->addWidget(b, row + 1, 0);
        grid->addWidget(e, row + 1, 1);
        row += 2;
    };
    addRow("Cartella Anagrafe Principale(Anagrafe.mdb)", "cmdWorkDirectoryPrincipale", "txtWorkDirectoryPrincipale",
           cmdWorkDirectoryPrincipale, txtWorkDirectoryPrincipale);
    addRow("Cartella Manifestazioni (QX-xxxx.mdb)", "cmdWorkDirectory", "txtWorkDirectory", cmdWorkDirectory,
           txtWorkDirectory);
    addRow("Cartella modelli Word  (xxxx.dot)", "cmdWorkDirectoryDot", "txtWorkDirectoryDot", cmdWorkDirectoryDot,
           txtWorkDirectoryDot);
    // Only the box column stretches, so the buttons keep their fixed width of 32.
    grid->setColumnStretch(1, 1);

    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSalva);
    buttons->addWidget(cmdAnnulla);
    lay->addSpacing(8);
    lay->addLayout(buttons);
    // The window takes the layout's size and cannot be resized by the operator.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdWorkDirectoryPrincipale, &QPushButton::clicked, this,
            &frmImpostaDirectory::cmdWorkDirectoryPrincipale_Click);
    connect(cmdWorkDirectory, &QPushButton::clicked, this, &frmImpostaDirectory::cmdWorkDirectory_Click);
    connect(cmdWorkDirectoryDot, &QPushButton::clicked, this, &frmImpostaDirectory::cmdWorkDirectoryDot_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmImpostaDirectory::cmdSalva_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmImpostaDirectory::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
}

void frmImpostaDirectory::apri()
{
    txtWorkDirectoryPrincipale->setText(dirAnagrafe.toText());
    txtWorkDirectory->setText(dirManifestazioni.toText());
    txtWorkDirectoryDot->setText(dirModelli);
}

void frmImpostaDirectory::pick(QLineEdit* box, const QString& pattern)
{
    // An empty result means the picker was cancelled, so the box keeps its folder; a confirmed
    // pick arrives with its trailing separator.
    const QString folder = scegliCartella(pattern);
    if (!folder.isEmpty())
        box->setText(folder);
}

void frmImpostaDirectory::cmdWorkDirectoryPrincipale_Click()
{
    pick(txtWorkDirectoryPrincipale, QStringLiteral("anagrafe.mdb"));
}

void frmImpostaDirectory::cmdWorkDirectory_Click()
{
    pick(txtWorkDirectory, QStringLiteral("QX*.mdb"));
}

void frmImpostaDirectory::cmdWorkDirectoryDot_Click()
{
    // Our document templates are .dotx or .docx files; older .dot ones show too.
    pick(txtWorkDirectoryDot, QStringLiteral("*.do[ct]*"));
}

void frmImpostaDirectory::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // The globals change only here, after the check passes; a failed check leaves both them and
    // the window as they were.
    dirAnagrafe = TextOrNumber(txtWorkDirectoryPrincipale->text());
    dirManifestazioni = TextOrNumber(txtWorkDirectory->text());
    dirModelli = txtWorkDirectoryDot->text();
    hide();
}

void frmImpostaDirectory::cmdAnnulla_Click()
{
    // Nothing is written back, so the boxes' edits are dropped when apri refills them at the next
    // opening.
    hide();
}
