#include "shell/ui/dauerbetriebleiste.h"

#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"
#include "shell/ui/taktdialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TDauerbetriebLeiste::TDauerbetriebLeiste(TEngineState& state, QWidget* parent)
    : QWidget(parent), state_(state), dauerbetrieb_(TDauerbetrieb::von(state)) {
    Q_ASSERT(dauerbetrieb_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dauerButton_ = new QPushButton(dauerbetrieb_->ButtonText(), this);
    dauerButton_->setObjectName(QStringLiteral("DauerBetriebButton"));
    // Alt+T belongs to the start button while it reads "&Test".
    taktButton_ = new QPushButton(QStringLiteral("T&akt"), this);
    taktButton_->setObjectName(QStringLiteral("TaktButton"));
    taktButton_->setToolTip(QStringLiteral("Pausendauer bis zum nächsten Durchgang"));
    repeatFenster_ = new QLabel(this);
    repeatFenster_->setObjectName(QStringLiteral("RepeatFenster"));
    repeatFenster_->setFrameShape(QFrame::Panel);
    repeatFenster_->setFrameShadow(QFrame::Sunken);
    repeatFenster_->setAlignment(Qt::AlignCenter);
    repeatFenster_->setMinimumWidth(
        repeatFenster_->fontMetrics().horizontalAdvance(QStringLiteral("Noch 14400 sec")) + 12);
    repeatFenster_->setAutoFillBackground(true);
    layout->addWidget(dauerButton_);
    layout->addWidget(taktButton_);
    layout->addWidget(repeatFenster_);
    repeatZeigen(dauerbetrieb_->RepeatFensterText(), dauerbetrieb_->RepeatFensterMarkiert());

    connect(dauerButton_, &QPushButton::clicked, this,
            [this] { dauerbetrieb_->DauerbetriebSub(); });
    connect(taktButton_, &QPushButton::clicked, this,
            [this] { TaktButtonClick(state_, *taktDialog()); });
    connect(dauerbetrieb_, &TDauerbetrieb::buttonTextChanged, dauerButton_, &QPushButton::setText);
    connect(dauerbetrieb_, &TDauerbetrieb::repeatFensterChanged, this,
            &TDauerbetriebLeiste::repeatZeigen);
    // No switching while a pass runs; a stop command ends both.
    connect(&state_, &TEngineState::programmStatusChanged, this, [this](TProgrammStatus s) {
        dauerButton_->setEnabled(s != TProgrammStatus::DurchgangStatus);
    });
}

TTaktdialog* TDauerbetriebLeiste::taktDialog() {
    if (!taktdialog_)
        taktdialog_ = new TTaktdialog(state_, window());
    return taktdialog_;
}

void TDauerbetriebLeiste::repeatZeigen(const QString& text, bool markiert) {
    repeatFenster_->setText(text);
    QPalette p = palette();
    if (markiert)
        p.setColor(QPalette::Window, QColor::fromRgb(kDauerbetriebFarbe));
    repeatFenster_->setPalette(p);
}

void TDauerbetriebLeiste::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (beobachtet_ != window()) {
        if (beobachtet_)
            beobachtet_->removeEventFilter(this);
        beobachtet_ = window();
        beobachtet_->installEventFilter(this);
    }
}

bool TDauerbetriebLeiste::eventFilter(QObject* watched, QEvent* event) {
    if (watched == beobachtet_ && event->type() == QEvent::WindowStateChange)
        HintergrundmodusSetzen(state_, beobachtet_->isMinimized());
    return QWidget::eventFilter(watched, event);
}
