/*
 * Shows a box for each of the first refused rows and counts the rest: of 12 refusals ten are shown
 * and tellUnshown() reports 2.
 */
#include "windows/forms/RefusedRowsSink.h"

#include "windows/service/Messages.h"

void RefusedRowsSink::rowFailed(const RowFailure& failure) {
    if (shown_ < MaxBoxes) {
        ++shown_;
        Msg::plain(failure.text);
    } else {
        ++unshown_;
    }
}

void RefusedRowsSink::tellUnshown() {
    if (unshown_ > 0)
        Msg::plain(QStringLiteral("Не записано еще строк: %1").arg(unshown_));
}
