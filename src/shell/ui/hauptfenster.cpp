#include "shell/ui/hauptfenster.h"

#include "catalog/katalogdateien.h"
#include "catalog/ui/konsolenfenster.h"
#include "catalog/ui/konsolenverbund.h"
#include "core/enginestate.h"
#include "core/programmversion.h"
#include "engine/dauerbetrieb.h"
#include "engine/durchgang.h"
#include "engine/job.h"
#include "engine/startknopf.h"
#include "joblang/jobzeilen.h"
#include "joblang/volumesliste.h"
#include "platform/eventpump.h"
#include "platform/germanformat.h"
#include "platform/processes.h"
#include "program/dsd.h"
#include "program/katalogbetrieb.h"
#include "program/programmleben.h"
#include "shell/ui/dauerbetriebleiste.h"
#include "shell/ui/hauptmenues.h"
#include "shell/ui/laufwerkefenster.h"
#include "shell/ui/mausknopf.h"
#include "shell/ui/torturm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The lamp's rule names the lamp: a bare rule would also colour the tooltips
// shown for it.
QLabel* lampe(const QString& name, const QString& hinweis) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFixedSize(18, 18);
    l->setToolTip(hinweis);
    return l;
}

void lampeFaerben(QLabel* l, const QColor& farbe) {
    l->setStyleSheet(QStringLiteral("QLabel#%1 { background-color: %2; border: 1px solid #404040; "
                                    "border-radius: 9px; }")
                         .arg(l->objectName(), farbe.name()));
    l->setProperty("farbe", farbe.name());
    l->repaint();
}

QLabel* anzeigefeld() {
    auto* feld = new QLabel;
    feld->setAutoFillBackground(true);
    feld->setFrameShape(QFrame::StyledPanel);
    return feld;
}

QColor farbeAus(quint32 rgb) {
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// Pause display in continuous operation under high contrast.
const QColor kPausenfarbeKontrast(222, 179, 200);
const QColor kSchriftGrau(128, 128, 128);
const QString kBitteWarten = QStringLiteral("Bitte warten");

} // namespace

const char* const THauptfenster::kGruppentitel[kGruppen] = {
    " Katalog ",         " Jobs ",       " Sicherungsart ", " Aufträge ",
    " Steuerungsdatei ", " Servicebox ", " KommandoBox...", " Meldungbox..."};

THauptfenster::THauptfenster(TEngineState& state, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), state_(state), arguments_(arguments) {
    aufbauen();
    torturmAufbauen();
    verbinden();
    TitelSetzen();
    SetImageHint();
    FarbeSetzen(false);
    lampeFaerben(statusLampe_, Qt::green);
    SetJobsfenster(0, 0);
    sicherungsartZeigen();
    unterlisteZeigen(false);
    eingabefarbeAnwenden(state_.MyColor());
    torturmZeigen(state_.TorturmSichtbar());
    menues_ = new THauptmenues(state_, this);
    menues_->anbinden({this, jobsMemo_, auftragsmemo_, ergebnismemo_, meldungenbox_, statusLampe_,
                       meldelampe_, zuletztMenu_, jobsButton(), sButton(), dokButton(),
                       konsoleButton(), stoppButton_, [this](bool purge) { FarbeSetzen(purge); },
                       [this] { TitelSetzen(); }});
    menues_->waitBlinkAn = [this] { WaitBlinkOn(); };
    menues_->waitBlinkAus = [this] { WaitBlinkOff(); };
    menues_->blinkTimer = [this]() -> const QTimer* { return blinkTimer_; };
    menues_->unterstuetzungSetzen = [this](bool aktiv) { SetUnterstuetzung(aktiv); };
    katalogHakenSetzen();
    KatalognamenSetzen();
    connect(this, &THauptfenster::kommandoMenueGewuenscht, menues_,
            &THauptmenues::kommandoMenueZeigen);
}

void THauptfenster::aufbauen() {
    for (int i = 0; i < kGruppen; ++i)
        gruppen_[i] = new QGroupBox(QString::fromUtf8(kGruppentitel[i]));
    auto* zentral = new QWidget;
    auto* raster = new QHBoxLayout(zentral);
    raster->addWidget(linkeSpalteAufbauen());
    raster->addWidget(rechteSpalteAufbauen(), 1);
    setCentralWidget(zentral);
    torturmBild_->installEventFilter(this);
    // The command box opens the command menu and keeps its hints back while locked.
    kommandobox()->installEventFilter(this);
    for (QWidget* w : kommandobox()->findChildren<QWidget*>())
        w->installEventFilter(this);
    // From the start: a status line appearing later would move everything above it.
    statusBar()->setSizeGripEnabled(true);
    resize(1034, 592);

    for (QLabel* feld : {jobsfenster_, dsdNameText_, sicherungsartFenster_, katalogFenster_})
        feld->setFocusPolicy(Qt::NoFocus);
    tabfolgeSetzen();

    zuletztMenu_ = new QMenu(this);
    startTimer_ = new QTimer(this);
    startTimer_->setSingleShot(true);
    anzeigeTimer_ = new QTimer(this);
    anzeigeTimer_->setSingleShot(true);
    anzeigeTimer_->setInterval(kAnzeigeIntervallMs);
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(kBlinkIntervallMs);
}

