/*
 * Maps each command name typed after kovctl to the function that runs it, so a new command becomes
 * reachable by name through an entry here.
 */
#include "KovctlCommands.h"

const std::map<QString, KovctlCommand>& kovctlCommands() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Were a name entered twice, the map would keep one entry and drop the other
    // without an error.
    static const std::map<QString, KovctlCommand> table = {
        {QStringLiteral("init-db"), cmdInitDb},
        {QStringLiteral("user"), cmdUser},
        {QStringLiteral("calc"), cmdCalc},
        {QStringLiteral("report"), cmdReport},
        {QStringLiteral("import-costs"), cmdImportCosts},
        {QStringLiteral("payroll-pack"), cmdPayrollPack},
        {QStringLiteral("import-payroll"), cmdImportPayroll},
        {QStringLiteral("check"), cmdCheck},
        {QStringLiteral("compare"), cmdCompare},
        {QStringLiteral("volume"), cmdVolume},
        {QStringLiteral("cost-group"), cmdCostGroup},
        {QStringLiteral("normative"), cmdNormative},
        {QStringLiteral("approve"), cmdApprove},
        {QStringLiteral("unapprove"), cmdUnapprove},
        {QStringLiteral("close-month"), cmdCloseMonth},
        {QStringLiteral("open-month"), cmdOpenMonth},
        {QStringLiteral("log"), cmdLog},
        {QStringLiteral("upgrade-db"), cmdUpgradeDb},
        {QStringLiteral("backup"), cmdBackup},
        {QStringLiteral("restore"), cmdRestore},
    };
    return table;
}
