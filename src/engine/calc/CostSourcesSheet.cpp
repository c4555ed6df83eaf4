/*
 * Lays out the trace of a calculation's amounts as a flat table. The header and widths come first,
 * then the costs from Sources::ofAllCosts are walked in the order given, each taking one sheet row
 * per source line, or a single row when it has none. Number formats, borders and fitting come at
 * the end, since they need the last row reached.
 */
#include "engine/calc/CostSourcesSheet.h"

#include "engine/audit/Sources.h"
#include "engine/core/Db.h"
#include "engine/io/WorkbookFit.h"
#include "engine/io/WorkbookModel.h"

#include <QHash>

namespace {
// Sheet columns from 1 without gaps: writeHeader puts caption c in column Kind + c, so a new
// column needs its caption at the same place in that list.
enum Column {
    Kind = 1,
    Service,
    Kosg,
    Article,
    Material,
    Amount,
    Month,
    File,
    Sheet,
    Row,
    RowAmount,
    Held,
    LastColumn = Held
};
constexpr int HeaderRow = 3;

// Among rows that are not direct, usl 100 marks the common line itself and any other code a
// service's share of it.
QString kindText(const Sources::CostRowKey& key) {
    if (key.kind == Sources::CostKind::Direct)
        return QStringLiteral("Прямые");
    return key.usl == 100 ? QStringLiteral("Общие") : QStringLiteral("Доля общих");
}

// Keyed by kosg and kodst together and read once, so that no query is run per cost; a pair absent
// from sprst later yields an empty name.
QHash<QPair<int, int>, QString> articleNames(const QSqlDatabase& db) {
    QHash<QPair<int, int>, QString> names;
    QSqlQuery q = runQuery(db, QStringLiteral("select kosg, kodst, nm1 from sprst"));
    while (nextRow(q))
        names.insert({q.value(0).toInt(), q.value(1).toInt()}, q.value(2).toString());
    return names;
}

void writeHeader(WorkbookSheet& sheet) {
    sheet.setText(1, 1, QStringLiteral("Источники сумм расчета"));
    sheet.setBold(CellRange::cell(1, 1));
    sheet.setFontSize(CellRange::cell(1, 1), 14);
    const QStringList captions{
        QStringLiteral("Вид затрат"),    QStringLiteral("Код услуги"),
        QStringLiteral("КОСГУ"),         QStringLiteral("Статья"),
        QStringLiteral("Код материала"), QStringLiteral("Сумма в расчете"),
        QStringLiteral("Месяц"),         QStringLiteral("Файл"),
        QStringLiteral("Лист"),          QStringLiteral("Строка листа"),
        QStringLiteral("Сумма строки"),  QStringLiteral("В том числе в сумме расчета")};
    for (int c = 0; c < captions.size(); ++c)
        sheet.setText(HeaderRow, Kind + c, captions[c]);
    const CellRange header{HeaderRow, Kind, HeaderRow, LastColumn};
    sheet.setBold(header);
    sheet.setWrap(header);
    sheet.setAlignment(header, HAlign::Center, VAlign::Center);
    sheet.setRepeatedRows(HeaderRow, HeaderRow);
    sheet.setColumnWidth(Kind, Kosg, 12);
    sheet.setColumnWidth(Article, Article, 40);
    sheet.setColumnWidth(Material, Month, 14);
    // Has to follow the line above, whose range from Material to Month includes Amount and would
    // set it back to 14.
    sheet.setColumnWidth(Amount, Amount, 16);
    sheet.setColumnWidth(File, File, 30);
    sheet.setColumnWidth(Sheet, Row, 10);
    sheet.setColumnWidth(RowAmount, Held, 16);
    sheet.setLandscape();
    sheet.setFitToPagesWide(1);
}
} // namespace

void fillCostSourcesSheet(const QSqlDatabase& db, int npp, WorkbookSheet& sheet) {
    writeHeader(sheet);
    const QHash<QPair<int, int>, QString> articles = articleNames(db);
    int row = HeaderRow + 1;
    for (const Sources::CostSources& cost : Sources::ofAllCosts(db, npp)) {
        // Called for each source line, so a cost with three lines shows its full amount three
        // times; adding up this column would overstate the total.
        const auto writeAmount = [&](int r) {
            sheet.setText(r, Kind, kindText(cost.key));
            sheet.setNumber(r, Service, cost.key.usl);
            sheet.setNumber(r, Kosg, cost.key.kosg);
            sheet.setText(r, Article, articles.value({cost.key.kosg, cost.key.kodst}));
            if (cost.key.kodmat != 0)
                sheet.setNumber(r, Material, cost.key.kodmat);
            // The cast keeps the fraction: 123456 kopecks give 1234.56, where integer division
            // would give 1234.
            sheet.setNumber(r, Amount, double(cost.kopecks) / 100);
        };
        if (cost.lines.empty()) {
            // An amount whose cost lines are gone since the run: said so, not left out.
            writeAmount(row);
            sheet.setText(row, File, QStringLiteral("строки затрат не найдены"));
            ++row;
            continue;
        }
        for (const Sources::CostSourceLine& line : cost.lines) {
            writeAmount(row);
            sheet.setText(row, Month, line.month.toString(QStringLiteral("MM.yyyy")));
            if (line.recorded()) {
                sheet.setText(row, File, line.file);
                sheet.setText(row, Sheet, line.sheet);
                sheet.setNumber(row, Row, line.row);
            } else {
                sheet.setText(row, File, Sources::NotRecorded);
            }
            sheet.setNumber(row, RowAmount, double(line.rowKopecks) / 100);
            sheet.setNumber(row, Held, double(line.kopecks) / 100);
            ++row;
        }
    }
    const int lastRow = std::max(row - 1, HeaderRow);
    sheet.setNumberFormat({HeaderRow + 1, Amount, lastRow, Amount}, NumberFormat::Grouped);
    sheet.setNumberFormat({HeaderRow + 1, RowAmount, lastRow, Held}, NumberFormat::Grouped);
    sheet.setBorders({HeaderRow, Kind, lastRow, LastColumn}, AllBorders);
    // With no costs at all row is still 4 and lastRow is 3, the header, so there is no article
    // text to fit.
    if (lastRow > HeaderRow)
        WorkbookFit::fitColumn(sheet, Article, HeaderRow + 1, lastRow, 40, 60);
    WorkbookFit::fitRow(sheet, HeaderRow);
}
