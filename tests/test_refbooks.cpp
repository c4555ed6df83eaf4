// The list and edit conventions, shown through the organizations and services books: proposed codes,
// saving and its refusals, closing with unsaved changes, delete with confirmation and rollback, choosing a
// row only where the list was opened to pick one, the keys.
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/core/Db.h"
#include "windows/core/Umain.h"
#include "windows/costs/Ezatrzs.h"
#include "windows/entry/EntryPanel.h"
#include "windows/refbooks/Uspr01e.h"
#include "windows/refbooks/Uspr01s.h"
#include "windows/refbooks/Uspr02s.h"
#include "windows/refbooks/Uspr03e.h"
#include "windows/refbooks/Uspr03s.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {
// Compared in full with the error shown on a double-click in an empty list, so rewording the
// message in the window means changing it here too.
const QString NothingSelected = QStringLiteral("Не выбрана ни одна запись!");

// The table name is joined into the SQL text because an identifier cannot be bound as a parameter.
// Pass plain table names such as "sprorg".
int count(const QString& table) {
    return scalar(dm->conn(), QStringLiteral("select count(*) from ") + table).toInt();
}

// The codes of a book by code; organizations with their consolidated-base code ("korg ksv").
QStringList storedCodes(const QString& table) {
    // Every table name other than "sprorg" falls through to the services query, so a third book
    // would need its own branch here.
    const bool organizations = table == QLatin1String("sprorg");
    QSqlQuery q =
        runQuery(dm->conn(), organizations ? QStringLiteral("select korg,ksv from sprorg order by korg")
                                           : QStringLiteral("select usl from spruslz order by usl"));
    QStringList rows;
    while (q.next()) {
        // Builds one string per row: korg 1 with ksv 5 gives "1 5", and a service with usl 1 gives
        // "1". A NULL ksv is spelled out because toInt() or toString() would blur it with 0 or an
        // empty text, and the tests have to tell "1 0" from "1 NULL".
        QString row = q.value(0).toString();
        if (organizations)
            row += QLatin1Char(' ') + (q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString());
        rows << row;
    }
    return rows;
}

// An edit window of the organizations (sprorg) or the services (spruslz), with its name field.
struct Editor {
    std::unique_ptr<TfmAbstrSprEd> window;
    // Borrowed from the window, which the struct owns: do not use either field pointer after the
    // window is reset or the Editor goes out of scope.
    MemoField* name = nullptr;
    IntegerField* code = nullptr;
};
// Opens the window on the row with this key, or on a new record when the key is nullopt. It is
// loaded before it is shown, and it is really shown because the callers send it key presses and
// check isVisible().
Editor openEditor(const QString& table, std::optional<int> key) {
    Editor e;
    if (table == QLatin1String("sprorg")) {
        // The typed pointer is kept after the base-class pointer takes ownership, since edNM and
        // edKORG are reached through the concrete window type.
        auto* o = new TfmSpr01e;
        e.window.reset(o);
        e.name = o->edNM;
        e.code = o->edKORG;
    } else {
        auto* s = new TfmSpr03e;
        e.window.reset(s);
        e.name = s->edNM;
        e.code = s->edKORG;
    }
    e.window->load(key);
    e.window->show();
    // A warning stands in for QVERIFY here: that macro returns without a value on failure, which
    // does not compile in a function returning an Editor. The caller's own visibility checks then
    // fail the test.
    if (!QTest::qWaitForWindowExposed(e.window.get()))
        qWarning("the edit window is not shown");
    return e;
}

// Writes the row directly in SQL, past the checks of the edit windows. An organization gets ksv 1
// and a service gets kodkl '900'; refusedSaveOnClosingStays expects to find that '900' unchanged,
// so altering the default breaks it.
void addRecord(const QString& table, int code, const QString& name) {
    runQuery(dm->conn(),
             table == QLatin1String("sprorg")
                 ? QStringLiteral("insert into sprorg (korg,nm,ksv) values(:k,:n,1)")
                 : QStringLiteral("insert into spruslz (usl,nmkl,kodkl) values(:k,:n,'900')"),
             {{"k", code}, {"n", name}});
}

// Mind the column names: a service's name is in nmkl and is edited through edNM, while the
// window's edNMKL field edits kodkl. The matching of field and column is therefore not by name.
QString storedName(const QString& table, int code) {
    return scalar(dm->conn(),
                  table == QLatin1String("sprorg") ? QStringLiteral("select nm from sprorg where korg=:k")
                                                   : QStringLiteral("select nmkl from spruslz where usl=:k"),
                  {{"k", code}})
        .toString();
}

// The question asked when a window with changes is closed. The tests compare the whole text, and
// often the whole list of messages, so a second question or an extra error fails them as well.
const QString SaveChanges = QStringLiteral("Сохранить изменения?");
} // namespace

// Each test builds its own SessionFixture and counts on the books being empty at that point:
// proposed code 1 and the exact row counts depend on it. Rows are prepared with SQL, the windows
// are then driven by actions, keys or clicks, and the outcome is read back from the tables.
// ScriptedMessages records what would be shown and gives the queued answers, so an answer has to
// be queued before the action that asks.
class TestRefbooks : public QObject {
    Q_OBJECT
private slots:
    void proposedCode_data();
    void proposedCode();
    void newOrganizationIsSaved();
    void duplicateCodeKeepsWindowOpenWithDatabaseMessage();
    void codeOfNewRecord_data();
    void codeOfNewRecord();
    void editingKeepsTheCode();
    void rowsUnderZeroOrBelowAreEdited_data();
    void rowsUnderZeroOrBelowAreEdited();
    void serviceRoundTrip();
    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void unchangedOrRevertedClosesWithoutAsking();
    void refusedSaveOnClosingStays();
    void organizationsAreSortedByCode();
    void emptyListDisablesRowActions();
    void enterFillsCallerAndEscLeavesItAlone();
    void deleteAsksAndRemoves_data();
    void deleteAsksAndRemoves();
    void failedDeleteRollsBack();
    void addRefreshesOnlyWhenSaved();
    void saveAndCancelKeys();
    void menuListOffersNoContinue_data();
    void menuListOffersNoContinue();
    void pickerOffersContinue();
};

