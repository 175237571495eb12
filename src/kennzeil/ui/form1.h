#pragma once

#include <QMainWindow>

// The keyword tool's window; its controls come with the keyword stream.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const QString& fileName, QWidget* parent = nullptr);
};
