#include "engine/calc/CostReport.h"

#include "engine/calc/ServiceColumns.h"
#include "engine/core/Db.h"
#include "engine/io/WorkbookModel.h"

namespace {
constexpr int HeaderRow = 3;
constexpr int FirstLineRow = 4;
// The fixed formatting ranges of the layout: widths up to M, header wrap up to O, borders up to M.
constexpr int LastWideColumn = 13;   // M
constexpr int LastHeaderColumn = 15; // O
constexpr int LastBorderColumn = 13; // M

const ServiceGrid Grid{HeaderRow, 3};

// Widths, header formats and header: the same on both sheets.
void prepareSheet(WorkbookSheet& sheet, const ServiceColumns& services) {
    sheet.setColumnWidth(1, 1, 10);
    sheet.setColumnWidth(2, 2, 40);
    sheet.setColumnWidth(3, LastWideColumn, 15);
    sheet.setRowHeight(HeaderRow, 80);
    const CellRange header{HeaderRow, 3, HeaderRow, LastHeaderColumn};
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);
    Grid.writeHeader(sheet, services, {QStringLiteral("КОСГОУ"), QStringLiteral("Статья")},
                     {QStringLiteral("Итого")});
}

// One sheet's lines. `lines` gives KOSG, KODST, KODMAT and NM1 of each line, and with `ownAmount` its
// SUMMA; `detailSql` the line's amounts per service.
void fillLines(const QSqlDatabase& db, int npp, WorkbookSheet& sheet, const ServiceColumns& services,
               const QString& linesSql, const QString& detailSql, bool ownAmount, const QString& title) {
    ServiceLine totals(services.count());
    int row = FirstLineRow;
    QSqlQuery lines = runQuery(db, linesSql, {{"npp", npp}});
    QSqlQuery detail = prepareQuery(db, detailSql);
    while (lines.next()) {
        detail.bindValue(QStringLiteral(":npp"), npp);
        detail.bindValue(QStringLiteral(":kosg"), lines.value(QStringLiteral("KOSG")));
        detail.bindValue(QStringLiteral(":kodst"), lines.value(QStringLiteral("KODST")));
        detail.bindValue(QStringLiteral(":kodmat"), lines.value(QStringLiteral("KODMAT")));
        execQuery(detail);
        ServiceLine line = collectLine(services, detail, QStringLiteral("SUMMA"));
        if (ownAmount)
            line.setExtra(lines.value(QStringLiteral("SUMMA")).toDouble());
        totals.add(line);

        const QVariant kosg = lines.value(QStringLiteral("KOSG"));
        sheet.setText(row, 1, kosg.isNull() ? QString() : QString::number(kosg.toInt()));
        sheet.setText(row, 2, lines.value(QStringLiteral("NM1")).toString());
        Grid.writeValues(sheet, row, line);
        ++row;
    }

    const int totalsRow = row + 1;
    Grid.writeTotals(sheet, totalsRow, totals);
    sheet.setBorders({1, 1, totalsRow, LastBorderColumn}, AllBorders);
    const CellRange columnA{1, 1, totalsRow, 1};
    sheet.setBold(columnA);
    sheet.setHorizontalAlignment(columnA, HAlign::Center);
    sheet.merge({1, 1, 1, 2});
    sheet.setText(1, 1, title);
}
} // namespace

void buildCostReport(const QSqlDatabase& db, int npp, Workbook& book) {
    WorkbookSheet& common = book.addSheet(QStringLiteral("Расчет"));
    WorkbookSheet& direct = book.addSheet(QStringLiteral("Распределенные"));
    const ServiceColumns services = ServiceColumns::load(db);
    prepareSheet(common, services);
    prepareSheet(direct, services);

    fillLines(
        db, npp, common, services,
        QStringLiteral("select n.kosg, n.kodst, n.kodmat, n.summa, z.nm1 from rszatrr n "
                       "left join sprst z on z.kodst=n.kodst and z.kosg=n.kosg "
                       "where n.npp=:npp and n.usl=100 order by z.kosg, z.kodst, n.kosg, n.kodst, n.kodmat"),
        QStringLiteral("select z.usl, z.summa from rszatrr z where z.npp=:npp and z.kosg=:kosg "
                       "and z.kodst=:kodst and z.kodmat=:kodmat and z.usl<100 order by z.usl"),
        true, QStringLiteral("Расчет затрат по услугам"));

    // A direct line whose article is not in sprst has no KOSG and KODST here: its amounts are not found
    // and its row shows zeros.
    fillLines(db, npp, direct, services,
              QStringLiteral("select z.kosg, z.kodst, n.kodmat, z.nm1 from rszatrz n "
                             "left join sprst z on z.kodst=n.kodst and z.kosg=n.kosg where n.npp=:npp "
                             "group by z.kosg, z.kodst, n.kodmat, z.nm1 order by z.kosg, z.kodst, n.kodmat"),
              QStringLiteral("select z.usl, z.summa from rszatrz z where z.npp=:npp and z.kosg=:kosg "
                             "and z.kodst=:kodst and z.kodmat=:kodmat and z.usl<100 order by z.usl"),
              false, QStringLiteral("Распределенные в 1С затраты"));
}

ReportResult writeCostReport(QSqlDatabase db, int npp, const QString& path) {
    return writeReportFile(path, [&](Workbook& book) { buildCostReport(db, npp, book); });
}
