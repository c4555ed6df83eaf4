#pragma once

#include <QString>

// The session record: one per process, created and freed by the data module.
struct TSessionParams {
    QString SkinName;
    qint32 UserStatus = 0;
    QString UserName; // the signed-in login name, upper case
    QString IniFileName;
    QString IniSection;
};

extern TSessionParams* c_p;
