#include "platform/germanformat.h"

#include <QTest>

using namespace platform;

class TestGermanFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The program's texts must not depend on the system's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void thousands_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("below thousand") << qint64(999) << "999";
        QTest::newRow("million") << qint64(1234567) << "1.234.567";
        QTest::newRow("negative") << qint64(-1234) << "-1.234";
        QTest::newRow("beyond 32 bits") << qint64(5000000000LL) << "5.000.000.000";
    }
    void thousands() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(formatThousands(value), text);
    }

    void datesAndTimes() {
        const QDateTime t(QDate(2026, 3, 5), QTime(7, 8, 9, 45));
        QCOMPARE(formatDate(t.date()), QStringLiteral("05.03.2026"));
        QCOMPARE(formatTime(t.time()), QStringLiteral("07:08:09"));
        QCOMPARE(formatDateTimeC(t), QStringLiteral("05.03.2026 07:08:09"));
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("date") << "05.03.2026" << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("short date") << "5.3.26" << QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        QTest::newRow("with time")
            << "31.12.2025 23:59:58" << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58));
        QTest::newRow("minutes only")
            << "1.1.2026 7:05" << QDateTime(QDate(2026, 1, 1), QTime(7, 5));
        QTest::newRow("english order") << "2026-03-05" << QDateTime();
        QTest::newRow("no such day") << "31.02.2026" << QDateTime();
        QTest::newRow("bad time") << "01.01.2026 25:00" << QDateTime();
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(parseGermanDateTime(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestGermanFormat)
#include "tst_germanformat.moc"
