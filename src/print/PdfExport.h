#pragma once

#include "engine/io/WorkbookWriter.h"

#include <QString>

class Workbook;

// Writes the workbook as a PDF file of printed pages (paintWorkbook), replacing a regular file at `path`
// only once the whole document is made (WholeFileWriter). Throws KovError naming the file.
void writeWorkbookPdf(const Workbook& book, const QString& path, FileAccess access = FileAccess::UserDefault);

// Lets the engine's writeWorkbook (and every report that uses it) write ".pdf" paths.
void enablePdfReports();
