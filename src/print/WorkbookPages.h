#pragma once

#include <QString>

class QPagedPaintDevice;
class Workbook;

// Paints the workbook's sheets on `device` as a spreadsheet application prints them: A4 pages in each
// sheet's orientation, the columns scaled to one page across, rows kept whole, the sheet's heading rows
// (WorkbookSheet::setRepeatedRows) again at the top of every later page, merged cells, borders, fills,
// wrapped text, and the sheet's page header and footer with their codes (&L &C &R sections, &P the page,
// &N the pages of the document, &D the date, &A the sheet, && an ampersand; a left part that would run
// into the others is shortened with "…"). Texts are set as CellText.h says, in PrintFont::standard() or
// the family given. Returns the number of pages painted. Needs a QGuiApplication (the fonts).
int paintWorkbook(const Workbook& book, QPagedPaintDevice& device, const QString& fontFamily = {});
