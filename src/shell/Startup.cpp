#include "shell/Startup.h"

#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "platform/WholeFile.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/MeetHeader.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <clocale>

namespace Startup {

namespace {

const QString kIniName = QStringLiteral("Orvex.ini");

// Settings lines 5 to 36 in order.
QVector<TextOrNumber*> numberLines()
{
    return {&annoESBdaM, &annoESAdaM, &annoRdaM,  &annoJdaM,  &annoCdaM,  nullptr /* 10 */, &annoESBaM,
            &annoESAaM,  &annoRaM,    &annoJaM,   &annoCaM,   &annoESBdaF, &annoESAdaF,     &annoRdaF,
            &annoJdaF,   &annoCdaF,   nullptr /* 21 */, &annoESBaF, &annoESAaF, &annoRaF,   &annoJaF,
            &annoCaF,    &durataDefault25, &durataDefault50, &durataDefault100, &durataDefault200,
            &durataDefault400, &durataDefault800, &durataDefault1500, &durataDefault4x100, &durataDefault4x200,
            &percentualeAssenti};
}

QString prefix(int line)
{
    return QString::number(line).leftJustified(3, u' ');
}

// A value held as text is read as the operator typed it; text that is no number counts 0.
double settingNumber(const TextOrNumber& v)
{
    return v.isNumeric() ? v.toNumber() : 0;
}

// A settings file that is there but could not be read: its path and the box that told it. The
// file holds the operator's settings, which this run never had: nothing writes over it until
// it is read right.
struct RefusedSettings
{
    QString path;
    QString message;
};

RefusedSettings& refusedSettings()
{
    static RefusedSettings r;
    return r;
}

void tellSettingsRefused()
{
    Dialogs::msgBox(refusedSettings().message, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
}

void showMeetRefused(const QString& text)
{
    Dialogs::msgBox(text, Dialogs::Buttons::OK, Dialogs::Icon::Critical, Dialogs::programTitle());
}

void showSettingNotUsed(const QString& text)
{
    Dialogs::msgBox(text, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation, Dialogs::programTitle());
}

// No meet open: values blank, and the meet connections closed so nothing can write to a
// missing or refused file.
void leaveNoMeetOpen()
{
    blankMeetValues();
    deOrvex::Manifestazione().close();
    deOrvex::ManifestazioneStampa().close();
}

} // namespace

void azzeraIni()
{
    for (TextOrNumber* v : numberLines())
        if (v && v != &percentualeAssenti)
            *v = TextOrNumber(0);
    annoSdaM = 0;
    annoSdaF = 0;
}

namespace {

// Line 4: the open meet's file, which the next start opens (its code when no file is known); with
// no meet open, the meet the start-up could not open, kept for the next start.
QString meetLine()
{
    if (!meetIsOpen())
        return codiceManifestazioneNonAperta;
    const QString file = fileManifestazione.toText();
    return file.isEmpty() ? codiceManifestazione.toText() : meetSetting(file);
}

} // namespace

QStringList settingsLines()
{
    QStringList lines;
    lines << prefix(1) + dirAnagrafe.toText() << prefix(2) + dirManifestazioni.toText() << prefix(3) + dirModelli
          << prefix(4) + meetLine();
    const auto nums = numberLines();
    for (int i = 0; i < nums.size(); ++i) {
        const int line = i + 5;
        double v;
        if (line == 10)
            v = annoSdaM;
        else if (line == 21)
            v = annoSdaF;
        else
            v = settingNumber(*nums[i]);
        lines << prefix(line) + Numbers::leadingBlankForm(v);
    }
    return lines;
}

void applySettingsLines(const QStringList& lines)
{
    auto value = [&lines](int line, bool whole) {
        const QString l = lines.value(line - 1);
        const QString v = l.size() < 4 ? QString() : l.mid(3);
        // Folders are read whole: a path cut short would point at another folder.
        return whole ? v : v.left(99);
    };
    dirAnagrafe = TextOrNumber(value(1, true));
    dirManifestazioni = TextOrNumber(value(2, true));
    dirModelli = value(3, true);
    // A meet code holds no blanks at its ends (the header's code box drops them): one left by an
    // editor would name a file that is not there. The folders are names, used as they are.
    codiceManifestazione = TextOrNumber(value(4, false).trimmed());
    const auto nums = numberLines();
    for (int i = 0; i < nums.size(); ++i) {
        const int line = i + 5;
        const double v = Numbers::readSettings(value(line, false));
        if (line == 10)
            annoSdaM = Numbers::toInt16(v);
        else if (line == 21)
            annoSdaF = Numbers::toInt16(v);
        else
            *nums[i] = TextOrNumber(v);
    }
}

bool readSettingsFile(const QString& path, QString* error)
{
    const auto r = AnsiText::readLines(path, 1024 * 1024);
    if (r.ok)
        applySettingsLines(r.lines);
    else if (error)
        *error = r.error;
    return r.ok;
}

bool salvaIni()
{
    if (!refusedSettings().path.isEmpty() && refusedSettings().path == fileIni.toText()) {
        tellSettingsRefused();
        return false;
    }
    QString err;
    const QStringList lines = settingsLines();
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // A value the code page lacks (a folder "Łukasz" or "Ζωή") would come back as "?": then the
    // whole file is UTF-8 with its mark, which the reader takes by the mark. So is a file whose
    // single-byte form would itself read as UTF-8 and come back other than it was written.
    const QByteArray ansi = AnsiText::encode(text);
    bool utf8 = !AnsiText::encodable(text);
    if (!utf8) {
        QStringDecoder asUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString read = asUtf8.decode(ansi);
        utf8 = !asUtf8.hasError() && read != text;
    }
    const bool written = utf8 ? WholeFile::writeFile(fileIni.toText(), "\xEF\xBB\xBF" + text.toUtf8(), &err)
                              : AnsiText::writeLines(fileIni.toText(), lines, &err);
    if (!written) {
        Dialogs::msgBox(QStringLiteral("Impossibile scrivere il file ") + fileIni.toText(), Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        return false;
    }
    return true;
}

void blankMeetValues()
{
    for (TextOrNumber* v : {&codiceManifestazione, &nomeManifestazione, &dataManifestazione, &luogoManifestazione,
                            &maxGareAtleta, &tipoCronometraggio, &durataBatteria25, &durataBatteria50,
                            &durataBatteria100, &durataBatteria200, &durataBatteria400, &durataBatteria800,
                            &durataBatteria1500, &durataBatteria4x100, &durataBatteria4x200})
        *v = TextOrNumber(QString());
    lunghezzaVasca.clear();
    intervalloPassaggi.clear();
    numeroCorsie = 0;
}

QString meetSetting(const QString& fileName)
{
    const QString prefix = QStringLiteral("QX-"), suffix = QStringLiteral(".mdb");
    if (fileName.size() > prefix.size() + suffix.size() && fileName.startsWith(prefix) && fileName.endsWith(suffix)) {
        const QString code = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
        if (!code.contains(u'.'))
            return code;
    }
    return fileName;
}

QString meetFileOfSetting(const QString& setting)
{
    // A code holds no "."; a whole file name always does.
    return setting.contains(u'.') ? setting : QStringLiteral("QX-") + setting + QStringLiteral(".mdb");
}

bool settingCarries(const QString& fileName)
{
    return meetFileOfSetting(meetSetting(fileName).trimmed()) == fileName;
}

void apriManifestazione(const QString& nomeFile)
{
    // The meet asked for now is the one the settings will name.
    codiceManifestazioneNonAperta.clear();
    fileManifestazione = TextOrNumber(nomeFile);
    const QString folder = dirManifestazioni.toText();
    if (!Paths::existsExact(folder, nomeFile)) {
        leaveNoMeetOpen();
        return;
    }
    const QString path = folder + nomeFile;
    stringaConnessione = Connection::textForFile(path);
    // A file another program holds is named with the reason, not as a file that cannot be opened;
    // so is one copied in the middle of a save onto a medium it cannot write.
    auto refused = [&path](const Connection& c) {
        const QString why = c.lastError();
        if (why.endsWith(QString::fromUtf16(Connection::kHotJournalAdvice)))
            return why;
        return why.contains(QStringLiteral(" in uso da un altro programma"))
                   ? QStringLiteral("Impossibile aprire la manifestazione: ") + why
                   : QStringLiteral("Impossibile aprire il file ") + path;
    };
    // The reads' failure is told by the meet's refusal below.
    ReadCheck reads;
    reads.dismiss();
    for (Connection* c : {&deOrvex::Manifestazione(), &deOrvex::ManifestazioneStampa()})
        if (!c->repoint(stringaConnessione)) {
            leaveNoMeetOpen();
            showMeetRefused(refused(*c));
            return;
        }
    // A meet made by another build opens, but the columns its tables lack are told (below, once it
    // is open), not by the database's words in the middle of a later job.
    const QString schema = MeetDatabases::schemaSql(MeetDatabases::Schema::Meet);
    // Only what a job reads or writes is needed: the template's further header columns are not.
    const auto unnamed = MeetDatabases::unnamedMeetColumns();
    deOrvex::ManifestazioneStampa().checkColumns(schema, unnamed);
    const auto missing = deOrvex::Manifestazione().checkColumns(schema, unnamed);
    bool ok = true;
    for (const char* c : {"InfGenMan", "AtletiMan", "SocietaMan", "Iscrizioni", "tempIscrizioni", "IscrizioniStaf",
                          "ProgrammaGare", "Crono"})
        ok = ok && deOrvex::execute(QString::fromUtf8(c));
    Recordset& h = deOrvex::rs(QStringLiteral("rsInfGenMan"));
    filtroDaProgressivo = TextOrNumber(QString());
    filtroAProgressivo = TextOrNumber(QString());
    // A file of an older version is refused before anything is taken from it.
    if (h.isOpen() && h.fieldCount() < 20) {
        leaveNoMeetOpen();
        showMeetRefused(QStringLiteral("Non è possibile caricare manifestazioni create con ORVEX Vers. 16 o inferiore."));
        return;
    }
    if (!ok || !h.isOpen() || h.recordCount() == 0) {
        leaveNoMeetOpen();
        showMeetRefused(refused(deOrvex::Manifestazione()));
        return;
    }
    h.moveFirst();
    codiceManifestazione = TextOrNumber(h.text(QStringLiteral("codman")));
    nomeManifestazione = TextOrNumber(h.text(QStringLiteral("nomeman")));
    dataManifestazione = TextOrNumber(h.text(QStringLiteral("dataman")));
    luogoManifestazione = TextOrNumber(h.text(QStringLiteral("luogoman")));
    auto stored = [&h](const char* col) {
        const QVariant v = h.value(QString::fromUtf8(col));
        if (v.isNull())
            return TextOrNumber(QString());
        if (v.typeId() == QMetaType::QString)
            return TextOrNumber(v.toString());
        return TextOrNumber(v.toDouble());
    };
    maxGareAtleta = stored("numgareman");
    tipoCronometraggio = stored("cronoman");
    lunghezzaVasca = stored("vascaman").toText();
    numeroCorsie = Numbers::toInt16(stored("numcorsieman").toNumber());
    durataBatteria25 = stored("durata25");
    durataBatteria50 = stored("durata50");
    durataBatteria100 = stored("durata100");
    durataBatteria200 = stored("durata200");
    durataBatteria400 = stored("durata400");
    durataBatteria800 = stored("durata800");
    durataBatteria1500 = stored("durata1500");
    durataBatteria4x100 = stored("durata4x100");
    durataBatteria4x200 = stored("durata4x200");
    const QString lingua = stored("linguaman").toText();
    intervalloPassaggi =
        (lingua == QLatin1String("Italiano") || lingua == QLatin1String("Inglese")) ? QStringLiteral("100") : lingua;

    frmMain& m = frmMain::instance();
    m.setWindowTitle(codiceManifestazione.toText() + QStringLiteral("-") + nomeManifestazione.toText() +
                     QStringLiteral("  -  ") + luogoManifestazione.toText() + QStringLiteral(" ") +
                     dataManifestazione.toText());
    m.sbStato()->setPanel(1, dirManifestazioni.toText());
    m.sbStato()->setPanel(2, nomeFile);
    if (!missing.isEmpty()) {
        QStringList lacks;
        for (const auto& [table, column] : missing)
            lacks << QStringLiteral("tabella ") + table + QStringLiteral(", colonna ") + column;
        Dialogs::msgBox(QStringLiteral("Il file ") + QDir::toNativeSeparators(path) +
                            QStringLiteral(" è stato fatto da un'altra versione del programma e non ha le colonne:\n") +
                            lacks.join(u'\n') +
                            QStringLiteral("\nLa manifestazione è aperta, ma i lavori che usano queste colonne non si "
                                           "possono eseguire."),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    }
    // A lane count another build or tool left is told now, not by a seeding that places nobody or
    // uses a lane the pool lacks: the seeding refuses it until the header holds one.
    if (!MeetHeader::isLaneCount(numeroCorsie))
        Dialogs::msgBox(MeetHeader::laneCountRefusal(MeetHeader::storedLanes(deOrvex::Manifestazione())),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    // Said now rather than at the first save: the meet still serves to look up and to print.
    if (deOrvex::Manifestazione().isReadOnly())
        Dialogs::msgBox(QStringLiteral("Il file ") + QDir::toNativeSeparators(path) +
                            QStringLiteral(" è di sola lettura: la manifestazione si può consultare e stampare, "
                                           "ma non modificare."),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

bool Main()
{
    azzeraIni();
    numeroFinalisti = TextOrNumber(8);
    numeroRiserve = 2;
    numeroBatterieRotazione = 3;
    const QString home = Paths::startupFolder();
    fileIni = TextOrNumber(home + kIniName);
    dirProgramma = TextOrNumber(home);

    if (Paths::existsExact(home, kIniName)) {
        QString why;
        if (readSettingsFile(fileIni.toText(), &why)) {
            refusedSettings() = {};
        } else {
            // Told once: when "Directory di lavoro" runs this again, the save before it has
            // already shown the same box.
            const bool told = refusedSettings().path == fileIni.toText();
            refusedSettings() = {fileIni.toText(),
                                 why + QStringLiteral("\nLe impostazioni non sono state lette: il programma parte "
                                                      "senza di esse e non riscrive il file.")};
            if (!told)
                tellSettingsRefused();
        }
    } else {
        // Gone since: there is nothing left to keep.
        refusedSettings() = {};
    }

    // The start-up databases are rebuilt from the schema when missing.
    QString err;
    if (!MeetDatabases::ensureStartupDatabases(home, &err)) {
        Dialogs::msgBox(err, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return false;
    }
    deOrvex::conSelManif().repoint(Connection::textForFile(home + QStringLiteral("QXvuoto.mdb")));
    deOrvex::execute(QStringLiteral("SelInfGen"));

    const QString code = codiceManifestazione.toText();
    apriManifestazione(meetFileOfSetting(code));
    // A setting that cannot be used is told, and kept for the next start rather than written away.
    const QString folder = dirManifestazioni.toText();
    const bool folderThere = folder.isEmpty() || QFileInfo(folder).isDir();
    if (!folderThere)
        showSettingNotUsed(QStringLiteral("La cartella delle manifestazioni ") + QDir::toNativeSeparators(folder) +
                           QStringLiteral(" non è stata trovata: controllare \"Directory di lavoro\"."));
    if (!code.isEmpty() && !deOrvex::Manifestazione().isOpen()) {
        codiceManifestazioneNonAperta = code;
        if (folderThere && !Paths::existsExact(folder, fileManifestazione.toText()))
            showSettingNotUsed(QStringLiteral("Manifestazione ") + code + QStringLiteral(" non aperta: il file ") +
                               QDir::toNativeSeparators(folder + fileManifestazione.toText()) +
                               QStringLiteral(" non è stato trovato."));
    }

    coloreNormale = TextOrNumber(0xC0FFFF);
    coloreFocus = TextOrNumber(0xFFFF);

    frmMain& m = frmMain::instance();
    m.ImpostaMenuMain();
    if (!m.isVisible()) {
        m.showMaximized();
        m.activateWindow();
    }
    return true;
}

int run(QApplication& app)
{
    // The desktop framework has set the C library's locale from the machine's: a library that
    // writes numbers through the C library would write "9,25" under a decimal-comma locale. The
    // program's own texts take their forms from QLocale, which reads the environment instead.
    std::setlocale(LC_NUMERIC, "C");
    Dialogs::installItalianTranslations(app);
    // The connections close while the event loop's world still stands: left to the end of the
    // process, SQLite would close a meet after the objects a closing file reports to are gone.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, &deOrvex::closeAll);
    if (!Main()) {
        deOrvex::closeAll();
        return 1;
    }
    return app.exec();
}

} // namespace Startup
