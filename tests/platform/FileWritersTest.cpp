// Every writer of the program over an old file, made to fail as a full disk or a file-size limit
// makes it fail: the writer says so, the old file stays byte for byte, no temporary file is left,
// and the window tells the failure instead of a file made.

#include "platform/AnsiText.h"
#include "platform/BandedReport.h"
#include "platform/Database.h"
#include "platform/Desktop.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/Docx.h"
#include "platform/Spreadsheet.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/DocumentFiles.h"
#include "support/OpenMeetTest.h"
#include "support/SourceScan.h"
#include "timing/frmGrafica.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <clocale>
#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One writer as the operator reaches it. `source` is the file of the program that writes through
// the one writer; `target` the file it writes under `folder` (ends with a separator); `run`
// drives it and says whether it reported the file written; `box` is the one box expected when the
// file could not be written, empty when the failure is silent.
struct WriterCase
{
    const char* source;
    const char* name;
    std::function<QString(const QString& folder)> target;
    std::function<bool(const QString& folder, ScriptedDialogs& dlg)> run;
    std::function<QString(const QString& target)> box;
};

QString notWritten(const QString& target)
{
    return QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QStringLiteral("Impossibile scrivere il file ") + target));
}

QString silent(const QString&)
{
    return QString();
}

bool reportedMade(const ScriptedDialogs& dlg, const QString& target)
{
    const QStringList m = dlg.messageTexts();
    return m.size() == 1 && m[0].startsWith(QStringLiteral("Creato il file ") + target + u'\n');
}

std::shared_ptr<Document> sampleDocument()
{
    auto d = std::make_shared<Document>();
    d->setFontName(QStringLiteral("Courier New"));
    d->typeText(QStringLiteral("Risultati della manifestazione"));
    d->typeParagraph();
    d->typeText(QStringLiteral("SL50 Juniores"));
    return d;
}

bool saveDocument(const QString& target, ScriptedDialogs& dlg)
{
    DocumentWindow* w = DocumentWindow::present(sampleDocument());
    dlg.answerSaveFile(target);
    w->cmdSalva_Click();
    return dlg.messageTexts().isEmpty();
}

// The document window's "Stampa", the print dialog sending it to a PDF file.
bool printDocument(const QString& target, ScriptedDialogs& dlg)
{
    DocumentWindow* w = DocumentWindow::present(sampleDocument());
    dlg.answerPrinter(target);
    w->cmdStampa_Click();
    return dlg.messageTexts().isEmpty();
}

// A report's print preview, its print sent to a PDF file: the preview's printer as its print
// dialog leaves it, then the drawing the print asks for.
bool printPreview(const QString& target, ScriptedDialogs& dlg)
{
    dlg.onEveryModeless([target](QWidget* w) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        if (!preview)
            return;
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(target);
        emit preview->paintRequested(preview->printer());
    });
    BandedReport r;
    r.caption = QStringLiteral("Prova");
    r.reportHeader.height = 12;
    r.reportHeader.items << ReportItem::label(QStringLiteral("lblTitolo"), QStringLiteral("Iscritti alla gara"),
                                              {0, 0, 100, 8});
    r.setData(runGrouped(deOrvex::Manifestazione(), QStringLiteral("SELECT CodAtl FROM Atleti"), {}));
    r.show();
    dlg.onEveryModeless({});
    return dlg.messageTexts().isEmpty() && dlg.modelessWindows().size() == 1;
}

