/*
 * Shows the outcome of an entries save in a modal dialog. The caller fills two boxes through
 * impostaRighe: the saved lines and the not-saved ones. Stampa prints the not-saved lines. Esci
 * and any close unload the window, so the next instance() starts again from the constructor's
 * opening texts.
 */
#include "entryfiles/frmLogIscrizioni.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/LogBox.h"
#include "platform/TextPrinter.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Null once the window is unloaded by Esci or deleted.
QPointer<frmLogIscrizioni>& current()
{
    static QPointer<frmLogIscrizioni> w;
    return w;
}

} // namespace

frmLogIscrizioni& frmLogIscrizioni::instance()
{
    if (!current())
        current() = new frmLogIscrizioni();
    return *current();
}

bool frmLogIscrizioni::isLoaded()
{
    return !current().isNull();
}

frmLogIscrizioni::frmLogIscrizioni()
{
    setObjectName(QStringLiteral("frmLogIscrizioni"));
    // No close box, no system menu and a caption of two blanks.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("  "));
    setAttribute(Qt::WA_QuitOnClose, false);

    lblLog1 = new QLabel(QStringLiteral("Iscrizioni inserite"), this);
    lblLog1->setObjectName(QStringLiteral("lblLog1"));
    txtLogOK = makeLogBox(this, "txtLogOK");
    // An opening text, which a save replaces through impostaRighe before showing the window.
    txtLogOK->setPlainText(QStringLiteral("Text1"));
    lblLog2 = new QLabel(QStringLiteral("Iscrizioni non salvate:"), this);
    lblLog2->setObjectName(QStringLiteral("lblLog2"));
    txtLogKO = makeLogBox(this, "txtLogKO");
    // A ruler of the first 80 columns.
    txtLogKO->setPlainText(QStringLiteral("1234567890").repeated(8) + u'\n');

    cmdStampa =
        new QPushButton(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)),
                        QStringLiteral("Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdEsci = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    for (QPushButton* b : {cmdStampa, cmdEsci}) {
        b->setMinimumSize(96, 40);
        // Neither button becomes the default on focus, so Enter in a box does not print or unload.
        b->setAutoDefault(false);
    }

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblLog1);
    lay->addWidget(txtLogOK, 3);
    lay->addWidget(lblLog2);
    lay->addWidget(txtLogKO, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStampa);
    buttons->addWidget(cmdEsci);
    lay->addLayout(buttons);
    resize(763, 519);

    connect(cmdStampa, &QPushButton::clicked, this, &frmLogIscrizioni::cmdStampa_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmLogIscrizioni::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
}

void frmLogIscrizioni::mostra()
{
    Dialogs::showModal(this);
}

QStringList frmLogIscrizioni::righe(const QPlainTextEdit* box)
{
    // For example, "a\nb\n" splits into "a", "b" and "", and the empty one is dropped below,
    // giving two lines.
    QStringList lines = box->toPlainText().split(u'\n');
    // The last line's end leaves an empty paragraph behind it, which is no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void frmLogIscrizioni::impostaRighe(QPlainTextEdit* box, const QStringList& lines)
{
    // Each line gets its end, so righe gives back the same list. An empty list leaves the box
    // empty rather than holding one blank line.
    box->setPlainText(lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n');
}

void frmLogIscrizioni::cmdStampa_Click()
{
    // Two blank lines and a heading come before the not-saved lines on the printout.
    QStringList lines{QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("Iscrizioni NON salvate")};
    lines += righe(txtLogKO);
    QString error;
    if (!TextPrinter::print(lines, &error))
        Dialogs::msgBox(QStringLiteral("Stampa non eseguita: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
}

void frmLogIscrizioni::cmdEsci_Click()
{
    // Unloading: the next caller gets a fresh window with the opening texts.
    m_unloading = true;
    hide();
    if (current() == this)
        current().clear();
    // Deleted later, not at once, because this runs from the button's own click signal or from
    // closeEvent.
    deleteLater();
}

void frmLogIscrizioni::closeEvent(QCloseEvent* e)
{
    // The window's close is its "Esci" (Escape is too, by the program's focus rule).
    if (!m_unloading)
        cmdEsci_Click();
    e->accept();
}
