#include "engine/core/ProgramVersion.h"

namespace ProgramVersion {
QString text() {
    return QStringLiteral(KOV_VERSION);
}
} // namespace ProgramVersion