const QVector<WriterCase>& writerCases()
{
    static const QVector<WriterCase> cases = {
        {"resultfiles/ResultsFileWriter.cpp", "results file",
         [](const QString& folder) { return folder + QStringLiteral("Risultati_TEST.csv"); },
         [](const QString& folder, ScriptedDialogs& dlg) {
             dirManifestazioni = TextOrNumber(folder);
             frmMain::instance().trigger(QStringLiteral("mnuCSV"));
             return reportedMade(dlg, folder + QStringLiteral("Risultati_TEST.csv"));
         },
         notWritten},
        {"entryfiles/EntriesFileWriter.cpp", "entries file",
         [](const QString& folder) { return folder + QStringLiteral("Iscrizioni_TEST.csv"); },
         [](const QString& folder, ScriptedDialogs& dlg) {
             dirManifestazioni = TextOrNumber(folder);
             frmMain::instance().trigger(QStringLiteral("mnuExportIsc"));
             return reportedMade(dlg, folder + QStringLiteral("Iscrizioni_TEST.csv"));
         },
         notWritten},
        {"shell/Startup.cpp", "settings file",
         [](const QString& folder) { return folder + QStringLiteral("Orvex.ini"); },
         [](const QString& folder, ScriptedDialogs&) {
             fileIni = TextOrNumber(folder + QStringLiteral("Orvex.ini"));
             return Startup::salvaIni();
         },
         notWritten},
        // Written first and placed later: the write alone must already fail.
        {"platform/AnsiText.cpp", "pending text file",
         [](const QString& folder) { return folder + QStringLiteral("testo.txt"); },
         [](const QString& folder, ScriptedDialogs&) {
             AnsiText::PendingFile f(folder + QStringLiteral("testo.txt"));
             return f.write(QStringList(4, QStringLiteral("una riga di testo abbastanza lunga"))) && f.place();
         },
         silent},
        {"platform/Document.cpp", "document (.docx)",
         [](const QString& folder) { return folder + QStringLiteral("lista.docx"); },
         [](const QString& folder, ScriptedDialogs& dlg) {
             return saveDocument(folder + QStringLiteral("lista.docx"), dlg);
         },
         notWritten},
        {"platform/Document.cpp", "document (.pdf)",
         [](const QString& folder) { return folder + QStringLiteral("lista.pdf"); },
         [](const QString& folder, ScriptedDialogs& dlg) {
             return saveDocument(folder + QStringLiteral("lista.pdf"), dlg);
         },
         notWritten},
        // Printed to a file from the print dialog or from a print preview.
        {"platform/PrintJob.cpp", "document printed to a file",
         [](const QString& folder) { return folder + QStringLiteral("stampa.pdf"); },
         [](const QString& folder, ScriptedDialogs& dlg) {
             return printDocument(folder + QStringLiteral("stampa.pdf"), dlg);
         },
         notWritten},
        {"platform/PrintJob.cpp", "report preview printed to a file",
         [](const QString& folder) { return folder + QStringLiteral("anteprima.pdf"); },
         [](const QString& folder, ScriptedDialogs& dlg) {
             return printPreview(folder + QStringLiteral("anteprima.pdf"), dlg);
         },
         notWritten},
        {"platform/Spreadsheet.cpp", "spreadsheet",
         [](const QString& folder) { return folder + QStringLiteral("foglio.xlsx"); },
         [](const QString& folder, ScriptedDialogs&) {
             Spreadsheet s(QStringLiteral("TEST"));
             s.setText(QStringLiteral("A1"), QStringLiteral("Codice"));
             s.setNumber(QStringLiteral("B2"), 12.5);
             return s.save(folder + QStringLiteral("foglio.xlsx"));
         },
         silent},
        // The results spreadsheet goes to a fresh folder under the temporary one: no old file, but
        // the box and nothing left behind.
        {"resultfiles/ResultsSpreadsheet.cpp", "results spreadsheet", [](const QString&) { return QString(); },
         [](const QString& folder, ScriptedDialogs& dlg) {
             qputenv("TMPDIR", QFile::encodeName(folder));
             Desktop::setOpener([](const QString&) { return true; });
             frmMain::instance().trigger(QStringLiteral("mnuExcel"));
             return dlg.messageTexts().isEmpty();
         },
         [](const QString&) { return QStringLiteral("^Impossibile scrivere il file .*Risultati_TEST\\.xlsx$"); }},
        // The board's picture is skipped without a word; the old one stays.
        {"timing/frmGrafica.cpp", "scoreboard picture",
         [](const QString& folder) { return folder + QStringLiteral("FinestraGrafica.jpg"); },
         [](const QString& folder, ScriptedDialogs&) {
             QDir::setCurrent(folder);
             return frmGrafica::instance().salvaFinestra();
         },
         silent},
    };
    return cases;
}

struct ChildOutcome
{
    bool finished = false; // the child ran the case to its end
    bool written = false;  // the writer, or its window, reported the file written
    QStringList boxes;
};

