#pragma once

#include <QString>
#include <QtGlobal>

#include <sys/resource.h>

// A disk that takes no more, for tests of what a failed write leaves behind.
// As root a small tmpfs (64 KiB unless asked for more) is mounted on a folder and filled up;
// otherwise a file-size limit (RLIMIT_FSIZE) stands in for it, set in the
// test itself or in a program it starts. A test that can do neither skips.
class VollerDatentraeger {
public:
    enum class Art { Tmpfs, Groessengrenze };

    // Mounts on ordner (which must exist and be empty) when the test may;
    // kib > 64 for a test that needs room for its own files before the
    // disk is filled.
    explicit VollerDatentraeger(const QString& ordner, int kib = 64);
    ~VollerDatentraeger();
    VollerDatentraeger(const VollerDatentraeger&) = delete;
    VollerDatentraeger& operator=(const VollerDatentraeger&) = delete;

    Art art() const { return art_; }

    // Makes the disk full. Tmpfs: a file of its own takes what is left
    // (call it after the files the test needs are written). Groessengrenze:
    // sets the limit in this process, with SIGXFSZ ignored so that a write
    // beyond it fails instead of ending the process; the destructor lifts it.
    // False (with the reason in grund) when neither works: skip the test.
    bool fuellen(QString* grund);

    // Groessengrenze: no file larger than this can be written. Below the
    // 16 KiB a QFileDevice buffers, so a write of kGroesse bytes reaches the
    // disk only when the file is flushed or closed, where QSaveFile once
    // lost the failure.
    static constexpr rlim_t kGrenze = 8 * 1024;
    static constexpr qsizetype kGroesse = 12 * 1024;
    // The limit in a program the test starts, between fork and exec.
    static void grenzeImKind();

private:
    QString ordner_;
    Art art_ = Art::Groessengrenze;
    bool begrenzt_ = false;
    rlimit alteGrenze_{};
};
