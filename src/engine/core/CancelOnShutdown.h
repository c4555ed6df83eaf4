#pragma once

#include <QSqlDatabase>

// A command-line program's database work that a signal ends in order. While a guard lives, SIGTERM, SIGINT
// or SIGHUP cancel the statement running on its connection (the Firebird client's cancel operation, called
// from the watcher thread of endInOrderOnShutdown()), and a statement that starts afterwards is cancelled
// too. The program then rolls its transaction back and detaches like after any failure, and ends with
// status 128 + the signal's number. A process ended by the signal alone would leave its locks to the
// engine's cleanup of dead processes, which keeps another program waiting on them for seconds.
//
// done() says that the work is committed: a signal from then on cancels nothing, and the program ends with
// its own status once it has said what it did.
class CancelOnShutdown {
public:
    explicit CancelOnShutdown(const QSqlDatabase& db);
    ~CancelOnShutdown();
    CancelOnShutdown(const CancelOnShutdown&) = delete;
    CancelOnShutdown& operator=(const CancelOnShutdown&) = delete;

    void done();

private:
    unsigned handle_ = 0; // the connection's attachment; 0 once done
};
