/*
 * Turns the bare codes in change log entries into codes followed by names, for display. The
 * dictionaries are loaded once into in-memory maps, and after that each entry is rewritten by
 * regular expressions without touching the database. Lookups that find nothing yield an empty
 * string, which leaves the code as it was. The entry must hold its raw text: a second pass would
 * match the same codes and append the names again.
 */
#include "engine/audit/ChangeLogNames.h"

#include "engine/core/Db.h"
#include "engine/costs/SourceKinds.h"

#include <QRegularExpression>

#include <functional>

namespace {
void readNames(const QSqlDatabase& db, const QString& sql, std::map<int, QString>& names) {
    QSqlQuery q = runQuery(db, sql);
    while (nextRow(q)) {
        // Padding and line breaks inside a name are collapsed; a blank name is not stored, so its
        // code later shows without empty brackets.
        const QString name = q.value(1).toString().simplified();
        if (!name.isEmpty())
            names[q.value(0).toInt()] = name;
    }
}

// "CODE (name)" for a name found, the code alone otherwise.
QString withName(const QString& code, const QString& name) {
    // Both values go into one arg() call, so a "%1" inside a name is not taken for a placeholder.
    return name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(code, name);
}

QString nameIn(const std::map<int, QString>& names, const QString& code) {
    const auto found = names.find(code.toInt());
    return found == names.end() ? QString() : found->second;
}

// Each match of `pattern` in `text` replaced by what `replace` makes of it.
QString replaceEach(const QString& text, const QRegularExpression& pattern,
                    const std::function<QString(const QRegularExpressionMatch&)>& replace) {
    // `from` marks the end of the previous match: the text between matches is copied unchanged,
    // and replacements are not scanned again. Without a match the whole text comes back.
    QString result;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(from, m.capturedStart() - from) + replace(m);
        from = m.capturedEnd();
    }
    return result + text.mid(from);
}

QString sourceKindName(const QString& code) {
    const int kind = code.toInt();
    // Kinds count from 1 and the list from 0: "2" reads element 1. Zero, or a number too large for
    // int (toInt gives 0), gets no name.
    return kind >= 1 && kind <= SourceKinds::prefixes().size() ? SourceKinds::prefixes()[kind - 1]
                                                               : QString();
}
} // namespace

ChangeLogNames ChangeLogNames::read(const QSqlDatabase& db) {
    ChangeLogNames names;
    TransactionScope snapshot(db);
    readNames(db, QStringLiteral("select kp, sname from otzkpn"), names.employees_);
    readNames(db, QStringLiteral("select usl, nm from sprusl"), names.services_);
    readNames(db, QStringLiteral("select kodusl, nm1 from spruslc"), names.costServices_);
    readNames(db, QStringLiteral("select kd, nm from sprkd"), names.positions_);
    // Articles are keyed by two columns, so readNames with its single code does not fit.
    QSqlQuery q = runQuery(db, QStringLiteral("select kosg, kodst, nm1 from sprst"));
    while (nextRow(q)) {
        const QString name = q.value(2).toString().simplified();
        if (!name.isEmpty())
            names.articles_[{q.value(0).toInt(), q.value(1).toInt()}] = name;
    }
    // Nothing was written, so there is nothing to commit.
    snapshot.rollback();
    return names;
}

ChangeLog::Entry ChangeLogNames::named(ChangeLog::Entry entry) const {
    entry.what = namedWhat(entry.what);
    entry.before = namedValue(entry.before);
    entry.after = namedValue(entry.after);
    return entry;
}

QString ChangeLogNames::namedWhat(const QString& what) const {
    // The row names the triggers and the imports write (migration 004, CostImport).
    static const QRegularExpression codes(QStringLiteral(
        "(?<!\\p{L})(?<word>сотрудник|услуга зарплаты|услуга затрат|услуга|вид) (?<code>\\d+)\\b"));
    static const QRegularExpression article(QStringLiteral("КОСГУ (?<kosg>\\d+), статья (?<kodst>\\d+)\\b"));
    // In "сотрудник 140, месяц 01.2026, услуга 100" the employee and the service gain names, while
    // the month stays because no listed word precedes its digits.
    QString text = replaceEach(what, codes, [this](const QRegularExpressionMatch& m) {
        const QString word = m.captured(QStringLiteral("word"));
        const QString code = m.captured(QStringLiteral("code"));
        QString name;
        if (word == QStringLiteral("сотрудник"))
            name = nameIn(employees_, code);
        else if (word == QStringLiteral("услуга затрат"))
            name = nameIn(costServices_, code);
        else if (word == QStringLiteral("вид"))
            name = sourceKindName(code);
        else
            name = nameIn(services_, code);
        return word + QLatin1Char(' ') + withName(code, name);
    });
    return replaceEach(text, article, [this](const QRegularExpressionMatch& m) {
        const QString kodst = m.captured(QStringLiteral("kodst"));
        // The article is looked up together with its budget code, and the name goes after the
        // article number only.
        const auto found = articles_.find({m.captured(QStringLiteral("kosg")).toInt(), kodst.toInt()});
        return QStringLiteral("КОСГУ %1, статья %2")
            .arg(m.captured(QStringLiteral("kosg")),
                 withName(kodst, found == articles_.end() ? QString() : found->second));
    });
}

QString ChangeLogNames::namedValue(const QString& value) const {
    static const QRegularExpression codes(
        QStringLiteral("(?<!\\p{L})(?<word>должность|статус) (?<code>\\d+)\\b"));
    return replaceEach(value, codes, [this](const QRegularExpressionMatch& m) {
        const QString word = m.captured(QStringLiteral("word"));
        const QString code = m.captured(QStringLiteral("code"));
        // Statuses have no dictionary: "статус 0" becomes "статус 0 (администратор)", and any
        // other number is named as an ordinary user.
        const QString name = word == QStringLiteral("должность")
                                 ? nameIn(positions_, code)
                                 : (code == QLatin1String("0") ? QStringLiteral("администратор")
                                                               : QStringLiteral("пользователь"));
        return word + QLatin1Char(' ') + withName(code, name);
    });
}