void TestRefbooks::proposedCode_data() {
    QTest::addColumn<QString>("table");
    // Complete SQL statements, run in the order listed before the window is loaded.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("proposed");
    QTest::newRow("organizations, empty") << "sprorg" << QStringList{} << 1;
    // Gaps are not filled: with codes 3 and 17 in the book the proposal is 18, one above the
    // highest, and not 1 or 4.
    QTest::newRow("organizations, gaps") << "sprorg"
                                         << QStringList{"insert into sprorg (korg,nm) values(3,'a')",
                                                        "insert into sprorg (korg,nm) values(17,'b')"}
                                         << 18;
    QTest::newRow("services, empty") << "spruslz" << QStringList{} << 1;
    // Once code 1 is deleted only 5 is left, so the proposal is 5 + 1 = 6. Counting the rows would
    // give 2 and looking for the first free code would give 1, so this row rules out both ways.
    QTest::newRow("services, after deleting the last")
        << "spruslz"
        << QStringList{"insert into spruslz (usl,nmkl) values(1,'a')",
                       "insert into spruslz (usl,nmkl) values(5,'b')", "delete from spruslz where usl=1"}
        << 6;
}

void TestRefbooks::proposedCode() {
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    QFETCH(int, proposed);
    SessionFixture session;
    // The rows must be in the table before load(), which is where the window works out the code it
    // proposes.
    for (const QString& sql : rows)
        runQuery(dm->conn(), sql);
    if (table == QLatin1String("sprorg")) {
        TfmSpr01e w;
        w.load(std::nullopt);
        QCOMPARE(w.edKORG->number(), proposed);
        // A proposal is not binding: the code field of a new record stays open for typing, in
        // contrast to an existing record, where editingKeepsTheCode expects it disabled.
        QVERIFY(w.edKORG->isEnabled());
    } else {
        TfmSpr03e w;
        w.load(std::nullopt);
        QCOMPARE(w.edKORG->number(), proposed);
        QVERIFY(w.edKORG->isEnabled());
    }
}

void TestRefbooks::newOrganizationIsSaved() {
    SessionFixture session;
    ScriptedMessages messages;
    TfmSpr01e w;
    w.load(std::nullopt);
    // The code field is left alone, so the record must be stored under the proposed code, 1 in an
    // empty book. The name holds a line break to show that it survives the trip to the table and
    // back.
    w.edKSV->setText(QStringLiteral("42"));
    w.edNM->setPlainText(QStringLiteral("МБУ «Дом культуры»\nфилиал"));
    w.trigger(CommonAction::Save);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(w.saved());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QSqlQuery q = runQuery(dm->conn(), QStringLiteral("select korg,nm,ksv from sprorg"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QStringLiteral("МБУ «Дом культуры»\nфилиал"));
    QCOMPARE(q.value(2).toInt(), 42);
}

void TestRefbooks::duplicateCodeKeepsWindowOpenWithDatabaseMessage() {
    SessionFixture session;
    ScriptedMessages messages;
    runQuery(dm->conn(), QStringLiteral("insert into spruslz (usl,nmkl) values(4,'Концерты')"));
    TfmSpr03e w;
    w.load(std::nullopt);
    // The window proposed 5, one above the existing 4; typing 4 over it forces the clash on the
    // primary key.
    w.edKORG->setNumber(4);
    w.edNM->setPlainText(QStringLiteral("Дубль"));
    w.edNMKL->setPlainText(QStringLiteral("900"));
    w.trigger(CommonAction::Save);
    QVERIFY(!w.saved());
    // A dialog's result is 0 until it is accepted, so this shows that the failed insert did not
    // accept the window.
    QCOMPARE(w.result(), 0);
    const QStringList errors = messages.texts(ScriptedMessages::Kind::Error);
    QCOMPARE(errors.size(), 1);
    // The text comes from the database, so it is matched loosely by a word that points to the key
    // constraint and not compared in full.
    QVERIFY2(errors[0].contains(QLatin1String("PRIMARY")) || errors[0].contains(QLatin1String("unique")),
             qPrintable(errors[0]));
    QCOMPARE(w.edNM->toPlainText(), QStringLiteral("Дубль")); // typed values stay
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select nmkl from spruslz where usl=4")).toString(),
             QStringLiteral("Концерты"));
    // The connection is usable afterwards: nothing was left half done.
    w.edKORG->setNumber(5);
    // The same window is saved again with only the code changed to the free 5. The book then holds
    // two rows: the original 4, with its name untouched, and the new 5.
    w.trigger(CommonAction::Save);
    QVERIFY(w.saved());
    QCOMPARE(count(QStringLiteral("spruslz")), 2);
}

