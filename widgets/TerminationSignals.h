#pragma once
// SIGTERM, SIGINT and SIGHUP (the desktop's log-out, Ctrl+C in a terminal, a closed terminal) close
// the program's window as File Exit does, so that the options are written, a modified document is
// offered for saving and temporary files are removed, instead of ending the process on the spot.

class QWidget;

// Call once, from the user-interface thread, after the window exists.
void CloseOnTerminationSignals(QWidget& window);
