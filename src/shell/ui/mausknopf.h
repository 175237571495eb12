#pragma once

#include <QPushButton>

// A button that tells which mouse button (and modifier keys) clicked it:
// the load, save and start buttons act differently on the left, middle and
// right button.
class TMausKnopf : public QPushButton {
    Q_OBJECT
public:
    explicit TMausKnopf(QWidget* parent = nullptr);

Q_SIGNALS:
    void geklickt(Qt::MouseButton knopf, Qt::KeyboardModifiers tasten);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::MouseButton gedrueckt_ = Qt::NoButton;
};
