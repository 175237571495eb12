#include "shell/ui/hauptfenster.h"

#include "core/enginestate.h"
#include "core/programmversion.h"
#include "engine/dauerbetrieb.h"
#include "engine/durchgang.h"
#include "engine/startknopf.h"
#include "platform/processes.h"
#include "program/dsd.h"
#include "program/programmleben.h"
#include "shell/ui/dauerbetriebleiste.h"
#include "shell/ui/hauptmenues.h"
#include "shell/ui/laufwerkefenster.h"
#include "shell/ui/mausknopf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* lampe(const QString& hinweis) {
    auto* l = new QLabel;
    l->setFixedSize(18, 18);
    l->setToolTip(hinweis);
    return l;
}

void lampeFaerben(QLabel* l, const QColor& farbe) {
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #404040; "
                                    "border-radius: 9px;")
                         .arg(farbe.name()));
    l->setProperty("farbe", farbe.name());
    l->repaint();
}

const QColor kEingabefarbe(223, 255, 255);

} // namespace

THauptfenster::THauptfenster(TEngineState& state, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), state_(state), arguments_(arguments) {
    aufbauen();
    verbinden();
    TitelSetzen();
    FarbeSetzen(false);
    lampeFaerben(statusLampe_, Qt::green);
    SetJobsfenster(0, 0);
    sicherungsartZeigen();
    unterlisteZeigen(false);
    serviceboxVorlaeufig();
    menues_ = new THauptmenues(state_, this);
    menues_->anbinden({this, jobsMemo_, auftragsmemo_, ergebnismemo_, meldungenbox_, statusLampe_,
                       meldelampe_, zuletztMenu_, jobsButton(), sButton(), dokButton(),
                       konsoleButton(), stoppButton_, [this](bool purge) { FarbeSetzen(purge); },
                       [this] { TitelSetzen(); }});
    connect(this, &THauptfenster::kommandoMenueGewuenscht, menues_,
            &THauptmenues::kommandoMenueZeigen);
}

// Stand-ins for the service box and the command box's console button until
// the window's own layout holds them; the command box's right click asks for
// the command menu.
void THauptfenster::serviceboxVorlaeufig() {
    auto* box = new QGroupBox(QStringLiteral(" Servicebox "));
    auto* reihe = new QHBoxLayout(box);
    jobsButton_ = new TMausKnopf(QStringLiteral("J&obs..."));
    sButton_ = new TMausKnopf(QStringLiteral("&S"));
    dokButton_ = new TMausKnopf(QStringLiteral("&Dok..."));
    konsoleButton_ = new TMausKnopf(QStringLiteral("&Konsole"));
    for (QPushButton* b : {jobsButton_, sButton_, dokButton_, konsoleButton_})
        reihe->addWidget(b);
    auto* raster = static_cast<QGridLayout*>(centralWidget()->layout());
    static_cast<QVBoxLayout*>(raster->itemAtPosition(0, 0)->layout())->addWidget(box);
    kommandobox_ = static_cast<QGroupBox*>(meldelampe_->parentWidget());
    kommandobox_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(kommandobox_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        Q_EMIT kommandoMenueGewuenscht(kommandobox_->mapToGlobal(pos));
    });
}

