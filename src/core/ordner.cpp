#include "core/ordner.h"

#include "core/enginestate.h"
#include "core/iniwerte.h"
#include "platform/dialogport.h"
#include "platform/drivetable.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/specialfolders.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QString mitBackslash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'\\'))
        folder += u'\\';
    return folder;
}

bool ordnerExistiert(const QString& windowsPath) {
    const quint32 attribute = platform::getFileAttributes(windowsPath);
    return attribute != platform::INVALID_FILE_ATTRIBUTES &&
           (attribute & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Root may write anywhere, but the data of a packaged installation must not
// land among the system's own files.
bool systemOrdner(const QString& host) {
    static const QStringList systemBaeume = {QStringLiteral("/usr"),   QStringLiteral("/bin"),
                                             QStringLiteral("/sbin"),  QStringLiteral("/lib"),
                                             QStringLiteral("/lib64"), QStringLiteral("/etc")};
    for (const QString& baum : systemBaeume)
        if (host == baum || host.startsWith(baum + u'/'))
            return true;
    return false;
}

QString programmOrdnerHost() {
    if (!QCoreApplication::instance())
        return {};
    const QString ordner = QDir::cleanPath(QCoreApplication::applicationDirPath());
    if (ordner.isEmpty() || systemOrdner(ordner) ||
        ::access(QFile::encodeName(ordner).constData(), W_OK) != 0)
        return {};
    return ordner;
}

QString benutzerProgrammordner() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Sicherhof"));
}

// An installed program keeps the user's files in the user's data folder,
// not beside itself (~/.local/bin is writable, yet no place for logs);
// empty for a build tree, a portable folder or when SICHERHOF_HOME decides.
QString installierterProgrammordner() {
    if (!qEnvironmentVariable("SICHERHOF_HOME").isEmpty() || InstallierteDatenHost().isEmpty())
        return {};
    return benutzerProgrammordner();
}

// Copies the files below von into nach (which exists), folders included.
bool baumKopieren(const QString& von, const QString& nach) {
    QDirIterator it(von, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo eintrag(it.next());
        const QString ziel = nach + u'/' + QDir(von).relativeFilePath(eintrag.filePath());
        if (eintrag.isDir() ? !QDir().mkpath(ziel) : !QFile::copy(eintrag.filePath(), ziel))
            return false;
    }
    return true;
}

} // namespace

QString InstallierteDatenHost() {
    if (!QCoreApplication::instance())
        return {};
    const QString daten = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/" SICHERHOF_DATEN_RELATIV));
    return QFileInfo(daten).isDir() ? daten : QString();
}

QString ProgrammordnerHost() {
    QString host = qEnvironmentVariable("SICHERHOF_HOME");
    if (!host.isEmpty())
        host = QDir::cleanPath(QDir(host).absolutePath());
    if (host.isEmpty())
        host = installierterProgrammordner();
    if (host.isEmpty())
        host = programmOrdnerHost();
    if (host.isEmpty())
        host = benutzerProgrammordner();
    return host;
}

void ProgrammordnerEinrichten(TEngineState& state) {
    const QString ordner = installierterProgrammordner();
    if (ordner.isEmpty() || QFileInfo::exists(ordner))
        return;
    // Made complete beside its place and then renamed into it: a start that
    // breaks off leaves no half-made folder that would never be completed.
    const QString eltern = QFileInfo(ordner).path();
    QDir().mkpath(eltern);
    QTemporaryDir neu(eltern + QStringLiteral("/.Sicherhof-XXXXXX"));
    bool ok = neu.isValid() &&
              baumKopieren(InstallierteDatenHost() + QStringLiteral("/demo"), neu.path()) &&
              QDir(neu.path()).mkdir(QStringLiteral("IniFolder"));
    // A settings file with content: without one the first start would
    // ignore its command line, and a timer's first run would wait for a user.
    if (ok) {
        QFile ini(neu.path() + QStringLiteral("/IniFolder/") + state.StammnameEx +
                  QStringLiteral(".ini"));
        ok = ini.open(QIODevice::WriteOnly) &&
             ini.write("; Einstellungen von Sicherhof, angelegt mit dem Programmordner\r\n") > 0 &&
             ini.flush();
    }
    if (ok && QFile::rename(neu.path(), ordner)) {
        neu.setAutoRemove(false);
        state.Log.ToPreLog(QStringLiteral("Programmordner eingerichtet: ") + ordner);
    } else {
        state.Log.ToPreLog(QStringLiteral("Programmordner nicht eingerichtet: ") + ordner);
    }
}