void TestRefbooks::codeOfNewRecord_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<int>>("existing"); // codes already in the book
    QTest::addColumn<QString>("proposed");    // the code field after Add
    QTest::addColumn<QString>("typed");       // what the user leaves in it
    // Used for organizations only; the services rows pass an empty string that the test does not
    // read.
    QTest::addColumn<QString>("ksv");         // the consolidated-base code typed (organizations)
    QTest::addColumn<QString>("refusal");     // the error shown; empty when the record is saved
    QTest::addColumn<QStringList>("stored");  // storedCodes() afterwards

    const QString notPositive = QStringLiteral("Код должен быть больше нуля");
    const QString noneLeft =
        QStringLiteral("Наибольший возможный код 2147483647 уже занят: введите свободный код меньше него");
    // The lists below are typed as QList<int>, so that a row of the table can stream them straight
    // into the "existing" column.
    const QString org = QStringLiteral("sprorg"), usl = QStringLiteral("spruslz");
    const QList<int> none, largest{2147483647};

    // A new record takes a code above zero, as proposed codes are.
    QTest::newRow("organization, code 0") << org << none << "1"
                                          << "0"
                                          << "5" << notPositive << QStringList{};
    QTest::newRow("service, code 0") << usl << none << "1"
                                     << "0"
                                     << "" << notPositive << QStringList{};
    QTest::newRow("organization, code -1") << org << none << "1"
                                           << "-1"
                                           << "5" << notPositive << QStringList{};
    QTest::newRow("service, code -1") << usl << none << "1"
                                      << "-1"
                                      << "" << notPositive << QStringList{};
    // The lower boundary: 1 is the smallest code accepted, directly above the refused 0. The
    // stored row reads "1 5", the code followed by the ksv that was typed.
    QTest::newRow("organization, code 1") << org << none << "1"
                                          << "1"
                                          << "5" << QString() << QStringList{"1 5"};
    QTest::newRow("service, code 1") << usl << none << "1"
                                     << "1"
                                     << "" << QString() << QStringList{"1"};
    // The upper boundary of a signed 32-bit integer can still be typed and saved; it is one more
    // than this that cannot be represented.
    QTest::newRow("organization, largest code typed") << org << none << "1"
                                                      << "2147483647"
                                                      << "5" << QString() << QStringList{"2147483647 5"};
    // Nothing above the largest code: the field stays empty instead of proposing a negative number.
    QTest::newRow("organization, largest code taken") << org << largest << ""
                                                      << ""
                                                      << "5" << noneLeft << QStringList{"2147483647 0"};
    QTest::newRow("service, largest code taken") << usl << largest << ""
                                                 << ""
                                                 << "" << noneLeft << QStringList{"2147483647"};
    // A full top end does not close the book: a lower free code typed by hand is saved. The
    // expected rows follow numeric order, so 7 comes before 2147483647.
    QTest::newRow("organization, largest code taken, a free one typed")
        << org << largest << ""
        << "7"
        << "5" << QString() << QStringList{"7 5", "2147483647 0"};
    // Clearing a proposed code is refused and not quietly replaced by the proposal. Each book
    // words the refusal in its own way.
    QTest::newRow("organization, empty code")
        << org << none << "1"
        << ""
        << "5" << QStringLiteral("Укажите код организации") << QStringList{};
    QTest::newRow("service, empty code") << usl << none << "1"
                                         << ""
                                         << "" << QStringLiteral("Укажите номер услуги") << QStringList{};
    // Unlike the code, ksv may be left empty. It is then stored as 0 and not as NULL, hence "1 0"
    // and not "1 NULL".
    QTest::newRow("organization, empty consolidated-base code") << org << none << "1"
                                                                << "1"
                                                                << "" << QString() << QStringList{"1 0"};
}

void TestRefbooks::codeOfNewRecord() {
    QFETCH(QString, table);
    QFETCH(QList<int>, existing);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(QString, ksv);
    QFETCH(QString, refusal);
    QFETCH(QStringList, stored);
    SessionFixture session;
    ScriptedMessages messages;
    const bool organization = table == QLatin1String("sprorg");
    // Inserted before load(), as the proposal depends on the codes already present. They go in
    // through SQL because the largest code has to be there without involving the window being
    // tested.
    for (int code : existing)
        runQuery(dm->conn(),
                 organization ? QStringLiteral("insert into sprorg (korg,nm,ksv) values(:k,'Есть',0)")
                              : QStringLiteral("insert into spruslz (usl,nmkl) values(:k,'Есть')"),
                 {{"k", code}});

    std::unique_ptr<TfmAbstrSprEd> w;
    IntegerField* code = nullptr;
    MemoField* name = nullptr;
    if (organization) {
        auto* o = new TfmSpr01e;
        w.reset(o);
        o->load(std::nullopt);
        o->edKSV->setText(ksv);
        code = o->edKORG;
        name = o->edNM;
    } else {
        auto* s = new TfmSpr03e;
        w.reset(s);
        s->load(std::nullopt);
        code = s->edKORG;
        name = s->edNM;
    }
    // The text is compared and not the number, so that an empty field cannot pass for 0.
    QCOMPARE(code->text(), proposed);
    QVERIFY(code->isEnabled());
    // Set as text so that an empty string, "0" and "-1" reach the field just as the data row gives
    // them.
    code->setText(typed);
    name->setPlainText(QStringLiteral("Новая запись"));
    // The window has to be visible before Save; otherwise the isVisible() check below would say
    // nothing about whether Save closed it.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    w->trigger(CommonAction::Save);
    // An exact list: one error with this text when a refusal is expected, none when the record is
    // saved. The next two checks tie the same condition to saved() and to the window closing, so a
    // refusal that still closes the window fails.
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             refusal.isEmpty() ? QStringList{} : QStringList{refusal});
    QCOMPARE(w->saved(), refusal.isEmpty());
    QCOMPARE(w->isVisible(), !refusal.isEmpty());
    QCOMPARE(code->text(), typed); // a refused window keeps what was typed
    QCOMPARE(name->toPlainText(), QStringLiteral("Новая запись"));
    QCOMPARE(storedCodes(table), stored);
}

