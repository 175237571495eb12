#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {

// Numbers and dates always in German conventions, whatever the system locale.
const QLocale& germanLocale();

QString formatThousands(qint64 value);          // 1234567 -> "1.234.567"
QString formatDate(const QDate& date);          // "dd.MM.yyyy"
QString formatTime(const QTime& time);          // "hh:mm:ss"
QString formatDateTimeC(const QDateTime& time); // format "c": "dd.MM.yyyy hh:mm:ss"

// "dd.MM.yyyy", "d.M.yyyy" and "dd.MM.yy" with optional " hh:mm[:ss]"; invalid on failure.
QDateTime parseGermanDateTime(const QString& text);

// MessageBeep. The GUI installs the real beep; without one this does nothing.
using BeepHandler = void (*)();
void setBeepHandler(BeepHandler handler);
void beep();

} // namespace platform
