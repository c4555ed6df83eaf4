#pragma once

#include "engine/calc/ReportFile.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <map>
#include <vector>

class Workbook;

// The results of a calculation per calculation service, and two calculations side by side.

// One service's results in one calculation.
struct ServiceFigures {
    double hours = 0;  // distributed + loaded hours: the hours behind the percentage
    double proc = 0;   // percentage of all hours (0 when the service has none)
    double direct = 0; // direct costs
    double common = 0; // its shares of the common costs
    double total() const { return direct + common; }
    ServiceFigures& operator+=(const ServiceFigures& other);
};
// `b` minus `a`, figure by figure.
ServiceFigures figuresDifference(const ServiceFigures& a, const ServiceFigures& b);

struct CalcFigures {
    int npp = 0;
    QDate fd1;
    QDate fd2;
    std::map<int, ServiceFigures> services; // by calculation service code (below 100)
    std::map<int, QString> names;           // spruslz names of those services
};

// The stored results of calculation `npp` per service: the services with hours (rschur) or costs
// (rszatrz, rszatrr). Reads in one snapshot transaction, rolled back. A number not in the journal is
// refused with KovError "Расчет № N не найден в журнале"; a database failure throws DbError.
CalcFigures readCalcFigures(QSqlDatabase db, int npp);

struct ComparedService {
    int usl = 0;
    QString name;
    ServiceFigures a; // zeros where the calculation has no results for the service
    ServiceFigures b;
};

struct CalcComparison {
    CalcFigures a;
    CalcFigures b;
    QString institution;                   // for the workbook's page header
    std::vector<ComparedService> services; // every service of either, in code order
    ServiceFigures totalA() const;
    ServiceFigures totalB() const;
};

// Calculations `a` and `b` side by side, read in one snapshot; throws as readCalcFigures.
CalcComparison compareCalculations(QSqlDatabase db, int a, int b);

// Sheet "Сравнение": per service the hours, percentage, direct, common and total costs of both and
// their differences (second minus first), then the totals. Percentages show "0.00", hours and money
// with grouped thousands; the sheet prints as ReportPage says, built on `built`.
void buildComparisonWorkbook(const CalcComparison& comparison, Workbook& book,
                             QDate built = QDate::currentDate());
// Throws as writeReportFile.
void writeComparisonWorkbook(const CalcComparison& comparison, const QString& path);