void TestRefbooks::editingKeepsTheCode() {
    SessionFixture session;
    runQuery(dm->conn(), QStringLiteral("insert into sprorg (korg,nm,ksv) values(7,'Старое',1)"));
    TfmSpr01e w;
    w.load(7);
    // The code identifies the row that is being updated, so it is locked once the record exists.
    QVERIFY(!w.edKORG->isEnabled());
    QCOMPARE(w.edKORG->number(), 7);
    QCOMPARE(w.edKSV->number(), 1);
    QCOMPARE(w.edNM->toPlainText(), QStringLiteral("Старое"));
    w.edKSV->setNumber(2);
    w.edNM->setPlainText(QStringLiteral("Новое"));
    w.trigger(CommonAction::Save);
    QVERIFY(w.saved());
    QSqlQuery q = runQuery(dm->conn(), QStringLiteral("select korg,nm,ksv from sprorg"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 7);
    QCOMPARE(q.value(1).toString(), QStringLiteral("Новое"));
    QCOMPARE(q.value(2).toInt(), 2);
    // The absence of a second row shows that Save updated the record and did not insert another
    // one.
    QVERIFY(!q.next());
}

// The edit window refuses such codes for new records, but the table can hold them, so the test
// inserts them with SQL. Keys are std::optional<int> for this reason: 0 and -3 are real keys, and
// only nullopt means a new record.
void TestRefbooks::rowsUnderZeroOrBelowAreEdited_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
}

// Edit on such a row opens it, not a new record, and the save writes that row.
void TestRefbooks::rowsUnderZeroOrBelowAreEdited() {
    QFETCH(int, code);
    SessionFixture session;
    ScriptedMessages messages;
    runQuery(dm->conn(), QStringLiteral("insert into sprorg (korg,nm,ksv) values(:k,'Старое',1)"),
             {{"k", code}});
    // The second row has a higher code, so the tested row comes first in the list, which is sorted
    // by code, and selectRow(0) lands on it. It also shows that the save leaves other rows alone.
    runQuery(dm->conn(), QStringLiteral("insert into sprorg (korg,nm,ksv) values(5,'Другое',1)"));
    TfmSpr01s list;
    list.loadData();
    list.selectRow(0);
    std::optional<int> opened;
    // Takes the place of the list's own way of opening an editor. The list passes the key of the
    // current row, and the returned value tells it whether something was saved and the rows must
    // be read again.
    list.setEditor([&](std::optional<int> key) {
        opened = key;
        TfmSpr01e w;
        w.load(key);
        // An enabled code field would mean that a new record was opened in place of the row. A
        // QVERIFY cannot be used in a lambda that returns bool, so the failure is passed on as
        // false and caught by the checks on the table below.
        if (w.edKORG->isEnabled() || w.edNM->toPlainText() != QStringLiteral("Старое"))
            return false;
        w.edNM->setPlainText(QStringLiteral("Новое"));
        w.trigger(CommonAction::Save);
        return w.saved();
    });
    list.trigger(CommonAction::Edit);
    // Comparing optionals also covers the case where the editor was not called at all: opened
    // would still be nullopt, which differs from 0.
    QCOMPARE(opened, std::optional<int>(code));
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(storedCodes(QStringLiteral("sprorg")), (QStringList{QStringLiteral("%1 1").arg(code), "5 1"}));
    QCOMPARE(
        scalar(dm->conn(), QStringLiteral("select nm from sprorg where korg=:k"), {{"k", code}}).toString(),
        QStringLiteral("Новое"));
    QCOMPARE(list.currentValue(QStringLiteral("KORG")).toInt(), code); // the list stays on the row
}

void TestRefbooks::serviceRoundTrip() {
    SessionFixture session;
    ScriptedMessages messages;
    TfmSpr03e add;
    add.load(std::nullopt);
    add.edNM->setPlainText(QStringLiteral("Организация деятельности клубных формирований"));
    add.edNMKL->setPlainText(QStringLiteral("900400О.99.0.ББ72АА00000"));
    add.trigger(CommonAction::Save);
    QVERIFY(add.saved());

    TfmSpr03e edit;
    // The first record of an empty book was saved under the proposed code 1, so that is the key to
    // open.
    edit.load(1);
    QCOMPARE(edit.edNM->toPlainText(), QStringLiteral("Организация деятельности клубных формирований"));
    QCOMPARE(edit.edNMKL->toPlainText(), QStringLiteral("900400О.99.0.ББ72АА00000"));
    // One value that the column cannot hold is enough to fail the whole save; the stored kodkl
    // must remain the earlier one.
    edit.edNMKL->setPlainText(QString(31, QLatin1Char('9'))); // longer than the column
    edit.trigger(CommonAction::Save);
    QVERIFY(!edit.saved());
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select kodkl from spruslz where usl=1")).toString(),
             QStringLiteral("900400О.99.0.ББ72АА00000"));

    // A record removed meanwhile is reported, not silently "saved".
    runQuery(dm->conn(), QStringLiteral("delete from spruslz"));
    // A value that fits replaces the overlong one, so the only thing left to refuse the save is
    // the missing row. An update that matches no row is not an error for the database, so the
    // window has to notice it.
    edit.edNMKL->setPlainText(QStringLiteral("1"));
    edit.trigger(CommonAction::Save);
    QVERIFY(!edit.saved());
    // The recorder keeps everything shown since it was created, so the count goes from 1 to 2 and
    // is not reset between saves.
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 2);
}

