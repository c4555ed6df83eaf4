#pragma once

#include <QFileDevice>
#include <QString>

// Who may read the connection file, which holds the database accounts' passwords. A file of one account
// (beside a portable program, in the user's folder) is its owner's alone; the workstation's file in
// /etc/kov is the administrator's, read by the users through the group kov.
namespace ConnectionFileAccess {

enum class Place { Own, Workstation };

constexpr const char* WorkstationGroup = "kov";

// The warning for a file that holds passwords at `path` in `place`, with these permissions and owning
// group: what is wrong and the commands that mend it for that place. Empty when only the readers the
// place means can read it.
QString warning(const QString& path, Place place, QFileDevice::Permissions permissions, const QString& group);

} // namespace ConnectionFileAccess