// Runs the case in a child process, so the file-size limit and whatever the case changes stay
// there. The limit also cuts the child's own files: it reports through a pipe.
// `asUser`, when not 0: the child runs as that user and group, not as root.
ChildOutcome runInChild(const WriterCase& c, const QString& folder, ScriptedDialogs& dlg, rlim_t sizeLimit,
                        uid_t asUser = 0)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (sizeLimit != RLIM_INFINITY) {
            // Past the limit a write fails with EFBIG instead of the signal ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{sizeLimit, sizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0)
                ::_exit(2);
        }
        if (asUser != 0 && (::setgid(asUser) != 0 || ::setuid(asUser) != 0 || ::geteuid() != asUser))
            ::_exit(4);
        dlg.clear();
        const bool written = c.run(folder, dlg);
        const QByteArray report =
            (written ? QByteArray("1") : QByteArray("0")) + dlg.messageTexts().join(QChar(0x1F)).toUtf8();
        qsizetype sent = 0;
        while (sent < report.size()) {
            const ssize_t n = ::write(fds[1], report.constData() + sent, size_t(report.size() - sent));
            if (n <= 0)
                ::_exit(3);
            sent += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray report;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        report.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    ChildOutcome out;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        report.isEmpty())
        return out;
    out.finished = true;
    out.written = report.startsWith('1');
    const QString boxes = QString::fromUtf8(report.mid(1));
    if (!boxes.isEmpty())
        out.boxes = boxes.split(QChar(0x1F));
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// An old file under the case's name, longer than the limit so that a cut copy shows.
QByteArray oldFileFor(const WriterCase& c)
{
    return QByteArray("VECCHIO FILE, INTATTO: ") + c.name + "\r\n";
}

// What a writer wrote under `folder`, by path below it, in a form two runs can be compared in:
// a zip file part by part (its entries carry the time they were written), a PDF without its
// dates and its random document id. The temporary folder's random name is made fixed.
QMap<QString, QByteArray> writtenFiles(const QString& folder)
{
    static const QRegularExpression randomFolder(QStringLiteral("Orvex-[A-Za-z0-9]{6}"));
    static const QRegularExpression pdfMoments(
        QStringLiteral("\\((D:[0-9Z+\\-']+)\\)|<xmp:[A-Za-z]+Date>[^<]*<|uuid:[0-9a-f\\-]+|/ID \\[<[0-9a-fA-F]+> ?<[0-9a-fA-F]+>\\]"));
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString name = QDir(folder).relativeFilePath(path);
        name.replace(randomFolder, QStringLiteral("Orvex-*"));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            out.insert(name, "<unreadable>");
            continue;
        }
        const QByteArray bytes = f.readAll();
        QVector<Docx::Entry> parts;
        if (bytes.startsWith("PK") && Docx::readZip(bytes, parts)) {
            static const QRegularExpression moment(QStringLiteral(">[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z<"));
            for (const Docx::Entry& e : parts)
                out.insert(name + u'!' + e.name, QString::fromUtf8(e.data).replace(moment, QStringLiteral(">*<")).toUtf8());
        } else if (bytes.startsWith("%PDF")) {
            out.insert(name, QString::fromLatin1(bytes).replace(pdfMoments, QStringLiteral("*")).toLatin1());
        } else {
            out.insert(name, bytes);
        }
    }
    return out;
}

// Sets the C library's whole locale for the scope, as a desktop dialog's library may, and puts
// back the one before.
class CLocale
{
public:
    explicit CLocale(const char* name)
        : m_before(std::setlocale(LC_ALL, nullptr))
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocale() { std::setlocale(LC_ALL, m_before.constData()); }
    bool ok() const { return m_ok; }

private:
    QByteArray m_before;
    bool m_ok = false;
};

