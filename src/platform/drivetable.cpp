#include "drivetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtDebug>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

QString problemLine(const QString& entry, const QString& reason) {
    return QStringLiteral("Laufwerkseintrag \"%1\" ist fehlerhaft und wird übergangen: %2.")
        .arg(entry, reason);
}

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// "\\server\share" with both parts, from a key or path already using backslashes;
// the rest of the path is ignored. Empty when it is no share.
QString shareRootOf(const QString& backslashed) {
    if (!backslashed.startsWith(QLatin1String("\\\\")) ||
        backslashed.startsWith(QLatin1String("\\\\\\")))
        return {};
    const QStringList parts = backslashed.mid(2).split(u'\\');
    if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return {};
    return QStringLiteral("\\\\") + parts[0] + u'\\' + parts[1];
}

// The long-path prefixes say nothing about the drive.
QString withoutLongPathPrefix(QString p) {
    if (p.startsWith(QLatin1String("\\\\?\\UNC\\"), Qt::CaseInsensitive))
        return QStringLiteral("\\\\") + p.mid(8);
    if (p.startsWith(QLatin1String("\\\\?\\")))
        return p.mid(4);
    return p;
}

bool isShareRoot(const QString& root) {
    return root.startsWith(QLatin1String("\\\\"));
}

QString expandHome(const QString& folder) {
    if (folder == u'~')
        return QDir::homePath();
    if (folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

bool parseType(const QString& text, int* type) {
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("fest"))
        *type = DRIVE_FIXED;
    else if (t == QLatin1String("wechselbar"))
        *type = DRIVE_REMOVABLE;
    else if (t == QLatin1String("netz"))
        *type = DRIVE_REMOTE;
    else if (t == QLatin1String("cdrom"))
        *type = DRIVE_CDROM;
    else
        return false;
    return true;
}

void parseEntry(const QString& raw, DriveTable& table) {
    const QString entry = raw.trimmed();
    if (entry.isEmpty())
        return;
    const qsizetype eq = entry.indexOf(u'=');
    if (eq < 0) {
        table.problems << problemLine(entry, QStringLiteral("es fehlt \"=\""));
        return;
    }
    QString key = entry.left(eq).trimmed();
    key.replace(u'/', u'\\');
    QString root;
    if (key.startsWith(QLatin1String("\\\\"))) {
        QString k = key;
        if (k.endsWith(u'\\'))
            k.chop(1);
        root = shareRootOf(k);
        if (root.size() != k.size())
            root.clear(); // more than server and share
    } else if (!key.isEmpty() && isAsciiLetter(key[0]) &&
               (key.size() == 1 ||
                (key[1] == u':' && (key.size() == 2 || (key.size() == 3 && key[2] == u'\\'))))) {
        root = key.left(1).toUpper() + u':';
    }
    if (root.isEmpty()) {
        table.problems << problemLine(
            entry,
            QStringLiteral("\"%1\" ist kein Laufwerksbuchstabe und keine Freigabe").arg(key));
        return;
    }

    const QStringList fields = entry.mid(eq + 1).split(u'|');
    if (fields.size() > 5) {
        table.problems << problemLine(entry, QStringLiteral("zu viele Felder"));
        return;
    }
    const QString folder = expandHome(fields[0].trimmed());
    if (!folder.startsWith(u'/')) {
        table.problems << problemLine(entry,
                                      QStringLiteral("der Ordner muss ein absoluter Pfad sein"));
        return;
    }
    Drive drive;
    drive.root = root;
    drive.hostFolder = QDir::cleanPath(folder);
    if (fields.size() > 1)
        drive.label = fields[1].trimmed();
    if (fields.size() > 2)
        drive.fileSystem = fields[2].trimmed();
    if (fields.size() > 3 && !parseType(fields[3], &drive.type)) {
        table.problems << problemLine(
            entry, QStringLiteral("unbekannte Art \"%1\" (fest, wechselbar, netz oder cdrom)")
                       .arg(fields[3].trimmed()));
        return;
    }
    if (fields.size() > 4) {
        if (fields[4].trimmed().compare(QLatin1String("ordner"), Qt::CaseInsensitive) != 0 &&
            !fields[4].trimmed().isEmpty()) {
            table.problems << problemLine(
                entry, QStringLiteral("unbekanntes Merkmal \"%1\" (nur \"ordner\")")
                           .arg(fields[4].trimmed()));
            return;
        }
        drive.folderIsMedium = !fields[4].trimmed().isEmpty();
    }
    if (fields.size() <= 3 && isShareRoot(root))
        drive.type = DRIVE_REMOTE;
    for (const Drive& d : table.drives) {
        if (d.root.compare(root, Qt::CaseInsensitive) == 0) {
            table.problems << problemLine(entry,
                                          QStringLiteral("%1 ist schon vergeben").arg(d.root));
            return;
        }
    }
    table.drives << drive;
}

// The kernel writes blanks, tabs, line breaks and backslashes in the mount
// table as octal escapes; names are bytes, taken as UTF-8.
QString decodeOctal(const QString& field) {
    if (!field.contains(u'\\'))
        return field;
    const QByteArray in = field.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] >= '0' && in[i + 1] <= '3' &&
            in[i + 2] >= '0' && in[i + 2] <= '7' && in[i + 3] >= '0' && in[i + 3] <= '7') {
            out += char(((in[i + 1] - '0') << 6) | ((in[i + 2] - '0') << 3) | (in[i + 3] - '0'));
            i += 3;
        } else {
            out += in[i];
        }
    }
    return QString::fromUtf8(out);
}

