#include "form01.h"

#include "core/programmversion.h"

TForm01::TForm01(const QString& dsdName, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Sicherhof %1 - %2").arg(FileVersion(), dsdName));
    resize(800, 560);
}
