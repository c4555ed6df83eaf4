/*
 * Turns a budget code and article (kosg, kodst) into two cost groups, one for direct lines and one
 * for common ones, by the rules kept in nrmgrp. load copies the table into a sorted Mapping, and
 * resolve searches it from the exact rule to ever wider ones. unmappedExpenses puts real expense
 * lines through the same search to list those that no rule reaches. set and replaceAll check their
 * rules before a transaction opens and share writeRule for the write. A Mapping is a copy in
 * memory, so a change to the table shows only in one loaded afterwards.
 */
#include "engine/norm/CostGroups.h"

#include "engine/core/Db.h"

#include <QSet>

#include <algorithm>

namespace CostGroups {
namespace {
struct GroupText {
    const char* code;
    const char* description;
};

// The position here is the numeric value of the group: code() and description() index the table by
// a cast, so its order has to follow the Group enum.
const std::array<GroupText, Count> Texts{{
    {"ОТ1", "Оплата труда и начисления персонала, непосредственно оказывающего услугу"},
    {"МЗ", "Материальные запасы и особо ценное движимое имущество, потребляемые при оказании услуги"},
    {"ИНЗ", "Иные затраты, непосредственно связанные с оказанием услуги"},
    {"КУ", "Коммунальные услуги"},
    {"СНИ", "Содержание объектов недвижимого имущества (включая аренду)"},
    {"СОЦДИ", "Содержание объектов особо ценного движимого имущества"},
    {"УС", "Услуги связи"},
    {"ТУ", "Транспортные услуги"},
    {"ОТ2", "Оплата труда и начисления прочего персонала"},
    {"ПНЗ", "Прочие затраты на общехозяйственные нужды"},
    {"УН", "Налоги на имущество (вне норматива)"},
}};

void checkRule(const Rule& rule) {
    if (rule.kosg < 1)
        throw KovError(QStringLiteral("КОСГУ должен быть больше 0: %1").arg(rule.kosg));
    if (rule.kodst < 0)
        throw KovError(
            QStringLiteral("Статья не может быть меньше 0: %1 (КОСГУ %2)").arg(rule.kodst).arg(rule.kosg));
}

// Tries the update first and inserts only when it reports no affected row, so a key that is
// already stored keeps its single row. The caller owns the transaction around both statements.
void writeRule(const QSqlDatabase& db, const Rule& rule) {
    QSqlQuery update = runQuery(
        db, QStringLiteral("update nrmgrp set grpz=:grpz, grpr=:grpr where kosg=:kosg and kodst=:kodst"),
        {{"grpz", code(rule.direct)},
         {"grpr", code(rule.common)},
         {"kosg", rule.kosg},
         {"kodst", rule.kodst}});
    if (update.numRowsAffected() > 0)
        return;
    runQuery(
        db,
        QStringLiteral("insert into nrmgrp (kosg, kodst, grpz, grpr) values (:kosg, :kodst, :grpz, :grpr)"),
        {{"kosg", rule.kosg},
         {"kodst", rule.kodst},
         {"grpz", code(rule.direct)},
         {"grpr", code(rule.common)}});
}
} // namespace

QString code(Group group) {
    return QString::fromUtf8(Texts[size_t(group)].code);
}

QString description(Group group) {
    return QString::fromUtf8(Texts[size_t(group)].description);
}

// Trims and uppercases the text before comparing, so " мз " gives MZ. Unknown or empty text gives
// no group, and the caller chooses the fallback.
std::optional<Group> fromCode(const QString& text) {
    const QString wanted = text.trimmed().toUpper();
    for (Group group : All)
        if (code(group) == wanted)
            return group;
    return std::nullopt;
}

bool isDirectNeed(Group group) {
    return group == Group::OT1 || group == Group::MZ || group == Group::INZ;
}

Mapping::Mapping(std::vector<Rule> rules) : rules_(std::move(rules)) {
    // find does a binary search and depends on this order. Duplicate keys are not checked here,
    // and which of them find would return is not defined.
    std::sort(rules_.begin(), rules_.end(), [](const Rule& a, const Rule& b) {
        return std::pair(a.kosg, a.kodst) < std::pair(b.kosg, b.kodst);
    });
}

const Rule* Mapping::find(int kosg, int kodst) const {
    const auto at = std::lower_bound(
        rules_.begin(), rules_.end(), std::pair(kosg, kodst),
        [](const Rule& r, const std::pair<int, int>& key) { return std::pair(r.kosg, r.kodst) < key; });
    // lower_bound stops at the first rule not below the key, which may be a neighbour: with rules
    // for 340 and 350, a search for 345 lands on 350, and the comparison turns that into null. The
    // pointer refers into rules_, so it is good only while the mapping lives.
    return at != rules_.end() && at->kosg == kosg && at->kodst == kodst ? &*at : nullptr;
}

Resolved Mapping::resolve(int kosg, int kodst) const {
    const Rule* rule = find(kosg, kodst);
    if (!rule)
        rule = find(kosg, 0);
    // Integer division cuts the last digits: (346, 5) tries (346, 5), (346, 0), (340, 0) and then
    // (300, 0). These wider steps look only at article 0, so a rule for one article of 340 is not
    // inherited by 346. The bounds keep a short code from being cut to 0.
    if (!rule && kosg >= 10)
        rule = find(kosg / 10 * 10, 0);
    if (!rule && kosg >= 100)
        rule = find(kosg / 100 * 100, 0);
    if (!rule)
        return {UnmappedDirect, UnmappedCommon, false};
    return {rule->direct, rule->common, true};
}

Mapping load(const QSqlDatabase& db) {
    QSqlQuery q =
        runQuery(db, QStringLiteral("select kosg, kodst, grpz, grpr from nrmgrp order by kosg, kodst"));
    std::vector<Rule> rules;
    while (nextRow(q)) {
        // The table's checks admit only the groups' codes.
        rules.push_back({q.value(0).toInt(), q.value(1).toInt(),
                         fromCode(q.value(2).toString()).value_or(UnmappedDirect),
                         fromCode(q.value(3).toString()).value_or(UnmappedCommon)});
    }
    return Mapping(std::move(rules));
}

std::vector<UnmappedExpense> unmappedExpenses(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2) {
    const Mapping mapping = load(db);
    QSqlQuery q =
        runQuery(db,
                 QStringLiteral("select z.kosg, z.kodst, sum(z.summa) from zatr1c z join spruslc s on "
                                "s.kodusl=z.usl where z.fd>=:fd1 and z.fd<=:fd2 and z.kvd=4 and "
                                "s.kodzp>0 and s.kodzp<=100 group by z.kosg, z.kodst order by 1, 2"),
                 {{"fd1", fd1}, {"fd2", fd2}});
    std::vector<UnmappedExpense> result;
    // The query cannot tell what is mapped, because a code may be covered by its ten or hundred;
    // resolve decides it by the same steps as the calculation.
    while (nextRow(q))
        if (!mapping.resolve(q.value(0).toInt(), q.value(1).toInt()).mapped)
            result.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()});
    return result;
}

