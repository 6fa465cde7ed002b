// Ctrl+C and SIGTERM end a command by its ordinary unwinding, so that what it made on a server (a
// scratch database) is dropped: the first signal asks every database session to stop, a second one ends
// the program at once.
#pragma once

// Call first in main, before any thread starts: the signals are then taken by one watching thread.
void WatchInterrupts();
// The signal that asked the program to end, or 0.
int InterruptSignal();
