#pragma once

#include <QString>

class QWidget;

// Window placement kept between uses in "Settings.ini" beside the program's settings file: one section
// per window with "Left", "Top", "Width", "Height" and "WindowState" (0 normal, 2 maximized).
namespace GeometryStore {
QString fileName();
// Applies the stored placement; missing values (or an unreadable file) leave the designed ones, and a
// position that lies on no screen any more (a monitor removed) keeps the designed position.
void restore(QWidget* window, const QString& section);
// Writes the window's placement, leaving the other windows' sections and every other line as they are.
// False (with a warning in the log) when the file could not be read or written; it never throws, as it
// runs while a window is destroyed.
bool store(const QWidget* window, const QString& section);
} // namespace GeometryStore
