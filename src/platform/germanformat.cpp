#include "germanformat.h"

#include <QStringList>

#include <atomic>

namespace platform {

const QLocale& germanLocale() {
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QString formatThousands(qint64 value) {
    return germanLocale().toString(value);
}

QString formatDate(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString formatTime(const QTime& time) {
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString formatDateTimeC(const QDateTime& time) {
    return time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QDateTime parseGermanDateTime(const QString& text) {
    static const QStringList dateFormats = {QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yy")};
    static const QStringList timeFormats = {QStringLiteral("H:m:s"), QStringLiteral("H:m")};
    const QStringList parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return {};
    QDate date;
    for (const QString& f : dateFormats) {
        date = QDate::fromString(parts[0], f);
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        return {};
    // Two-digit years are this century, as the German short date reads them.
    if (parts[0].section(u'.', 2).size() == 2 && date.year() < 2000)
        date = date.addYears(100);
    QTime time(0, 0);
    if (parts.size() == 2) {
        time = QTime();
        for (const QString& f : timeFormats) {
            time = QTime::fromString(parts[1], f);
            if (time.isValid())
                break;
        }
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

namespace {
std::atomic<BeepHandler> gBeep{nullptr};
}

void setBeepHandler(BeepHandler handler) {
    gBeep = handler;
}

void beep() {
    if (BeepHandler h = gBeep.load())
        h();
}

} // namespace platform
