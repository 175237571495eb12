#pragma once

#include <QString>

class TSchlagwortMelder;

// The keyword tool's operations on the same stream, with the tool's own
// messages (caption "Sicherhof-Schlagwort-Werkzeug" unless noted). Every
// refusal leaves the stream as it was.
class TKennzeilStrom {
public:
    static inline const QString kCaption = QStringLiteral("Sicherhof-Schlagwort-Werkzeug");

    explicit TKennzeilStrom(TSchlagwortMelder& melder) : melder_(melder) {}
    TSchlagwortMelder& Melder() const { return melder_; }

    static bool HasAds(const QString& path, QString* content);
    // A missing stream is no error.
    static bool DeleteAds(const QString& path);
    // A path that cannot be examined (other than missing) is reported and
    // counts as not existing.
    bool DFExists(const QString& path);
    // The file system name of the path's volume; logs the three lines of the
    // drive extraction.
    QString VolumeInformation(const QString& path);
    // The checks; true means the write must not happen.
    bool NtfsError(const QString& path, bool tell);
    bool QuotationError(const QString& text, bool tell);
    // Can a new file be created in the file's folder? The probe is a file of
    // a new, unique name, created exclusively and removed at once: no file of
    // the user's is ever truncated or left behind.
    bool AccessError(const QString& path, bool tell);
    // Empty content removes the stream; otherwise the checks in the order
    // AccessError, NtfsError, QuotationError, then the write. A read-only file
    // loses its read-only bit only for the write (or removal) and gets it back
    // whatever happens.
    bool WriteAds(const QString& path, const QString& content);

private:
    // Runs schreiben with the read-only bit cleared, then puts the attributes back.
    bool OhneSchreibschutz(const QString& path, bool (*schreiben)(const QString&, const QString&),
                           const QString& content);
    TSchlagwortMelder& melder_;
};
