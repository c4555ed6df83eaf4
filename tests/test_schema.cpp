// The database created from db/: every table of the program, UTF8 text, and the rights of the two accounts.
#include "support/TestDatabase.h"

#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"

#include <QSqlRecord>
#include <QTest>

// Checks what the creation scripts leave behind by using the database rather than reading its
// catalogue: columns come from a select, rights from statements that must succeed or raise
// DbError. The database tests each make their own TestDatabase and connect as admin or user, so
// none relies on rows from another. The last test needs no database: it feeds script text to
// DatabaseCreator::splitStatements and compares the statements that come out.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void tablesAndColumns_data();
    void tablesAndColumns();
    void russianTextKeepsItsLength();
    void userAccountCannotReadUsers();
    void adminAccountMaintainsUsers();
    void splitStatements();
};

void TestSchema::tablesAndColumns_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // The row is named after its table, so a failure names it. The list is split at bare commas: a
    // space after one would become part of the column name and fail the comparison.
    auto row = [](const char* t, const char* cols) {
        QTest::newRow(t) << QString::fromLatin1(t) << QString::fromLatin1(cols).split(QLatin1Char(','));
    };
    row("sprrfp", "usr,pass,sts");
    row("sprorg", "korg,nm,ksv");
    row("otzkpn", "kp,owner,tn,sname,fname");
    row("sprusl", "usl,nm,nmkl,kodkl,prb,kodz");
    row("sprkd", "kd,nm");
    row("zpusl", "kp,fd,usl,kod,knu,np,sob,fd1,kd,summa,days,srcf,srcr");
    row("mtusl", "kp,fd,usl,hours,hoursd");
    row("lsusl", "kp,fd,usl,k,kd");
    row("spruslz", "usl,nmkl,kodkl");
    row("zatr1c", "fd,kodr,usl,kosg,kvd,kodst,kodmat,vol,summa");
    row("spruslc", "kodusl,nm1,kodzp");
    row("sprkosg", "kosg");
    row("sprst", "kodst,kosg,nm1,nm2");
    row("spreiz", "keiz,nm");
    row("sprtmc", "ktmc,kod1c,nm,keiz");
    row("implock", "kind,tm");
    row("rsjrn", "npp,fd1,fd2,summa,hours,sts,apusr,aptm,runusr,runtm,inhash");
    row("rskpuz", "npp,kp,usl,dol,uslz,summa,hours");
    row("rskpur", "npp,kp,usl,dol,uslz,summa,hours,pr,proc");
    row("rschu", "npp,usl,fd1,fd2,summa,hours,proc");
    row("rschur", "npp,usl,summa,hours,proc,summaz,hoursz");
    row("rszatrz", "npp,usl,kosg,kodst,kodmat,uslc,summa,vol");
    row("rszatrr", "npp,usl,kosg,kodst,kodmat,uslc,summa,vol,pr");
}

void TestSchema::tablesAndColumns() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestDatabase tdb;
    QSqlDatabase db = tdb.admin();
    // Even an empty table gives a record with its column names, so no rows are inserted first.
    QSqlQuery q = runQuery(db, QStringLiteral("select * from ") + table);
    QSqlRecord record = q.record();
    // Comparing the count first catches a column missing from the list above, and keeps the
    // indexing below in range.
    QCOMPARE(record.count(), columns.size());
    // Firebird reports unquoted names in upper case, hence toLower. The order of columns counts
    // too.
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(record.fieldName(i).toLower(), columns[i]);
}

void TestSchema::russianTextKeepsItsLength() {
    TestDatabase tdb;
    QSqlDatabase db = tdb.user();
    const QString name = QString(40, QChar(0x0416)); // 40 Cyrillic letters fill string(40)
    runQuery(db, QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(1,0,0,:s)"), {{"s", name}});
    QCOMPARE(scalar(db, QStringLiteral("select sname from otzkpn where kp=1")).toString(), name);
    // The name is now 41 letters. It must be refused, not cut to 40, and the new kp keeps the
    // first row from causing the refusal.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             runQuery(db, QStringLiteral("insert into otzkpn (kp,sname) values(2,:s)"),
                                      {{"s", name + QStringLiteral("Ж")}}));
}

void TestSchema::userAccountCannotReadUsers() {
    TestDatabase tdb;
    QSqlDatabase usr = tdb.user();
    QVERIFY_THROWS_EXCEPTION(DbError, runQuery(usr, QStringLiteral("select * from sprrfp")));
    QVERIFY_THROWS_EXCEPTION(
        DbError, runQuery(usr, QStringLiteral("insert into sprrfp (usr,pass,sts) values('X','y',0)")));
    // ...but works on every other table.
    runQuery(usr, QStringLiteral("insert into sprorg (korg,nm) values(1,'Школа')"));
    // Nothing is compared after these statements: runQuery raises DbError on a missing right, so
    // reaching the end is the result.
    runQuery(usr, QStringLiteral("update sprorg set ksv=2 where korg=1"));
    runQuery(usr, QStringLiteral("delete from sprorg where korg=1"));
    runQuery(usr, QStringLiteral("insert into rsjrn (npp) values(1)"));
}

void TestSchema::adminAccountMaintainsUsers() {
    TestDatabase tdb;
    QSqlDatabase adm = tdb.admin();
    runQuery(adm, QStringLiteral("insert into sprrfp (usr,pass,sts) values('ADMIN','x',0)"));
    runQuery(adm, QStringLiteral("update sprrfp set sts=1 where usr='ADMIN'"));
    QCOMPARE(scalar(adm, QStringLiteral("select sts from sprrfp where usr='ADMIN'")).toInt(), 1);
}

void TestSchema::splitStatements() {
    const QStringList s = DatabaseCreator::splitStatements(
        QStringLiteral("-- comment\ncreate table a (\n  x integer\n);\n\ninsert into a values(1);\n"));
    // The comment line and blank line yield no statements, and the closing semicolons are dropped
    // while inner line breaks stay.
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0], QStringLiteral("create table a (\n  x integer\n)"));
    QCOMPARE(s[1], QStringLiteral("insert into a values(1)"));

    // A trigger's body holds semicolons: "set term" ends its statement elsewhere, as in isql.
    const QStringList t = DatabaseCreator::splitStatements(
        QStringLiteral("set term ^ ;\ncreate trigger t for a before insert as\nbegin\n  new.x = 1;\nend^\n"
                       "set term ; ^\ninsert into a values(2);\n"));
    // Neither "set term" line is returned. The semicolon after "new.x = 1" stays in the body, and
    // the second "set term" makes the semicolon end statements again.
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[0], QStringLiteral("create trigger t for a before insert as\nbegin\n  new.x = 1;\nend"));
    QCOMPARE(t[1], QStringLiteral("insert into a values(2)"));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
