#pragma once

#include <QString>

// "C:" of a drive path, "\\server\share" of a network path, else empty.
QString RootLaufwerk(const QString& pfad);
