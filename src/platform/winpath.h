#pragma once

#include "lasterror.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform {

struct Drive;

// A Windows path resolved once: its Windows form, the drive that holds it and
// the host path the system calls take. Every call with a QString path maps it
// anew; a walk over a tree resolves its root and derives the rest with
// child(), which costs a string append, not a drive table lookup.
//
// The Windows form is kept in normal form: "\" only, no empty, "." or ".."
// segment, "\" at the end of a drive's root ("C:\", "\\srv\share\") and
// nowhere else; the letter and the share are kept as written. The host path
// is byte for byte what toHostPath gives (encoded as QFile does).
//
// Copies are cheap: the members are implicitly shared, and a path and every
// path derived from it share what they learnt about the volume.
class WinPath {
public:
    // An invalid path (ERROR_PATH_NOT_FOUND).
    WinPath() = default;

    // Invalid with ERROR_PATH_NOT_FOUND where toHostPath gives nothing: a blind
    // destination ("\\\..."), an unknown drive or share, a relative path.
    static WinPath fromWindows(const QString& windowsPath);

    bool isValid() const { return drive_ != nullptr; }
    // ERROR_SUCCESS for a valid path, else why it is not one.
    int error() const { return error_; }

    const QString& windows() const { return windows_; }
    const QByteArray& host() const { return host_; }
    // The drive or share of the drive table; tables are never freed, so the
    // pointer stays good after the table is reloaded.
    const Drive* drive() const { return drive_; }
    bool isRoot() const { return isValid() && windows_.size() == rootLength_; }

    // The last segment; empty for a drive's root and an invalid path.
    QString name() const;
    // One entry below this path, as a folder listing names it. A name that
    // is empty, "." or "..", or holds "\" or "/" gives an invalid path
    // (ERROR_INVALID_NAME): it would not stay one segment below.
    WinPath child(const QString& name) const;
    // The folder holding this path; invalid for a drive's root.
    WinPath parent() const;

    // The volume keeps user extended attributes (named streams), as
    // streamsPossible says. Asked once for this path and all derived from it;
    // an answer that cannot be told yet (medium missing) is asked again.
    bool streamsPossible() const;

private:
    struct Volume;

    QString windows_;
    QByteArray host_;
    const Drive* drive_ = nullptr;
    qsizetype rootLength_ = 0;
    int error_ = ERROR_PATH_NOT_FOUND;
    std::shared_ptr<Volume> volume_;
};

// True for "\\\..." (counted but never written).
bool isBlindDestination(const QString& windowsPath);

// Host path -> Windows path through the drive whose host folder is the longest
// prefix. Empty when no drive holds the path.
QString toWindowsPath(const QString& hostPath);

// What a path written where a Windows path is expected turns out to be.
enum class HostPathForm {
    NotHostPath, // a Windows path, a relative name or anything else: kept as written
    Mapped,      // a host path with its Windows form
    OnNoDrive,   // a host path that no drive of the drive table holds
};
struct WindowsForm {
    HostPathForm form = HostPathForm::NotHostPath;
    QString path; // the Windows form when Mapped, else the text as written
};

// A host path ("/home/anna/Fotos/", "~/Fotos") in its Windows form, through
// the drive whose host folder is its longest prefix. A trailing "/" stays a
// trailing "\": a destination is known by it. "//..." is no host path (three
// slashes are a blind destination).
WindowsForm windowsFormOfHostPath(const QString& text);

// A command-line argument or dialog result that is a host path ("/home/x",
// "./a/b", an existing relative file name with "/") in its Windows form;
// anything else comes back unchanged.
QString hostArgumentToWindows(const QString& argument);

// The host path as text, for what is handed to another program (a launcher's
// arguments); empty for an invalid path. System calls take host().
QString hostPathText(const WinPath& path);

// The host path with every part that exists resolved (links, nested drives),
// the rest appended as written; empty for an invalid path. Two paths that
// lead to the same place give the same text, whichever drive they go through.
QString resolvedHostPath(const WinPath& path);

// The path and the host file are one file, links on both sides followed.
bool leadsToHostFile(const WinPath& path, const QString& hostFile);

} // namespace platform
