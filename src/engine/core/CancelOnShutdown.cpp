#include "engine/core/CancelOnShutdown.h"

#include "engine/platform/ShutdownSignals.h"

#include <QSqlDriver>
#include <QVariant>

#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
// The attachments to cancel; the watcher thread reads them while the program adds and removes its own.
std::mutex guarded;
std::vector<isc_db_handle> attachments;

void cancelAll(int) {
    const std::lock_guard lock(guarded);
    for (isc_db_handle handle : attachments) {
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &handle, fb_cancel_raise);
    }
}

// The driver's attachment handle, or 0 when the connection is not a Firebird one or not open.
isc_db_handle attachmentOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver gives the handle under its own type, which the client library declares as a plain integer.
    const bool attachment = handle.metaType() == QMetaType::fromType<isc_db_handle>() ||
                            (handle.isValid() && std::strcmp(handle.typeName(), "isc_db_handle") == 0 &&
                             handle.metaType().sizeOf() == sizeof(isc_db_handle));
    if (!attachment)
        return 0;
    return *static_cast<const isc_db_handle*>(handle.constData());
}
} // namespace

CancelOnShutdown::CancelOnShutdown(const QSqlDatabase& db) : handle_(attachmentOf(db)) {
    static_assert(sizeof(isc_db_handle) == sizeof(handle_));
    endInOrderOnShutdown(cancelAll);
    if (handle_ == 0)
        return;
    const std::lock_guard lock(guarded);
    attachments.push_back(handle_);
}

CancelOnShutdown::~CancelOnShutdown() {
    done();
}

void CancelOnShutdown::done() {
    if (handle_ == 0)
        return;
    const std::lock_guard lock(guarded);
    const auto found = std::find(attachments.begin(), attachments.end(), handle_);
    if (found != attachments.end())
        attachments.erase(found);
    handle_ = 0;
}
