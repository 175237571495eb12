#pragma once

#include <QString>

class TEngineState;

// A launcher that starts the program with a control file and a batch option.
bool LinkdateiErzeugen(TEngineState& state, const QString& dsdName, int index, int folderindex,
                       bool namenErweitern);
QString LinkArgumente(const QString& dsdName, int index);
// The desktop launcher of the session dialog for the current control file.
void SessionLinkLoeschen(TEngineState& state);
