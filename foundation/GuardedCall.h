// The wall between Qt's event loop and our code: every entry from the loop (a slot, an event
// handler, a timer) runs through GuardedCall, so that no exception unwinds through Qt. An
// EntivaError goes to the error display with its message, a SilentAbort ends the command quietly,
// anything else is a fault of ours: logged, and shown as an internal error.
#pragma once

#include <QString>
#include <functional>

// Shows an error to the user; the program sets it once it has windows (by default messages go to the
// log). Not owned.
using TErrorDisplay = std::function<void(const QString& Message)>;
void SetErrorDisplay(TErrorDisplay ADisplay);

// Runs Work; returns false when it ended by an exception (after reporting it as above).
bool GuardedCall(const char* Where, const std::function<void()>& Work);