QString MyDirErmitteln() {
    return mitBackslash(platform::toWindowsPath(ProgrammordnerHost()));
}

QString ProgrammordnerOhneLaufwerkText() {
    const platform::DriveTable& tabelle = platform::driveTable();
    QString quelle;
    switch (tabelle.source) {
    case platform::DriveTableSource::Environment:
        quelle = QStringLiteral("aus der Umgebungsvariablen SICHERHOF_LAUFWERKE");
        break;
    case platform::DriveTableSource::ConfigFile:
        quelle = QStringLiteral("aus der Datei \"") + tabelle.sourceFile + u'"';
        break;
    case platform::DriveTableSource::Mounts:
        quelle = QStringLiteral("aus den Einhängepunkten des Systems");
        break;
    }
    return QStringLiteral("Der Programmordner \"") + ProgrammordnerHost() +
           QStringLiteral("\" liegt auf keinem Laufwerk der Laufwerkstabelle (") + quelle +
           QStringLiteral(").\r\nBitte ein Laufwerk für diesen Ordner eintragen oder "
                          "SICHERHOF_HOME auf einen Ordner eines Laufwerks setzen.\r\n"
                          "Sicherhof wird abgebrochen.");
}

QString Ordnername(int csidl, bool mitSchluss) {
    QString ordner = platform::specialFolder(csidl);
    // A root keeps its backslash: "C:" alone would mean the drive's current folder.
    if (!mitSchluss && ordner.size() > 3 && ordner.endsWith(u'\\'))
        ordner.chop(1);
    return ordner;
}

void OrdnerBestimmen(TEngineState& state) {
    state.MyDir = MyDirErmitteln();
    if (state.MyDir.isEmpty())
        state.Log.ToPreLog(QStringLiteral("Kein Laufwerk enthält den Programmordner"));
    state.MyDirStripped = state.MyDir.toLower();
    if (state.MyDirStripped.endsWith(u'\\'))
        state.MyDirStripped.chop(1);
    state.IniFolder = state.MyDir + QStringLiteral("IniFolder\\");
    state.TestQuelleOrdnerName = state.MyDir + QStringLiteral("TestQuelle\\");
    state.TestZielOrdnerName = state.MyDir + QStringLiteral("TestZiel\\");
    state.Einstellungen.JobImportInitialdir = state.MyDir + QStringLiteral("DemoFolder");
    state.TestOrdnerNameSave.clear();
    state.NutzerBereich = Ordnername(platform::CSIDL_PERSONAL);
    state.Gemeinschaftsbereich = Ordnername(platform::CSIDL_COMMON_DOCUMENTS);
    state.WinOrdnerName = Ordnername(platform::CSIDL_WINDOWS).toLower();
    state.SysOrdnerName = Ordnername(platform::CSIDL_SYSTEM);
    state.ProgOrdnerName = Ordnername(platform::CSIDL_PROGRAM_FILES);
    state.TempDir = Ordnername(platform::CSIDL_TEMPLATES);
}

bool OrdnerErfragen(TEngineState& state, const QString& name, QString* folder) {
    const QString frage = QStringLiteral("Es ist noch kein ") + name +
                          QStringLiteral(" festgelegt.\r\nMöchten Sie jetzt einen Ordner als ") +
                          name + QStringLiteral(" festlegen?");
    if (state.batchModeSet()) {
        state.Log.ToLog(QStringLiteral("Es ist noch kein ") + name +
                        QStringLiteral(" festgelegt."));
        return false;
    }
    platform::DialogPort& port = platform::dialogPort();
    if (port.yesNo(QStringLiteral("Bestätigung"), frage) != platform::DialogPort::Answer::Yes)
        return false;
    const QString aufforderung =
        QStringLiteral("Bitte markieren Sie in der Ordnerstruktur den Ordner, der als ") + name +
        QStringLiteral(" dienen soll. Sie können diesen Ordner jetzt auch mit \"Neuen Ordner "
                       "erstellen\" anlegen");
    QString gewaehlt = *folder;
    if (!port.chooseFolder(aufforderung, true, &gewaehlt) || gewaehlt.trimmed().isEmpty())
        return false;
    *folder = mitBackslash(gewaehlt);
    return true;
}

QString DropboxSuchen() {
    QStringList kandidaten;
    for (int csidl : {int(platform::CSIDL_PROFILE), int(platform::CSIDL_PROGRAM_FILES_COMMON),
                      int(platform::CSIDL_COMMON_DOCUMENTS)}) {
        const QString ordner = Ordnername(csidl);
        if (!ordner.isEmpty())
            kandidaten << ordner + QStringLiteral("Dropbox\\");
    }
    const QString windows = Ordnername(platform::CSIDL_WINDOWS);
    if (windows.size() >= 3 && windows[1] == u':')
        kandidaten << windows.left(3) + QStringLiteral("Dropbox\\");
    kandidaten << QStringLiteral("d:\\dropbox\\");
    for (const QString& kandidat : kandidaten)
        if (ordnerExistiert(kandidat))
            return kandidat;
    return {};
}

