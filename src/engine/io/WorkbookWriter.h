#pragma once

#include "engine/io/WorkbookModel.h"

#include <QString>

// Writes the workbook as an .xlsx file at `path`, replacing a file that is there. The file appears only
// when it is complete. Throws KovError naming the file and what failed.
void writeWorkbook(const Workbook& book, const QString& path);

// RGB of an index of the standard colour palette (1 black ... 8 turquoise); throws KovError for an
// index the writer does not know.
unsigned paletteRgb(int colorIndex);
