#include "shell/ui/taktdialog.h"

#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TTaktdialog::TTaktdialog(TEngineState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("Taktzeit Dauerbetrieb"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("  Nächster Durchgang startet nach ...    "), this);
    auto* raster = new QGridLayout(box);
    gruppe_ = new QButtonGroup(this);
    // Two columns, filled top to bottom.
    const int zeilen = int(kTaktzeiten.size() + 1) / 2;
    for (int i = 0; i < int(kTaktzeiten.size()); ++i) {
        auto* knopf = new QRadioButton(TaktzeitEintrag(i), box);
        gruppe_->addButton(knopf, i);
        raster->addWidget(knopf, i % zeilen, i / zeilen);
    }
    layout->addWidget(box);
    weiter_ = new QPushButton(QStringLiteral("Weiter"), this);
    weiter_->setToolTip(QStringLiteral("Taktzeit-Fenster schließen"));
    weiter_->setDefault(true);
    weiter_->setAutoDefault(true);
    layout->addWidget(weiter_, 0, Qt::AlignHCenter);
    connect(weiter_, &QPushButton::clicked, this, &TTaktdialog::weiterClick);
    auswaehlen(TaktIndexFuer(state_.Einstellungen.RepeaterSeconds, 4));
}

int TTaktdialog::ausgewaehlt() const {
    return gruppe_->checkedId();
}

void TTaktdialog::auswaehlen(int index) {
    if (QAbstractButton* knopf = gruppe_->button(index))
        knopf->setChecked(true);
}

void TTaktdialog::weiterClick() {
    const int index = ausgewaehlt();
    if (index >= 0)
        state_.Einstellungen.RepeaterSeconds = kTaktzeiten[size_t(index)];
    accept();
}

void TaktButtonClick(TEngineState& state, TTaktdialog& dialog) {
    dialog.auswaehlen(TaktIndexFuer(state.Einstellungen.RepeaterSeconds, dialog.ausgewaehlt()));
    if (dialog.exec() != QDialog::Accepted)
        state.Log.ToLog(QStringLiteral("Form13.ShowModal false"));
    if (TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(state))
        dauerbetrieb->ShowRepeaterSeconds();
    state.Log.ToLogN(10, QStringLiteral("RepeaterSeconds: %1; %2")
                             .arg(state.Einstellungen.RepeaterSeconds)
                             .arg(dialog.ausgewaehlt()));
}
