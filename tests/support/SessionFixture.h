#pragma once

#include "TestDatabase.h"

#include "windows/core/Udm.h"

#include <memory>

// A signed-in session on a fresh database, as the desktop program has it after start-up: the data module
// `dm` with `c_p`, both connections open, settings files in the fixture's folder.
class SessionFixture {
public:
    explicit SessionFixture(qint32 userStatus = 0, const QString& computerName = QStringLiteral("WS1"));
    ~SessionFixture();

    TestDatabase database;
    QSqlDatabase conn() const;
    QString iniFile() const;
};
