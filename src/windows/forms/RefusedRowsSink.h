#pragma once

#include "engine/io/MessageSink.h"

// The rows the database refused during an operation, told to the user: each of the first MaxBoxes in a
// plain message box with the database's text unchanged, and the operation goes on. A failure that hits
// every row (a right taken away, say) would otherwise mean thousands of boxes: past the first few the rest
// are counted, and tellUnshown() tells their number once, when the operation is over.
class RefusedRowsSink : public MessageSink {
public:
    static constexpr int MaxBoxes = 10;

    void rowFailed(const RowFailure& failure) override;

    int shown() const { return shown_; }
    int unshown() const { return unshown_; }
    // "Не записано еще строк: N" in a plain box when rows went unshown; nothing otherwise.
    void tellUnshown();

private:
    int shown_ = 0;
    int unshown_ = 0;
};
