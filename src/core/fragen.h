#pragma once

#include "platform/dialogport.h"

#include <QString>

class TEngineState;

// A yes/no question to the user. While a batch mode is set nobody is there
// to answer: the question takes its default answer and is logged, so an
// unattended run never waits.
platform::DialogPort::Answer
JaNeinFrage(TEngineState& state, const QString& caption, const QString& text,
            platform::DialogPort::Answer vorgabe = platform::DialogPort::Answer::No);