void OrdnerEinstellungenLesen(TEngineState& state, const QStringList& liste, bool gefunden) {
    // The keys are in the settings table (core/einstellungen.h) as Ordner and
    // Bereich; their defaults and what follows from them are made here.
    using E = TEinstellungen;
    TEinstellungen& e = state.Einstellungen;
    struct Bereich {
        QString E::*feld;
        const char16_t* schluessel;
        const char16_t* unterordner;
    };
    static const Bereich bereiche[] = {
        {&E::ArbeitsOrdnerName, u"Arbeitsordnername", u"Arbeitsordner\\"},
        {&E::AblageOrdnerName, u"Ablageordnername", u"Ablageordner\\"},
        {&E::SichOrdnerName, u"Sicherungsordnername", u"Sicherungsordner\\"},
        {&E::ArchivOrdnerName, u"Archivordnername", u"Archivordner\\"},
        {&E::DemoFolderName, u"DemoFolderName", u"DemoFolder\\"},
        {&E::TestOrdnerName, u"Testordnername", u"Testordner\\"},
    };
    // Names relative to MyDir: key and default are the same word.
    static const QList<QString E::*> namen = {&E::LogFolder, &E::DsdFolder, &E::CatFolder,
                                              &E::DocFolder};
    static const QStringList namensSchluessel = {
        QStringLiteral("LogFolder"), QStringLiteral("DsdFolder"), QStringLiteral("CatFolder"),
        QStringLiteral("DocFolder")};

    if (gefunden) {
        for (int i = 0; i < namen.size(); ++i)
            e.*namen[i] = IniPfadwert(liste, namensSchluessel[i]);
        e.CsvFolder = IniPfadwert(liste, QStringLiteral("CsvFolder"));
        e.SaverFolder = IniPfadwert(liste, QStringLiteral("SaverFolder"));
        e.DBFolder = IniPfadwert(liste, QStringLiteral("DBFolder"));
        for (const Bereich& b : bereiche)
            e.*b.feld = IniPfadwert(liste, QString::fromUtf16(b.schluessel));
    }

    for (int i = 0; i < namen.size(); ++i)
        if ((e.*namen[i]).isEmpty())
            e.*namen[i] = namensSchluessel[i];
    if (e.CsvFolder.isEmpty())
        e.CsvFolder = state.MyDir;
    if (e.SaverFolder.isEmpty())
        e.SaverFolder = state.MyDir + QStringLiteral("SaverFolder");
    for (const Bereich& b : bereiche)
        if ((e.*b.feld).isEmpty())
            e.*b.feld = state.MyDir + QString::fromUtf16(b.unterordner);

    state.LogFolderEx = ImProgrammordner(state, e.LogFolder);
    state.DsdFolderEx = ImProgrammordner(state, e.DsdFolder);
    state.CatFolderEx = ImProgrammordner(state, e.CatFolder);
    if (e.DBFolder.isEmpty())
        e.DBFolder = state.CatFolderEx;

    const QString importOrdner = IniPfadwert(liste, QStringLiteral("JobImportInitialdir"));
    if (!importOrdner.isEmpty())
        e.JobImportInitialdir = importOrdner;

    e.DropboxOrdnerName = IniPfadwert(liste, QStringLiteral("DropboxOrdnerName")).trimmed();
    if (e.DropboxOrdnerName.isEmpty())
        e.DropboxOrdnerName = DropboxSuchen();
}

QString ImProgrammordner(const TEngineState& state, const QString& name) {
    const bool vollstaendig = (name.size() >= 2 && name.at(1) == u':') || name.startsWith(u'\\');
    return vollstaendig ? name : state.MyDir + name;
}

void OrdnerAnlegen(TEngineState& state) {
    const QStringList ordner = {ImProgrammordner(state, state.Einstellungen.LogFolder),
                                ImProgrammordner(state, state.Einstellungen.DsdFolder),
                                ImProgrammordner(state, state.Einstellungen.CatFolder),
                                state.Einstellungen.SaverFolder,
                                ImProgrammordner(state, state.Einstellungen.DocFolder)};
    for (const QString& o : ordner)
        if (!ordnerExistiert(o))
            platform::createDirectories(o);
}
