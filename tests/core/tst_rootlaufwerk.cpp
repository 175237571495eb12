#include "core/rootlaufwerk.h"

#include <QTest>

class TstRootlaufwerk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wurzel_data();
    void wurzel();
};

void TstRootlaufwerk::wurzel_data() {
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("wurzel");

    QTest::newRow("Laufwerk") << "F:\\Daten\\x.txt"
                              << "F:";
    QTest::newRow("Laufwerk fehlt") << "M:\\a"
                                    << "M:";
    QTest::newRow("Netzpfad tief") << "\\\\srv\\share\\a\\b\\c\\d"
                                   << "\\\\srv\\share";
    QTest::newRow("Netzpfad flach") << "\\\\srv\\share\\"
                                    << "\\\\srv\\share";
    QTest::newRow("Netzpfad ohne Freigabe") << "\\\\srv"
                                            << "\\\\srv";
    QTest::newRow("relativ") << "Daten\\x.txt"
                             << "";
    QTest::newRow("leer") << ""
                          << "";
}

void TstRootlaufwerk::wurzel() {
    QFETCH(QString, pfad);
    QFETCH(QString, wurzel);
    QCOMPARE(RootLaufwerk(pfad), wurzel);
}

QTEST_APPLESS_MAIN(TstRootlaufwerk)
#include "tst_rootlaufwerk.moc"
