#pragma once

#include <QString>

class TSchlagwortMelder;

// The keywords of a file live in its stream "SiHofDSc" (on Linux the extended
// attribute user.SiHofDSc, found in any letter case). The main program's
// operations on it; every path is a full file path in Windows form.
class TSchlagwortStrom {
public:
    static inline const QString kStromName = QStringLiteral("SiHofDSc");
    static inline const QString kProbeStromName = QStringLiteral("SiHofTest");

    explicit TSchlagwortStrom(TSchlagwortMelder& melder) : melder_(melder) {}

    // The stream's text, the lines each followed by CR LF; false and empty
    // text when the file has none (or it cannot be read).
    static bool HasADS(const QString& path, QString* content);
    // Replaces the stream with the content (empty content deletes it). The
    // result goes to the log and to the caller: callers that update anything
    // else (the catalog) do so only when it is true. A read-only file is
    // refused, as its stream cannot be written without changing the file.
    bool WriteADSLogged(const QString& path, const QString& content);
    // A missing stream is no error.
    static bool DeleteADS(const QString& path);
    // Writes and removes a probe stream: true when the file can keep keywords.
    bool ADSFaehig(const QString& path);

    // The checks before a write; true means the write must not happen.
    // "NTFS" stands for a volume that keeps streams.
    bool NtfsCheck(const QString& path, bool tell);
    bool OfflineError(const QString& path);
    // selektor: 0 the keyword display, 1 the "Hinzufügen" field, 2 the
    // "Ersetzen durch" field, 3 nothing to check; text is that field's text.
    bool QuotationError(int selektor, const QString& text);

    // The file (or a stream path "datei:name") exists.
    static bool DFExists(const QString& path);

private:
    TSchlagwortMelder& melder_;
};