void THauptfenster::aufbauen() {
    auto* zentral = new QWidget;
    auto* raster = new QGridLayout(zentral);

    auto* links = new QVBoxLayout;

    auto* jobsBox = new QGroupBox(QStringLiteral(" Jobs "));
    auto* jobsLayout = new QHBoxLayout(jobsBox);
    jobsfenster_ = new QLabel;
    jobsfenster_->setToolTip(QStringLiteral("Jobs in der aktuellen Jobsliste"));
    jobsfenster_->setAutoFillBackground(true);
    jobsLayout->addWidget(jobsfenster_);
    links->addWidget(jobsBox);

    auto* artBox = new QGroupBox(QStringLiteral(" Sicherungsart "));
    artBox->setToolTip(QStringLiteral("Festeinstellung der Sicherungsart "));
    auto* artLayout = new QHBoxLayout(artBox);
    auto* qSignal = new QLabel(QStringLiteral("Q"));
    auto* zSignal = new QLabel(QStringLiteral("Z"));
    sicherungsartFenster_ = new QLabel;
    sicherungsartFenster_->setAutoFillBackground(true);
    sicherungsartFenster_->setFrameShape(QFrame::StyledPanel);
    artLayout->addWidget(qSignal);
    artLayout->addWidget(zSignal);
    artLayout->addWidget(sicherungsartFenster_, 1);
    links->addWidget(artBox);

    auto* dsdBox = new QGroupBox(QStringLiteral(" Steuerungsdatei "));
    auto* dsdLayout = new QGridLayout(dsdBox);
    dsdNameText_ = new QLabel;
    dsdNameText_->setAutoFillBackground(true);
    dsdNameText_->setFrameShape(QFrame::StyledPanel);
    statusLampe_ = lampe(QStringLiteral("Grün: Dsd unverändert; Rot: Dsd potentiell verändert; "
                                        "Gelb: Geschützt oder gesperrt"));
    neuButton_ = new TMausKnopf(QStringLiteral("&Neu"));
    ladenButton_ = new TMausKnopf(QStringLiteral("&Laden..."));
    speichernButton_ = new TMausKnopf(QStringLiteral("Speichern..."));
    dsdLayout->addWidget(dsdNameText_, 0, 0, 1, 3);
    dsdLayout->addWidget(statusLampe_, 0, 3);
    dsdLayout->addWidget(neuButton_, 1, 0);
    dsdLayout->addWidget(ladenButton_, 1, 1);
    dsdLayout->addWidget(speichernButton_, 1, 2, 1, 2);
    links->addWidget(dsdBox);

    auto* auftraegeBox = new QGroupBox(QStringLiteral(" Aufträge "));
    auftraegeBox->setToolTip(QStringLiteral("Ergebnisse des aktuellen Durchgangs"));
    auto* auftraegeLayout = new QGridLayout(auftraegeBox);
    // Shown in the order Erteilt, Erledigt, Gescheitert, Geprüft; indexed by TZaehler.
    const std::pair<TEngineState::TZaehler, const char*> zaehler[] = {
        {TEngineState::TZaehler::Erteilt, "Erteilt"},
        {TEngineState::TZaehler::Erledigt, "Erledigt"},
        {TEngineState::TZaehler::Gescheitert, "Gescheitert"},
        {TEngineState::TZaehler::Geprueft, "Geprüft"}};
    int spalte = 0;
    for (const auto& [t, name] : zaehler) {
        auto* feld = new QLabel(state_.TZaehlerString(t));
        feld->setAutoFillBackground(true);
        feld->setFrameShape(QFrame::StyledPanel);
        feld->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        feld->setMinimumWidth(60);
        zaehlfenster_[int(t)] = feld;
        auftraegeLayout->addWidget(new QLabel(QString::fromUtf8(name)), 0, spalte);
        auftraegeLayout->addWidget(feld, 1, spalte);
        ++spalte;
    }
    links->addWidget(auftraegeBox);

    auto* meldungBox = new QGroupBox(QStringLiteral(" Meldungbox..."));
    auto* meldungLayout = new QVBoxLayout(meldungBox);
    meldungenbox_ = new QListWidget;
    meldungenbox_->setToolTip(QStringLiteral(" Meldungen über den Betriebszustand"));
    meldungLayout->addWidget(meldungenbox_);
    links->addWidget(meldungBox, 1);

    auto* kommandoBox = new QGroupBox(QStringLiteral(" KommandoBox..."));
    auto* kommandoLayout = new QHBoxLayout;
    meldelampe_ = lampe(QStringLiteral("Grün: Bereit; Rot: Durchgang läuft; Gelb: Fehler; Oliv: "
                                       "Dauerbetrieb; Blau: Verzögert"));
    startButton_ = new TMausKnopf(QStringLiteral("&Start"));
    endeButton_ = new TMausKnopf(QStringLiteral("E&nde"));
    endeButton_->setToolTip(QStringLiteral("Programm beenden"));
    kommandoLayout->addWidget(meldelampe_);
    kommandoLayout->addWidget(startButton_);
    stoppButton_ = new TMausKnopf(QStringLiteral("Sto&pp"));
    stoppButton_->setEnabled(false);
    kommandoLayout->addWidget(stoppButton_);
    kommandoLayout->addStretch();
    laufwerkeButton_ = new QPushButton(QStringLiteral("Lauf&werke..."));
    laufwerkeButton_->setToolTip(
        QStringLiteral("Welche Ordner die Laufwerksbuchstaben bezeichnen und ob sie bereit sind"));
    kommandoLayout->addWidget(laufwerkeButton_);
    kommandoLayout->addWidget(endeButton_);
    auto* kommandoSpalte = new QVBoxLayout;
    kommandoSpalte->addLayout(kommandoLayout);
    dauerbetriebLeiste_ = new TDauerbetriebLeiste(state_);
    kommandoSpalte->addWidget(dauerbetriebLeiste_);
    auto* kommandoRahmen = new QVBoxLayout(kommandoBox);
    kommandoRahmen->setContentsMargins(0, 0, 0, 0);
    kommandoRahmen->addLayout(kommandoSpalte);
    links->addWidget(kommandoBox);

    auto* rechts = new QVBoxLayout;
    auto* jobsUeberschrift = new QLabel(QStringLiteral("  Jobsliste... "));
    jobsMemo_ = new QPlainTextEdit;
    jobsMemo_->setToolTip(
        QStringLiteral("Jobs des aktuellen Durchgangs\r\nJobsassistent: Rechtsklick"));
    jobsMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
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
    rechts->addWidget(jobsUeberschrift);
    rechts->addWidget(jobsMemo_, 3);
    rechts->addWidget(jobsStatusZeile_);
    rechts->addWidget(wechselUeberschrift_);
    rechts->addWidget(ergebnismemo_, 2);
    rechts->addWidget(auftragsmemo_, 2);

    for (QWidget* feld : std::initializer_list<QWidget*>{
             jobsMemo_, ergebnismemo_, auftragsmemo_, jobsfenster_, dsdNameText_, meldungenbox_,
             sicherungsartFenster_, zaehlfenster_[0], zaehlfenster_[1], zaehlfenster_[2],
             zaehlfenster_[3]}) {
        QPalette p = feld->palette();
        p.setColor(QPalette::Base, kEingabefarbe);
        p.setColor(QPalette::Window, kEingabefarbe);
        feld->setPalette(p);
    }

    raster->addLayout(links, 0, 0);
    raster->addLayout(rechts, 0, 1);
    raster->setColumnStretch(1, 1);
    setCentralWidget(zentral);
    resize(1034, 592);

    zuletztMenu_ = new QMenu(this);
    startTimer_ = new QTimer(this);
    anzeigeTimer_ = new QTimer(this);
    anzeigeTimer_->setSingleShot(true);
    anzeigeTimer_->setInterval(kAnzeigeIntervallMs);
    startTimer_->setSingleShot(true);
}

