#include "engine/costs/CostImport.h"

#include "engine/audit/ChangeLog.h"
#include "engine/audit/ClosedMonths.h"

#include "engine/core/Db.h"
#include "engine/costs/CommonCostService.h"
#include "engine/costs/CostWorkbook.h"
#include "engine/costs/SourceKinds.h"
#include "engine/io/BulkInsert.h"
#include "engine/io/ImportLock.h"
#include "engine/io/MessageSink.h"
#include "engine/io/WorkbookReader.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

const QString CostSummarySql =
    QStringLiteral("select  z.usl,usl.nm1 as nusl,z.kosg,st.nm1 as nst,sum(z.summa)\n"
                   "from zatr1c z\n"
                   "left join spruslc usl on usl.kodusl=z.usl\n"
                   "left join sprst st on st.kodst=z.kodst and st.kosg=z.kosg\n"
                   "where z.fd=:fd1 and z.kodr=:kodr\n"
                   "group by z.usl,usl.nm1, z.kosg,st.nm1");

namespace {
// The message keeps its first words, which users know, and says which names are expected.
const QString WrongName = QStringLiteral("Неверное имя файла! Ожидается ПР_ММ_ГГГГ.xlsx, ОБ_ММ_ГГГГ.xlsx или "
                                         "НА_ММ_ГГГГ.xlsx (например, ПР_12_2026.xlsx)");
const QString NoYearMonth = QStringLiteral("имя файла должно содержать год и месяц!");
const QString NothingChanged = QStringLiteral("Затраты не загружены, данные в базе не изменены.");
const QString Busy =
    QStringLiteral("Затраты сейчас загружаются с другого рабочего места. Повторите загрузку, "
                   "когда она закончится.");

// The cost service of rows that name none; new cost services never get it.
constexpr int NoService = 100;

constexpr int ReadSteps = 90; // of 100: reading the sheet, then writing the lines

bool allDigits(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The database compares texts without their trailing blanks: so do the dictionaries here.
QString nameKey(QString text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    text.truncate(n);
    return text;
}

// An empty cell is empty text, never NULL, so that it finds the article of that name as the database
// would compare it.
QVariant textValue(const QString& text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

struct LineKey {
    int usl, kosg, kvd, kodst, kodmat;
    bool operator==(const LineKey&) const = default;
    // The order of the table's primary key (fd, kodr and then these), which the source rows' index shares.
    bool operator<(const LineKey& k) const {
        return std::tie(usl, kosg, kvd, kodst, kodmat) < std::tie(k.usl, k.kosg, k.kvd, k.kodst, k.kodmat);
    }
};
size_t qHash(const LineKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.usl, k.kosg, k.kvd, k.kodst, k.kodmat);
}

// Where the rows of an import come from, as each line's source rows keep it (zatsrc).
struct CostSource {
    QString file;  // the workbook's file name, without its folder
    QString sheet; // the sheet read
};

// A sheet row as its line keeps it: the drill-down to the source lists these.
struct SourceRow {
    int sheetRow;
    double summa;
    double vol;
};

struct Line {
    LineKey key;
    double vol = 0;
    double summa = 0;
    std::vector<SourceRow> rows; // in sheet order; the first is the row it came from first
};

// Applies the rows of one workbook inside the caller's transaction: finds or creates the dictionary entry
// of every name (each name looked up once: the dictionaries are read at the start), writes new entries in
// batches as they appear, sums rows with equal keys and writes the lines at the end.
class CostApplier {
public:
    CostApplier(const QSqlDatabase& db, const CostFileName& file, const CostSource& source,
                CostImportSummary& summary);

    void add(const CostRow& row);
    // Writes the lines; `progress` hears the share written.
    void finish(const std::function<void(double)>& progress);

private:
    void loadDictionaries();
    std::vector<const Line*> inKeyOrder() const;
    void writeSources(const std::vector<const Line*>& lines);
    int service(const CostRow& row);
    int article(const CostRow& row);
    int unit(const CostRow& row);
    int material(const CostRow& row, int keiz);

    QSqlDatabase db_;
    CostFileName file_;
    CostSource source_;
    CostImportSummary& summary_;
    EndingSink sink_{EndingSink::NameRow};

    QHash<QString, int> services_;
    int maxService_ = 0;              // the largest code of a named service (100 is not one)
    bool commonServiceKnown_ = false; // the row of cost service 100 is in the database
    QSet<int> kosg_;
    QHash<int, QHash<QString, int>> articles_; // per KOSGU code: name -> code
    QHash<int, int> maxArticle_;               // per KOSGU code
    QHash<QString, int> units_;
    int maxUnit_ = 0;
    QHash<QString, int> materials_; // by the accounting system's code
    int maxMaterial_ = 0;

    QHash<LineKey, qsizetype> lineIndex_;
    std::vector<Line> lines_;

    BulkInsert newServices_;
    BulkInsert newKosg_;
    BulkInsert newArticles_;
    BulkInsert newUnits_;
    BulkInsert newMaterials_;
};

using T = BulkInsert::Type;

CostApplier::CostApplier(const QSqlDatabase& db, const CostFileName& file, const CostSource& source,
                         CostImportSummary& summary)
    : db_(db), file_(file), source_(source), summary_(summary),
      newServices_(db, QStringLiteral("spruslc"), {{"kodusl", T::Integer}, {"nm1", T::Text}}, sink_),
      newKosg_(db, QStringLiteral("sprkosg"), {{"kosg", T::Integer}}, sink_),
      newArticles_(db, QStringLiteral("sprst"),
                   {{"kodst", T::Integer}, {"kosg", T::Integer}, {"nm1", T::Text}}, sink_),
      newUnits_(db, QStringLiteral("spreiz"), {{"keiz", T::Integer}, {"nm", T::Text}}, sink_),
      newMaterials_(db, QStringLiteral("sprtmc"),
                    {{"ktmc", T::Integer}, {"kod1c", T::Text}, {"nm", T::Text}, {"keiz", T::Integer}},
                    sink_) {
    loadDictionaries();
}

void CostApplier::loadDictionaries() {
    // In code order, so that of two entries with one name the smaller code is found.
    QSqlQuery q = runQuery(db_, QStringLiteral("select kodusl, nm1 from spruslc order by kodusl"));
    while (nextRow(q)) {
        // The common costs' row is no named service: new codes follow the named ones.
        if (q.value(0).toInt() == NoService)
            commonServiceKnown_ = true;
        else
            maxService_ = std::max(maxService_, q.value(0).toInt());
        if (!q.isNull(1))
            services_.insert(nameKey(q.value(1).toString()), q.value(0).toInt()); // keeps the first
    }
    q = runQuery(db_, QStringLiteral("select kosg from sprkosg"));
    while (nextRow(q))
        kosg_.insert(q.value(0).toInt());
    q = runQuery(db_, QStringLiteral("select kosg, kodst, nm1 from sprst order by kosg, kodst"));
    while (nextRow(q)) {
        const int kosg = q.value(0).toInt();
        int& max = maxArticle_[kosg];
        max = std::max(max, q.value(1).toInt());
        if (!q.isNull(2))
            articles_[kosg].insert(nameKey(q.value(2).toString()), q.value(1).toInt());
    }
    q = runQuery(db_, QStringLiteral("select keiz, nm from spreiz order by keiz"));
    while (nextRow(q)) {
        maxUnit_ = std::max(maxUnit_, q.value(0).toInt());
        if (!q.isNull(1))
            units_.insert(nameKey(q.value(1).toString()), q.value(0).toInt());
    }
    q = runQuery(db_, QStringLiteral("select ktmc, kod1c from sprtmc order by ktmc"));
    while (nextRow(q)) {
        maxMaterial_ = std::max(maxMaterial_, q.value(0).toInt());
        if (!q.isNull(1))
            materials_.insert(nameKey(q.value(1).toString()), q.value(0).toInt());
    }
}

int CostApplier::service(const CostRow& row) {
    if (!row.hasService()) {
        // A line without a service is a common cost: its row must exist, or the line drops out of the
        // calculation.
        if (!commonServiceKnown_) {
            CommonCostService::ensure(db_);
            commonServiceKnown_ = true;
        }
        return NoService;
    }
    const QString key = nameKey(row.service);
    if (const auto found = services_.constFind(key); found != services_.cend())
        return *found;
    int code = maxService_ + 1;
    if (code == NoService)
        ++code;
    maxService_ = code;
    services_.insert(key, code);
    newServices_.add({code, textValue(row.service)}, row.sheetRow);
    ++summary_.newServices;
    return code;
}

int CostApplier::article(const CostRow& row) {
    if (!kosg_.contains(row.kosg)) {
        kosg_.insert(row.kosg);
        newKosg_.add({row.kosg}, row.sheetRow);
        ++summary_.newKosg;
    }
    QHash<QString, int>& names = articles_[row.kosg];
    const QString key = nameKey(row.article);
    if (const auto found = names.constFind(key); found != names.cend())
        return *found;
    int& max = maxArticle_[row.kosg];
    const int code = ++max;
    names.insert(key, code);
    newArticles_.add({code, row.kosg, textValue(row.article)}, row.sheetRow);
    ++summary_.newArticles;
    return code;
}

int CostApplier::unit(const CostRow& row) {
    if (row.unit.isEmpty())
        return 0;
    const QString key = nameKey(row.unit);
    if (const auto found = units_.constFind(key); found != units_.cend())
        return *found;
    const int code = ++maxUnit_;
    units_.insert(key, code);
    newUnits_.add({code, textValue(row.unit)}, row.sheetRow);
    ++summary_.newUnits;
    return code;
}

int CostApplier::material(const CostRow& row, int keiz) {
    const QString key = nameKey(row.materialCode);
    if (const auto found = materials_.constFind(key); found != materials_.cend())
        return *found; // an existing material keeps its name and unit
    const int code = ++maxMaterial_;
    materials_.insert(key, code);
    newMaterials_.add({code, textValue(row.materialCode), textValue(row.materialName), keiz}, row.sheetRow);
    ++summary_.newMaterials;
    return code;
}

void CostApplier::add(const CostRow& row) {
    LineKey key{service(row), row.kosg, row.kvd, article(row), 0};
    double vol = 0;
    if (row.hasMaterial()) {
        // The unit is looked up (and created) even for a material that exists already.
        const int keiz = unit(row);
        key.kodmat = material(row, keiz);
        vol = row.vol;
    }
    const auto found = lineIndex_.constFind(key);
    if (found == lineIndex_.cend()) {
        lineIndex_.insert(key, qsizetype(lines_.size()));
        lines_.push_back({key, vol, row.summa, {{row.sheetRow, row.summa, vol}}});
    } else {
        Line& line = lines_[*found];
        // In row order, as the rows would have been added to the stored line one after the other.
        line.vol = vol + line.vol;
        line.summa = row.summa + line.summa;
        line.rows.push_back({row.sheetRow, row.summa, vol});
    }
}

void CostApplier::finish(const std::function<void(double)>& progress) {
    newServices_.finish();
    newKosg_.finish();
    newArticles_.finish();
    newUnits_.finish();
    newMaterials_.finish();

    const std::vector<const Line*> ordered = inKeyOrder();
    BulkInsert lines(db_, QStringLiteral("zatr1c"), costLineColumns(), sink_);
    const double total = double(std::max<size_t>(ordered.size(), 1));
    for (size_t i = 0; i < ordered.size(); ++i) {
        const Line& l = *ordered[i];
        lines.add({file_.month, file_.kodr, l.key.usl, l.key.kosg, l.key.kvd, l.key.kodst, l.key.kodmat,
                   l.vol, l.summa},
                  l.rows.front().sheetRow);
        if (progress && i % 1024 == 1023)
            progress(double(i) / total);
    }
    lines.finish();
    summary_.linesWritten = int(lines_.size());
    for (const Line& l : lines_)
        if (l.rows.size() > 1) {
            summary_.mergedRows += int(l.rows.size());
            ++summary_.mergedLines;
        }
    writeSources(ordered);
}

// Lines are written in the order of their key, not as the sheet first names them: each insert then goes
// into the index pages the one before it used (the primary key's, and the source rows' index on the same
// columns), and so does the next import's delete of the month, so a large month does not outgrow the
// database's page cache.
std::vector<const Line*> CostApplier::inKeyOrder() const {
    std::vector<const Line*> ordered;
    ordered.reserve(lines_.size());
    for (const Line& l : lines_)
        ordered.push_back(&l);
    std::sort(ordered.begin(), ordered.end(), [](const Line* a, const Line* b) { return a->key < b->key; });
    return ordered;
}

// Every sheet row under the line it went into, after the lines (each row refers to its line).
void CostApplier::writeSources(const std::vector<const Line*>& lines) {
    BulkInsert sources(db_, QStringLiteral("zatsrc"), costSourceColumns(), sink_);
    for (const Line* l : lines)
        for (const SourceRow& r : l->rows)
            sources.add({file_.month, file_.kodr, l->key.usl, l->key.kosg, l->key.kvd, l->key.kodst,
                         l->key.kodmat, source_.file, source_.sheet, r.sheetRow, r.summa, r.vol},
                        r.sheetRow);
    sources.finish();
}

// Moves the progress on to `position` of its steps.
void advance(Progress* progress, int position) {
    if (!progress)
        return;
    while (progress->position() < position && progress->position() < progress->steps())
        progress->step();
}

// "1 строка", "4 строки", "18 строк", "21 строка".
bool singularForm(int n) {
    return n % 10 == 1 && n % 100 != 11;
}
QString rowsText(int n) {
    const int last = n % 10;
    const bool few = last >= 2 && last <= 4 && (n % 100 < 12 || n % 100 > 14);
    return QString::number(n) + (singularForm(n) ? QStringLiteral(" строка")
                                 : few           ? QStringLiteral(" строки")
                                                 : QStringLiteral(" строк"));
}
} // namespace

QString CostImportSummary::text() const {
    QString text = QStringLiteral("Строки книги: прочитано %1, записано %2").arg(rowsRead).arg(linesWritten);
    if (mergedRows > 0)
        text += QStringLiteral(": %1 с одинаковыми признаками %2 в %3")
                    .arg(rowsText(mergedRows),
                         singularForm(mergedRows) ? QStringLiteral("сложена") : QStringLiteral("сложены"))
                    .arg(mergedLines);
    return text;
}

CostFileName parseCostFileName(const QString& path) {
    // The file's name: what follows the last folder separator of either kind.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    if (name.size() < 4)
        throw KovError(WrongName);

    CostFileName result;
    const QString prefix = name.left(2).toUpper();
    result.kodr = SourceKinds::kindOf(prefix);
    if (result.kodr == 0)
        throw KovError(WrongName);

    // Month and year are the seven characters before the extension: "03_2019" or "12.2018".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    if (stem.size() < 7)
        throw KovError(NoYearMonth);
    const QString part = stem.right(7);
    const QString monthText = part.left(2);
    const QString yearText = part.mid(3, 4);
    const bool yearLooksRight = yearText[0] == QLatin1Char('2') || yearText[1] == QLatin1Char('0');
    if (!allDigits(monthText) || !allDigits(yearText) || !yearLooksRight)
        throw KovError(NoYearMonth);
    const int month = monthText.toInt();
    if (month < 1 || month > 12)
        throw KovError(NoYearMonth);
    result.month = QDate(yearText.toInt(), month, 1);
    return result;
}

CostImportSummary importCosts(QSqlDatabase db, const QString& path, Progress* progress) {
    const CostFileName file = parseCostFileName(path);
    CostImportSummary summary;
    summary.month = file.month;
    summary.kodr = file.kodr;
    if (progress) {
        progress->start(100);
        progress->setStatus(QStringLiteral("Чтение книги %1").arg(path));
    }

    try {
        // The package and its shared texts are read before the database is touched.
        ClosedMonths::ensureOpen(db, file.month);
        const WorkbookReader reader(path);
        CostImportSummary counted;
        ImportLock::run(db, ImportLock::Costs, Busy, [&] {
            ChangeLog::markBulk(db);
            counted = summary;
            const CostSource source{QFileInfo(path).fileName().left(255),
                                    reader.sheetNames().value(0).left(100)};
            CostApplier applier(db, file, source, counted);
            runQuery(db, QStringLiteral("delete from zatr1c where fd=:fd and kodr=:kodr"),
                     {{"fd", file.month}, {"kodr", file.kodr}});
            counted.rowsRead = readCostRows(
                reader,
                [&](const CostRow& row) {
                    if (progress)
                        progress->checkCancelled();
                    applier.add(row);
                },
                [&](double share) { advance(progress, int(share * ReadSteps)); });
            advance(progress, ReadSteps);
            if (progress)
                progress->setStatus(QStringLiteral("Запись строк затрат"));
            applier.finish(
                [&](double share) { advance(progress, ReadSteps + int(share * (100 - ReadSteps))); });
            ChangeLog::write(
                db, ChangeLog::Kind::Import,
                QStringLiteral("затраты %1, месяц %2, вид %3")
                    .arg(QFileInfo(path).fileName(), file.month.toString(QStringLiteral("MM.yyyy")))
                    .arg(file.kodr),
                QString(),
                QStringLiteral("строк книги %1, строк затрат %2")
                    .arg(counted.rowsRead)
                    .arg(counted.linesWritten));
        });
        summary = counted;
    } catch (const Cancelled&) {
        throw;
    } catch (const KovError& e) {
        throw KovError(e.text() + QLatin1Char('\n') + NothingChanged);
    }
    advance(progress, 100);
    return summary;
}

const std::vector<BulkInsert::Column>& costLineColumns() {
    using T = BulkInsert::Type;
    static const std::vector<BulkInsert::Column> columns = {
        {"fd", T::Date},        {"kodr", T::Integer}, {"usl", T::Integer},
        {"kosg", T::Integer},   {"kvd", T::Integer},  {"kodst", T::Integer},
        {"kodmat", T::Integer}, {"vol", T::Double},   {"summa", T::Double}};
    return columns;
}

const std::vector<BulkInsert::Column>& costSourceColumns() {
    using T = BulkInsert::Type;
    static const std::vector<BulkInsert::Column> columns = {
        {"fd", T::Date},     {"kodr", T::Integer},  {"usl", T::Integer},    {"kosg", T::Integer},
        {"kvd", T::Integer}, {"kodst", T::Integer}, {"kodmat", T::Integer}, {"fname", T::Text},
        {"sheet", T::Text},  {"nrow", T::Integer},  {"summa", T::Double},   {"vol", T::Double}};
    return columns;
}
