#pragma once

#include "engine/calc/ReportFile.h"
#include "engine/calc/ReportPage.h"
#include "engine/norm/NormativeCost.h"
#include "engine/norm/NormativeSettings.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class Progress;
class Workbook;

// The form "Значения базовых нормативов затрат на оказание государственных (муниципальных) услуг": sheet
// "Нормативы" with one row per service (registry number, unit, the groups ОТ1 … ПНЗ per unit, Nнепоср,
// Nобщ, Nбаз) under the approval block; sheet "Финансовое обеспечение" with N, the volumes, the fees,
// УН and R. Landscape, one page wide, the institution and the calculation in the page header, the date
// built and the pages in the footer.
struct NormativeFormInput {
    NormativeResult result;
    NormativeSettings settings;
    QString institution;
    QDate built;
};

void buildNormativeForm(const NormativeFormInput& input, Workbook& book);
// Computes the normative of `npp` and fills `book` with its form, built today (the progress takes two
// steps, the computing and the building; the writing of writeNormativeForm a third). Throws DbError, and
// CalculationMissing for a number missing from the journal.
void buildNormativeForm(const QSqlDatabase& db, int npp, Workbook& book, Progress& progress);
void buildNormativeForm(const QSqlDatabase& db, int npp, Workbook& book);

// Computes the normative of `npp` and writes the form to `path`; throws as writeReportFile.
void writeNormativeForm(const QSqlDatabase& db, int npp, const QString& path,
                        FileAccess access = FileAccess::UserDefault);
