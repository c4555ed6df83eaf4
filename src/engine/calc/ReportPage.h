#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class WorkbookSheet;

// How every report prints: landscape, all columns on one page across, the institution and what the report
// is of in the page header; the date it was built, the program's and the database's versions (what made
// the figures) and "Страница N из M" in the footer. Header and footer are the page's own, so no cell of
// the sheet moves for them. (Each report names the heading rows that print again on every page:
// WorkbookSheet::setRepeatedRows.)
struct ReportPage {
    QString institution;
    QString subject; // "Расчет № 3 за 01.12.2026 – 31.12.2026"
    QDate built;

    void applyTo(WorkbookSheet& sheet) const;
    // The header and footer texts in the spreadsheet's codes ("&L…&R…"), a literal "&" doubled.
    QString header() const;
    QString footer() const;
    // The footer's middle part: "KOV 0.1, версия базы данных 5", the schema version the program works with
    // (every database it opens is at that version).
    static QString programText();
};

// The institution's name for page headers: the organization with the lowest code; empty when none.
QString institutionName(const QSqlDatabase& db);

// "Расчет № 3 за 01.12.2026 – 31.12.2026".
QString calculationTitle(int npp, QDate fd1, QDate fd2);

// The page of calculation `npp`'s reports, built today: the institution, the number and the journal's
// period (the number alone when the journal holds no period for it). Throws DbError.
ReportPage calculationPage(const QSqlDatabase& db, int npp);
