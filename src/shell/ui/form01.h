#pragma once

#include <QMainWindow>

// The main window. It carries what the engine's state shows; the job list
// editor, buttons and menus come with the parts that drive them.
class TForm01 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm01(const QString& dsdName, QWidget* parent = nullptr);
};