class FileWriters : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        if (HasFatalFailure())
            return;
        // Three results, every one already dated: the exports read the meet and store nothing.
        auto& db = deOrvex::Manifestazione();
        addClub(QStringLiteral("000789"), QStringLiteral("NUOTO CLUB"));
        for (int i = 1; i <= 3; ++i) {
            const QString code = QStringLiteral("000000%1").arg(i);
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                                "VALUES (?, 'ROSSI', 'ANNA', 'F', 2008, '000789')"),
                                 {code}),
                      1);
            ASSERT_EQ(
                db.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodSoc, Gara, SessoGara, "
                                          "CategoriaGara, TempoConseguito, DataGara, OraGara) VALUES ('A', ?, "
                                          "'000789', 'SL50', 'F', 'Juniores', ?, '15/03/2026', '09.00')"),
                           {code, QStringLiteral("00.3%1.00").arg(i)}),
                1);
        }
        frmGrafica::instance().resize(400, 300);
    }
    void TearDown() override
    {
        Desktop::setOpener({});
        DocumentFiles::deleteDocumentWindows();
        OpenMeetTest::TearDown();
    }

    // Runs every case over its old file in `folder` with the limit and checks what a write that
    // fails must do. `alsoWhole`: then runs it without the limit and checks the file is made.
    void failEveryWriter(const QString& folder, rlim_t sizeLimit, bool alsoWhole)
    {
        for (const WriterCase& c : writerCases()) {
            SCOPED_TRACE(c.name);
            failOneWriter(c, folder, sizeLimit, alsoWhole);
        }
    }

    void failOneWriter(const WriterCase& c, const QString& folder, rlim_t sizeLimit, bool alsoWhole, uid_t asUser = 0)
    {
        const QString target = c.target(folder);
        const QByteArray old = oldFileFor(c);
        if (!target.isEmpty() && bytesOf(target) != old) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        const QStringList before = filesIn(folder);

        const ChildOutcome failed = runInChild(c, folder, dlg, sizeLimit, asUser);
        ASSERT_TRUE(failed.finished);
        EXPECT_FALSE(failed.written) << "a file that could not be written was reported written";
        if (!target.isEmpty())
            EXPECT_EQ(bytesOf(target), old) << "the old file was not kept whole";
        EXPECT_EQ(filesIn(folder), before) << "a temporary file was left";
        const QString box = c.box(target);
        if (box.isEmpty()) {
            EXPECT_EQ(failed.boxes, QStringList());
        } else {
            EXPECT_EQ(failed.boxes.size(), 1) << failed.boxes.join(u'|').toStdString();
            EXPECT_TRUE(QRegularExpression(box).match(failed.boxes.value(0)).hasMatch())
                << failed.boxes.join(u'|').toStdString();
        }

        if (!alsoWhole)
            return;
        // The same case without the limit writes the file: the failure above was the limit's.
        const ChildOutcome whole = runInChild(c, folder, dlg, RLIM_INFINITY);
        ASSERT_TRUE(whole.finished);
        EXPECT_TRUE(whole.written) << whole.boxes.join(u'|').toStdString();
        if (!target.isEmpty()) {
            const QByteArray now = bytesOf(target);
            EXPECT_NE(now, old);
            EXPECT_GT(now.size(), 16);
            EXPECT_EQ(filesIn(folder), before) << "a temporary file was left";
        }
    }
};

} // namespace

// The cases above cover every source that writes through the one writer, found from the source
// itself: a new writer needs its own case.
TEST(FileWriterCases, CoverEverySourceThatWritesAFile)
{
    static const QRegularExpression use(QStringLiteral("\\bWholeFile\\b|\\bAnsiText::(?:PendingFile|writeLines)\\b"));
    QSet<QString> writers;
    forEachSource([&writers](const QString& relative, const QString& text) {
        if (relative.startsWith(QLatin1String("platform/WholeFile.")) || relative.endsWith(QLatin1String(".h")))
            return;
        if (use.match(codeOnly(text)).hasMatch())
            writers.insert(relative);
    });
    QSet<QString> covered;
    for (const WriterCase& c : writerCases())
        covered.insert(QString::fromUtf8(c.source));
    EXPECT_GE(writers.size(), 7);
    for (const QString& w : writers)
        EXPECT_TRUE(covered.contains(w)) << "no failure case for the writer in " << w.toStdString();
}

// A file-size limit of 16 bytes makes every write past it fail, as a full disk does: the files
// the program writes are all longer, the old ones are read only.
TEST_F(FileWriters, PastAFileSizeLimitNoWriterReportsAFileOrLosesTheOldOne)
{
    const QString folder = ts.folder() + QStringLiteral("uscita") + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(folder));
    failEveryWriter(folder, 16, true);
}