// udev writes blanks and other unsafe bytes of a label as "\x20".
QString decodeHexEscapes(const QString& name) {
    if (!name.contains(QLatin1String("\\x")))
        return name;
    const QByteArray in = name.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        bool ok = false;
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            const int value = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += in[i];
    }
    return QString::fromUtf8(out);
}

bool isUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

// Kernel and container file systems that hold no user data.
bool isSystemFileSystem(const QString& fs) {
    static const QSet<QString> names = {
        QStringLiteral("proc"),
        QStringLiteral("sysfs"),
        QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),
        QStringLiteral("devpts"),
        QStringLiteral("devtmpfs"),
        QStringLiteral("mqueue"),
        QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),
        QStringLiteral("securityfs"),
        QStringLiteral("pstore"),
        QStringLiteral("bpf"),
        QStringLiteral("autofs"),
        QStringLiteral("fusectl"),
        QStringLiteral("configfs"),
        QStringLiteral("hugetlbfs"),
        QStringLiteral("binfmt_misc"),
        QStringLiteral("overlay"),
        QStringLiteral("squashfs"),
        QStringLiteral("nsfs"),
        QStringLiteral("efivarfs"),
        QStringLiteral("rpc_pipefs"),
        QStringLiteral("nfsd"),
        QStringLiteral("selinuxfs"),
        QStringLiteral("ramfs"),
        QStringLiteral("fuse.lxcfs"),
        QStringLiteral("fuse.snapfuse"),
        QStringLiteral("fuse.portal"),
        QStringLiteral("fuse.gvfsd-fuse"),
    };
    return names.contains(fs.toLower());
}

bool isRealMount(const MountEntry& m) {
    if (isSystemFileSystem(m.fileSystem))
        return false;
    const QString& mp = m.mountPoint;
    if (!mp.startsWith(u'/'))
        return false;
    // Runtime and kernel trees, and the files a container runtime binds into /etc.
    if (isUnder(mp, QStringLiteral("/run")))
        return isUnder(mp, QStringLiteral("/run/media"));
    for (const char* system : {"/proc", "/sys", "/dev", "/etc"})
        if (isUnder(mp, QLatin1String(system)))
            return false;
    if (m.fileSystem == QLatin1String("tmpfs"))
        for (const char* system : {"/tmp", "/var/tmp", "/var/run", "/var/lock"})
            if (isUnder(mp, QLatin1String(system)))
                return false;
    return true;
}

QString normalisedFileSystem(const QString& fs) {
    if (fs == QLatin1String("fuse.sshfs"))
        return QStringLiteral("sshfs");
    return fs;
}

