#include "shell/ui/hauptmenues.h"

#include "core/enginestate.h"
#include "engine/durchgang.h"
#include "engine/job.h"
#include "joblang/optionencode.h"
#include "keywords/deskriptoren.h"
#include "platform/processes.h"
#include "program/dsd.h"
#include "program/menueregeln.h"
#include "program/programmleben.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

QString einAus(const QString& stamm, bool an) {
    return stamm + (an ? QStringLiteral("ausschalten") : QStringLiteral("einschalten"));
}

const QString kKlickarten = QStringLiteral(
    "Linksklick oder Rechtsklick auf Torturm-Symbol:\r\n      Das Kommandomenü öffnen.\r\n\r\n"
    "Klick mit mittlerer Maustaste auf Torturm-Symbol:\r\n      Erweiterte Ausgabe umschalten.");

const QString kTorturmFarben = QStringLiteral(
    "Außenfeld grau:\r\n           Es ist kein Fehler aufgetreten\r\n\r\nAußenfeld rot:\r\n"
    "          Fehler aufgetreten.\r\n\r\nInnenfeld hellgrün:\r\n          Bereit\r\n\r\n"
    "Innenfeld dunkelgrün:\r\n          Pause\r\n\r\nInnenfeld rot:\r\n          Durchgang "
    "läuft\r\n\r\nInnenfeld gelb:\r\n          Die Jobsliste ist fehlerhaft");

const QString kKommandomenue = QStringLiteral(
    "Optionen:\r\n      CheckDBOption, Erweiterte Ausgabe und erhöhten Kontrast ein- oder "
    "ausschalten;\r\n      Sicherhof in den Hintergrund schicken oder in den Vordergrund "
    "holen.\r\n\r\nDiagnose:\r\n      Testbetrieb ein- oder ausschalten; eine Fehleranzeige "
    "zurücksetzen.\r\n\r\nSicherhof anhalten:\r\n      Laufende Arbeiten anhalten und das "
    "Hauptfenster zeigen.\r\n\r\nSicherhof beenden:\r\n      Sofort (Zwangsabbruch) oder mit "
    "Sichern von Dsd, Log und Einstellungen.\r\n\r\nHilfe:\r\n      Diese Hilfetexte.\r\n\r\n"
    "Schließen:\r\n      Das Menü ohne Aktion schließen.");

const QString kTechnikerHilfe = QStringLiteral(
    "Das Techniker-Menü mit den Service-Routinen enthält\r\nAngebote für geschultes "
    "Fachpersonal und ist nicht\r\nzur Nutzung durch die Anwender bestimmt.\r\n\r\nDeswegen "
    "wurden die Menü-Angebote durch einen\r\nKennwort-Schutz gesichert.");

const QString kServiceHilfe = QStringLiteral(
    "Show:\r\n      Zeigt die aktuellen Einstellungen und Zustandswerte.\r\n\r\n"
    "Reset Options:\r\n      Setzt die Optionen auf ihre Vorgabewerte zurück.\r\n\r\n"
    "Konvertieren:\r\n      Bringt die Schlagwörter von Ordnern oder Datenträgern in das "
    "Format der Version 11.\r\n\r\nTechniker-Menü:\r\n      Nur für Sicherhof-Servicemitarbeiter "
    "(mit Kennwort).");

const QString kJobslisteHilfe = QStringLiteral(
    "Die Jobsliste enthält die Jobs eines Durchgangs, eine Zeile je Job.\r\n\r\n"
    "Eine Sicherungszeile besteht aus der Quelle, dem Zeichen \">\" und dem\r\nZielordner, "
    "zum Beispiel:\r\n      C:\\Daten\\ > D:\\Sicherung\\\r\n\r\nDaneben gibt es "
    "Anweisungszeilen, die den Ablauf steuern, und\r\nKommentarzeilen, die mit \";\" beginnen."
    "\r\n\r\nIn der Quelle wählen Masken mit ? und * die Dateien aus.\r\n"
    "Ordnernamen enden mit einem Backslash (\\).");

