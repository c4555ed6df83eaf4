#pragma once

#include <QtGlobal>

// The running account and processes as the system numbers them.
namespace UserIds {

// The real user id of the running program (names private folders such as /tmp/kov-1000).
quint32 currentUser();
// Whether the process `pid` has ended (a left-over file named after it can go).
bool processHasEnded(qint64 pid);
// Asks the process `pid` to end (SIGTERM); safe in a signal handler (a cleanup that ends a child program).
void askToEnd(qint64 pid);

} // namespace UserIds