// Esc, Cancel or the title bar's close with a changed field asks first: Yes saves and closes, No closes
// and drops the change, Cancel stays in the window with it.
void TestRefbooks::closingWithChangesAsks_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saves");
    // Two books, three ways of closing and three answers make 18 rows, with names such as "sprorg,
    // Esc, yes". The answer travels as an int and is cast back in the test.
    for (const char* table : {"sprorg", "spruslz"})
        for (const char* how : {"Esc", "Cancel", "close"}) {
            const QString name = QStringLiteral("%1, %2, ").arg(QLatin1String(table), QLatin1String(how));
            QTest::newRow(qPrintable(name + "yes"))
                << table << how << int(TMessages::Answer::Yes) << true << true;
            QTest::newRow(qPrintable(name + "no"))
                << table << how << int(TMessages::Answer::No) << true << false;
            QTest::newRow(qPrintable(name + "cancel"))
                << table << how << int(TMessages::Answer::Cancel) << false << false;
        }
}

void TestRefbooks::closingWithChangesAsks() {
    QFETCH(QString, table);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saves);
    SessionFixture session;
    ScriptedMessages messages;
    addRecord(table, 7, QStringLiteral("Старое"));
    Editor e = openEditor(table, 7);
    e.name->setPlainText(QStringLiteral("Новое"));
    // Queued first because the question is asked, and needs its answer, inside the call that
    // closes the window.
    messages.answers.enqueue(TMessages::Answer(answer));
    // Esc is sent to the name field and not to the window, so the test also covers the key getting
    // out of a multi-line text field. The other two ways go through the Cancel action and through
    // QWidget::close().
    if (how == QLatin1String("Esc"))
        QTest::keyClick(e.name, Qt::Key_Escape);
    else if (how == QLatin1String("Cancel"))
        e.window->trigger(CommonAction::Cancel);
    else
        e.window->close();
    QCOMPARE(messages.texts(), QStringList{SaveChanges});
    QCOMPARE(e.window->isVisible(), !closes);
    QCOMPARE(e.window->saved(), saves);
    // Only a closed window has a result worth checking: Accepted after Yes and Rejected after No.
    // After Cancel the window is still open.
    if (closes)
        QCOMPARE(e.window->result(), int(saves ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(storedName(table, 7), saves ? QStringLiteral("Новое") : QStringLiteral("Старое"));
    QCOMPARE(e.name->toPlainText(), QStringLiteral("Новое")); // what was typed is not undone
}

// What was read, or typed back to it, is no change: the window closes without a question. A new record's
// proposed code is what was read; another code typed is a change.
void TestRefbooks::unchangedOrRevertedClosesWithoutAsking() {
    SessionFixture session;
    ScriptedMessages messages;
    addRecord(QStringLiteral("sprorg"), 7, QStringLiteral("Старое"));
    {
        Editor e = openEditor(QStringLiteral("sprorg"), 7);
        QTest::keyClick(e.name, Qt::Key_Escape);
        QVERIFY(!e.window->isVisible());
    }
    {
        Editor e = openEditor(QStringLiteral("sprorg"), 7);
        // The name is changed and then put back, so the window must compare the current text with
        // what was read; remembering that the field was once touched would raise the question.
        e.name->setPlainText(QStringLiteral("Другое"));
        e.name->setPlainText(QStringLiteral("Старое"));
        e.window->close();
        QVERIFY(!e.window->isVisible());
    }
    {
        Editor e = openEditor(QStringLiteral("spruslz"), std::nullopt);
        QCOMPARE(e.code->text(), QStringLiteral("1"));
        e.window->trigger(CommonAction::Cancel);
        QVERIFY(!e.window->isVisible());
    }
    // Covers all three blocks above at once. No answer was queued for them, since none of them may
    // ask.
    QCOMPARE(messages.texts(), QStringList{});

    Editor e = openEditor(QStringLiteral("spruslz"), std::nullopt);
    // The proposal was 1, so 5 alone counts as a change even though the name is still empty.
    // Answering No must leave the book without rows.
    e.code->setText(QStringLiteral("5"));
    messages.answers.enqueue(TMessages::Answer::No);
    e.window->trigger(CommonAction::Cancel);
    QCOMPARE(messages.texts(), QStringList{SaveChanges});
    QVERIFY(!e.window->isVisible());
    QCOMPARE(count(QStringLiteral("spruslz")), 0);
}

// Yes with a change the book refuses: the refusal is shown and the window stays with what was typed.
void TestRefbooks::refusedSaveOnClosingStays() {
    SessionFixture session;
    ScriptedMessages messages;
    addRecord(QStringLiteral("spruslz"), 3, QStringLiteral("Концерты"));
    TfmSpr03e w;
    w.load(3);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.edNMKL->setPlainText(QString(31, QLatin1Char('9'))); // longer than the column
    // Yes starts a save that the column length then defeats, so one question and one error are
    // expected, and the row keeps the '900' it was inserted with.
    messages.answers.enqueue(TMessages::Answer::Yes);
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNoCancel), QStringList{SaveChanges});
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    QVERIFY(w.isVisible());
    QVERIFY(!w.saved());
    QCOMPARE(w.edNMKL->toPlainText(), QString(31, QLatin1Char('9')));
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select kodkl from spruslz where usl=3")).toString(),
             QStringLiteral("900"));
}