void set(const QSqlDatabase& db, const Rule& rule) {
    checkRule(rule);
    TransactionScope tx(db);
    writeRule(db, rule);
    tx.commit();
}

void replaceAll(const QSqlDatabase& db, const std::vector<Rule>& rules) {
    // The whole list is checked before the transaction starts, so a refused list has changed
    // nothing.
    QSet<std::pair<int, int>> keys;
    for (const Rule& rule : rules) {
        checkRule(rule);
        if (keys.contains({rule.kosg, rule.kodst}))
            throw KovError(
                QStringLiteral("КОСГУ %1, статья %2 указаны дважды").arg(rule.kosg).arg(rule.kodst));
        keys.insert({rule.kosg, rule.kodst});
    }
    TransactionScope tx(db);
    // Only the rules that went or changed are touched, so the change log names exactly those.
    QSqlQuery stored = runQuery(db, QStringLiteral("select kosg, kodst from nrmgrp"));
    // The keys are gathered first and deleted afterwards, so the table does not change while the
    // query over it is still being read. An empty list of rules makes every stored key go.
    std::vector<std::pair<int, int>> gone;
    while (nextRow(stored))
        if (!keys.contains({stored.value(0).toInt(), stored.value(1).toInt()}))
            gone.emplace_back(stored.value(0).toInt(), stored.value(1).toInt());
    for (const auto& [kosg, kodst] : gone)
        runQuery(db, QStringLiteral("delete from nrmgrp where kosg=:kosg and kodst=:kodst"),
                 {{"kosg", kosg}, {"kodst", kodst}});
    for (const Rule& rule : rules)
        writeRule(db, rule);
    tx.commit();
}

} // namespace CostGroups