// A file the running user may not write is neither replaced nor reported made, though its folder
// would take a new file under its name: the old file stays as it was. Run as another user than
// root, whom the system lets write any file; root then writes the same file as before.
TEST_F(FileWriters, AFileTheUserMayNotWriteIsKeptAndNothingIsReportedMade)
{
    const uid_t nobody = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user can be taken only by root";
    const QString folder = ts.folder() + QStringLiteral("uscita") + QDir::separator();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(ts.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // The other user must reach the folder and may write in it, or the case shows nothing.
    const pid_t probe = ::fork();
    if (probe == 0) {
        const bool ok = ::setgid(nobody) == 0 && ::setuid(nobody) == 0 &&
                        ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (probe < 0 || ::waitpid(probe, &status, 0) != probe || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "no other user can write into the test's folder";

    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        const QString target = c.target(folder);
        if (target.isEmpty())
            continue;
        const QByteArray old = oldFileFor(c);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(old) == old.size());
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
        failOneWriter(c, folder, RLIM_INFINITY, true, nobody);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u) << "the file root wrote is no longer read-only";
    }
}

// Every writer writes the same file whatever the C library's locale: under a decimal-comma locale
// (which the desktop framework takes from the machine, and a dialog's library may set again) as
// under C. The meet and the settings carry fractional numbers, which a comma would show.
TEST_F(FileWriters, EveryWriterWritesTheSameFileUnderADecimalCommaLocale)
{
    const char* const comma = "it_IT.UTF-8";
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET Punteggio = 9.25")), 3);
    durataDefault25 = TextOrNumber(1.5);
    percentualeAssenti = TextOrNumber(12.5);
    {
        CLocale probe(comma);
        ASSERT_TRUE(probe.ok()) << comma << " is not on this machine (./test makes it)";
    }
    int n = 0;
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> written[2];
        for (int i = 0; i < 2; ++i) {
            const QString folder = ts.folder() + QStringLiteral("uscita-%1-%2").arg(++n).arg(i) + QDir::separator();
            ASSERT_TRUE(QDir().mkpath(folder));
            ChildOutcome o;
            {
                CLocale l(i == 0 ? "C" : comma);
                o = runInChild(c, folder, dlg, RLIM_INFINITY);
            }
            ASSERT_TRUE(o.finished);
            EXPECT_TRUE(o.written) << o.boxes.join(u'|').toStdString();
            written[i] = writtenFiles(folder);
        }
        EXPECT_FALSE(written[0].isEmpty());
        EXPECT_EQ(written[0].keys(), written[1].keys());
        for (auto it = written[0].cbegin(); it != written[0].cend(); ++it)
            EXPECT_EQ(it.value(), written[1].value(it.key())) << it.key().toStdString();
    }
}

// The same on a small disk filled to its last byte, where the machine lets the test mount one.
// It comes last: its export in this process leaves Qt's painting threads alive for a while, and a
// child forked meanwhile would wait for threads it does not have.
TEST_F(FileWriters, OnAFullDiskNoWriterReportsAFileOrLosesTheOldOne)
{
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const QByteArray point = QFile::encodeName(mountPoint.path());
    if (::geteuid() != 0 || ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "a small disk cannot be mounted here";
    struct Unmount
    {
        QByteArray point;
        ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
    } unmount{point};
    const QString folder = mountPoint.path() + QDir::separator();
    // Every old file in place first, then the rest of the disk filled.
    for (const WriterCase& c : writerCases()) {
        const QString target = c.target(folder);
        if (target.isEmpty())
            continue;
        QFile f(target);
        const QByteArray old = oldFileFor(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    {
        QFile fill(folder + QStringLiteral("riempimento"));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (fill.write(byte) == 1) {
        }
    }
    ASSERT_EQ(QFile(folder + QStringLiteral("riempimento")).size() % 4096, 0) << "the disk was not filled";
    failEveryWriter(folder, RLIM_INFINITY, false);

    // The meet is on another disk: the export fills in the missing dates, fails to write the file
    // that carries them, and stops before their commit.
    ASSERT_EQ(
        deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET DataGara = NULL, OraGara = NULL")), 3);
    const QString results = folder + QStringLiteral("Risultati_TEST.csv");
    const QByteArray old = bytesOf(results);
    dirManifestazioni = TextOrNumber(folder);
    dlg.clear();
    frmMain::instance().trigger(QStringLiteral("mnuCSV"));
    EXPECT_EQ(dlg.messageTexts(), QStringList{QStringLiteral("Impossibile scrivere il file ") + results});
    EXPECT_EQ(bytesOf(results), old);
    EXPECT_EQ(rows(QStringLiteral("SELECT DataGara, OraGara FROM Iscrizioni")),
              QStringList(3, QStringLiteral("<null>|<null>")));
}

