#pragma once

#include <QSqlDatabase>

// The two named connections of a session: `connSYS` (ADM_KOV) serves only the login; `conn` (USR_KOV)
// serves every window.
namespace Connections {
inline constexpr const char* System = "connSYS";
inline constexpr const char* Work = "conn";
inline QSqlDatabase conn() {
    return QSqlDatabase::database(QLatin1String(Work), false);
}
inline QSqlDatabase connSYS() {
    return QSqlDatabase::database(QLatin1String(System), false);
}
} // namespace Connections
