#pragma once

#include <QStringList>

class TEngineState;

// Unrolls the loops of a job list: a head "for :v=a,b" (or "for :var="),
// the body lines, "forend". Each value gives a line ":var=<value>" followed
// by the body as written, so the body reads the value as ":Var:" or ":V:".
// Values keep the case they were written in; empty items ("a,,b") and a
// comment after ";" on the head are left out. Loops do not nest: a second
// head ends the body. A "forend" outside a loop is dropped with a message.
QStringList ForCommand(TEngineState& state, const QStringList& zeilen);
