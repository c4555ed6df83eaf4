#pragma once

#include "engine/core/KovError.h"

#include <QString>

// The text of the KovError `run` throws, or an empty string when it runs to its end.
template <class Run> QString refusalOf(Run&& run) {
    try {
        run();
    } catch (const KovError& e) {
        return e.text();
    }
    return {};
}
