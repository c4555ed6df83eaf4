/*
 * Every path of rowFailed throws, so a refused row ends the step; the mode only chooses the text's
 * prefix.
 */
#include "engine/io/MessageSink.h"

#include "engine/core/Db.h"

void EndingSink::rowFailed(const RowFailure& failure) {
    if (rowNumber_ == NamePlace && !failure.where().isEmpty())
        throw DbError(failure.where() + QStringLiteral(": ") + failure.text);
    if (rowNumber_ == NameRow && failure.row > 0)
        throw DbError(QStringLiteral("Строка %1: %2").arg(failure.row).arg(failure.text));
    // Also reached when the chosen mode has nothing to prefix, such as NameRow with row 0.
    throw DbError(failure.text);
}
