#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The cost groups of the normative cost per unit of service and the mapping of budget classification
// codes (kosg, optionally refined by article) to them (table nrmgrp).
namespace CostGroups {

// In the order of the form: the groups of the costs directly related to the service, then those of the
// common needs, then the property taxes, which stay outside the normative.
enum class Group { OT1, MZ, INZ, KU, SNI, SOCDI, US, TU, OT2, PNZ, UN };
inline constexpr int Count = 11;
inline constexpr int NormativeCount = 10; // ОТ1 … ПНЗ
inline constexpr std::array<Group, Count> All{Group::OT1, Group::MZ,    Group::INZ, Group::KU,
                                              Group::SNI, Group::SOCDI, Group::US,  Group::TU,
                                              Group::OT2, Group::PNZ,   Group::UN};

// "ОТ1", "МЗ", …, "УН".
QString code(Group group);
// The group's description, for headings and the mapping window.
QString description(Group group);
std::optional<Group> fromCode(const QString& code);
// ОТ1, МЗ, ИНЗ: the costs directly related to the service (Nнепоср).
bool isDirectNeed(Group group);
// Where the lines of a code without a mapping are counted.
inline constexpr Group UnmappedDirect = Group::INZ;
inline constexpr Group UnmappedCommon = Group::PNZ;

// One row of the mapping. `kodst` 0: every article of the code without a row of its own.
struct Rule {
    int kosg = 0;
    int kodst = 0;
    Group direct = Group::INZ;
    Group common = Group::PNZ;
};

struct Resolved {
    Group direct;
    Group common;
    bool mapped; // false: no rule reaches the code; counted under ИНЗ / ПНЗ until mapped
};

class Mapping {
public:
    Mapping() = default;
    explicit Mapping(std::vector<Rule> rules);

    const std::vector<Rule>& rules() const { return rules_; }

    // The rule of (kosg, kodst), else of (kosg, every article), else of the code's ten (340 for 341..349),
    // else of its hundred (200 for 2xx); unmapped when none.
    Resolved resolve(int kosg, int kodst) const;

private:
    const Rule* find(int kosg, int kodst) const;
    std::vector<Rule> rules_; // ordered by (kosg, kodst)
};

// The expense lines of months fd1..fd2 that take part in a calculation (kind of activity 4, a cost service
// of a calculation service or common) and whose code no rule maps, summed per code and article.
struct UnmappedExpense {
    int kosg = 0;
    int kodst = 0;
    double amount = 0;
};
std::vector<UnmappedExpense> unmappedExpenses(const QSqlDatabase& db, const QDate& fd1, const QDate& fd2);

// Reads the mapping; throws DbError.
Mapping load(const QSqlDatabase& db);

// Adds or changes the rule of (kosg, kodst) alone. Throws KovError for a code below 1 or an article below 0.
void set(const QSqlDatabase& db, const Rule& rule);

// Replaces the whole mapping in one transaction (the administrator's window): all of it or nothing. Two
// rules of one (kosg, kodst), a code below 1 or an article below 0 are refused with a KovError naming them.
void replaceAll(const QSqlDatabase& db, const std::vector<Rule>& rules);

} // namespace CostGroups
