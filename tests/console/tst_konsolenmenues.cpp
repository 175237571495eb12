#include "console/konsole.h"
#include "console/ui/konsolenmenues.h"
#include "platform/pathmapping.h"
#include "support/testkatalog.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using B = TKonsolenBefehl;
using M = TKonsolenmenue;

class TstKonsolenmenues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void rechtsklickOeffnetDasMenueDesKnopfs();
    void toolsOeffnetBeimKlick();
    void eintragMeldetSeinenBefehl();
    void beschaeftigtBleibtZu();
    void neuFuellenHaeuftNichtsAn();
    void bedienungVerbindetKnoepfe();

private:
    QStringList texte(QMenu* menue) const;
    TMenuelage lage_;
};

void TstKonsolenmenues::init() {
    lage_ = TMenuelage();
    lage_.hauptlisteHatZeilen = true;
    lage_.nebenlisteHatZeilen = true;
    lage_.letzteSuche = QStringLiteral("SELECT * FROM Files WHERE Größe > 1");
    lage_.skipHiddenFiles = true;
}

QStringList TstKonsolenmenues::texte(QMenu* menue) const {
    QStringList t;
    for (QAction* a : menue->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

void TstKonsolenmenues::rechtsklickOeffnetDasMenueDesKnopfs() {
    TKonsolenmenues menues([this](M) { return lage_; });
    QPushButton suchen(QStringLiteral("Such&en..."));
    QPushButton aufnehmen(QStringLiteral("&Aufnehmen..."));
    menues.anRechtsklick(&suchen, M::Suche);
    menues.anRechtsklick(&aufnehmen, M::Aufnahme);
    suchen.show();
    aufnehmen.show();

    Q_EMIT suchen.customContextMenuRequested(QPoint(2, 2));
    QMenu* suche = menues.menue(M::Suche);
    QVERIFY(suche->isVisible());
    QVERIFY(!menues.menue(M::Aufnahme)->isVisible());
    const QStringList t = texte(suche);
    QCOMPARE(t.first(), QStringLiteral("&RetroSuche"));
    QCOMPARE(t.last(), QStringLiteral("&Hilfe"));
    QCOMPARE(t.at(1), QStringLiteral("-"));
    QVERIFY(suche->actions().first()->isEnabled());
    // The last-but-one command is empty: its entries are off.
    const QAction* vorletzter = suche->actions().at(5);
    QCOMPARE(vorletzter->text(), QStringLiteral("Vorletzten Suchbefehl anzeigen"));
    QVERIFY(!vorletzter->isEnabled());
    suche->close();

    Q_EMIT aufnehmen.customContextMenuRequested(QPoint(2, 2));
    QMenu* aufnahme = menues.menue(M::Aufnahme);
    QVERIFY(aufnahme->isVisible());
    QAction* einstellungen =
        aufnahme->actions().at(texte(aufnahme).indexOf(QStringLiteral("Einstellungen")));
    QVERIFY(einstellungen->menu());
    const QList<QAction*> schalter = einstellungen->menu()->actions();
    QCOMPARE(texte(einstellungen->menu()), QStringList({QStringLiteral("Sysdateien auslassen"),
                                                        QStringLiteral("Hiddendateien auslassen"),
                                                        QStringLiteral("EinzelOrdnerOption")}));
    QVERIFY(schalter.at(0)->isCheckable() && !schalter.at(0)->isChecked());
    QVERIFY(schalter.at(1)->isChecked());
    aufnahme->close();
}

void TstKonsolenmenues::toolsOeffnetBeimKlick() {
    TKonsolenmenues menues([this](M) { return lage_; });
    QWidget fenster;
    fenster.setGeometry(20, 20, 420, 300);
    QPushButton tools(QStringLiteral("&Tools"), &fenster);
    menues.anKlick(&tools, M::Tools, &fenster);
    fenster.show();
    tools.click();
    QMenu* m = menues.menue(M::Tools);
    QVERIFY(m->isVisible());
    // A tall menu is moved up to fit the screen; across it stays.
    const QPoint stelle = fenster.mapToGlobal(QPoint(420 - 160, 300 - 120));
    QCOMPARE(m->pos().x(), stelle.x());
    QVERIFY(m->pos().y() <= stelle.y());
    QCOMPARE(texte(m).first(), QStringLiteral("Log-Mindestwert (50) ändern"));
    m->close();
}

void TstKonsolenmenues::eintragMeldetSeinenBefehl() {
    TKonsolenmenues menues([this](M) { return lage_; });
    QList<TMenuepunkt> gemeldet;
    connect(&menues, &TKonsolenmenues::befehl, this, [&](const TMenuepunkt& p) { gemeldet << p; });
    QVERIFY(menues.fuellen(M::Ausgabe));
    QMenu* raster = menues.menue(M::Ausgabe);
    QAction* sortieren =
        raster->actions().at(texte(raster).indexOf(QStringLiteral("Sortieren ...")));
    sortieren->menu()->actions().first()->trigger();
    QVERIFY(menues.fuellen(M::Suche));
    menues.menue(M::Suche)->actions().first()->trigger();

    QCOMPARE(gemeldet.size(), 2);
    QCOMPARE(gemeldet.at(0).befehl, B::Sortieren);
    QCOMPARE(gemeldet.at(0).schluessel, QStringLiteral("Name, DDatum, Größe"));
    QCOMPARE(gemeldet.at(1).befehl, B::RetroSuche);
}

void TstKonsolenmenues::beschaeftigtBleibtZu() {
    lage_.beschaeftigt = true;
    TKonsolenmenues menues([this](M) { return lage_; });
    QPushButton loeschen(QStringLiteral("L&öschen..."));
    menues.anRechtsklick(&loeschen, M::Loeschen);
    loeschen.show();
    Q_EMIT loeschen.customContextMenuRequested(QPoint(2, 2));
    QVERIFY(!menues.menue(M::Loeschen)->isVisible());

    lage_.beschaeftigt = false;
    lage_.volumesListeOk = false;
    QVERIFY(!menues.zeigen(M::Suche, QPoint()));
    QVERIFY(menues.zeigen(M::Loeschen, QPoint()));
    menues.menue(M::Loeschen)->close();
}

void TstKonsolenmenues::neuFuellenHaeuftNichtsAn() {
    TKonsolenmenues menues([this](M) { return lage_; });
    QVERIFY(menues.fuellen(M::Ausgabe));
    QMenu* m = menues.menue(M::Ausgabe);
    const qsizetype aktionen = m->actions().size();
    const qsizetype unter = m->findChildren<QMenu*>().size();
    QVERIFY(unter > 0);
    // The volume view: same entries, others shown.
    lage_.ansicht = TAnsicht::Datentraeger;
    QVERIFY(menues.fuellen(M::Ausgabe));
    QCOMPARE(m->actions().size(), aktionen);
    QCOMPARE(m->findChildren<QMenu*>().size(), unter);
    QVERIFY(!m->actions().first()->isVisible());
}

void TstKonsolenmenues::bedienungVerbindetKnoepfe() {
    TestUmgebung umgebung;
    std::unique_ptr<TKatalog> katalog = testkatalog(umgebung);
    QVERIFY(katalog);
    TKonsolenLogik logik(*katalog);

    QWidget fenster;
    QWidget raster(&fenster);
    QLineEdit feld(&fenster);
    TKonsolenknoepfe k;
    k.fenster = &fenster;
    k.raster = &raster;
    k.felder = {&feld};
    QPushButton suchen(QStringLiteral("Such&en..."), &fenster);
    QPushButton aufnehmen(QStringLiteral("&Aufnehmen..."), &fenster);
    QPushButton stopp(QStringLiteral("St&opp"), &fenster);
    QPushButton test(QStringLiteral("Test"), &fenster);
    QPushButton sql(QStringLiteral("S&QL"), &fenster);
    k.suchen = &suchen;
    k.aufnehmen = &aufnehmen;
    k.stopp = &stopp;
    k.test = &test;
    k.sql = &sql;
    TKonsolenbedienung bedienung(logik, k, [](TMenuelage& l) { l.ausgewaehlt = 2; });
    QList<TMenuepunkt> weitergereicht;
    connect(&bedienung, &TKonsolenbedienung::weiterreichen, this,
            [&](const TMenuepunkt& p) { weitergereicht << p; });
    fenster.show();
    QVERIFY(!sql.isEnabled());
    QVERIFY(!stopp.isEnabled());

    // The grid's part of the situation counts: two rows selected.
    Q_EMIT raster.customContextMenuRequested(QPoint(1, 1));
    QMenu* ausgabe = bedienung.menues().menue(M::Ausgabe);
    QVERIFY(ausgabe->isVisible());
    QCOMPARE(ausgabe->actions().first()->text(), QStringLiteral("Dateien..."));
    ausgabe->close();

    // The logic's own command runs there, another one is handed on.
    Q_EMIT suchen.customContextMenuRequested(QPoint(1, 1));
    QMenu* suche = bedienung.menues().menue(M::Suche);
    suche->actions().at(texte(suche).indexOf(QStringLiteral("Alle Zeilen auswählen")))->trigger();
    QCOMPARE(logik.LetzteSuche, QStringLiteral("Select * FROM Files"));
    QVERIFY(weitergereicht.isEmpty());
    Q_EMIT raster.customContextMenuRequested(QPoint(1, 1));
    QMenu* dateien = ausgabe->actions().first()->menu();
    QCOMPARE(dateien->actions().at(1)->text(), QStringLiteral("... kopieren"));
    dateien->actions().at(1)->trigger();
    QCOMPARE(weitergereicht.size(), 1);
    QCOMPARE(weitergereicht.first().befehl, B::Dateijob);
    ausgabe->close();

    // The intake runs in the logic: its folder dialog comes from there.
    umgebung.dialog().answerCancelled();
    Q_EMIT aufnehmen.customContextMenuRequested(QPoint(1, 1));
    QMenu* aufnahme = bedienung.menues().menue(M::Aufnahme);
    aufnahme->actions()
        .at(texte(aufnahme).indexOf(QStringLiteral("Mit &Hash aufnehmen")))
        ->trigger();
    QCOMPARE(weitergereicht.size(), 1);
    QCOMPARE(umgebung.dialog().questions.first().caption, QStringLiteral("Aufnahmeordner wählen"));
    aufnahme->close();

    Q_EMIT feld.customContextMenuRequested(QPoint(1, 1));
    QVERIFY(bedienung.menues().menue(M::Zwischenablage)->isVisible());
    bedienung.menues().menue(M::Zwischenablage)->close();

    logik.DisableControls(true);
    QVERIFY(stopp.isEnabled());
    stopp.click();
    QVERIFY(logik.Stopflag);
    QVERIFY(!stopp.isEnabled());
    logik.EnableControls();

    test.click();
    QVERIFY(
        QFile::exists(platform::toHostPath(umgebung.state().MyDir + QStringLiteral("Test.txt"))));
}

QTEST_MAIN(TstKonsolenmenues)
#include "tst_konsolenmenues.moc"
