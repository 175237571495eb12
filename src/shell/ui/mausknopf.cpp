#include "shell/ui/mausknopf.h"

#include <QMouseEvent>

TMausKnopf::TMausKnopf(QWidget* parent) : QPushButton(parent) {
    // The keyboard still presses the button: treat it as a left click.
    connect(this, &QPushButton::clicked, this, [this] {
        if (gedrueckt_ == Qt::NoButton)
            Q_EMIT geklickt(Qt::LeftButton, Qt::NoModifier);
    });
}

void TMausKnopf::mousePressEvent(QMouseEvent* event) {
    gedrueckt_ = event->button();
    if (event->button() == Qt::LeftButton)
        QPushButton::mousePressEvent(event);
    else
        setDown(true);
}

void TMausKnopf::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton knopf = gedrueckt_;
    if (event->button() == Qt::LeftButton) {
        // Let the base class finish the click without our keyboard path firing.
        QPushButton::mouseReleaseEvent(event);
    } else {
        setDown(false);
    }
    gedrueckt_ = Qt::NoButton;
    if (knopf == event->button() && isEnabled() && rect().contains(event->position().toPoint()))
        Q_EMIT geklickt(knopf, event->modifiers());
}
