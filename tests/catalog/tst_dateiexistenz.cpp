#include "catalog/dateiexistenz.h"
#include "catalogdb/katalog.h"
#include "core/enginestate.h"
#include "platform/fileattributes.h"
#include "support/haengendeprobe.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

class TstDateiexistenz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fileExistsExLaufwerk();
    void fileExistsExFreigabe();

private:
    QString host(const QString& windowsPfad) const;
    std::unique_ptr<TestUmgebung> umgebung_;
};

void TstDateiexistenz::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    TEngineState& s = umgebung_->state();
    s.CatFolderEx = QStringLiteral("T:\\Kataloge");
    QVERIFY(QDir().mkpath(host(s.CatFolderEx)));
}

void TstDateiexistenz::cleanup() {
    umgebung_.reset();
}

QString TstDateiexistenz::host(const QString& windowsPfad) const {
    return umgebung_->root() + u'/' + windowsPfad.mid(3).replace(u'\\', u'/');
}

void TstDateiexistenz::fileExistsExLaufwerk() {
    TEngineState& s = umgebung_->state();
    TKatalog k(s);
    const QString datei = QStringLiteral("T:\\Kataloge\\da.txt");
    QFile f(host(datei));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    int gefragt = 0;
    const auto zaehlend = [&](const platform::WinPath& p) {
        ++gefragt;
        return platform::pathState(p).ok();
    };
    // A removable drive no mounted volume names is not touched; a fixed
    // drive without a label is looked at (the program folder's drive).
    umgebung_->drives().add(u'W', QString(), QString(), QStringLiteral("wechselbar"));
    umgebung_->drives().apply();
    const QString wechsel = QStringLiteral("W:\\da.txt");
    QFile w(umgebung_->drives().hostRoot(u'W') + QStringLiteral("/da.txt"));
    QVERIFY(w.open(QIODevice::WriteOnly));
    w.close();
    QVERIFY(!FileExistsEx(k, wechsel, zaehlend));
    QCOMPARE(gefragt, 0);
    QVERIFY(FileExistsEx(k, datei, zaehlend));
    QCOMPARE(gefragt, 1);
    s.VolumesListe = {QStringLiteral("DATEN=t:\\")};
    QVERIFY(FileExistsEx(k, datei));
    QVERIFY(!FileExistsEx(k, QStringLiteral("T:\\Kataloge\\fehlt.txt")));
    QVERIFY(geloggt(s, QStringLiteral("Name: T:\\Kataloge\\da.txt; Result: True")));
}

void TstDateiexistenz::fileExistsExFreigabe() {
    TEngineState& s = umgebung_->state();
    s.ZielBereitWartezeitMs = 100;
    s.setStatuszeile(QStringLiteral("Bereit"));
    TKatalog k(s);
    // A share that answers keeps being asked, also for a file it lacks.
    QVERIFY(FileExistsEx(k, QStringLiteral("\\\\nas\\foto\\a.jpg"),
                         [](const platform::WinPath&) { return true; }));
    QVERIFY(!FileExistsEx(k, QStringLiteral("\\\\nas\\foto\\b.jpg"),
                          [](const platform::WinPath&) { return false; }));
    QVERIFY(k.OfflineListe.isEmpty());

    auto probe = std::make_shared<THaengendeProbe>();
    const auto haengend = [probe](const platform::WinPath&) { return probe->haengen(); };
    QStringList status;
    connect(&s, &TEngineState::statuszeileChanged, this, [&](const QString& t) { status << t; });
    QVERIFY(!FileExistsEx(k, QStringLiteral("\\\\nas\\foto\\2019\\c.jpg"), haengend));
    QCOMPARE(k.OfflineListe, QStringList(QStringLiteral("\\\\nas\\foto")));
    QCOMPARE(status, QStringList({"Warte auf \\\\nas\\", "Bereit"}));
    // Not asked again while it is offline.
    QVERIFY(!FileExistsEx(k, QStringLiteral("\\\\NAS\\foto\\d.jpg"), haengend));
    QCOMPARE(probe->aufrufe.load(), 1);
    QVERIFY(geloggt(
        s, QStringLiteral("Eintragung \\\\NAS\\foto ist in der OfflineListe verzeichnet.")));
    probe->freigeben();
    QTRY_VERIFY(probe->beendet);
}

QTEST_GUILESS_MAIN(TstDateiexistenz)
#include "tst_dateiexistenz.moc"