const QString kListenHilfe = QStringLiteral(
    "Die Auftragsliste zeigt die Aufträge, die beim Abtasten der Quelle für\r\nden laufenden "
    "Job ermittelt wurden.\r\n\r\nDie Ergebnisliste zeigt die Lösch- und Kopieroperationen "
    "der\r\nAusführungsphase mit ihrem Ergebnis.\r\n\r\nÜber die Überschrift oder das Menü "
    "wird zwischen beiden Listen\r\numgeschaltet; beide lassen sich kopieren, speichern und im "
    "Editor\r\nöffnen.");

const QString kMeldungenHilfe = QStringLiteral(
    "Die Meldungbox zeigt Meldungen über den Betriebszustand.\r\n\r\nSie lassen sich in die "
    "Zwischenablage kopieren, in die Datei\r\n\"Meldungen.txt\" im Programmordner schreiben, "
    "im Editor öffnen\r\noder löschen.");

const QString kDokumenteHilfe = QStringLiteral(
    "Schnelleinstieg:\r\n      Die ersten Schritte auf wenigen Seiten.\r\n\r\nEinführung:\r\n"
    "      Was Sicherhof kann und wie es arbeitet.\r\n\r\nAnleitung:\r\n      Die "
    "Bedienung Schritt für Schritt.\r\n\r\nHandbuch:\r\n      Alle Funktionen, Jobzeilen und "
    "Einstellungen.\r\n\r\nNutzungsbedingungen:\r\n      Die Bedingungen, unter denen "
    "Sicherhof genutzt werden darf.");

} // namespace

THauptmenues::THauptmenues(TEngineState& state, QObject* parent) : QObject(parent), state_(state) {}

QMenu* THauptmenues::menue(const QString& titel, std::vector<TZeile> zeilen, QWidget* parent) {
    auto* m = new QMenu(titel, parent);
    struct TRegel {
        QAction* eintrag;
        std::function<bool()> aktiv;
        std::function<bool()> haken;
        std::function<QString()> beschriftung;
    };
    std::vector<TRegel> regeln;
    for (TZeile& z : zeilen) {
        if (z.text == u"-") {
            m->addSeparator();
            continue;
        }
        QAction* eintrag = nullptr;
        if (!z.unter.empty()) {
            eintrag = m->addMenu(menue(z.text, std::move(z.unter), m));
        } else {
            eintrag = m->addAction(z.text);
            if (z.aktion)
                connect(eintrag, &QAction::triggered, this, z.aktion);
        }
        eintrag->setCheckable(bool(z.haken));
        if (z.aktiv || z.haken || z.beschriftung)
            regeln.push_back({eintrag, z.aktiv, z.haken, z.beschriftung});
    }
    connect(m, &QMenu::aboutToShow, this, [regeln] {
        for (const TRegel& r : regeln) {
            if (r.beschriftung)
                r.eintrag->setText(r.beschriftung());
            if (r.aktiv)
                r.eintrag->setEnabled(r.aktiv());
            if (r.haken)
                r.eintrag->setChecked(r.haken());
        }
    });
    return m;
}

THauptmenues::TZeile THauptmenues::katalogZeile(const QString& text,
                                                const std::function<void()> TKatalogHaken::*haken) {
    return {text, [this, text, haken] {
                const std::function<void()>& h = katalog.*haken;
                if (h)
                    h();
                else
                    NichtVerfuegbar(state_, text);
            }};
}

THauptmenues::TZeile THauptmenues::hilfe(const QString& text, const QString& titel,
                                         const QString& inhalt) {
    return {text, [this, titel, inhalt] { state_.Log.ShowMessageEx(titel, inhalt); }};
}

