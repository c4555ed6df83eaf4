#include "engine/platform/UserIds.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace UserIds {

quint32 currentUser() {
    return ::getuid();
}

bool processHasEnded(qint64 pid) {
    // Signal 0 only asks whether the process exists.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void askToEnd(qint64 pid) {
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
}

} // namespace UserIds
