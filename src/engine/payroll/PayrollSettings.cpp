#include "engine/payroll/PayrollSettings.h"

#include "engine/core/IniFile.h"

namespace {
const QString Section = QStringLiteral("Options");
const QString PathZP = QStringLiteral("PathZP");
const QString ModeZP = QStringLiteral("ModeZP");
const QString PathNSI = QStringLiteral("PathNSI");
const QString ModeNSI = QStringLiteral("ModeNSI");

// The monthly window's defaults are relative to the program's folder and written the Windows way, as
// workstations that share kov.ini with Windows machines have them; resolvePayrollPath() takes either form.
// The initial import is an administrator's job on the machine that holds the payroll export, so its
// defaults are fixed absolute paths: the folder a Linux installation keeps that export in.
PayrollSettings defaults(PayrollImportKind kind) {
    if (kind == PayrollImportKind::Monthly)
        return {{QStringLiteral("..\\BAS\\VELMO\\pbase01.bas"), 0},
                {QStringLiteral("..\\BAS\\VELMO\\refbase2.bas"), 0}};
    return {{QStringLiteral("/var/lib/kov/payroll/pbase01.bas"), 32},
            {QStringLiteral("/var/lib/kov/payroll/refbase2.bas"), 32}};
}

// A mode that is missing or no whole number gives the window's default, so a hand-edited file can
// never stop the window from opening.
int modeValue(const IniFile::Document& ini, const QString& key, int fallback) {
    if (!ini.contains(Section, key))
        return fallback;
    bool ok = false;
    const int mode = ini.value(Section, key).trimmed().toInt(&ok);
    return ok ? mode : fallback;
}
} // namespace

PayrollSettings readPayrollSettings(const QString& iniFile, PayrollImportKind kind) {
    const IniFile::Document ini = IniFile::Document::load(iniFile);
    PayrollSettings s = defaults(kind);
    if (ini.contains(Section, PathZP))
        s.payroll.path = ini.value(Section, PathZP);
    s.payroll.mode = modeValue(ini, ModeZP, s.payroll.mode);
    if (ini.contains(Section, PathNSI))
        s.reference.path = ini.value(Section, PathNSI);
    s.reference.mode = modeValue(ini, ModeNSI, s.reference.mode);
    return s;
}

void writePayrollSettings(const QString& iniFile, const PayrollSettings& settings) {
    // All four keys in one replacement of the file: another workstation never reads half of them.
    IniFile::Document ini = IniFile::Document::load(iniFile);
    ini.setValue(Section, PathZP, settings.payroll.path);
    ini.setValue(Section, ModeZP, QString::number(settings.payroll.mode));
    ini.setValue(Section, PathNSI, settings.reference.path);
    ini.setValue(Section, ModeNSI, QString::number(settings.reference.mode));
    if (ini.isModified())
        ini.save();
}