int typeOfMount(const MountEntry& m, bool removable) {
    const QString fs = normalisedFileSystem(m.fileSystem).toLower();
    static const QSet<QString> remote = {
        QStringLiteral("nfs"),  QStringLiteral("nfs4"),  QStringLiteral("cifs"),
        QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("sshfs"),
        QStringLiteral("9p"),   QStringLiteral("afs"),   QStringLiteral("ceph"),
    };
    if (remote.contains(fs))
        return DRIVE_REMOTE;
    if (fs == QLatin1String("iso9660") || fs == QLatin1String("udf"))
        return DRIVE_CDROM;
    if (removable || isUnder(m.mountPoint, QStringLiteral("/media")) ||
        isUnder(m.mountPoint, QStringLiteral("/run/media")))
        return DRIVE_REMOVABLE;
    if (fs == QLatin1String("tmpfs"))
        return DRIVE_RAMDISK;
    return DRIVE_FIXED;
}

QString readFirstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

// The whole disk's removable flag; a partition has none of its own.
bool isRemovableDevice(const QString& device) {
    const QString name = QFileInfo(device).fileName();
    if (name.isEmpty())
        return false;
    const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sys.isEmpty())
        return false;
    const QString disk =
        QFile::exists(sys + QStringLiteral("/partition")) ? QFileInfo(sys).path() : sys;
    return readFirstLine(disk + QStringLiteral("/removable")) == QLatin1String("1");
}

QString configFilePath() {
    // Not AppConfigLocation: it depends on the application name being set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Sicherhof/Laufwerke.txt");
}

QList<Drive> sharesOf(const QList<MountEntry>& mounts) {
    QList<Drive> shares;
    for (const MountEntry& m : mounts) {
        const QString share = DriveTable::shareOfMount(m);
        if (share.isEmpty())
            continue;
        Drive d;
        d.root = share;
        d.hostFolder = QDir::cleanPath(m.mountPoint);
        d.fileSystem = normalisedFileSystem(m.fileSystem);
        d.type = DRIVE_REMOTE;
        shares << d;
    }
    return shares;
}

} // namespace

DriveTable DriveTable::fromEntries(const QString& text) {
    DriveTable table;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const QString& line : lines) {
        if (line.trimmed().startsWith(u'#'))
            continue;
        for (const QString& entry : line.split(u';'))
            parseEntry(entry, table);
    }
    return table;
}

QList<MountEntry> DriveTable::parseMountTable(const QString& text) {
    QList<MountEntry> mounts;
    for (const QString& line : text.split(u'\n')) {
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        if (f.size() < 3)
            continue;
        MountEntry m;
        const qsizetype dash = f.indexOf(QStringLiteral("-"), 6);
        bool numeric = false;
        f[0].toInt(&numeric);
        if (numeric && f.size() >= 10 && dash > 0 && dash + 2 < f.size()) {
            // mountinfo: id parent dev root mountpoint options [optional...] - fs source super
            m.mountPoint = decodeOctal(f[4]);
            m.fileSystem = decodeOctal(f[dash + 1]);
            m.source = decodeOctal(f[dash + 2]);
        } else {
            // mounts/fstab form: source mountpoint fs options dump pass
            m.source = decodeOctal(f[0]);
            m.mountPoint = decodeOctal(f[1]);
            m.fileSystem = decodeOctal(f[2]);
        }
        mounts << m;
    }
    return mounts;
}

QList<MountEntry> DriveTable::systemMounts() {
    for (const char* path : {"/proc/self/mountinfo", "/proc/mounts"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly))
            return parseMountTable(QString::fromUtf8(f.readAll()));
    }
    return {};
}

DeviceFacts DriveTable::deviceFacts(const QList<MountEntry>& mounts) {
    QHash<QString, QString> labelByDevice;
    const QDir byLabel(QStringLiteral("/dev/disk/by-label"));
    const QFileInfoList links = byLabel.entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo& link : links) {
        const QString device = link.canonicalFilePath();
        if (!device.isEmpty())
            labelByDevice.insert(device, decodeHexEscapes(link.fileName()));
    }
    DeviceFacts facts;
    for (const MountEntry& m : mounts) {
        if (!m.source.startsWith(QLatin1String("/dev/")))
            continue;
        QString device = QFileInfo(m.source).canonicalFilePath();
        if (device.isEmpty())
            device = m.source;
        const auto label = labelByDevice.constFind(device);
        if (label != labelByDevice.cend())
            facts.labels.insert(m.source, *label);
        if (isRemovableDevice(device))
            facts.removable.insert(m.source);
    }
    return facts;
}