void THauptmenues::dokumentKnopfAnbinden(QPushButton* knopf) {
    knopf->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(knopf, &QWidget::customContextMenuRequested, this,
            [this, knopf](const QPoint& pos) { dokumenteMenue_->popup(knopf->mapToGlobal(pos)); });
    connect(knopf, &QPushButton::clicked, this,
            [this] { Dokumentausgabe(state_, QStringLiteral("Handbuch.pdf")); });
}

void THauptmenues::anbinden(const TFensterteile& teile) {
    teile_ = teile;
    QWidget* f = teile.fenster;
    kommandoMenue_ = menue(QString(), kommandoZeilen(), f);
    connect(kommandoMenue_, &QMenu::aboutToShow, this,
            [this] { state_.Log.ToLogT(QStringLiteral("Kommandomenü geöffnet")); });
    technikerMenue_ = menue(QString(), technikerZeilen(), f);
    serviceMenue_ = menue(QString(), serviceZeilen(), f);
    jobsMenue_ = menue(QString(), jobsZeilen(), f);
    auftragsMenue_ = menue(QString(), listenZeilen(true), f);
    ergebnisMenue_ = menue(QString(), listenZeilen(false), f);
    meldungenMenue_ = menue(QString(), meldungenZeilen(), f);
    dokumenteMenue_ = menue(QString(), dokumenteZeilen(), f);

    // Right clicks on the lists open their menus instead of the editor's own.
    const auto kontext = [this](QWidget* w, QMenu* m) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [w, m](const QPoint& pos) { m->popup(w->mapToGlobal(pos)); });
    };
    kontext(teile.jobsMemo, jobsMenue_);
    kontext(teile.auftragsMemo, auftragsMenue_);
    kontext(teile.ergebnisMemo, ergebnisMenue_);
    kontext(teile.meldungenbox, meldungenMenue_);

    connect(teile.jobsButton, &QPushButton::clicked, this, [this] {
        const QRect r = teile_.fenster->frameGeometry();
        jobsMenue_->popup(QPoint(r.left() + r.width() - 300, r.top() + r.height() - 300));
    });
    connect(teile.sButton, &QPushButton::clicked, this,
            [this] { serviceMenue_->popup(serviceboxOrt()); });
    dokumentKnopfAnbinden(teile.dokButton);
    connect(teile.konsoleButton, &QPushButton::clicked, this,
            katalogZeile(QStringLiteral("&Konsole"), &TKatalogHaken::Konsole).aktion);

    for (QObject* o :
         {static_cast<QObject*>(teile.meldelampe), static_cast<QObject*>(teile.statusLampe),
          static_cast<QObject*>(teile.meldungenbox->parentWidget()),
          static_cast<QObject*>(teile.sButton->parentWidget())})
        o->installEventFilter(this);

    zuletztTrenner_ = new QAction(this);
    zuletztTrenner_->setSeparator(true);
    aufsuchen_ = new QAction(QStringLiteral("Aufsuchen"), this);
    abbrechen_ = new QAction(QStringLiteral("Abbrechen"), this);
    connect(aufsuchen_, &QAction::triggered, this, [this] { LadenButtonClick(state_); });
    connect(teile.zuletztMenu, &QMenu::aboutToShow, this, &THauptmenues::zuletztErgaenzen);
}

// The recent list is filled anew whenever it changes: the two entries are
// put back below it each time it opens.
void THauptmenues::zuletztErgaenzen() {
    QMenu* m = teile_.zuletztMenu;
    for (QAction* a : {zuletztTrenner_, aufsuchen_, abbrechen_})
        m->removeAction(a);
    m->addActions({zuletztTrenner_, aufsuchen_, abbrechen_});
}

QPoint THauptmenues::serviceboxOrt() const {
    return teile_.sButton->parentWidget()->mapToGlobal(QPoint(0, 0));
}

int THauptmenues::caretZeile() const {
    return teile_.jobsMemo->textCursor().blockNumber();
}

