#pragma once

namespace platform {

// "Process pending window messages" in long loops: calls
// QCoreApplication::processEvents() at most every few milliseconds, so a loop
// over a million files stays responsive without paying for it on every file.
void processPendingMessages();
// The same without throttling, for the places that must see user input now.
void processPendingMessagesNow();

} // namespace platform
