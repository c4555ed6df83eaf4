#pragma once

#include <functional>

class QWidget;
class Workbook;

// Shows the workbook `build` fills as printed pages in Qt's print preview, from which the user prints it
// or, choosing the PDF printer, saves it as a file. A failure of `build` is shown as a message and no
// preview opens.
void showPrintPreview(const std::function<void(Workbook&)>& build, QWidget* parent);