bool THauptmenues::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (watched == teile_.meldelampe) {
        technikerAngebot();
    } else if (watched == teile_.statusLampe) {
        state_.Log.ToLogT(QStringLiteral("StatusLampeClick"));
    } else if (watched == teile_.meldungenbox->parentWidget()) {
        const QRect r = teile_.fenster->frameGeometry();
        meldungenMenue_->popup(QPoint(r.left() + 30, r.top() + r.height() - 200));
        state_.Log.ToLog(QStringLiteral("Form01.Width: %1").arg(r.width()));
    } else if (watched == teile_.sButton->parentWidget()) {
        serviceMenue_->popup(global);
    }
    return QObject::eventFilter(watched, event);
}

void THauptmenues::kommandoMenueZeigen(QPoint globalPos) {
    kommandoMenue_->popup(globalPos);
}

void THauptmenues::technikerAngebot() {
    if (TechnikermenueFreigeben(state_))
        technikerMenue_->popup(serviceboxOrt());
}

std::vector<THauptmenues::TZeile> THauptmenues::kommandoZeilen() {
    TEngineState& s = state_;
    TEinstellungen& e = s.Einstellungen;
    return {
        {QStringLiteral("Optionen"),
         {},
         {},
         {},
         {},
         {
             {QString(),
              [&e] { e.CheckDBOption = !e.CheckDBOption; },
              {},
              {},
              [&e] { return einAus(QStringLiteral("CheckDBOption "), e.CheckDBOption); }},
             {QString(),
              [&e] { e.EAOption = !e.EAOption; },
              {},
              {},
              [&e] { return einAus(QStringLiteral("Erweiterte Ausgabe "), e.EAOption); }},
             {QString(),
              [this, &e] {
                  e.UnterstuetzungsOption = !e.UnterstuetzungsOption;
                  if (unterstuetzungSetzen)
                      unterstuetzungSetzen(e.UnterstuetzungsOption);
              },
              {},
              {},
              [&e] {
                  return einAus(QStringLiteral("Erhöhten Kontrast "), e.UnterstuetzungsOption);
              }},
             {QString(),
              [this, &s] {
                  s.BackgroundMode = !s.BackgroundMode;
                  if (s.BackgroundMode)
                      teile_.fenster->showMinimized();
                  else
                      teile_.fenster->showNormal();
              },
              {},
              {},
              [&s] {
                  return s.BackgroundMode ? QStringLiteral("In den Vordergrund holen")
                                          : QStringLiteral("In den Hintergrund schicken");
              }},
         }},
        {QStringLiteral("Diagnose"),
         {},
         {},
         {},
         {},
         {
             {QString(),
              [&s] { s.Log.TestFlag = !s.Log.TestFlag; },
              {},
              {},
              [&s] { return einAus(QStringLiteral("Testbetrieb "), s.Log.TestFlag); }},
             {QStringLiteral("Fehler rücksetzen"),
              [this, &s] {
                  FehleranzeigeZuruecksetzen(s);
                  if (teile_.farbeSetzen)
                      teile_.farbeSetzen(true);
              },
              [&s] { return s.ErrorSave; }},
         }},
        {QStringLiteral("Sicherhof anhalten"),
         [this, &s] {
             SicherhofAnhalten(s, teile_.stoppButton->isEnabled());
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w != teile_.fenster && w->isWindow() && !qobject_cast<QMenu*>(w))
                     w->hide();
             teile_.fenster->showNormal();
             teile_.fenster->raise();
             teile_.fenster->activateWindow();
         }},
        {QStringLiteral("Sicherhof beenden"),
         {},
         {},
         {},
         {},
         {
             {QStringLiteral("Zwangsabbruch"), [&s] { Zwangsabbruch(s); }},
             {QStringLiteral("Normale Beendigung"), [&s] { NormaleBeendigung(s); },
              [&s] { return s.BeendbarFlag; }},
         }},
        {QStringLiteral("Hilfe"),
         {},
         {},
         {},
         {},
         {
             hilfe(QStringLiteral("Klickarten"), QStringLiteral("Hilfe zu den Klickarten"),
                   kKlickarten),
             hilfe(QStringLiteral("Torturm-Farben"), QStringLiteral("Hilfe Torturm-Farben"),
                   kTorturmFarben),
             hilfe(QStringLiteral("Kommandomenü"), QStringLiteral("Hilfe zum Kommandomenü"),
                   kKommandomenue),
         }},
        {QStringLiteral("-")},
        {QStringLiteral("Schließen"),
         [&s] { s.Log.ToLogT(QStringLiteral("Kommandomenü manuell geschlossen")); }},
    };
}

