#include "vollerdatentraeger.h"

#include <QFile>

#include <cerrno>
#include <csignal>

#include <sys/mount.h>
#include <unistd.h>

VollerDatentraeger::VollerDatentraeger(const QString& ordner, int kib) : ordner_(ordner) {
    const QByteArray groesse = "size=" + QByteArray::number(kib) + 'k';
    if (::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(ordner).constData(), "tmpfs",
                                    MS_NOSUID | MS_NODEV, groesse.constData()) == 0)
        art_ = Art::Tmpfs;
}

VollerDatentraeger::~VollerDatentraeger() {
    if (begrenzt_) {
        ::setrlimit(RLIMIT_FSIZE, &alteGrenze_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    // Lazily: a file the test still holds open must not keep the mount.
    if (art_ == Art::Tmpfs)
        ::umount2(QFile::encodeName(ordner_).constData(), MNT_DETACH);
}

bool VollerDatentraeger::fuellen(QString* grund) {
    if (art_ == Art::Tmpfs) {
        QFile fueller(ordner_ + QStringLiteral("/fueller.bin"));
        if (!fueller.open(QIODevice::WriteOnly)) {
            *grund = QStringLiteral("Füllen des tmpfs nicht möglich");
            return false;
        }
        const QByteArray block(4096, 'f');
        while (fueller.write(block) == block.size() && fueller.flush()) {
        }
        return true;
    }
    if (::getrlimit(RLIMIT_FSIZE, &alteGrenze_) != 0) {
        *grund = QStringLiteral("weder tmpfs noch RLIMIT_FSIZE möglich");
        return false;
    }
    rlimit grenze = alteGrenze_;
    grenze.rlim_cur = kGrenze;
    std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &grenze) != 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        *grund = QStringLiteral("weder tmpfs noch RLIMIT_FSIZE möglich");
        return false;
    }
    begrenzt_ = true;
    return true;
}

void VollerDatentraeger::grenzeImKind() {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit grenze{kGrenze, kGrenze};
    ::setrlimit(RLIMIT_FSIZE, &grenze);
}
