/*
 * Starts the data module on a fresh database, with a sign-in callback that accepts at once and
 * sets the given status.
 */
#include "SessionFixture.h"

#include <QDir>
#include <QTest>

SessionFixture::SessionFixture(qint32 userStatus, const QString& computerName) {
    dm = new Tdm({QDir(database.folder()).filePath(QStringLiteral("kov")), computerName}, [userStatus] {
        c_p->UserStatus = userStatus;
        return true;
    });
    if (!dm->DataModuleCreate())
        QTest::qFail("start-up of the test session failed", __FILE__, __LINE__);
}

SessionFixture::~SessionFixture() {
    // The database member outlives this body, so its folder still exists while the module closes.
    delete dm;
    dm = nullptr;
}

QSqlDatabase SessionFixture::conn() const {
    return dm->conn();
}

QString SessionFixture::iniFile() const {
    return QDir(database.folder()).filePath(QStringLiteral("kov.ini"));
}