// Test 0: the window fades in from nothing or out to a faint 100 of 255,
// one step every 2 ms.
void THauptmenues::blende() {
    QWidget* f = teile_.fenster;
    const bool auf = f->windowOpacity() * 255 <= 100;
    state_.Log.ShowMessageEx(QStringLiteral("Test 0"),
                             auf ? QStringLiteral("Blende auf") : QStringLiteral("Blende ab"));
    f->setWindowOpacity(auf ? 0.0 : 1.0);
    blendeZiel_ = auf ? 255 : 100;
    if (!blendeTimer_) {
        blendeTimer_ = new QTimer(this);
        blendeTimer_->setInterval(2);
        connect(blendeTimer_, &QTimer::timeout, this, [this] {
            QWidget* fenster = teile_.fenster;
            const int jetzt = qRound(fenster->windowOpacity() * 255);
            const int naechster = jetzt + (blendeZiel_ > jetzt ? 1 : -1);
            fenster->setWindowOpacity(naechster / 255.0);
            if (naechster == blendeZiel_)
                blendeTimer_->stop();
        });
    }
    blendeTimer_->start();
}

std::vector<THauptmenues::TZeile> THauptmenues::technikerZeilen() {
    TEngineState& s = state_;
    TEinstellungen& e = s.Einstellungen;
    const auto schalter = [](const QString& text, bool& feld, std::function<void()> danach = {}) {
        return TZeile{text,
                      [&feld, danach] {
                          feld = !feld;
                          if (danach)
                              danach();
                      },
                      {},
                      [&feld] { return feld; }};
    };
    const auto ohneAktion = [](const QString& text) { return TZeile{text}; };
    return {
        {QStringLiteral("Test 0"), [this] { blende(); }},
        {QStringLiteral("Test 1"),
         [this] {
             if (waitBlinkAn)
                 waitBlinkAn();
         }},
        {QStringLiteral("Test 2"),
         [this] {
             if (waitBlinkAus)
                 waitBlinkAus();
         }},
        {QStringLiteral("Test 3"),
         [this, &s] {
             const QTimer* t = blinkTimer ? blinkTimer() : nullptr;
             s.Log.ShowMessageEx(
                 QStringLiteral("Test 3"),
                 t ? QStringLiteral("Assigned: Ja") +
                         (t->isActive() ? QStringLiteral("; Terminated: Nein")
                                        : QStringLiteral("; Terminated: Ja")) +
                         QStringLiteral(": Processors: %1; ").arg(QThread::idealThreadCount())
                   : QStringLiteral("Assigned: Nein"));
         }},
        {QStringLiteral("Test 4"),
         [this, &s] {
             const QTimer* t = blinkTimer ? blinkTimer() : nullptr;
             s.Log.ShowMessageEx(
                 QStringLiteral("Test 4"),
                 t ? QStringLiteral("Priority: %1").arg(int(t->thread()->priority()))
                   : QStringLiteral("WaitThread is not assigned"));
         }},
        {QStringLiteral("-")},
        katalogZeile(QStringLiteral("Cann"), &TKatalogHaken::Cann),
        katalogZeile(QStringLiteral("UnCann"), &TKatalogHaken::UnCann),
        katalogZeile(QStringLiteral("Create HTable"), &TKatalogHaken::CreateHTable),
        katalogZeile(QStringLiteral("Delete HTable"), &TKatalogHaken::DeleteHTable),
        katalogZeile(QStringLiteral("Saver"), &TKatalogHaken::Saver),
        schalter(QStringLiteral("Hintergrund-Emulation"), s.EmulationsFlag),
        schalter(QStringLiteral("TestFlag"), s.Log.TestFlag),
        katalogZeile(QStringLiteral("StatusSub"), &TKatalogHaken::StatusSub),
        schalter(QStringLiteral("Logstack blockieren"), s.Log.LogBlockFlag),
        {QStringLiteral("-")},
        schalter(QStringLiteral("NoStopp"), s.NoStopp),
        schalter(QStringLiteral("Beta-Modus"), e.Betamodus,
                 [this] {
                     if (teile_.titelSetzen)
                         teile_.titelSetzen();
                 }),
        schalter(QStringLiteral("Service"), e.ServiceFlag),
        schalter(QStringLiteral("Lock JobsMemoKeyUp"), s.TastenGesperrt),
        {QStringLiteral("StopFlag setzen"), [&s] { StoppKommando(s); }},
        {QStringLiteral("Show"),
         [&s] {
             bool beenden = false;
             ShowSub(s, beenden, false);
         }},
        ohneAktion(QStringLiteral("Vormerkliste laden")),
        ohneAktion(QStringLiteral("Vormerkliste redigieren")),
        ohneAktion(QStringLiteral("Auffrischen")),
        {QStringLiteral("UseHashFile einschalten"), [&e] { e.UseHashFile = !e.UseHashFile; }},
        {QStringLiteral("-")},
        hilfe(QStringLiteral("Hilfe"), QStringLiteral("Hilfe zum Techniker-Menü"), kTechnikerHilfe),
        ohneAktion(QStringLiteral("Schließen")),
    };
}

