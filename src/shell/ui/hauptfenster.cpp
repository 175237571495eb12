#include "shell/ui/hauptfenster.h"

#include "catalog/katalogdateien.h"
#include "console/ui/konsolenfenster.h"
#include "console/ui/konsolenverbund.h"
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
#include "ui_hauptfenster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QGroupBox>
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

namespace {

// The lamp's rule names the lamp (its name in the form): a bare rule would
// also colour the tooltips shown for it.
void lampeFaerben(QLabel* l, const QColor& farbe) {
    l->setStyleSheet(QStringLiteral("QLabel#%1 { background-color: %2; border: 1px solid #404040; "
                                    "border-radius: 9px; }")
                         .arg(l->objectName(), farbe.name()));
    l->setProperty("farbe", farbe.name());
    l->repaint();
}

QColor farbeAus(quint32 rgb) {
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// Pause display in continuous operation under high contrast.
const QColor kPausenfarbeKontrast(222, 179, 200);
const QColor kSchriftGrau(128, 128, 128);

} // namespace

THauptfenster::THauptfenster(TEngineState& state, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), state_(state), arguments_(arguments),
      ui_(std::make_unique<Ui::THauptfenster>()) {
    aufbauen();
    torturmAufbauen();
    zustandVerbinden();
    bedienungVerbinden();
    TitelSetzen();
    SetImageHint();
    FarbeSetzen(false);
    lampeFaerben(ui_->StatusLampe, Qt::green);
    SetJobsfenster(0, 0);
    sicherungsartZeigen();
    unterlisteZeigen(false);
    eingabefarbeAnwenden(state_.MyColor());
    torturmZeigen(state_.TorturmSichtbar());
    menues_ = new THauptmenues(state_, this);
    menues_->anbinden({this, ui_->jobsMemo, ui_->auftragsMemo, ui_->ergebnisMemo, ui_->meldungenbox,
                       ui_->StatusLampe, ui_->Meldelampe, zuletztMenu_, jobsButton(), sButton(),
                       dokButton(), konsoleButton(), ui_->stoppButton,
                       [this](bool purge) { FarbeSetzen(purge); }, [this] { TitelSetzen(); }});
    menues_->waitBlinkAn = [this] { WaitBlinkOn(); };
    menues_->waitBlinkAus = [this] { WaitBlinkOff(); };
    menues_->blinkTimer = [this]() -> const QTimer* { return blinkTimer_; };
    menues_->unterstuetzungSetzen = [this](bool aktiv) { SetUnterstuetzung(aktiv); };
    katalogHakenSetzen();
    KatalognamenSetzen();
    connect(this, &THauptfenster::kommandoMenueGewuenscht, menues_,
            &THauptmenues::kommandoMenueZeigen);
}

THauptfenster::~THauptfenster() = default;

QPlainTextEdit* THauptfenster::jobsMemo() const {
    return ui_->jobsMemo;
}
QListWidget* THauptfenster::meldungenbox() const {
    return ui_->meldungenbox;
}
QLabel* THauptfenster::dsdNameText() const {
    return ui_->dsdNameText;
}
QLabel* THauptfenster::statusLampe() const {
    return ui_->StatusLampe;
}
QLabel* THauptfenster::meldelampe() const {
    return ui_->Meldelampe;
}
QLabel* THauptfenster::jobsfenster() const {
    return ui_->jobsfenster;
}
QLabel* THauptfenster::jobsStatusZeile() const {
    return ui_->jobsStatusZeile;
}
QLabel* THauptfenster::jobslisteUeberschrift() const {
    return ui_->jobslisteUeberschrift;
}
QLabel* THauptfenster::sicherungsartFenster() const {
    return ui_->sicherungsartFenster;
}
QLabel* THauptfenster::katalogFenster() const {
    return ui_->katalogFenster;
}
QLabel* THauptfenster::meldefeld() const {
    return ui_->meldefeld;
}
TMausKnopf* THauptfenster::startButton() const {
    return ui_->startButton;
}
TMausKnopf* THauptfenster::stoppButton() const {
    return ui_->stoppButton;
}
TMausKnopf* THauptfenster::endeButton() const {
    return ui_->endeButton;
}
TMausKnopf* THauptfenster::neuButton() const {
    return ui_->neuButton;
}
TMausKnopf* THauptfenster::ladenButton() const {
    return ui_->ladenButton;
}
TMausKnopf* THauptfenster::speichernButton() const {
    return ui_->speichernButton;
}
QLabel* THauptfenster::wechselListeUeberschrift() const {
    return ui_->wechselUeberschrift;
}
QPlainTextEdit* THauptfenster::auftragsMemo() const {
    return ui_->auftragsMemo;
}
QPlainTextEdit* THauptfenster::ergebnisMemo() const {
    return ui_->ergebnisMemo;
}
QPushButton* THauptfenster::laufwerkeButton() const {
    return ui_->laufwerkeButton;
}
QLabel* THauptfenster::torturmBild() const {
    return ui_->torturmBild;
}
TMausKnopf* THauptfenster::jobsButton() const {
    return ui_->jobsButton;
}
TMausKnopf* THauptfenster::sButton() const {
    return ui_->sButton;
}
TMausKnopf* THauptfenster::dokButton() const {
    return ui_->dokButton;
}
TMausKnopf* THauptfenster::konsoleButton() const {
    return ui_->konsoleButton;
}

void THauptfenster::aufbauen() {
    // The form holds the status line from the start: one appearing later
    // would move everything above it.
    ui_->setupUi(this);
    gruppen_[kKatalog] = ui_->katalogBox;
    gruppen_[kJobs] = ui_->jobsBox;
    gruppen_[kSicherungsart] = ui_->sicherungsartBox;
    gruppen_[kAuftraege] = ui_->auftraegeBox;
    gruppen_[kSteuerungsdatei] = ui_->steuerungsdateiBox;
    gruppen_[kServicebox] = ui_->servicebox;
    gruppen_[kKommandoBox] = ui_->kommandobox;
    gruppen_[kMeldungbox] = ui_->meldungbox;
    for (int i = 0; i < kGruppen; ++i)
        gruppentitel_[i] = gruppen_[i]->title();
    zaehlfenster_[int(TEngineState::TZaehler::Erteilt)] = ui_->erteiltFenster;
    zaehlfenster_[int(TEngineState::TZaehler::Erledigt)] = ui_->erledigtFenster;
    zaehlfenster_[int(TEngineState::TZaehler::Gescheitert)] = ui_->gescheitertFenster;
    zaehlfenster_[int(TEngineState::TZaehler::Geprueft)] = ui_->geprueftFenster;
    for (int t = 0; t < 4; ++t)
        zaehlfenster_[t]->setText(state_.TZaehlerString(TEngineState::TZaehler(t)));

    // A form string cannot hold the carriage return of the hint's line break.
    ui_->jobsMemo->setToolTip(
        QStringLiteral("Jobs des aktuellen Durchgangs\r\nJobsassistent: Rechtsklick"));
    ui_->torturmBild->setPixmap(TorturmBild(56, QColor(200, 200, 200), QColor(170, 200, 235)));
    // Each Alt key reaches one control: Alt+S belongs to the start button, so
    // the service button is a bare "S"; Alt+N belongs to "Neu", so the end
    // button has Alt+E.
    ui_->sButton->setMaximumWidth(
        ui_->sButton->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    meldefeldVorbereiten();
    dauerbetriebLeiste_ = new TDauerbetriebLeiste(state_);
    dauerbetriebLeiste_->repeatFenster()->setToolTip(
        QStringLiteral("Pausendauer bis zum nächsten Start bei Automatikbetrieb"));
    ui_->unten->insertWidget(0, dauerbetriebLeiste_);
    // The order a user works in is the form's; the two buttons of continuous
    // operation follow "Stopp".
    setTabOrder(ui_->stoppButton, dauerbetriebLeiste_->dauerBetriebButton());
    setTabOrder(dauerbetriebLeiste_->dauerBetriebButton(), dauerbetriebLeiste_->taktButton());

    ui_->torturmBild->installEventFilter(this);
    // The command box opens the command menu and keeps its hints back while locked.
    kommandobox()->installEventFilter(this);
    for (QWidget* w : kommandobox()->findChildren<QWidget*>())
        w->installEventFilter(this);
    ui_->jobsMemo->viewport()->installEventFilter(this);
    ui_->jobsMemo->installEventFilter(this);
    ui_->wechselUeberschrift->installEventFilter(this);

    zuletztMenu_ = new QMenu(this);
    startTimer_ = new QTimer(this);
    startTimer_->setSingleShot(true);
    anzeigeTimer_ = new QTimer(this);
    anzeigeTimer_->setSingleShot(true);
    anzeigeTimer_->setInterval(kAnzeigeIntervallMs);
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(kBlinkIntervallMs);
}

// "Bitte warten" stands to the right of continuous operation and is shown
// only while a long operation runs; showing and hiding it must not move the
// buttons.
void THauptfenster::meldefeldVorbereiten() {
    QLabel* feld = ui_->meldefeld;
    feld->setContentsMargins(40, 2, 0, 0);
    QSizePolicy halten = feld->sizePolicy();
    halten.setRetainSizeWhenHidden(true);
    feld->setSizePolicy(halten);
    feld->hide();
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

// What the layers below change, the window follows.
void THauptfenster::zustandVerbinden() {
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
        lampeFaerben(ui_->StatusLampe, f == TLampenfarbe::Gruen  ? QColor(Qt::green)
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
        ui_->meldungenbox->clear();
        // "Starte Job" names the job's line, which may be megabytes long: the
        // list lays out every entry it draws.
        for (const QString& meldung : std::as_const(state_.Log.Meldungen))
            ui_->meldungenbox->addItem(
                meldung.size() > kEditorzeileHoechstens ? JobzeileLesbar(meldung) : meldung);
        ui_->meldungenbox->scrollToBottom();
    });
    connect(&s, &TEngineState::programmEnde, this, [this](int status) {
        hide();
        QCoreApplication::exit(status);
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
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState a) { state_.AnwendungAktiv = a == Qt::ApplicationActive; });
}

// The user's commands go to the logic.
void THauptfenster::bedienungVerbinden() {
    connect(ui_->jobsMemo, &QPlainTextEdit::textChanged, this, &THauptfenster::memoGeaendert);
    connect(ui_->jobsMemo, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { positionZeigen(false); });

    connect(ui_->neuButton, &TMausKnopf::geklickt, this, [this] { NeuButtonClick(state_); });
    connect(ui_->ladenButton, &TMausKnopf::geklickt, this,
            [this](Qt::MouseButton knopf, Qt::KeyboardModifiers tasten) {
                if (knopf == Qt::RightButton)
                    zuletztMenu_->popup(
                        ui_->ladenButton->mapToGlobal(ui_->ladenButton->rect().center()));
                else if (knopf == Qt::MiddleButton)
                    DsdSpeichernUndNeuLaden(state_);
                else if (tasten & Qt::ShiftModifier)
                    DsdNeuLaden(state_);
                else
                    LadenButtonClick(state_);
            });
    connect(ui_->speichernButton, &TMausKnopf::geklickt, this,
            [this](Qt::MouseButton knopf, Qt::KeyboardModifiers) {
                SpeichernButtonClick(state_, knopf == Qt::RightButton);
            });
    connect(ui_->startButton, &TMausKnopf::geklickt, this,
            [this](Qt::MouseButton knopf, Qt::KeyboardModifiers) {
                StartButtonClick(state_, knopf == Qt::RightButton    ? TStartKnopf::Rechts
                                         : knopf == Qt::MiddleButton ? TStartKnopf::Mitte
                                                                     : TStartKnopf::Links);
                listenAuffrischen();
            });
    connect(ui_->stoppButton, &TMausKnopf::geklickt, this, [this] { StoppKommando(state_); });
    // Not modal: the table can stay open beside the job list being written.
    connect(ui_->laufwerkeButton, &QPushButton::clicked, this, [this] {
        if (!laufwerkeFenster_) {
            laufwerkeFenster_ = new TLaufwerkefenster(this);
            eingabefarbeAnwenden(state_.MyColor());
        } else
            laufwerkeFenster_->zeigen(platform::driveRows());
        laufwerkeFenster_->show();
        laufwerkeFenster_->raise();
        laufwerkeFenster_->activateWindow();
    });
    connect(ui_->endeButton, &TMausKnopf::geklickt, this, [this] {
        ui_->endeButton->setEnabled(false);
        EndeButtonClick(state_);
    });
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
    ui_->jobsMemo->setReadOnly(gekuerzt);
    positionsZeile_ = -1; // judged anew, once, by the cursor's move or below
    ui_->jobsMemo->setPlainText(zeilen.join(u'\n'));
    memoWirdGesetzt_ = false;
    positionZeigen(false);
}

void THauptfenster::positionZeigen(bool listeGeaendert) {
    const int zeile = ui_->jobsMemo->textCursor().blockNumber();
    if (!listeGeaendert && zeile == positionsZeile_)
        return;
    positionsZeile_ = zeile;
    ui_->jobsStatusZeile->setText(PositionsText(state_, zeile));
}

void THauptfenster::memoGeaendert() {
    if (memoWirdGesetzt_)
        return;
    memoWirdGesetzt_ = true;
    state_.setJobsliste(ui_->jobsMemo->toPlainText().split(u'\n'));
    memoWirdGesetzt_ = false;
    JobslisteGeaendert(state_);
    positionZeigen(true);
}

void THauptfenster::dsdNameAnzeigen(const QString& name) {
    QString stamm = name.mid(name.lastIndexOf(u'\\') + 1);
    const qsizetype punkt = stamm.lastIndexOf(u'.');
    if (punkt >= 0)
        stamm = stamm.left(punkt);
    ui_->dsdNameText->setText(QStringLiteral("  ") + stamm + QStringLiteral("  "));
    ui_->dsdNameText->setToolTip(QStringLiteral("Aktive Dsd: ") + name);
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
    ui_->sicherungsartFenster->setText(state_.SicherungsartName);
    ui_->sicherungsartFenster->setToolTip(state_.SicherungsartHinweis);
    QPalette p = ui_->sicherungsartFenster->palette();
    p.setColor(QPalette::WindowText, state_.SicherungsartRot ? Qt::red : Qt::black);
    ui_->sicherungsartFenster->setPalette(p);
}

void THauptfenster::SetJobsfenster(int n, int m) {
    QPalette p = ui_->jobsfenster->palette();
    if (n != 0) {
        ui_->jobsfenster->setText(QStringLiteral("Job %1 von %2").arg(n).arg(m));
        p.setColor(QPalette::WindowText, Qt::red);
    } else {
        ui_->jobsfenster->setText(QStringLiteral("Anzahl: %1").arg(m));
        p.setColor(QPalette::WindowText, Qt::black);
    }
    ui_->jobsfenster->setPalette(p);
}

void THauptfenster::laufenderJobZeigen(int zeile, int jobnummer) {
    // The marker lives only in the editor: the job list itself (and so a
    // saved control file) never holds it.
    const bool vorher = memoWirdGesetzt_;
    memoWirdGesetzt_ = true;
    const auto zeileSetzen = [this](int n, const QString& text) {
        QTextBlock block = ui_->jobsMemo->document()->findBlockByNumber(n);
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
            QTextCursor c(ui_->jobsMemo->document()->findBlockByNumber(zeile));
            ui_->jobsMemo->setTextCursor(c);
            ui_->jobsMemo->centerCursor();
        }
    }
    memoWirdGesetzt_ = vorher;
    SetJobsfenster(jobnummer, state_.Jobscount);
    listenAuffrischen();
}

void THauptfenster::unterlisteZeigen(bool auftragsliste) {
    ui_->wechselUeberschrift->setText(auftragsliste ? QStringLiteral("  Auftragsliste...")
                                                    : QStringLiteral("  Ergebnisliste..."));
    ui_->wechselUeberschrift->setToolTip(
        auftragsliste ? QStringLiteral("In der Abtastphase ermittelte Aufträge")
                      : QStringLiteral("Lösch- und Kopieroperationen in der Ausführungsphase"));
    ui_->auftragsMemo->setVisible(auftragsliste);
    ui_->ergebnisMemo->setVisible(!auftragsliste);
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
    setzen(ui_->auftragsMemo, state_.Auftragsliste, gezeigteAuftraege_);
    setzen(ui_->ergebnisMemo, state_.Ergebnisliste, gezeigteErgebnisse_);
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
    if (watched == ui_->jobsMemo && event->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(event);
        if (taste->key() == Qt::Key_Tab && taste->modifiers() == Qt::ControlModifier) {
            ui_->jobsMemo->insertPlainText(QStringLiteral("\t"));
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
    if (watched == ui_->torturmBild && event->type() == QEvent::MouseButtonRelease) {
        ImageClick();
        return true;
    }
    if (watched == ui_->jobsMemo && event->type() == QEvent::KeyPress && !state_.TastenGesperrt) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Escape) {
            ui_->startButton->setFocus();
            return true;
        }
        if (taste == Qt::Key_F3) {
            platform::openWithDesktop(state_.MyDir + QStringLiteral("TestZiel"));
            return true;
        }
    }
    if (watched == ui_->wechselUeberschrift && event->type() == QEvent::MouseButtonRelease) {
        state_.Log.ToLog(QStringLiteral(" --> WechsellisteÜberschrift: ") +
                         ui_->wechselUeberschrift->text());
        state_.setAuftragslisteSichtbar(!state_.AuftragslisteSichtbar());
        return true;
    }
    if (watched == ui_->jobsMemo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const int zeile =
            ui_->jobsMemo->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint())
                .blockNumber();
        Flip(state_, zeile);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void THauptfenster::setKatalogName(const QString& name) {
    ui_->katalogFenster->setText(name);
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
    QString hinweis = ui_->startButton->toolTip();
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
    lampeFaerben(ui_->Meldelampe, farbe);
    torturmFaerben(farbe);
    ui_->startButton->setText(text);
    ui_->startButton->setToolTip(hinweis);
}

// Stopp follows the status, not the locking: a running pass and a waiting
// continuous operation can always be stopped.
void THauptfenster::stoppSetzen() {
    const bool an = state_.ProgrammStatus == TProgrammStatus::DurchgangStatus ||
                    state_.ProgrammStatus == TProgrammStatus::TimerStatus;
    if (!an)
        fokusRetten({ui_->stoppButton});
    ui_->stoppButton->setEnabled(an);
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
    for (QWidget* ziel : std::initializer_list<QWidget*>{ui_->stoppButton, ui_->startButton,
                                                         ui_->jobsMemo, ui_->meldungenbox}) {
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
    QList<QWidget*> gesperrt{ui_->jobslisteUeberschrift,
                             ui_->dokButton,
                             ui_->sButton,
                             ui_->speichernButton,
                             ui_->ladenButton,
                             ui_->jobsButton,
                             ui_->laufwerkeButton,
                             ui_->startButton,
                             ui_->konsoleButton,
                             ui_->endeButton,
                             dauerbetriebLeiste_->taktButton(),
                             ui_->neuButton,
                             ui_->jobsMemo,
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
    const QList<QWidget*> ohneDauerbetrieb{ui_->dokButton,   ui_->speichernButton,
                                           ui_->ladenButton, ui_->konsoleButton,
                                           ui_->jobsButton,  ui_->laufwerkeButton,
                                           ui_->endeButton,  ui_->startButton,
                                           ui_->neuButton,   dauerbetriebLeiste_->taktButton(),
                                           ui_->jobsMemo};
    if (state_.AutoMode)
        fokusRetten(ohneDauerbetrieb);
    for (QWidget* w : ohneDauerbetrieb)
        w->setEnabled(!state_.AutoMode);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->jobslisteUeberschrift, ui_->sButton,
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
        gruppen_[i]->setTitle(gruppentitel_[i]);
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
    QPalette p = ui_->meldefeld->palette();
    p.setColor(QPalette::Window, farbeAus(state_.MyColor()));
    p.setColor(QPalette::WindowText, Qt::red);
    ui_->meldefeld->setPalette(p);
    ui_->meldefeld->show();
    ui_->meldefeld->repaint();
    blinkTimer_->start();
    state_.Log.Leaving(QStringLiteral("WaitBlinkOn"));
}

void THauptfenster::warteBlinken() {
    blinkRot_ = !blinkRot_;
    QPalette p = ui_->meldefeld->palette();
    p.setColor(QPalette::WindowText, blinkRot_ ? QColor(Qt::red) : QColor(Qt::black));
    ui_->meldefeld->setPalette(p);
    ui_->meldefeld->repaint();
}

bool THauptfenster::WartenBlinkt() const {
    return blinkTimer_->isActive();
}

void THauptfenster::WaitBlinkOff() {
    state_.Log.Entering(QStringLiteral("WaitBlinkOff"));
    blinkTimer_->stop();
    ui_->meldefeld->hide();
    kommandobox()->repaint();
    EnableControls();
    state_.Log.Leaving(QStringLiteral("WaitBlinkOff"));
}

void THauptfenster::eingabefarbeAnwenden(quint32 rgb) {
    const QColor farbe = farbeAus(rgb);
    QList<QWidget*> felder{
        ui_->jobsMemo,    ui_->ergebnisMemo, ui_->auftragsMemo,         ui_->jobsfenster,
        ui_->dsdNameText, ui_->meldungenbox, ui_->sicherungsartFenster, ui_->katalogFenster,
        zaehlfenster_[0], zaehlfenster_[1],  zaehlfenster_[2],          zaehlfenster_[3]};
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
    ui_->torturmBild->setToolTip(
        FileVersion(QCoreApplication::applicationFilePath(), false, false) + QStringLiteral("-22"));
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
