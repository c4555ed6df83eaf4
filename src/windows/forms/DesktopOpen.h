#pragma once

#include <QString>

#include <functional>

// Starts the desktop's program for a file (a report in the spreadsheet program) or a folder (the file
// manager). `failed` is called later, from the event loop, when no program could be started for it.
//
// On Linux the desktop's opener (xdg-open) is started and watched for a while: it says by its exit status
// when it found no program for the file's type or the program would not start, which the toolkit's own
// opening never reports. After that while it is left alone: a program it runs in its place may stay
// open as long as the user likes and outlive this one.
void openWithDesktop(const QString& path, std::function<void()> failed);