void TestRefbooks::organizationsAreSortedByCode() {
    SessionFixture session;
    // Inserted out of order on purpose, with codes that tell number order from text order: sorted
    // as text they would come out as 1, 11, 2, 30.
    for (int code : {30, 2, 11, 1})
        runQuery(dm->conn(), QStringLiteral("insert into sprorg (korg,nm) values(:k,:n)"),
                 {{"k", code}, {"n", QStringLiteral("Орг %1").arg(code)}});
    TfmSpr01s w;
    // Attached before loadData() so that the model's signals and indexes are checked while the
    // rows are being loaded, not just afterwards.
    QAbstractItemModelTester tester(w.grid()->model());
    w.loadData();
    QCOMPARE(w.rowCount(), 4);
    QList<int> shown;
    for (int r = 0; r < 4; ++r)
        shown << w.grid()->model()->index(r, 0).data().toInt();
    QCOMPARE(shown, (QList<int>{1, 2, 11, 30}));
    QCOMPARE(w.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Код"));
    QCOMPARE(w.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Наименование"));
}

void TestRefbooks::emptyListDisablesRowActions() {
    SessionFixture session;
    ScriptedMessages messages;
    // The list is given a pointer to this struct, so it is declared before the window and outlives
    // it. The same order is kept in the tests below.
    TListParams picked;
    // With picking on, Enter would be available if there were a row, so its being disabled can be
    // put down to the empty list alone.
    picked.Picking = true;
    TfmSpr03s w;
    w.setListParams(&picked);
    w.loadData();
    QVERIFY(w.isEmpty());
    for (CommonAction a : {CommonAction::Edit, CommonAction::Del, CommonAction::Enter})
        QVERIFY(!w.action(a)->isEnabled());
    QVERIFY(w.action(CommonAction::Add)->isEnabled());
    QVERIFY(!w.action(CommonAction::Print)->isEnabled());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The keys of disabled actions must do nothing at all: no message, and the window stays open.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_F4, Qt::Key_F8})
        QTest::keyClick(&w, key);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(w.isVisible());

    // A double-click arrives through the grid and not through a disabled action, so here the list
    // does answer, with the "nothing selected" error. With no rows, the exact point inside the
    // grid does not matter.
    QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{NothingSelected});
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void TestRefbooks::enterFillsCallerAndEscLeavesItAlone() {
    SessionFixture session;
    runQuery(dm->conn(), QStringLiteral("insert into spruslz (usl,nmkl) values(3,'Концерты')"));
    runQuery(dm->conn(), QStringLiteral("insert into spruslz (usl,nmkl) values(8,'Кино')"));

    TListParams picked;
    picked.Picking = true;
    TfmSpr03s w;
    w.setListParams(&picked);
    w.loadData();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Row 1 is the second record, code 8, so a list that returned its first row regardless would
    // be caught.
    w.selectRow(1);
    QTest::keyClick(&w, Qt::Key_Return);
    QCOMPARE(picked.Key1, 8);
    QCOMPARE(picked.Text1, QStringLiteral("Кино"));
    // A service is identified by one code, so the second key and text keep their initial values.
    QCOMPARE(picked.Key2, 0);
    QVERIFY(picked.Text2.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Accepted));

    TListParams untouched;
    untouched.Picking = true;
    TfmSpr01s orgs;
    runQuery(dm->conn(), QStringLiteral("insert into sprorg (korg,nm) values(1,'Орг')"));
    orgs.setListParams(&untouched);
    orgs.loadData();
    orgs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&orgs));
    QTest::keyClick(&orgs, Qt::Key_Escape);
    QVERIFY(!orgs.isVisible());
    // Leaving with Esc must not write to the caller's struct, even though a row was there to be
    // taken.
    QCOMPARE(untouched.Key1, 0);
    QVERIFY(untouched.Text1.isEmpty());

    TListParams clicked;
    clicked.Picking = true;
    TfmSpr01s again;
    again.setListParams(&clicked);
    again.loadData();
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // The position is taken from the grid once the window is on screen, when the layout is
    // settled; visualRect() is in viewport coordinates, which is what the click below expects.
    const QRect cell = again.grid()->visualRect(again.grid()->model()->index(0, 1));
    QTest::mouseDClick(again.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicked.Key1, 1);
    QCOMPARE(clicked.Text1, QStringLiteral("Орг"));

    // Not picking, the double-click edits the row and the list stays open.
    TListParams browsing;
    TfmSpr01s browsed;
    std::optional<int> edited;
    // Returning false tells the list that nothing was saved, so the double-click can be observed
    // without opening a real edit window.
    browsed.setEditor([&](std::optional<int> key) {
        edited = key;
        return false;
    });
    browsed.setListParams(&browsing);
    browsed.loadData();
    browsed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browsed));
    // Reuses the cell measured in the previous window: it is the same kind of list with the same
    // single row, so the point falls on that row here too.
    QTest::mouseDClick(browsed.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(edited, std::optional<int>(1));
    QVERIFY(browsed.isVisible());
    QCOMPARE(browsing.Key1, 0);
}

void TestRefbooks::deleteAsksAndRemoves_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("codeColumn");
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QString>("question");
    QTest::newRow("organizations") << "sprorg"
                                   << "korg"
                                   << "nm"
                                   << "Удалить организацию 2 «Б»?";
    QTest::newRow("services") << "spruslz"
                              << "usl"
                              << "nmkl"
                              << "Удалить услугу 2 «Б»?";
}

