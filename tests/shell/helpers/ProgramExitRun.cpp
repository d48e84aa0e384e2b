// The program run from its own start to its own end in a process of its own, with one scenario
// of the operator's played once the main window shows. The test that starts it reads what the
// scenario saw from the lines written to the output, and the way the process ended.
//
//   orvex_exit_run <start-up folder> move|copy|unclosed
//
// move: another program holds the open meet while "Spostamento" is pressed (refused), lets it go
//       at the box, and "Spostamento" again (done); then "Esci".
// copy: "Copia" of every club into the other meet; then "Esci".
// unclosed: the copy, run without the program's event loop and its way out, and its window
//       closed, as a test program ends: the connections are left to the end of the process.

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "transfer/TransferLists.h"
#include "transfer/frmGestioneIscrizioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

int entriesIn(const QString& path)
{
    Connection c(QStringLiteral("exitRunCheck"));
    if (!c.openFile(path))
        return -1;
    return c.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt();
}

// "Gestione Concentramenti" on the other meet, the entries of every club ticked.
frmGestioneIscrizioni& openTransfer(bool move)
{
    frmMain::instance().trigger(QStringLiteral("mnuGestIsc"));
    frmGestioneIscrizioni& w = frmGestioneIscrizioni::instance();
    w.cboManifestazione->setCurrentIndex(w.cboManifestazione->findText(QStringLiteral("GARA2"), Qt::MatchContains));
    w.cboTarget->setCurrentIndex(int(TransferLists::Target::Iscrizioni));
    w.cboTipoAzione->setCurrentIndex(move ? 0 : 1);
    // The other program is let go at the first box: the jobs need not wait long for it.
    deOrvex::Manifestazione().setBusyTimeout(50);
    deOrvex::trasfManif().setBusyTimeout(50);
    w.chkSelezionaTutto->setChecked(false);
    w.chkSelezionaTutto->click();
    return w;
}

void save(frmGestioneIscrizioni& w)
{
    ReadCheck::newAction();
    w.cmdSalva->click();
    QCoreApplication::processEvents();
}

void moveRefusedThenDone(ScriptedDialogs& dlg, const QString& open, const QString& other)
{
    frmGestioneIscrizioni& w = openTransfer(true);
    Connection holder(QStringLiteral("otherProgram"));
    bool held = holder.openFile(open) && holder.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
    say(QStringLiteral("held: %1").arg(held ? "yes" : "no"));
    bool refused = false;
    dlg.whenShown([&](const Dialogs::Message& m) {
        if (m.text.contains(QStringLiteral(" in uso da un altro programma")) && held) {
            refused = true;
            holder.executeScript(QStringLiteral("ROLLBACK"));
            holder.close();
            held = false;
        }
    });
    save(w);
    say(QStringLiteral("refused: %1, entries moved: %2").arg(refused ? "yes" : "no").arg(entriesIn(other)));
    dlg.whenShown({});
    openTransfer(true);
    save(w);
    say(QStringLiteral("done: entries left %1, entries moved %2").arg(entriesIn(open)).arg(entriesIn(other)));
}

void copyAll(const QString& other)
{
    frmGestioneIscrizioni& w = openTransfer(false);
    save(w);
    say(QStringLiteral("copied: %1").arg(entriesIn(other)));
}

bool allClosed()
{
    for (const char* n : {"Manifestazione", "conSelManif", "trasfManif", "ManifestazioneStampa", "Classifiche"})
        if (deOrvex::connection(QString::fromUtf8(n)).isOpen())
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || !QDir::setCurrent(args[1])) {
        say(QStringLiteral("usage: orvex_exit_run <start-up folder> move|copy|unclosed"));
        return 64;
    }
    const QString scenario = args[2];
    const QString meets = QDir(args[1]).filePath(QStringLiteral("meets"));
    const QString open = QDir::toNativeSeparators(meets + QStringLiteral("/QX-GARA1.mdb"));
    const QString other = QDir::toNativeSeparators(meets + QStringLiteral("/QX-GARA2.mdb"));
    // Kept to the end of the process: a box shown while the program closes is still answered.
    static auto* const dlg = new ScriptedDialogs;

    if (scenario == QLatin1String("unclosed")) {
        if (!Startup::Main())
            return 65;
        copyAll(other);
        // As a test ends: its windows closed, the connections left open.
        frmMain::instance().closeChild(&frmGestioneIscrizioni::instance());
        say(QStringLiteral("left open: %1").arg(allClosed() ? "no" : "yes"));
        return 0;
    }
    QTimer::singleShot(0, &app, [&] {
        if (scenario == QLatin1String("move"))
            moveRefusedThenDone(*dlg, open, other);
        else
            copyAll(other);
        // "Esci", as the operator leaves.
        frmMain::instance().trigger(QStringLiteral("mnuEsci"));
    });
    const int code = Startup::run(app);
    say(QStringLiteral("closed at the way out: %1").arg(allClosed() ? "yes" : "no"));
    return code;
}
