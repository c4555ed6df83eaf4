#include "engine/calc/HoursReport.h"

#include "engine/calc/ServiceColumns.h"
#include "engine/core/Db.h"
#include "engine/io/Rounding.h"
#include "engine/io/WorkbookModel.h"

namespace {
constexpr int TitleRow = 1;
constexpr int HeaderRow = 2;
constexpr int FirstLineRow = 3;
// The fixed formatting ranges of the layout: widths, header formats and borders up to O.
constexpr int LastFormattedColumn = 15; // O
// The fill of a non-core employee's total that differs from his hours to distribute.
constexpr int MismatchColorIndex = 8;

const ServiceGrid Grid{HeaderRow, 4};

void prepareSheet(WorkbookSheet& sheet, const ServiceColumns& services) {
    sheet.setColumnWidth(1, 1, 40);
    sheet.setColumnWidth(2, LastFormattedColumn, 15);
    sheet.setRowHeight(TitleRow, 60);
    sheet.formatRow(TitleRow, [](CellStyle& s) {
        s.hAlign = HAlign::Left;
        s.vAlign = VAlign::Center;
        s.fontSize = 16;
        s.bold = true;
    });
    sheet.setRowHeight(HeaderRow, 80);
    const CellRange header{HeaderRow, 1, HeaderRow, LastFormattedColumn};
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);
    Grid.writeHeader(sheet, services,
                     {QStringLiteral("ФИО"), QStringLiteral("Таб.номер"), QStringLiteral("Должность")},
                     {QStringLiteral("Итого"), QStringLiteral("Отработано")});
}

class HoursSheetFiller {
public:
    HoursSheetFiller(const QSqlDatabase& db, int npp, QDate periodEnd, WorkbookSheet& sheet,
                     const ServiceColumns& services)
        : db_(db), npp_(npp), sheet_(sheet), services_(services), totals_(services.count()),
          position_(
              prepareQuery(db, QStringLiteral("select kd.nm from lsusl ls left join sprkd kd on kd.kd=ls.kd "
                                              "where ls.kp=:kp and ls.fd=:fd and ls.kd is not null "
                                              "order by ls.usl"))),
          month_(periodEnd.isValid() ? QDate(periodEnd.year(), periodEnd.month(), 1) : QDate()) {}

    // Writes the employee's row, counts his line in the column totals and returns the row.
    int addEmployee(const QSqlQuery& employee, const ServiceLine& line) {
        totals_.add(line);
        sheet_.setText(row_, 1, employee.value(QStringLiteral("SNAME")).toString());
        const QVariant tn = employee.value(QStringLiteral("TN"));
        sheet_.setText(row_, 2, tn.isNull() ? QString() : QString::number(tn.toInt()));
        sheet_.setText(row_, 3, positionOf(employee.value(QStringLiteral("KP"))));
        Grid.writeValues(sheet_, row_, line);
        return row_++;
    }

    void markTotal(int row) {
        sheet_.setFill(CellRange::cell(row, Grid.totalColumn(services_)), MismatchColorIndex);
    }

    // The blank row, the totals, the borders and the title; returns the totals row.
    int finish(const QString& title) {
        const int totalsRow = row_ + 1;
        Grid.writeTotals(sheet_, totalsRow, totals_);
        sheet_.setBorders({HeaderRow, 1, totalsRow, LastFormattedColumn}, AllBorders);
        sheet_.setText(TitleRow, 1, title);
        return totalsRow;
    }

    QSqlQuery detail(const QString& sql, const QVariant& kp) const {
        return runQuery(db_, sql, {{"npp", npp_}, {"kp", kp}});
    }

private:
    QString positionOf(const QVariant& kp) {
        if (!month_.isValid())
            return QString();
        position_.bindValue(QStringLiteral(":kp"), kp);
        position_.bindValue(QStringLiteral(":fd"), month_);
        execQuery(position_);
        return position_.next() ? position_.value(0).toString() : QString();
    }

    QSqlDatabase db_;
    int npp_;
    WorkbookSheet& sheet_;
    const ServiceColumns& services_;
    ServiceLine totals_;
    QSqlQuery position_;
    QDate month_;
    int row_ = FirstLineRow;
};

void fillNonCore(const QSqlDatabase& db, int npp, QDate periodEnd, WorkbookSheet& sheet,
                 const ServiceColumns& services) {
    HoursSheetFiller filler(db, npp, periodEnd, sheet, services);
    QSqlQuery employees =
        runQuery(db,
                 QStringLiteral("select n.kp, n.hours, z.sname, z.tn from rskpur n "
                                "left join otzkpn z on z.kp=n.kp where n.npp=:npp and n.usl=100 "
                                "order by z.sname, n.usl, n.kp"),
                 {{"npp", npp}});
    while (employees.next()) {
        QSqlQuery hours =
            filler.detail(QStringLiteral("select z.usl, z.hours from rskpur z "
                                         "where z.npp=:npp and z.kp=:kp and z.usl<100 order by z.usl"),
                          employees.value(QStringLiteral("KP")));
        ServiceLine line = collectLine(services, hours, QStringLiteral("HOURS"));
        const double unassigned = employees.value(QStringLiteral("HOURS")).toDouble();
        line.setExtra(unassigned);
        const int row = filler.addEmployee(employees, line);
        // Hours that did not all find a service of the list show in a coloured total.
        if (round2(unassigned) != round2(line.total()))
            filler.markTotal(row);
    }
    filler.finish(QStringLiteral("Расчет часов по услугам (неосновной персонал)"));
    sheet.setBorders({HeaderRow, 1, HeaderRow, LastFormattedColumn}, EdgeTop);
}

void fillCore(const QSqlDatabase& db, int npp, QDate periodEnd, WorkbookSheet& sheet,
              const ServiceColumns& services) {
    HoursSheetFiller filler(db, npp, periodEnd, sheet, services);
    QSqlQuery employees =
        runQuery(db,
                 QStringLiteral("select z.sname, z.kp, z.tn from rskpuz n "
                                "left join otzkpn z on z.kp=n.kp where n.npp=:npp and n.usl<100 "
                                "group by z.sname, z.kp, z.tn order by z.sname, z.kp"),
                 {{"npp", npp}});
    while (employees.next()) {
        QSqlQuery hours =
            filler.detail(QStringLiteral("select z.usl, z.hours from rskpuz z "
                                         "where z.npp=:npp and z.kp=:kp and z.usl<100 order by z.usl"),
                          employees.value(QStringLiteral("KP")));
        ServiceLine line = collectLine(services, hours, QStringLiteral("HOURS"));
        // The core staff's worked hours are the hours of their services.
        line.setExtra(line.total());
        filler.addEmployee(employees, line);
    }
    filler.finish(QStringLiteral("Отработано часов по услугам (основной персонал)"));
}
} // namespace

void buildHoursReport(const QSqlDatabase& db, int npp, QDate periodEnd, Workbook& book) {
    WorkbookSheet& nonCore = book.addSheet(QStringLiteral("Неосновные"));
    WorkbookSheet& core = book.addSheet(QStringLiteral("Основные"));
    const ServiceColumns services = ServiceColumns::load(db);
    prepareSheet(nonCore, services);
    prepareSheet(core, services);
    fillNonCore(db, npp, periodEnd, nonCore, services);
    fillCore(db, npp, periodEnd, core, services);
}

ReportResult writeHoursReport(QSqlDatabase db, int npp, QDate periodEnd, const QString& path) {
    return writeReportFile(path, [&](Workbook& book) { buildHoursReport(db, npp, periodEnd, book); });
}
