#pragma once

#include <QString>

class QWidget;

// Window placement kept between uses in "Settings.ini" beside the program's settings file: one section
// per window with "Left", "Top", "Width", "Height" and "WindowState" (0 normal, 2 maximized).
namespace GeometryStore {
QString fileName();
// Applies the stored placement; missing values leave the designed ones, and a position that lies on no
// screen any more (a monitor removed) keeps the designed position.
void restore(QWidget* window, const QString& section);
// Writes the window's placement, leaving the other windows' sections as they are.
void store(const QWidget* window, const QString& section);
} // namespace GeometryStore
