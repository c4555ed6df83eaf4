/*
 * Maps service codes to report columns and writes lines laid out that way. A slot is the position
 * of a service in the loaded list, so headings, ServiceLine values and totals agree only when all
 * use the same ServiceColumns.
 */
#include "engine/calc/ServiceColumns.h"

#include "engine/core/Db.h"
#include "engine/io/WorkbookModel.h"

ServiceColumns ServiceColumns::load(const QSqlDatabase& db) {
    std::vector<ReportService> services;
    QSqlQuery q = runQuery(db, QStringLiteral("select usl, nmkl from spruslz order by usl"));
    while (nextRow(q))
        services.push_back({q.value(0).toInt(), q.value(1).toString()});
    return ServiceColumns(std::move(services));
}

QString ServiceColumns::heading(int slot) const {
    const ReportService& s = services_.at(std::size_t(slot));
    return QString::number(s.code) + QStringLiteral("  / ") + s.name;
}

int ServiceColumns::slotOf(int code) const {
    for (std::size_t i = 0; i < services_.size(); ++i)
        if (services_[i].code == code)
            return int(i);
    return -1;
}

// With three services the line has five values: put(1, 4.0) sets index 1 and adds 4.0 to the total
// at index 3.
void ServiceLine::put(int slot, double value) {
    values_.at(std::size_t(slot)) = value;
    values_[values_.size() - 2] += value;
}

// The total and the extra value are summed too. A shorter line makes at() throw.
void ServiceLine::add(const ServiceLine& line) {
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i] += line.values_.at(i);
}

void ServiceGrid::writeHeader(WorkbookSheet& sheet, const ServiceColumns& services,
                              const QStringList& leading, const QStringList& trailing) const {
    int column = 1;
    for (const QString& caption : leading)
        sheet.setText(headerRow, column++, caption);
    // Jumps to the service block whatever the number of leading captions, so those must fit before
    // it. With firstServiceColumn 4 and three services, trailing captions start at column 7, where
    // writeValues puts the total.
    column = firstServiceColumn;
    for (int slot = 0; slot < services.count(); ++slot)
        sheet.setText(headerRow, column++, services.heading(slot));
    for (const QString& caption : trailing)
        sheet.setText(headerRow, column++, caption);
}

void ServiceGrid::writeValues(WorkbookSheet& sheet, int row, const ServiceLine& line) const {
    int column = firstServiceColumn;
    for (double v : line.values())
        sheet.setNumber(row, column++, v);
}

void ServiceGrid::writeTotals(WorkbookSheet& sheet, int row, const ServiceLine& totals) const {
    sheet.setText(row, 1, QStringLiteral("Итого"));
    writeValues(sheet, row, totals);
}
