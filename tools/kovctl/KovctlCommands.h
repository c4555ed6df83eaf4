#pragma once

#include "KovctlContext.h"

#include <QString>

#include <map>

// kovctl's commands by the name typed after kovctl, and its usage (--help), whose command list the
// manual page is made from (tools/kovctl/Usage.txt).
const std::map<QString, KovctlCommand>& kovctlCommands();
extern const char* const KovctlUsage;

int cmdInitDb(const KovctlContext& ctx);        // CmdInitDb.cpp
int cmdUser(const KovctlContext& ctx);          // CmdUser.cpp
int cmdCalc(const KovctlContext& ctx);          // CmdCalc.cpp
int cmdReport(const KovctlContext& ctx);        // CmdReport.cpp
int cmdImportCosts(const KovctlContext& ctx);   // CmdImportCosts.cpp
int cmdPayrollPack(const KovctlContext& ctx);   // CmdPayrollPack.cpp
int cmdImportPayroll(const KovctlContext& ctx); // CmdImportPayroll.cpp
int cmdCheck(const KovctlContext& ctx);         // CmdCheck.cpp
int cmdCompare(const KovctlContext& ctx);       // CmdCompare.cpp
int cmdVolume(const KovctlContext& ctx);        // CmdNormative.cpp
int cmdCostGroup(const KovctlContext& ctx);     // CmdNormative.cpp
int cmdNormative(const KovctlContext& ctx);     // CmdNormative.cpp
int cmdApprove(const KovctlContext& ctx);       // CmdApproval.cpp
int cmdUnapprove(const KovctlContext& ctx);     // CmdApproval.cpp
int cmdCloseMonth(const KovctlContext& ctx);    // CmdMonths.cpp
int cmdOpenMonth(const KovctlContext& ctx);     // CmdMonths.cpp
int cmdLog(const KovctlContext& ctx);           // CmdLog.cpp
int cmdUpgradeDb(const KovctlContext& ctx);     // CmdDatabase.cpp
int cmdBackup(const KovctlContext& ctx);        // CmdDatabase.cpp
int cmdRestore(const KovctlContext& ctx);       // CmdDatabase.cpp
