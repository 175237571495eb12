#include "form1.h"

#include "core/programmversion.h"

TForm1::TForm1(const QString& fileName, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(fileName.isEmpty() ? QStringLiteral("Kennzeil %1").arg(FileVersion())
                                      : QStringLiteral("Kennzeil - %1").arg(fileName));
    resize(520, 260);
}