// The question names the record it is about to delete.
void TestRefbooks::deleteAsksAndRemoves() {
    QFETCH(QString, table);
    QFETCH(QString, codeColumn);
    QFETCH(QString, nameColumn);
    QFETCH(QString, question);
    SessionFixture session;
    ScriptedMessages messages;
    // The names are plain char pointers in these pairs, which is why they pass through fromUtf8()
    // before being bound. Table and column names go in through arg(), values through parameters.
    for (const auto& [code, name] : {std::pair{1, "А"}, std::pair{2, "Б"}})
        runQuery(
            dm->conn(),
            QStringLiteral("insert into %1 (%2,%3) values(:code,:name)").arg(table, codeColumn, nameColumn),
            {{"code", code}, {"name", QString::fromUtf8(name)}});
    std::unique_ptr<TfmAbstrSpr> w;
    if (table == QLatin1String("sprorg"))
        w = std::make_unique<TfmSpr01s>();
    else
        w = std::make_unique<TfmSpr03s>();
    w->loadData();
    // The row is looked up by its code in the model, so the test does not lean on the sort order
    // of either list.
    for (int r = 0; r < w->rowCount(); ++r)
        if (w->grid()->model()->index(r, 0).data(Qt::EditRole).toInt() == 2)
            w->selectRow(r);

    // First a refusal, then an agreement, on the same window and row: after No both records must
    // remain, and the selection must still be there for the second attempt.
    messages.answers.enqueue(TMessages::Answer::No);
    w->trigger(CommonAction::Del);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{question});
    QCOMPARE(count(table), 2);

    messages.answers.enqueue(TMessages::Answer::Yes);
    w->trigger(CommonAction::Del);
    QCOMPARE(count(table), 1);
    // No condition is needed with one row left; reading 1 proves that it was record 2, the one
    // named in the question, that went.
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select %1 from %2").arg(codeColumn, table)).toInt(), 1);
    QCOMPARE(w->rowCount(), 1);
}

void TestRefbooks::failedDeleteRollsBack() {
    SessionFixture session;
    ScriptedMessages messages;
    QSqlDatabase adm = session.database.admin();
    // The exception and the trigger are created over the administrator's connection, before the
    // work connection touches the table. The trigger blocks only the organization with code 2.
    runQuery(adm, QStringLiteral("create exception org_in_use 'Организация используется в расчетах'"));
    runQuery(adm, QStringLiteral("create trigger sprorg_guard for sprorg before delete as begin "
                                 "if (old.korg = 2) then exception org_in_use; end"));
    // The test expects the exception's own text in the error, so USR_KOV is given the right to use
    // it; a complaint about permissions would not match.
    runQuery(adm, QStringLiteral("grant usage on exception org_in_use to USR_KOV"));
    runQuery(dm->conn(), QStringLiteral("insert into sprorg (korg,nm) values(1,'А')"));
    runQuery(dm->conn(), QStringLiteral("insert into sprorg (korg,nm) values(2,'Б')"));
    TfmSpr01s w;
    w.loadData();
    // Row 1 holds code 2, the one that the trigger protects.
    w.selectRow(1);
    messages.answers.enqueue(TMessages::Answer::Yes);
    w.trigger(CommonAction::Del);

    const QStringList errors = messages.texts(ScriptedMessages::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QStringLiteral("Организация используется в расчетах")),
             qPrintable(errors[0]));
    QCOMPARE(count(QStringLiteral("sprorg")), 2);
    QCOMPARE(w.rowCount(), 2);
    // After the failure the list still stands on the record that could not be deleted.
    QCOMPARE(w.currentValue(QStringLiteral("KORG")).toInt(), 2);
    // No transaction was left open on the work connection.
    QVERIFY(dm->conn().transaction());
    // Ends the transaction that the check above opened just to see whether it could be started.
    dm->conn().rollback();
}

void TestRefbooks::addRefreshesOnlyWhenSaved() {
    SessionFixture session;
    TfmSpr03s w;
    w.loadData();
    int calls = 0;
    // Every call adds a row, 11, 12 and 13, whatever it returns, so the row count of the list
    // reveals whether it was read again. Call 1 returns false and the list still shows 0 rows;
    // call 2 returns true and it shows both; call 3 comes from Edit with a key, returns false, and
    // the list stays at 2 while the table has 3.
    w.setEditor([&](std::optional<int> key) {
        ++calls;
        runQuery(dm->conn(), QStringLiteral("insert into spruslz (usl,nmkl) values(:u,'x')"),
                 {{"u", 10 + calls}});
        return !key && calls == 2; // the first edit "was cancelled" although a row appeared
    });
    w.trigger(CommonAction::Add);
    QCOMPARE(w.rowCount(), 0);
    w.trigger(CommonAction::Add);
    QCOMPARE(w.rowCount(), 2);
    w.trigger(CommonAction::Edit);
    QCOMPARE(calls, 3);
    QCOMPARE(w.rowCount(), 2); // edit returned false: no refresh
}