QWidget* THauptfenster::linkeSpalteAufbauen() {
    auto* spalte = new QWidget;
    auto* links = new QVBoxLayout(spalte);
    links->setContentsMargins(0, 0, 0, 0);

    torturmBild_ = new QLabel;
    torturmBild_->setPixmap(TorturmBild(56, QColor(200, 200, 200), QColor(170, 200, 235)));
    torturmBild_->setFixedSize(56, 56);

    auto* katalogLayout = new QHBoxLayout(gruppen_[kKatalog]);
    katalogFenster_ = anzeigefeld();
    katalogFenster_->setToolTip(QStringLiteral("Name des aktuellen Katalogs"));
    katalogLayout->addWidget(katalogFenster_);

    auto* jobsLayout = new QHBoxLayout(gruppen_[kJobs]);
    jobsfenster_ = anzeigefeld();
    jobsfenster_->setToolTip(QStringLiteral("Jobs in der aktuellen Jobsliste"));
    jobsLayout->addWidget(jobsfenster_);

    auto* oben = new QHBoxLayout;
    oben->addWidget(torturmBild_, 0, Qt::AlignTop);
    oben->addWidget(gruppen_[kKatalog], 3);
    oben->addWidget(gruppen_[kJobs], 2);
    links->addLayout(oben);

    QGroupBox* artBox = gruppen_[kSicherungsart];
    artBox->setToolTip(QStringLiteral("Festeinstellung der Sicherungsart "));
    auto* artLayout = new QHBoxLayout(artBox);
    sicherungsartFenster_ = anzeigefeld();
    artLayout->addWidget(new QLabel(QStringLiteral("Q")));
    artLayout->addWidget(new QLabel(QStringLiteral("Z")));
    artLayout->addWidget(sicherungsartFenster_, 1);

    auto* serviceLayout = new QHBoxLayout(gruppen_[kServicebox]);
    jobsButton_ = new TMausKnopf(QStringLiteral("J&obs..."));
    // Alt+S belongs to the start button.
    sButton_ = new TMausKnopf(QStringLiteral("S"));
    sButton_->setToolTip(QStringLiteral("Service-Menü"));
    dokButton_ = new TMausKnopf(QStringLiteral("&Dok..."));
    laufwerkeButton_ = new QPushButton(QStringLiteral("Lauf&werke..."));
    laufwerkeButton_->setToolTip(
        QStringLiteral("Welche Ordner die Laufwerksbuchstaben bezeichnen und ob sie bereit sind"));
    for (QPushButton* b :
         std::initializer_list<QPushButton*>{jobsButton_, sButton_, dokButton_, laufwerkeButton_})
        serviceLayout->addWidget(b);
    sButton_->setMaximumWidth(sButton_->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(artBox, 1);
    mitte->addWidget(gruppen_[kServicebox]);
    links->addLayout(mitte);

    QGroupBox* auftraegeBox = gruppen_[kAuftraege];
    auftraegeBox->setToolTip(QStringLiteral("Ergebnisse des aktuellen Durchgangs"));
    auto* auftraegeLayout = new QGridLayout(auftraegeBox);
    // Shown in the order Erteilt, Erledigt, Gescheitert, Geprüft; indexed by TZaehler.
    const std::pair<TEngineState::TZaehler, const char*> zaehler[] = {
        {TEngineState::TZaehler::Erteilt, "Erteilt"},
        {TEngineState::TZaehler::Erledigt, "Erledigt"},
        {TEngineState::TZaehler::Gescheitert, "Gescheitert"},
        {TEngineState::TZaehler::Geprueft, "Geprüft"}};
    int spalteNr = 0;
    for (const auto& [t, name] : zaehler) {
        QLabel* feld = anzeigefeld();
        feld->setText(state_.TZaehlerString(t));
        feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        feld->setMinimumWidth(60);
        zaehlfenster_[int(t)] = feld;
        auftraegeLayout->addWidget(new QLabel(QString::fromUtf8(name)), 0, spalteNr);
        auftraegeLayout->addWidget(feld, 1, spalteNr);
        ++spalteNr;
    }
    links->addWidget(auftraegeBox);

    auto* dsdLayout = new QGridLayout(gruppen_[kSteuerungsdatei]);
    dsdNameText_ = anzeigefeld();
    statusLampe_ = lampe(QStringLiteral("StatusLampe"),
                         QStringLiteral("Grün: Dsd unverändert; Rot: Dsd potentiell verändert; "
                                        "Gelb: Geschützt oder gesperrt"));
    neuButton_ = new TMausKnopf(QStringLiteral("&Neu"));
    ladenButton_ = new TMausKnopf(QStringLiteral("&Laden..."));
    speichernButton_ = new TMausKnopf(QStringLiteral("Speichern..."));
    dsdLayout->addWidget(dsdNameText_, 0, 0, 1, 3);
    dsdLayout->addWidget(statusLampe_, 0, 3);
    dsdLayout->addWidget(neuButton_, 1, 0);
    dsdLayout->addWidget(ladenButton_, 1, 1);
    dsdLayout->addWidget(speichernButton_, 1, 2, 1, 2);
    links->addWidget(gruppen_[kSteuerungsdatei]);

    auto* meldungLayout = new QVBoxLayout(gruppen_[kMeldungbox]);
    meldungenbox_ = new QListWidget;
    meldungenbox_->setToolTip(QStringLiteral(" Meldungen über den Betriebszustand"));
    meldungLayout->addWidget(meldungenbox_);
    links->addWidget(gruppen_[kMeldungbox], 1);

    QGroupBox* kommandoBox = gruppen_[kKommandoBox];
    meldelampe_ = lampe(QStringLiteral("Meldelampe"),
                        QStringLiteral("Grün: Bereit; Rot: Durchgang läuft; Gelb: Fehler; Oliv: "
                                       "Dauerbetrieb; Blau: Verzögert"));
    startButton_ = new TMausKnopf(QStringLiteral("&Start"));
    stoppButton_ = new TMausKnopf(QStringLiteral("Sto&pp"));
    stoppButton_->setEnabled(false);
    konsoleButton_ = new TMausKnopf(QStringLiteral("&Konsole"));
    // Alt+N belongs to "Neu".
    endeButton_ = new TMausKnopf(QStringLiteral("&Ende"));
    endeButton_->setToolTip(QStringLiteral("Programm beenden"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(meldelampe_);
    knoepfe->addWidget(startButton_);
    knoepfe->addWidget(stoppButton_);
    knoepfe->addWidget(konsoleButton_);
    knoepfe->addStretch();
    knoepfe->addWidget(endeButton_);
    dauerbetriebLeiste_ = new TDauerbetriebLeiste(state_);
    dauerbetriebLeiste_->repeatFenster()->setToolTip(
        QStringLiteral("Pausendauer bis zum nächsten Start bei Automatikbetrieb"));
    meldefeld_ = new QLabel(kBitteWarten);
    meldefeld_->setToolTip(QStringLiteral("Vorgang mit höherem Zeitbedarf läuft"));
    meldefeld_->setAutoFillBackground(true);
    meldefeld_->setFrameShape(QFrame::Box);
    meldefeld_->setContentsMargins(40, 2, 0, 0);
    // Showing and hiding it must not move the buttons.
    QSizePolicy halten = meldefeld_->sizePolicy();
    halten.setRetainSizeWhenHidden(true);
    meldefeld_->setSizePolicy(halten);
    meldefeld_->hide();
    auto* unten = new QHBoxLayout;
    unten->addWidget(dauerbetriebLeiste_);
    unten->addWidget(meldefeld_, 1);
    auto* kommandoSpalte = new QVBoxLayout(kommandoBox);
    kommandoSpalte->addLayout(knoepfe);
    kommandoSpalte->addLayout(unten);
    links->addWidget(kommandoBox);

    spalte->setMinimumWidth(440);
    spalte->setMaximumWidth(520);
    return spalte;
}

QWidget* THauptfenster::rechteSpalteAufbauen() {
    auto* spalte = new QWidget;
    auto* rechts = new QVBoxLayout(spalte);
    rechts->setContentsMargins(0, 0, 0, 0);
    jobslisteUeberschrift_ = new QLabel(QStringLiteral("  Jobsliste... "));
    jobsMemo_ = new QPlainTextEdit;
    jobsMemo_->setToolTip(
        QStringLiteral("Jobs des aktuellen Durchgangs\r\nJobsassistent: Rechtsklick"));
    jobsMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the buttons; Ctrl+Tab writes a tab character.
    jobsMemo_->setTabChangesFocus(true);
    jobsMemo_->viewport()->installEventFilter(this);
    jobsMemo_->installEventFilter(this);
    jobsStatusZeile_ = new QLabel;
    jobsStatusZeile_->setToolTip(
        QStringLiteral("Gibt Zeilennummer und Jobnummer der Cursorposition in der Jobsliste an"));
    wechselUeberschrift_ = new QLabel;
    wechselUeberschrift_->installEventFilter(this);
    ergebnismemo_ = new QPlainTextEdit;
    ergebnismemo_->setReadOnly(true);
    ergebnismemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    ergebnismemo_->setToolTip(
        QStringLiteral("Ergebnisse des Jobs in Arbeit. Kontextmenü: Rechtsklick"));
    auftragsmemo_ = new QPlainTextEdit;
    auftragsmemo_->setReadOnly(true);
    auftragsmemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auftragsmemo_->setToolTip(
        QStringLiteral("Aufträge des Jobs in Arbeit. Kontextmenü: Rechtsklick"));
    rechts->addWidget(jobslisteUeberschrift_);
    rechts->addWidget(jobsMemo_, 3);
    rechts->addWidget(jobsStatusZeile_);
    rechts->addWidget(wechselUeberschrift_);
    rechts->addWidget(ergebnismemo_, 2);
    rechts->addWidget(auftragsmemo_, 2);
    return spalte;
}

// The order a user works in: the job list, the command box, the control
// file, the service buttons, then the lists that are only read.
void THauptfenster::tabfolgeSetzen() {
    const QList<QWidget*> folge{jobsMemo_,
                                startButton_,
                                stoppButton_,
                                dauerbetriebLeiste_->dauerBetriebButton(),
                                dauerbetriebLeiste_->taktButton(),
                                konsoleButton_,
                                endeButton_,
                                neuButton_,
                                ladenButton_,
                                speichernButton_,
                                jobsButton_,
                                sButton_,
                                dokButton_,
                                laufwerkeButton_,
                                meldungenbox_,
                                ergebnismemo_,
                                auftragsmemo_};
    for (qsizetype i = 0; i + 1 < folge.size(); ++i)
        setTabOrder(folge[i], folge[i + 1]);
}

void THauptfenster::torturmAufbauen() {
    torturmIcon_ = new QSystemTrayIcon(this);
    torturmIcon_->setToolTip(QStringLiteral("Sicherhof-Torturm"));
    connect(torturmIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason grund) {
                if (grund == QSystemTrayIcon::MiddleClick)
                    TorturmIconMouseDown(Qt::MiddleButton);
                else if (grund == QSystemTrayIcon::Trigger || grund == QSystemTrayIcon::Context)
                    TorturmClick(QCursor::pos());
            });
}

void THauptfenster::verbinden() {
    TEngineState& s = state_;
    connect(startTimer_, &QTimer::timeout, this, [this] {
        Initialize(state_, arguments_);
        if (!state_.Terminating)
            Begruessung();
    });
    connect(&s, &TEngineState::jobslisteChanged, this, &THauptfenster::jobslisteAnzeigen);
    connect(&s, &TEngineState::dsdNameChanged, this, &THauptfenster::dsdNameAnzeigen);
    connect(&s, &TEngineState::dsdZuletztChanged, this, &THauptfenster::zuletztMenuFuellen);
    connect(&s, &TEngineState::programmStatusChanged, this, [this] { FarbeSetzen(false); });
    connect(&s, &TEngineState::lampenfarbeChanged, this, [this](TLampenfarbe f) {
        lampeFaerben(statusLampe_, f == TLampenfarbe::Gruen  ? QColor(Qt::green)
                                   : f == TLampenfarbe::Gelb ? QColor(Qt::yellow)
                                                             : QColor(Qt::red));
    });
    connect(&s, &TEngineState::statuszeileChanged, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    connect(&s, &TEngineState::jobscountChanged, this, [this](int m) { SetJobsfenster(0, m); });
    connect(&s, &TEngineState::steuerelementeAktivChanged, this, [this](bool aktiv) {
        if (aktiv)
            EnableControls();
        else
            DisableControls();
    });
    connect(&s, &TEngineState::torturmSichtbarChanged, this, &THauptfenster::torturmZeigen);
    connect(&s, &TEngineState::torturmMeldung, this, &THauptfenster::TorturmIconMeldung);
    connect(&s, &TEngineState::wartenBlinkenChanged, this, [this](bool an) {
        if (an)
            WaitBlinkOn();
        else
            WaitBlinkOff();
    });
    connect(&s, &TEngineState::myColorChanged, this, &THauptfenster::eingabefarbeAnwenden);
    connect(&s, &TEngineState::katalogGewechselt, this, &THauptfenster::KatalognamenSetzen);
    connect(&s, &TEngineState::einstellungenChanged, this, [this] {
        SetUnterstuetzung(state_.Einstellungen.UnterstuetzungsOption);
        TitelSetzen();
    });
    connect(blinkTimer_, &QTimer::timeout, this, &THauptfenster::warteBlinken);
    connect(&s, &TEngineState::sicherungsartChanged, this, &THauptfenster::sicherungsartZeigen);
    if (TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(s)) {
        connect(dauerbetrieb, &TDauerbetrieb::torturmFarbeSetzen, this,
                [this] { FarbeSetzen(false); });
        connect(dauerbetrieb, &TDauerbetrieb::torturmIconMeldung, this,
                &THauptfenster::TorturmIconMeldung);
    }
    connect(&s.Log, &TLog::meldungenGeaendert, this, [this] {
        meldungenbox_->clear();
        // "Starte Job" names the job's line, which may be megabytes long: the
        // list lays out every entry it draws.
        for (const QString& meldung : std::as_const(state_.Log.Meldungen))
            meldungenbox_->addItem(meldung.size() > kEditorzeileHoechstens ? JobzeileLesbar(meldung)
                                                                           : meldung);
        meldungenbox_->scrollToBottom();
    });
    connect(&s, &TEngineState::programmEnde, this, [this](int status) {
        hide();
        QCoreApplication::exit(status);
    });

    connect(jobsMemo_, &QPlainTextEdit::textChanged, this, &THauptfenster::memoGeaendert);
    connect(jobsMemo_, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { positionZeigen(false); });

    connect(neuButton_, &TMausKnopf::geklickt, this, [this] { NeuButtonClick(state_); });
    connect(ladenButton_, &TMausKnopf::geklickt, this,
            [this](Qt::MouseButton knopf, Qt::KeyboardModifiers tasten) {
                if (knopf == Qt::RightButton)
                    zuletztMenu_->popup(ladenButton_->mapToGlobal(ladenButton_->rect().center()));
                else if (knopf == Qt::MiddleButton)
                    DsdSpeichernUndNeuLaden(state_);
                else if (tasten & Qt::ShiftModifier)
                    DsdNeuLaden(state_);
                else
                    LadenButtonClick(state_);
            });
    connect(speichernButton_, &TMausKnopf::geklickt, this,
            [this](Qt::MouseButton knopf, Qt::KeyboardModifiers) {
                SpeichernButtonClick(state_, knopf == Qt::RightButton);
            });
    connect(startButton_, &TMausKnopf::geklickt, this,
            [this](Qt::MouseButton knopf, Qt::KeyboardModifiers) {
                StartButtonClick(state_, knopf == Qt::RightButton    ? TStartKnopf::Rechts
                                         : knopf == Qt::MiddleButton ? TStartKnopf::Mitte
                                                                     : TStartKnopf::Links);
                listenAuffrischen();
            });
    connect(stoppButton_, &TMausKnopf::geklickt, this, [this] { StoppKommando(state_); });
    // Not modal: the table can stay open beside the job list being written.
    connect(laufwerkeButton_, &QPushButton::clicked, this, [this] {
        if (!laufwerkeFenster_) {
            laufwerkeFenster_ = new TLaufwerkefenster(this);
            eingabefarbeAnwenden(state_.MyColor());
        } else
            laufwerkeFenster_->zeigen(platform::driveRows());
        laufwerkeFenster_->show();
        laufwerkeFenster_->raise();
        laufwerkeFenster_->activateWindow();
    });
    connect(&s, &TEngineState::zaehlerChanged, this, [this](TEngineState::TZaehler t) {
        // Each order done or failed is a line of the result list: the list
        // keeps pace with its counters.
        if (t == TEngineState::TZaehler::Erledigt || t == TEngineState::TZaehler::Gescheitert)
            listenOffen_ = true;
        if (anzeigeTimer_->isActive()) {
            zaehlerOffen_[int(t)] = true;
            return;
        }
        zaehlfenster_[int(t)]->setText(state_.TZaehlerString(t));
        if (listenOffen_)
            listenAuffrischen(); // starts the timer
        else
            anzeigeTimer_->start();
    });
    connect(anzeigeTimer_, &QTimer::timeout, this, &THauptfenster::anzeigeNachziehen);
    connect(&s, &TEngineState::laufenderJobChanged, this, &THauptfenster::laufenderJobZeigen);
    connect(&s, &TEngineState::unterlisteChanged, this, &THauptfenster::unterlisteZeigen);
    connect(endeButton_, &TMausKnopf::geklickt, this, [this] {
        endeButton_->setEnabled(false);
        EndeButtonClick(state_);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState a) { state_.AnwendungAktiv = a == Qt::ApplicationActive; });
}

void THauptfenster::startTimerEinschalten(int intervallMs) {
    startTimer_->start(intervallMs);
}

void THauptfenster::jobslisteAnzeigen() {
    if (memoWirdGesetzt_)
        return;
    memoWirdGesetzt_ = true;
    QStringList zeilen;
    zeilen.reserve(state_.Jobsliste.size());
    bool gekuerzt = false;
    for (const QString& zeile : std::as_const(state_.Jobsliste))
        zeilen << JobzeileImEditor(zeile, &gekuerzt);
    // A shortened line must never come back into the list as an edit.
    jobsMemo_->setReadOnly(gekuerzt);
    positionsZeile_ = -1; // judged anew, once, by the cursor's move or below
    jobsMemo_->setPlainText(zeilen.join(u'\n'));
    memoWirdGesetzt_ = false;
    positionZeigen(false);
}

void THauptfenster::positionZeigen(bool listeGeaendert) {
    const int zeile = jobsMemo_->textCursor().blockNumber();
    if (!listeGeaendert && zeile == positionsZeile_)
        return;
    positionsZeile_ = zeile;
    jobsStatusZeile_->setText(PositionsText(state_, zeile));
}

void THauptfenster::memoGeaendert() {
    if (memoWirdGesetzt_)
        return;
    memoWirdGesetzt_ = true;
    state_.setJobsliste(jobsMemo_->toPlainText().split(u'\n'));
    memoWirdGesetzt_ = false;
    JobslisteGeaendert(state_);
    positionZeigen(true);
}

void THauptfenster::dsdNameAnzeigen(const QString& name) {
    QString stamm = name.mid(name.lastIndexOf(u'\\') + 1);
    const qsizetype punkt = stamm.lastIndexOf(u'.');
    if (punkt >= 0)
        stamm = stamm.left(punkt);
    dsdNameText_->setText(QStringLiteral("  ") + stamm + QStringLiteral("  "));
    dsdNameText_->setToolTip(QStringLiteral("Aktive Dsd: ") + name);
}

void THauptfenster::zuletztMenuFuellen() {
    zuletztMenu_->clear();
    for (const QString& name : state_.Einstellungen.DsdZuletzt) {
        QAction* eintrag = zuletztMenu_->addAction(name);
        connect(eintrag, &QAction::triggered, this,
                [this, eintrag] { DsdAusListeLaden(state_, eintrag->text()); });
    }
}

void THauptfenster::sicherungsartZeigen() {
    sicherungsartFenster_->setText(state_.SicherungsartName);
    sicherungsartFenster_->setToolTip(state_.SicherungsartHinweis);
    QPalette p = sicherungsartFenster_->palette();
    p.setColor(QPalette::WindowText, state_.SicherungsartRot ? Qt::red : Qt::black);
    sicherungsartFenster_->setPalette(p);
}

void THauptfenster::SetJobsfenster(int n, int m) {
    QPalette p = jobsfenster_->palette();
    if (n != 0) {
        jobsfenster_->setText(QStringLiteral("Job %1 von %2").arg(n).arg(m));
        p.setColor(QPalette::WindowText, Qt::red);
    } else {
        jobsfenster_->setText(QStringLiteral("Anzahl: %1").arg(m));
        p.setColor(QPalette::WindowText, Qt::black);
    }
    jobsfenster_->setPalette(p);
}

void THauptfenster::laufenderJobZeigen(int zeile, int jobnummer) {
    // The marker lives only in the editor: the job list itself (and so a
    // saved control file) never holds it.
    const bool vorher = memoWirdGesetzt_;
    memoWirdGesetzt_ = true;
    const auto zeileSetzen = [this](int n, const QString& text) {
        QTextBlock block = jobsMemo_->document()->findBlockByNumber(n);
        if (!block.isValid())
            return;
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        bool gekuerzt = false;
        c.insertText(JobzeileImEditor(text, &gekuerzt));
    };
    if (markierteZeile_ >= 0 && markierteZeile_ < state_.Jobsliste.size())
        zeileSetzen(markierteZeile_, state_.Jobsliste.at(markierteZeile_));
    markierteZeile_ = -1;
    if (zeile >= 0 && zeile < state_.Jobsliste.size()) {
        QString text = state_.Jobsliste.at(zeile);
        if (text.startsWith(QStringLiteral("  ")))
            text.remove(0, 2);
        zeileSetzen(zeile, QStringLiteral("► ") + text);
        markierteZeile_ = zeile;
        if (zeile > 5) {
            QTextCursor c(jobsMemo_->document()->findBlockByNumber(zeile));
            jobsMemo_->setTextCursor(c);
            jobsMemo_->centerCursor();
        }
    }
    memoWirdGesetzt_ = vorher;
    SetJobsfenster(jobnummer, state_.Jobscount);
    listenAuffrischen();
}

void THauptfenster::unterlisteZeigen(bool auftragsliste) {
    wechselUeberschrift_->setText(auftragsliste ? QStringLiteral("  Auftragsliste...")
                                                : QStringLiteral("  Ergebnisliste..."));
    wechselUeberschrift_->setToolTip(
        auftragsliste ? QStringLiteral("In der Abtastphase ermittelte Aufträge")
                      : QStringLiteral("Lösch- und Kopieroperationen in der Ausführungsphase"));
    auftragsmemo_->setVisible(auftragsliste);
    ergebnismemo_->setVisible(!auftragsliste);
    // The list switched on is shown at once.
    anzeigeTimer_->stop();
    listenOffen_ = true;
    anzeigeNachziehen();
}

// Only the list on show is filled; the other follows when it is switched
// on. A list that grew since it was shown gets only its new lines.
void THauptfenster::listenAuffrischen() {
    if (anzeigeTimer_->isActive()) {
        listenOffen_ = true;
        return;
    }
    const auto setzen = [](QPlainTextEdit* memo, const QStringList& zeilen, TGezeigt& gezeigt) {
        if (!memo->isVisibleTo(memo->parentWidget()))
            return;
        const qsizetype n = gezeigt.anzahl;
        const bool gewachsen = n > 0 && zeilen.size() >= n && zeilen.first() == gezeigt.erste &&
                               zeilen.at(n - 1) == gezeigt.letzte;
        if (gewachsen && zeilen.size() == n)
            return;
        if (gewachsen)
            memo->appendPlainText(zeilen.mid(n).join(u'\n'));
        else if (!zeilen.isEmpty() || n > 0 || !memo->document()->isEmpty())
            memo->setPlainText(zeilen.join(u'\n'));
        gezeigt.anzahl = zeilen.size();
        gezeigt.erste = zeilen.value(0);
        gezeigt.letzte = zeilen.isEmpty() ? QString() : zeilen.last();
    };
    setzen(auftragsmemo_, state_.Auftragsliste, gezeigteAuftraege_);
    setzen(ergebnismemo_, state_.Ergebnisliste, gezeigteErgebnisse_);
    listenOffen_ = false;
    anzeigeTimer_->start();
}

void THauptfenster::anzeigeNachziehen() {
    bool etwas = false;
    for (int t = 0; t < 4; ++t) {
        if (!zaehlerOffen_[t])
            continue;
        zaehlerOffen_[t] = false;
        zaehlfenster_[t]->setText(state_.TZaehlerString(TEngineState::TZaehler(t)));
        etwas = true;
    }
    if (listenOffen_)
        listenAuffrischen(); // starts the timer again
    else if (etwas)
        anzeigeTimer_->start();
}

void THauptfenster::closeEvent(QCloseEvent* event) {
    FormCloseQuery(state_);
    event->accept();
}

bool THauptfenster::eventFilter(QObject* watched, QEvent* event) {
    if (watched == jobsMemo_ && event->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(event);
        if (taste->key() == Qt::Key_Tab && taste->modifiers() == Qt::ControlModifier) {
            jobsMemo_->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip && !kommandoHinweise_ && watched->isWidgetType() &&
        (watched == kommandobox() || kommandobox()->isAncestorOf(static_cast<QWidget*>(watched))))
        return true;
    if (watched == kommandobox() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        TorturmClick(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == torturmBild_ && event->type() == QEvent::MouseButtonRelease) {
        ImageClick();
        return true;
    }
    if (watched == jobsMemo_ && event->type() == QEvent::KeyPress && !state_.TastenGesperrt) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Escape) {
            startButton_->setFocus();
            return true;
        }
        if (taste == Qt::Key_F3) {
            platform::openWithDesktop(state_.MyDir + QStringLiteral("TestZiel"));
            return true;
        }
    }
    if (watched == wechselUeberschrift_ && event->type() == QEvent::MouseButtonRelease) {
        state_.Log.ToLog(QStringLiteral(" --> WechsellisteÜberschrift: ") +
                         wechselUeberschrift_->text());
        state_.setAuftragslisteSichtbar(!state_.AuftragslisteSichtbar());
        return true;
    }
    if (watched == jobsMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const int zeile =
            jobsMemo_->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint())
                .blockNumber();
        Flip(state_, zeile);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void THauptfenster::setKatalogName(const QString& name) {
    katalogFenster_->setText(name);
}

void THauptfenster::KatalognamenSetzen() {
    setKatalogName(KatalogAnzeigename(AktuelleKatalogdatei(state_)));
}

// The catalog's entries of the menus that the layers below can serve; Cann,
// UnCann and Saver stay empty and say so.
void THauptfenster::katalogHakenSetzen() {
    THauptmenues::TKatalogHaken& haken = menues_->katalog;
    haken.Konsole = [this] { KonsoleButtonClick(); };
    haken.StatusSub = [this] {
        if (TKatalog* katalog = katalogBereit())
            konsoleHolen(*katalog)->StatusSub(QStringLiteral("Über MeldelampePopupMenu ausgelöst"),
                                              false);
    };
    haken.CreateHTable = [this] { KatalogHTableErzeugen(state_); };
    haken.DeleteHTable = [this] { KatalogHTableLoeschen(state_); };
}

TKatalog* THauptfenster::katalogBereit() {
    if (TKatalog* katalog = KatalogBereit(state_))
        return katalog;
    state_.Log.ToLog(QStringLiteral("Kein Katalog geöffnet"));
    state_.Log.ShowMessageEx(
        QStringLiteral("Katalog"),
        QStringLiteral("Es ist kein Katalog geöffnet.\r\n\r\nDie Konsole und die Katalogfunktionen "
                       "stehen erst\r\nzur Verfügung, wenn sich der Katalog im Datenbank-Ordner\r\n"
                       "öffnen lässt."));
    return nullptr;
}

TKonsole* THauptfenster::konsoleHolen(TKatalog& katalog) {
    if (!konsole_) {
        konsole_ = KonsoleAufbauen(katalog, this);
        connect(konsole_, &TKonsole::geschlossen, this, &THauptfenster::ZurueckZumHauptschirm);
        // The console's frame and work box reach what the main window offers.
        connect(konsole_, &TKonsole::turmsymbolAngefordert, this,
                [this] { Q_EMIT kommandoMenueGewuenscht(QCursor::pos()); });
        connect(konsole_, &TKonsole::showSubAngefordert, this, [this] {
            bool beenden = false;
            ShowSub(state_, beenden, false);
        });
        menues_->dokumentKnopfAnbinden(konsole_->dokButton());
    }
    return konsole_;
}

void THauptfenster::KonsoleButtonClick() {
    TKatalog* katalog = katalogBereit();
    if (!katalog)
        return;
    TKonsole* konsole = konsoleHolen(*katalog);
    TLog& log = state_.Log;
    // The session log is written as it goes: there is nothing to flush first.
    log.Entering(QStringLiteral("KonsoleButtonClick"));
    DisableControls(); // greys the pause display, too
    const bool schnell = state_.Einstellungen.SchnellOption;
    if (!schnell)
        WaitBlinkOn();
    log.ToLogN(20, QStringLiteral("SchnellOption: ") +
                       (schnell ? QStringLiteral("True") : QStringLiteral("False")));
    if (!FVolumesListeOk(state_)) {
        log.ToLog(QStringLiteral("KonsoleButtonClick abgebrochen wegen VolumesListe-Fehler"));
    } else {
        // Place, size and state, counts and main list; on success the
        // console shows and this window hides. The console's menus tick
        // EinzelOrdnerOption, PräzisOption and the two intake settings from
        // the settings whenever one opens, so they always show them.
        // Closing the console saves the catalog on request and closes its
        // connection; the backup goes on writing into the catalog, so it is
        // opened again right after that (connected after it: the save's
        // question may run an event loop, a queued call could come first).
        if (KonsoleOeffnen(*konsole, *this))
            connect(
                konsole, &TKonsole::geschlossen, this, [this] { KatalogBereit(state_); },
                Qt::SingleShotConnection);
    }
    konsole->EnableControls();
    WaitBlinkOff();
    EnableControls(); // paints the pause display black again
    log.Leaving(QStringLiteral("KonsoleButtonClick"));
}

void THauptfenster::ZurueckZumHauptschirm() {
    if (!konsole_)
        return;
    setGeometry(konsole_->geometry());
    setWindowState(konsole_->windowState());
    show();
    konsole_->hide();
    FarbeSetzen(true);
    // New, load, save as and delete in the console change the name.
    KatalognamenSetzen();
}

void THauptfenster::TitelSetzen() {
    setWindowTitle(QStringLiteral("Sicherhof ®") +
                   (state_.Einstellungen.Betamodus ? QStringLiteral(" (Beta) ") : QString()) +
                   QString(26, u' ') + QStringLiteral("Hauptfenster"));
}

void THauptfenster::FarbeSetzen(bool purge) {
    QColor farbe;
    QString text = QStringLiteral("&Start");
    QString hinweis = startButton_->toolTip();
    switch (state_.ProgrammStatus) {
    case TProgrammStatus::InitStatus:
        farbe = QColor(192, 192, 192);
        hinweis = QStringLiteral("Bitte warten");
        break;
    case TProgrammStatus::BereitStatus:
        farbe = QColor(0, 255, 0);
        hinweis = QStringLiteral("Durchgang starten");
        if (purge)
            MeldungenAufraeumen();
        break;
    case TProgrammStatus::TimerStatus:
        farbe = QColor(0, 128, 0);
        hinweis = QStringLiteral("Durchgang starten");
        break;
    case TProgrammStatus::DurchgangStatus:
        farbe = QColor(255, 0, 0);
        break;
    case TProgrammStatus::JobListFehlerStatus:
        farbe = QColor(255, 255, 0);
        text = QStringLiteral("&Test");
        hinweis = QStringLiteral("Fehler suchen");
        break;
    }
    stoppSetzen();
    lampeFaerben(meldelampe_, farbe);
    torturmFaerben(farbe);
    startButton_->setText(text);
    startButton_->setToolTip(hinweis);
}

// Stopp follows the status, not the locking: a running pass and a waiting
// continuous operation can always be stopped.
void THauptfenster::stoppSetzen() {
    const bool an = state_.ProgrammStatus == TProgrammStatus::DurchgangStatus ||
                    state_.ProgrammStatus == TProgrammStatus::TimerStatus;
    if (!an)
        fokusRetten({stoppButton_});
    stoppButton_->setEnabled(an);
}

void THauptfenster::torturmFaerben(const QColor& innen) {
    const bool fehler = state_.ErrorSave || state_.SessionErrorFlag || state_.GeneralErrorFlag;
    torturmIcon_->setIcon(
        QIcon(TorturmBild(32, innen, fehler ? kTorturmAussenRot : kTorturmAussenGrau)));
}

void THauptfenster::torturmZeigen(bool sichtbar) {
    if (sichtbar && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // The command box still opens the command menu.
        if (!keinInfobereichGemeldet_)
            state_.Log.ToLog(QStringLiteral(
                "Kein Infobereich vorhanden: das Torturm-Symbol wird nicht gezeigt"));
        keinInfobereichGemeldet_ = true;
        return;
    }
    torturmIcon_->setVisible(sichtbar);
}

void THauptfenster::TorturmClick(const QPoint& globalPos) {
    Q_EMIT kommandoMenueGewuenscht(globalPos);
}

void THauptfenster::TorturmIconMouseDown(Qt::MouseButton knopf) {
    if (knopf != Qt::MiddleButton)
        return;
    state_.Einstellungen.EAOption = !state_.Einstellungen.EAOption;
    state_.Log.ToLog(QStringLiteral("Erweiterte Ausgabe ") +
                     (state_.Einstellungen.EAOption ? QStringLiteral("eingeschaltet")
                                                    : QStringLiteral("ausgeschaltet")));
}

void THauptfenster::TorturmIconMeldung(const QString& text, bool ok) {
    state_.Log.ToLogN(2, QStringLiteral("TorturmIconMeldung"));
    FarbeSetzen(true);
    if (state_.Einstellungen.EAOption) {
        torturmIconText_ = text;
        if (torturmIcon_->isVisible())
            torturmIcon_->showMessage(QStringLiteral("Sicherhof"), text,
                                      ok ? QSystemTrayIcon::Information
                                         : QSystemTrayIcon::Critical);
    }
    platform::processPendingMessages();
}

void THauptfenster::MeldungenAufraeumen() {
    state_.Log.MeldungenAufraeumen();
}

QString THauptfenster::BegruessungsText(const QTime& jetzt) {
    const int stunde = jetzt.hour();
    return QStringLiteral("Guten ") + (stunde <= 9   ? QStringLiteral("Morgen.")
                                       : stunde > 17 ? QStringLiteral("Abend. ")
                                                     : QStringLiteral("Tag. "));
}

void THauptfenster::Begruessung(const QTime& jetzt) {
    state_.Log.ToMeldungen(BegruessungsText(jetzt));
}

// Moves the focus off widgets about to be locked, so Enter or Space never
// land on a button nobody aimed at (Qt would pass the focus to the next one
// in the tab order: "Dauerbetrieb" or "Ende").
void THauptfenster::fokusRetten(const QList<QWidget*>& gesperrt) {
    QWidget* fokus = focusWidget();
    if (!fokus)
        return;
    const auto betroffen = [&gesperrt](QWidget* w) {
        return std::any_of(gesperrt.begin(), gesperrt.end(),
                           [w](QWidget* g) { return g == w || g->isAncestorOf(w); });
    };
    if (!betroffen(fokus))
        return;
    for (QWidget* ziel :
         std::initializer_list<QWidget*>{stoppButton_, startButton_, jobsMemo_, meldungenbox_}) {
        if (ziel->isEnabled() && ziel->isVisible() && !betroffen(ziel)) {
            ziel->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void THauptfenster::pausenanzeigeFaerben(const QColor& schrift) {
    QLabel* pause = dauerbetriebLeiste_->repeatFenster();
    QPalette p = pause->palette();
    p.setColor(QPalette::WindowText, schrift);
    pause->setPalette(p);
}

void THauptfenster::DisableControls(const QString& text, bool force) {
    QPushButton* dauer = dauerbetriebLeiste_->dauerBetriebButton();
    // A waiting continuous operation is switched off with its own button.
    const bool dauerBleibt = state_.ProgrammStatus == TProgrammStatus::TimerStatus;
    QList<QWidget*> gesperrt{jobslisteUeberschrift_,
                             dokButton_,
                             sButton_,
                             speichernButton_,
                             ladenButton_,
                             jobsButton_,
                             laufwerkeButton_,
                             startButton_,
                             konsoleButton_,
                             endeButton_,
                             dauerbetriebLeiste_->taktButton(),
                             neuButton_,
                             jobsMemo_,
                             gruppen_[kKatalog],
                             gruppen_[kServicebox]};
    if (!dauerBleibt)
        gesperrt << dauer;
    fokusRetten(gesperrt);
    for (QWidget* w : std::as_const(gesperrt))
        w->setEnabled(false);
    kommandoHinweise_ = false;
    // The session log is written as it goes: with force there is nothing
    // left to push out before the lock.
    if (force) {
        if (!text.isEmpty())
            state_.Log.ToMeldungen(text);
    } else if (!text.isEmpty()) {
        state_.Log.ToMeldungen(text);
        state_.Log.ToLogT(QStringLiteral("Meldung '") + text + u'\'');
    }
    pausenanzeigeFaerben(kSchriftGrau);
    for (QGroupBox* g : gruppen_)
        g->setTitle(QString());
}

void THauptfenster::EnableControls(const QString& text, bool force) {
    stoppSetzen();
    // Continuous operation keeps locked what would change the job list or
    // leave the program while it waits.
    const QList<QWidget*> ohneDauerbetrieb{dokButton_,   speichernButton_,
                                           ladenButton_, konsoleButton_,
                                           jobsButton_,  laufwerkeButton_,
                                           endeButton_,  startButton_,
                                           neuButton_,   dauerbetriebLeiste_->taktButton(),
                                           jobsMemo_};
    if (state_.AutoMode)
        fokusRetten(ohneDauerbetrieb);
    for (QWidget* w : ohneDauerbetrieb)
        w->setEnabled(!state_.AutoMode);
    for (QWidget* w : std::initializer_list<QWidget*>{jobslisteUeberschrift_, sButton_,
                                                      dauerbetriebLeiste_->dauerBetriebButton()})
        w->setEnabled(true);
    kommandoHinweise_ = state_.Einstellungen.HilfeOption;
    if (!text.isEmpty()) {
        state_.Log.ToMeldungen(text);
        if (force)
            state_.Log.ToLog(QStringLiteral("Meldung '") + text.trimmed() + u'\'');
    } else if (force) {
        state_.Log.ToLog(QStringLiteral("EnableControls ohne Meldung"));
    }
    for (int i : {kKatalog, kServicebox, kKommandoBox})
        gruppen_[i]->setEnabled(true);
    pausenanzeigeFaerben(Qt::black);
    for (int i = 0; i < kGruppen; ++i)
        gruppen_[i]->setTitle(QString::fromUtf8(kGruppentitel[i]));
}

void THauptfenster::WaitBlinkOn() {
    state_.Log.Entering(QStringLiteral("WaitBlinkOn"));
    if (!isVisible()) {
        state_.Log.ShowMessageEx(QStringLiteral("Sicherhof"),
                                 QStringLiteral("In 'Form01.WaitBlinkOn': Form 1 not visible"));
        state_.Log.Leaving(QStringLiteral("WaitBlinkOn"));
        return;
    }
    blinkRot_ = true;
    QPalette p = meldefeld_->palette();
    p.setColor(QPalette::Window, farbeAus(state_.MyColor()));
    p.setColor(QPalette::WindowText, Qt::red);
    meldefeld_->setPalette(p);
    meldefeld_->show();
    meldefeld_->repaint();
    blinkTimer_->start();
    state_.Log.Leaving(QStringLiteral("WaitBlinkOn"));
}

void THauptfenster::warteBlinken() {
    blinkRot_ = !blinkRot_;
    QPalette p = meldefeld_->palette();
    p.setColor(QPalette::WindowText, blinkRot_ ? QColor(Qt::red) : QColor(Qt::black));
    meldefeld_->setPalette(p);
    meldefeld_->repaint();
}

bool THauptfenster::WartenBlinkt() const {
    return blinkTimer_->isActive();
}

void THauptfenster::WaitBlinkOff() {
    state_.Log.Entering(QStringLiteral("WaitBlinkOff"));
    blinkTimer_->stop();
    meldefeld_->hide();
    kommandobox()->repaint();
    EnableControls();
    state_.Log.Leaving(QStringLiteral("WaitBlinkOff"));
}

void THauptfenster::eingabefarbeAnwenden(quint32 rgb) {
    const QColor farbe = farbeAus(rgb);
    QList<QWidget*> felder{
        jobsMemo_,        ergebnismemo_,    auftragsmemo_,         jobsfenster_,
        dsdNameText_,     meldungenbox_,    sicherungsartFenster_, katalogFenster_,
        zaehlfenster_[0], zaehlfenster_[1], zaehlfenster_[2],      zaehlfenster_[3]};
    if (laufwerkeFenster_)
        felder << laufwerkeFenster_->tabelle();
    for (QWidget* feld : std::as_const(felder)) {
        QPalette p = feld->palette();
        p.setColor(QPalette::Base, farbe);
        p.setColor(QPalette::Window, farbe);
        feld->setPalette(p);
    }
}

void THauptfenster::SetUnterstuetzung(bool aktiv) {
    state_.Einstellungen.UnterstuetzungsOption = aktiv;
    state_.setMyColor(aktiv ? QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFFu
                            : kMyColorVorgabe);
    if (state_.AutoMode) {
        QLabel* pause = dauerbetriebLeiste_->repeatFenster();
        QPalette p = pause->palette();
        p.setColor(QPalette::Window, kPausenfarbeKontrast);
        pause->setPalette(p);
    }
}

void THauptfenster::SetImageHint() {
    torturmBild_->setToolTip(FileVersion(QCoreApplication::applicationFilePath(), false, false) +
                             QStringLiteral("-22"));
}

QString THauptfenster::SystemInfoText() const {
    // The program file is a host file outside the drive table.
    const QString programm = QCoreApplication::applicationFilePath();
    const QFileInfo info(programm);
    const auto datum = [](const QDateTime& t) {
        return t.isValid() ? platform::formatDateTimeC(t.toLocalTime()) : QString();
    };
    const QDateTime erzeugt = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    return QStringList{FileVersion(programm, false, false) + QStringLiteral("-22"),
                       state_.MyDir,
                       QStringLiteral("Plattform: %1 Bit").arg(QSysInfo::WordSize),
                       QString(),
                       QStringLiteral("DDatum: ") + datum(info.lastModified()),
                       QStringLiteral("EDatum:  ") + datum(erzeugt),
                       QString(),
                       QStringLiteral("Testbetrieb: ") +
                           (state_.Log.TestFlag ? QStringLiteral("ein") : QStringLiteral("aus")) +
                           QStringLiteral("geschaltet"),
                       QStringLiteral("Log-Mindestwert: %1").arg(state_.Log.LogMindestWert)}
        .join(QStringLiteral("\r\n"));
}

void THauptfenster::ImageClick() {
    state_.Log.ShowMessageEx(QStringLiteral("System-Info"), SystemInfoText());
}