void THauptfenster::verbinden() {
    TEngineState& s = state_;
    connect(startTimer_, &QTimer::timeout, this, [this] { Initialize(state_, arguments_); });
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
    connect(&s, &TEngineState::steuerelementeAktivChanged, this,
            &THauptfenster::steuerelementeSetzen);
    connect(&s, &TEngineState::sicherungsartChanged, this, &THauptfenster::sicherungsartZeigen);
    if (TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(s))
        connect(dauerbetrieb, &TDauerbetrieb::torturmFarbeSetzen, this,
                [this] { FarbeSetzen(false); });
    connect(&s.Log, &TLog::meldungenGeaendert, this, [this] {
        meldungenbox_->clear();
        meldungenbox_->addItems(state_.Log.Meldungen);
        meldungenbox_->scrollToBottom();
    });
    connect(&s, &TEngineState::programmEnde, this, [this](int status) {
        hide();
        QCoreApplication::exit(status);
    });

    connect(jobsMemo_, &QPlainTextEdit::textChanged, this, &THauptfenster::memoGeaendert);
    connect(jobsMemo_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        jobsStatusZeile_->setText(PositionsText(state_, jobsMemo_->textCursor().blockNumber()));
    });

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
        if (!laufwerkeFenster_)
            laufwerkeFenster_ = new TLaufwerkefenster(this);
        else
            laufwerkeFenster_->zeigen(platform::driveRows());
        laufwerkeFenster_->show();
        laufwerkeFenster_->raise();
        laufwerkeFenster_->activateWindow();
    });
    connect(&s, &TEngineState::zaehlerChanged, this, [this](TEngineState::TZaehler t) {
        if (anzeigeTimer_->isActive()) {
            zaehlerOffen_[int(t)] = true;
            return;
        }
        zaehlfenster_[int(t)]->setText(state_.TZaehlerString(t));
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
    jobsMemo_->setPlainText(state_.Jobsliste.join(u'\n'));
    memoWirdGesetzt_ = false;
}

void THauptfenster::memoGeaendert() {
    if (memoWirdGesetzt_)
        return;
    memoWirdGesetzt_ = true;
    state_.setJobsliste(jobsMemo_->toPlainText().split(u'\n'));
    memoWirdGesetzt_ = false;
    JobslisteGeaendert(state_);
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

void THauptfenster::steuerelementeSetzen(bool aktiv) {
    for (QWidget* w : std::initializer_list<QWidget*>{neuButton_, ladenButton_, speichernButton_,
                                                      startButton_, endeButton_, jobsMemo_})
        w->setEnabled(aktiv);
}

void THauptfenster::FarbeSetzen(bool purge) {
    Q_UNUSED(purge);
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
    stoppButton_->setEnabled(state_.ProgrammStatus == TProgrammStatus::DurchgangStatus ||
                             state_.ProgrammStatus == TProgrammStatus::TimerStatus);
    lampeFaerben(meldelampe_, farbe);
    startButton_->setText(text);
    startButton_->setToolTip(hinweis);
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
        c.insertText(text);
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

void THauptfenster::TitelSetzen() {
    setWindowTitle(QStringLiteral("Sicherhof ®") + QString(26, u' ') +
                   QStringLiteral("Hauptfenster"));
}

void THauptfenster::closeEvent(QCloseEvent* event) {
    FormCloseQuery(state_);
    event->accept();
}

bool THauptfenster::eventFilter(QObject* watched, QEvent* event) {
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
