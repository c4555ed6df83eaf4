#pragma once

#include <QIcon>

// The two image lists of the windows (24 and 16 pixels), indexes 0 to 11 as the common actions use them:
// 0 add, 1 edit, 2 delete, 3 continue, 4 cancel, 5 save, 6 print, 7 (spare), 8 export, 9 import,
// 10 report editor, 11 calculation; then the images of the windows' own buttons.
namespace CommonIcon {
enum : int { Compare = 12, Normative = 13, Approve = 14, Withdraw = 15, Folder = 16, Key = 17 };
}
QIcon commonIcon(int index);
