#pragma once

#include <QColor>
#include <QPixmap>

// The tower picture: a tower in the inner colour on a square field in the
// outer colour. The notification symbol shows the program status with it
// (inner) and whether an error has occurred (outer red, else grey); the
// window's top-left picture is the same tower in its plain colours.
QPixmap TorturmBild(int groesse, const QColor& innen, const QColor& aussen);

inline const QColor kTorturmAussenGrau(128, 128, 128);
inline const QColor kTorturmAussenRot(255, 0, 0);