std::vector<THauptmenues::TZeile> THauptmenues::serviceZeilen() {
    TEngineState& s = state_;
    return {
        {QStringLiteral("Show"),
         [&s] {
             bool beenden = false;
             ShowSub(s, beenden, false);
         }},
        {QStringLiteral("Reset Options"), [&s] { OptionenZuruecksetzen(s); }},
        {QStringLiteral("Konvertieren"), [&s] { ToVersionEleven(s); }},
        {QStringLiteral("Techniker-Menü"), [this] { technikerAngebot(); }},
        {QStringLiteral("-")},
        hilfe(QStringLiteral("Hilfe"), QStringLiteral("Hilfe zum Service-Menü"), kServiceHilfe),
    };
}

std::vector<THauptmenues::TZeile> THauptmenues::jobsZeilen() {
    TEngineState& s = state_;
    return {
        {QStringLiteral("Löschen"),
         {},
         {},
         {},
         {},
         {
             {QStringLiteral("Aktuelle Zeile"), [this, &s] { ZeileLoeschen(s, caretZeile()); }},
             {QStringLiteral("Letzte Zeile"), [&s] { LetzteZeileLoeschen(s); }},
             {QStringLiteral("Ganze Jobsliste"), [&s] { AlleZeilenLoeschen(s); }},
         }},
        {QStringLiteral("Extras"),
         {},
         {},
         {},
         {},
         {
             {QStringLiteral("Herunterfahren"),
              [&s] { HerunterfahrenUmschalten(s); },
              {},
              [&s] { return HerunterfahrenEingetragen(s); }},
             {QStringLiteral("Flip"), [this, &s] { Flip(s, caretZeile()); }},
             {QStringLiteral("Editor"), [&s] { JobslisteExternBearbeiten(s); }},
         }},
        {QStringLiteral("-")},
        hilfe(QStringLiteral("&Hilfe"), QStringLiteral("Hilfe zur Jobsliste"), kJobslisteHilfe),
    };
}

