#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What a calculation run is asked to do: calculation `npp` over the months fd1..fd2, both included.
// A new calculation (isNew) takes the next free number when `npp` is already in the journal by the time
// the run writes its journal row; an existing one is run again under its own number.
struct CalcRequest {
    int npp = 0;
    QDate fd1;
    QDate fd2;
    bool isNew = false;
};

// Non-core employees whose distributed hours do not add up to their unassigned hours.
struct HoursDiagnostics {
    static constexpr int MaxTexts = 10;
    int count = 0; // all such employees of the run
    QStringList
        texts; // the first MaxTexts of them, "Не удалось распределить часы сотрудника <name>: остаток <N> ч"
    // One text for the end of the run: the names, then the count; empty when every employee adds up.
    QString message() const;
};

struct CalcOutcome {
    int npp = 0;                // the number the results were written under
    bool numberChanged = false; // a new calculation's number was taken meanwhile and the next free one used
    HoursDiagnostics diagnostics;
    int failedRows = 0; // rows refused by the database, each already reported to the sink
};

// The steps of a run's progress bar; the run takes 13 of them and then fills the bar.
inline constexpr int CalcProgressSteps = 20;
