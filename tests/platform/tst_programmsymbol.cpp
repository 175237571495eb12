#include "platform/ui/programmsymbol.h"

#include <QtTest>

// The window icon of both programs comes from the pictures built into them.
class TestProgrammsymbol : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jedeGroesseEingebaut() {
        const QIcon symbol = platform::programmSymbol();
        QVERIFY(!symbol.isNull());
        const QList<QSize> groessen = symbol.availableSizes();
        for (const int g : {16, 24, 32, 48, 64, 128, 256})
            QVERIFY2(groessen.contains(QSize(g, g)), qPrintable(QString::number(g)));
        // Drawn, not empty: the middle of the tower is opaque.
        const QImage bild = symbol.pixmap(QSize(48, 48)).toImage();
        QCOMPARE(bild.size(), QSize(48, 48));
        QCOMPARE(qAlpha(bild.pixel(24, 30)), 255);
    }
};

QTEST_MAIN(TestProgrammsymbol)
#include "tst_programmsymbol.moc"
