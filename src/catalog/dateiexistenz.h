#pragma once

#include "platform/winpath.h"

#include <QString>

#include <functional>

class TKatalog;

// Existence test that does not hang on an absent drive or share: a drive
// letter not in VolumesListe is absent without being touched; a share is
// asked on a thread for at most ZielBereitWartezeitMs (or until the stop
// button) and, when it gives no "yes", kept in the catalog's OfflineListe
// and not asked again. While it waits, the status line names the share and
// the controls are off. The probe is the plain test; tests give one that hangs.
using TDateiprobe = std::function<bool(const platform::WinPath& pfad)>;
bool FileExistsEx(TKatalog& katalog, const QString& pfad);
bool FileExistsEx(TKatalog& katalog, const QString& pfad, const TDateiprobe& probe);