void TestRefbooks::saveAndCancelKeys() {
    SessionFixture session;
    TfmSpr01e w;
    w.load(std::nullopt);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.edNM->setFocus();
    // Sent to the name field, so Ctrl+S has to work while the user is typing there. Nothing was
    // entered: the record is saved under the proposed code with an empty name.
    QTest::keyClick(w.edNM, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(w.saved());
    QCOMPARE(count(QStringLiteral("sprorg")), 1);

    ScriptedMessages messages;
    // The changed name makes Esc ask. With No the window closes and the count stays at the one row
    // saved in the first half.
    messages.answers.enqueue(TMessages::Answer::No);
    TfmSpr01e c;
    c.load(std::nullopt);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.edNM->setPlainText(QStringLiteral("не сохранять"));
    QTest::keyClick(&c, Qt::Key_Escape);
    QCOMPARE(messages.texts(), QStringList{SaveChanges});
    QVERIFY(!c.isVisible());
    QVERIFY(!c.saved());
    QCOMPARE(count(QStringLiteral("sprorg")), 1);
}

// A list opened from the menu is for looking and editing: no Continue on its tool bar, and its key
// (Return) leaves the list open.
void TestRefbooks::menuListOffersNoContinue_data() {
    // The menu captions, as main.item() looks them up.
    QTest::addColumn<QString>("item");
    QTest::newRow("organizations") << QStringLiteral("Организации");
    QTest::newRow("employees") << QStringLiteral("Сотрудники");
    QTest::newRow("services") << QStringLiteral("Услуги");
    QTest::newRow("cost journal") << QStringLiteral("Журнал затрат");
}

void TestRefbooks::menuListOffersNoContinue() {
    QFETCH(QString, item);
    SessionFixture session(1);
    ScriptedMessages messages;
    // One record for each of the four lists, so that whichever is opened shows exactly one row,
    // which Return could act on.
    addRecord(QStringLiteral("sprorg"), 1, QStringLiteral("Орг"));
    addRecord(QStringLiteral("spruslz"), 1, QStringLiteral("Кино"));
    // Subdivisions and employees share this table: row 10 with owner 0 is the subdivision, and row
    // 100 below has it as owner.
    runQuery(dm->conn(), QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(10,0,0,'Отдел')"));
    runQuery(dm->conn(), QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(100,10,5,'Иванов')"));
    runQuery(dm->conn(), QStringLiteral("insert into zatr1c (fd,kodr,usl,kosg,kvd,kodst,kodmat,vol,summa) "
                                        "values('2019-04-01',1,1,211,4,1,0,0,20)"));
    TfmMain main;
    QAction* a = main.item(item);
    QVERIFY(a && a->isEnabled());
    // Starting values are the failing ones: if the timer's code finds no list or gives up early,
    // the checks after trigger() fail and do not pass by accident.
    int rows = -1;
    bool offered = true, enabled = true, staysOpen = false;
    QPointer<TfmAbstrSpr> shown;
    // trigger() opens the list modally and does not return until it is closed, so everything to be
    // done inside is scheduled beforehand and runs in the dialog's own event loop. Capturing
    // locals by reference is fine because they outlive that loop.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<TfmAbstrSpr*>(QApplication::activeModalWidget());
        if (!list)
            return;
        shown = list;
        // Keys reach the window's actions once it is active.
        list->activateWindow();
        if (!QTest::qWaitForWindowActive(list)) {
            // Closing the list before giving up matters: left open, it would keep trigger() from
            // returning and the test would hang.
            list->close();
            return;
        }
        // The employees are listed by subdivision, so one has to be chosen before there is a row
        // to select.
        if (auto* employees = qobject_cast<TfmSpr02s*>(list))
            employees->selectSubdivision(10);
        list->selectRow(0);
        rows = list->rowCount();
        offered = false;
        // Every tool bar of the window is searched, so Continue cannot slip through on a second
        // one.
        for (const QToolBar* bar : list->findChildren<QToolBar*>())
            offered = offered || bar->actions().contains(list->action(CommonAction::Enter));
        enabled = list->action(CommonAction::Enter)->isEnabled();
        list->grid()->setFocus();
        QTest::keyClick(list->grid(), Qt::Key_Return);
        staysOpen = list->isVisible();
        // Lets trigger() return, so the checks below can run.
        list->close();
    });
    a->trigger();
    QCOMPARE(rows, 1);
    QVERIFY(!offered);
    QVERIFY(!enabled);
    QVERIFY(staysOpen);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(shown.isNull()); // closed and freed
}

// The subdivision filter of the entry windows opens the employees to pick one: Continue is offered there
// and hands the choice back.
void TestRefbooks::pickerOffersContinue() {
    SessionFixture session;
    ScriptedMessages messages;
    runQuery(dm->conn(), QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(10,0,0,'Отдел')"));
    runQuery(dm->conn(), QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values(100,10,5,'Иванов')"));
    EntryFilterBar filter;
    // Here the button is expected, so the failing start is false, the reverse of the menu test.
    bool offered = false, enabled = false;
    // Scheduled before the click for the same reason as in the menu test: the click opens the
    // employees modally and blocks until the list closes.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<TfmSpr02s*>(QApplication::activeModalWidget());
        if (!list)
            return;
        list->activateWindow();
        if (!QTest::qWaitForWindowActive(list)) {
            list->close();
            return;
        }
        list->selectSubdivision(10);
        list->selectRow(0);
        offered = list->findChild<QToolBar*>()->actions().contains(list->action(CommonAction::Enter));
        enabled = list->action(CommonAction::Enter)->isEnabled();
        list->grid()->setFocus();
        QTest::keyClick(list->grid(), Qt::Key_Return);
        // Return should already have closed the list by picking the row. If it did not, closing it
        // here keeps click() from blocking and leaves the failure to the checks below.
        if (list->isVisible())
            list->close();
    });
    filter.bkpn->click();
    QVERIFY(offered);
    QVERIFY(enabled);
    QVERIFY(messages.shown.isEmpty());
    // The row picked is 100, yet the filter takes its owner, 10, and shows that subdivision's
    // name.
    QCOMPARE(filter.subdivision(), 10); // Иванов's subdivision
    QCOMPARE(filter.lekpn->text(), QStringLiteral("Отдел"));
}

// Supplies main() with the application object that widgets need. The moc file is included because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestRefbooks)
#include "test_refbooks.moc"
