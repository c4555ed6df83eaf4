#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <vector>

class WorkbookSheet;

// What the two calculation reports share: one column per calculation service in code order, then the
// line's total over the services and one more value of the report's own (the common line's amount,
// the unassigned or the worked hours). The list is as long as the service table: every service gets
// its column.

struct ReportService {
    int code = 0;
    QString name;
};

class ServiceColumns {
public:
    explicit ServiceColumns(std::vector<ReportService> services) : services_(std::move(services)) {}
    // "select * from spruslz order by usl"; throws DbError.
    static ServiceColumns load(const QSqlDatabase& db);

    int count() const { return int(services_.size()); }
    const ReportService& service(int slot) const { return services_.at(std::size_t(slot)); }
    // The column heading: the code, two blanks, a slash, a blank and the name ("3  / Уборка").
    QString heading(int slot) const;
    // The first slot holding the code, -1 when the service is not in the list.
    int slotOf(int code) const;

private:
    std::vector<ReportService> services_;
};

// The values of one report line, or the column totals: slots 0..N-1 for the services, N for the total
// over them, N+1 for the report's own value.
class ServiceLine {
public:
    explicit ServiceLine(int serviceCount) : values_(std::size_t(serviceCount) + 2, 0.0) {}

    // Puts the value into the service's slot and adds it to the line's total.
    void put(int slot, double value);
    void setExtra(double value) { values_.back() = value; }
    double total() const { return values_[values_.size() - 2]; }
    double extra() const { return values_.back(); }
    // Adds every slot of the other line (the column totals take each line in turn).
    void add(const ServiceLine& line);
    const std::vector<double>& values() const { return values_; }

private:
    std::vector<double> values_;
};

// Where a report sheet puts its service columns, and the rows both reports write the same way.
struct ServiceGrid {
    int headerRow = 1;
    int firstServiceColumn = 1;

    // Fixed captions from column A, the service headings, then the trailing captions.
    void writeHeader(WorkbookSheet& sheet, const ServiceColumns& services, const QStringList& leading,
                     const QStringList& trailing) const;
    // The line's slots as numbers from the first service column on.
    void writeValues(WorkbookSheet& sheet, int row, const ServiceLine& line) const;
    // "Итого" in column A and the column totals.
    void writeTotals(WorkbookSheet& sheet, int row, const ServiceLine& totals) const;
    // The column of the line's total over the services.
    int totalColumn(const ServiceColumns& services) const { return firstServiceColumn + services.count(); }
};