std::vector<THauptmenues::TZeile> THauptmenues::listenZeilen(bool auftragsliste) {
    TEngineState& s = state_;
    const TListe liste = auftragsliste ? TListe::Auftragsliste : TListe::Ergebnisliste;
    const QString datei =
        auftragsliste ? QStringLiteral("Auftragsliste.txt") : QStringLiteral("Ergebnisliste.txt");
    std::vector<TZeile> zeilen = {
        {QStringLiteral("In Zwischenablage kopieren"),
         [&s, auftragsliste] {
             QApplication::clipboard()->setText(
                 (auftragsliste ? s.Auftragsliste : s.Ergebnisliste).join(QStringLiteral("\r\n")));
         }},
        {QStringLiteral("In Datei \"%1\" speichern").arg(datei),
         [&s, liste] { ListeSpeichern(s, liste); }},
    };
    if (!auftragsliste)
        zeilen.push_back({QStringLiteral("Löschen"), [this, &s] {
                              s.Ergebnisliste.clear();
                              teile_.ergebnisMemo->clear();
                          }});
    zeilen.push_back({QStringLiteral("Editor"), [&s, liste] {
                          if (ListeSpeichern(s, liste))
                              DokumentOeffnen(s, ListenDatei(s, liste));
                      }});
    zeilen.push_back({auftragsliste ? QStringLiteral("Umschalten in Ergebnisliste")
                                    : QStringLiteral("Umschalten in Auftragsliste"),
                      [&s] { s.setAuftragslisteSichtbar(!s.AuftragslisteSichtbar()); }});
    zeilen.push_back({QStringLiteral("TestZiel öffnen"),
                      [&s] { DokumentOeffnen(s, s.MyDir + QStringLiteral("TestZiel")); }});
    zeilen.push_back({QStringLiteral("-")});
    zeilen.push_back(hilfe(QStringLiteral("Hilfe"),
                           QStringLiteral("Hilfe zu Auftragsliste und Ergebnisliste"),
                           kListenHilfe));
    return zeilen;
}

std::vector<THauptmenues::TZeile> THauptmenues::meldungenZeilen() {
    TEngineState& s = state_;
    return {
        {QStringLiteral("In die Zwischenablage kopieren"),
         [&s] {
             QApplication::clipboard()->setText(s.Log.Meldungen.join(QStringLiteral("\r\n")));
         }},
        {QStringLiteral("In Datei \"Meldungen.txt\" kopieren"),
         [&s] { ListeSpeichern(s, TListe::Meldungen); }},
        {QStringLiteral("Editor"),
         [&s] {
             if (ListeSpeichern(s, TListe::Meldungen))
                 DokumentOeffnen(s, ListenDatei(s, TListe::Meldungen));
         }},
        {QStringLiteral("Meldungen löschen"), [&s] { s.Log.MeldungenLoeschen(); }},
        {QStringLiteral("-")},
        hilfe(QStringLiteral("Hilfe"), QStringLiteral("Hilfe zur Meldungbox"), kMeldungenHilfe),
    };
}

std::vector<THauptmenues::TZeile> THauptmenues::dokumenteZeilen() {
    TEngineState& s = state_;
    const auto dokument = [&s](const QString& text, const QString& datei) {
        return TZeile{text, [&s, datei] { Dokumentausgabe(s, datei); }};
    };
    return {
        dokument(QStringLiteral("Schnelleinstieg"), QStringLiteral("Schnelleinstieg.pdf")),
        dokument(QStringLiteral("Einführung"), QStringLiteral("Einführung.pdf")),
        dokument(QStringLiteral("Anleitung"), QStringLiteral("Anleitung.pdf")),
        dokument(QStringLiteral("Handbuch"), QStringLiteral("Handbuch.pdf")),
        dokument(QStringLiteral("Nutzungsbedingungen"), QStringLiteral("Bedingungen.pdf")),
        {QStringLiteral("-")},
        hilfe(QStringLiteral("Hilfe"), QStringLiteral("Hilfe zur Sicherhof-Dokumentation"),
              kDokumenteHilfe),
    };
}