QString DriveTable::shareOfMount(const MountEntry& mount) {
    const QString fs = mount.fileSystem.toLower();
    QString server;
    QString share;
    if (fs == QLatin1String("cifs") || fs == QLatin1String("smb3") ||
        fs == QLatin1String("smbfs")) {
        QString source = mount.source;
        source.replace(u'\\', u'/');
        if (!source.startsWith(QLatin1String("//")))
            return {};
        const QStringList parts = source.mid(2).split(u'/', Qt::SkipEmptyParts);
        if (parts.size() != 2)
            return {};
        server = parts[0];
        share = parts[1];
    } else if (fs == QLatin1String("nfs") || fs == QLatin1String("nfs4")) {
        const qsizetype colon = mount.source.indexOf(QLatin1String(":/"));
        if (colon <= 0)
            return {};
        const QStringList parts = mount.source.mid(colon + 2).split(u'/', Qt::SkipEmptyParts);
        if (parts.size() != 1)
            return {};
        server = mount.source.left(colon);
        share = parts[0];
    } else {
        return {};
    }
    return QStringLiteral("\\\\") + server + u'\\' + share;
}

DriveTable DriveTable::fromMountEntries(const QList<MountEntry>& mounts, const DeviceFacts& facts) {
    DriveTable table;
    Drive system;
    system.root = QStringLiteral("C:");
    system.hostFolder = QStringLiteral("/");
    // A later mount on the same place hides the earlier one.
    std::map<QString, MountEntry> byPlace;
    for (const MountEntry& m : mounts) {
        if (m.mountPoint == QLatin1String("/")) {
            system.fileSystem = normalisedFileSystem(m.fileSystem);
            system.label = facts.labels.value(m.source);
            continue;
        }
        if (isRealMount(m))
            byPlace[QDir::cleanPath(m.mountPoint)] = m;
    }
    table.drives << system;
    char letter = 'D';
    for (const auto& [place, m] : byPlace) {
        if (letter > 'Z')
            break;
        Drive d;
        d.root = QString(QChar::fromLatin1(letter++)) + u':';
        d.hostFolder = place;
        d.label = facts.labels.value(m.source);
        d.fileSystem = normalisedFileSystem(m.fileSystem);
        d.type = typeOfMount(m, facts.removable.contains(m.source));
        table.drives << d;
    }
    table.mountedShares = sharesOf(mounts);
    return table;
}

DriveTable DriveTable::fromMounts() {
    QList<MountEntry> mounts = DriveTable::systemMounts();
    // Container runtimes bind single files (/etc/hosts and the like); a drive is a folder.
    mounts.removeIf([](const MountEntry& m) { return !QFileInfo(m.mountPoint).isDir(); });
    return fromMountEntries(mounts, deviceFacts(mounts));
}

DriveTable DriveTable::fromSystem() {
    QStringList problems;
    const QString fromEnvironment = qEnvironmentVariable("SICHERHOF_LAUFWERKE");
    if (!fromEnvironment.trimmed().isEmpty()) {
        DriveTable t = fromEntries(fromEnvironment);
        if (!t.drives.isEmpty()) {
            t.source = DriveTableSource::Environment;
            t.mountedShares = sharesOf(systemMounts());
            return t;
        }
        problems << t.problems;
    }
    // Only a regular file: opening a FIFO there would hang every start.
    const QFileInfo config(configFilePath());
    QFile file(config.filePath());
    if (config.exists() && !config.isFile())
        problems << QStringLiteral("\"%1\" ist keine Datei und wird nicht gelesen.")
                        .arg(config.filePath());
    else if (file.open(QIODevice::ReadOnly)) {
        DriveTable t = fromEntries(QString::fromUtf8(file.readAll()));
        if (!t.drives.isEmpty()) {
            t.source = DriveTableSource::ConfigFile;
            t.sourceFile = file.fileName();
            t.problems = problems + t.problems;
            t.mountedShares = sharesOf(systemMounts());
            return t;
        }
        problems << t.problems;
    }
    DriveTable t = fromMounts();
    t.problems = problems + t.problems;
    return t;
}

