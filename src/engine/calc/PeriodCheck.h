#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What a user is told about the period of a calculation before it runs. The run takes whole months: the
// months whose first day lies within the period (stored months are first days), so a start after the
// 1st leaves its own month out, and an end after the 1st takes its month whole.

// The months a run over the period takes, named as the month fields name them: "декабрь 2026",
// "сентябрь – ноябрь 2026", "ноябрь 2026 – февраль 2027"; "ни одного месяца" for a period that holds no
// first day of a month; empty while a date is missing.
QString periodMonthsText(QDate fd1, QDate fd2);

// A warning for each of the two dates that is valid and not the first of its month; empty otherwise.
QStringList periodWarnings(QDate fd1, QDate fd2);

// The refusal of a date field whose text is no date (an impossible or incompletely typed date).
QString invalidDateText(const QString& fieldCaption, const QString& typed);

// The refusal of a period with a date missing or its start after its end; empty for a usable period. The
// calculation and the initial payroll import say the same.
QString periodRefusal(QDate fd1, QDate fd2);
