#pragma once

#include <QIcon>

namespace platform {

// The program's symbol (a gate tower) in every size it is drawn in, for the
// windows of both programs; the desktop takes the same pictures from the
// installed icon theme.
QIcon programmSymbol();

} // namespace platform