const Drive* DriveTable::find(const QString& windowsPath) const {
    // Every file operation asks this: "X:\\..." is found without a copy.
    if (windowsPath.size() >= 2 && windowsPath[1] == u':' && isAsciiLetter(windowsPath[0]) &&
        (windowsPath.size() == 2 || windowsPath[2] == u'\\' || windowsPath[2] == u'/')) {
        const char16_t letter = windowsPath[0].toUpper().unicode();
        for (const Drive& d : drives)
            if (d.root.size() == 2 && d.root[0].unicode() == letter && d.root[1] == u':')
                return &d;
        return nullptr;
    }
    QString p = windowsPath.trimmed();
    p.replace(u'/', u'\\');
    p = withoutLongPathPrefix(p);
    if (p.startsWith(QLatin1String("\\\\"))) {
        const QString share = shareRootOf(p);
        if (share.isEmpty())
            return nullptr;
        for (const QList<Drive>* list : {&drives, &mountedShares})
            for (const Drive& d : *list)
                if (isShareRoot(d.root) && d.root.compare(share, Qt::CaseInsensitive) == 0)
                    return &d;
        return nullptr;
    }
    if (p.isEmpty() || !isAsciiLetter(p[0]) || (p.size() > 1 && p[1] != u':'))
        return nullptr;
    const QString root = p.left(1).toUpper() + u':';
    for (const Drive& d : drives)
        if (d.root == root)
            return &d;
    return nullptr;
}

const Drive* DriveTable::findByHostPath(const QString& hostPath) const {
    if (!hostPath.startsWith(u'/'))
        return nullptr;
    const QString path = QDir::cleanPath(hostPath);
    const Drive* best = nullptr;
    for (const Drive& d : drives) {
        const bool holds = d.hostFolder == QLatin1String("/") || isUnder(path, d.hostFolder);
        if (!holds)
            continue;
        // On equal folders a letter beats a share, and the earlier entry stays.
        if (!best || d.hostFolder.size() > best->hostFolder.size() ||
            (d.hostFolder.size() == best->hostFolder.size() && isShareRoot(best->root) &&
             !isShareRoot(d.root)))
            best = &d;
    }
    return best;
}

namespace {

struct TableHolder {
    QMutex mutex;
    std::unique_ptr<DriveTable> current;
    // Callers keep references to the table; a reload must not pull it away
    // under them, so old tables live until the process ends (a few per run).
    std::vector<std::unique_ptr<DriveTable>> retired;
};

TableHolder& holder() {
    static TableHolder h;
    return h;
}

std::atomic<DriveProblemReporter> gReporter{nullptr};

void report(const QStringList& problems) {
    const DriveProblemReporter reporter = gReporter.load();
    for (const QString& line : problems) {
        if (reporter)
            reporter(line);
        else
            qWarning().noquote() << line;
    }
}

} // namespace

const DriveTable& driveTable() {
    TableHolder& h = holder();
    QStringList problems;
    const DriveTable* table = nullptr;
    {
        QMutexLocker lock(&h.mutex);
        if (!h.current) {
            h.current = std::make_unique<DriveTable>(DriveTable::fromSystem());
            problems = h.current->problems;
        }
        table = h.current.get();
    }
    // Outside the lock: the log behind the reporter may map paths itself.
    report(problems);
    return *table;
}

void reloadDriveTable() {
    TableHolder& h = holder();
    QStringList problems;
    {
        QMutexLocker lock(&h.mutex);
        if (h.current)
            h.retired.push_back(std::move(h.current));
        h.current = std::make_unique<DriveTable>(DriveTable::fromSystem());
        problems = h.current->problems;
    }
    report(problems);
}

void setDriveProblemReporter(DriveProblemReporter reporter) {
    gReporter.store(reporter);
}

} // namespace platform
