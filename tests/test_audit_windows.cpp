// The windows of approvals, closed months and the change log, offscreen on a signed-in session: the
// journal approves (offering to close the months), refuses to delete or run an approved calculation with
// the engine's message and withdraws an approval only with a reason; the closed-months window closes and
// opens months; the change log window lists and filters what happened; the administrator's items are in
// the Administrator menu.
#include "support/CalcTables.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/audit/CalcApproval.h"
#include "engine/audit/ClosedMonths.h"
#include "engine/audit/InputFingerprint.h"
#include "engine/calc/CalcJournal.h"
#include "engine/calc/CalcRun.h"
#include "engine/core/Db.h"
#include "engine/entry/WorkedHours.h"
#include "engine/io/MessageSink.h"
#include "windows/admin/ChangeLogWindow.h"
#include "windows/admin/ClosedMonthsWindow.h"
#include "windows/calc/Rsproc1e.h"
#include "windows/calc/Rsproc1s.h"
#include "windows/core/Umain.h"
#include "windows/forms/MonthField.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

namespace {
const QDate Jan(2026, 1, 1);
const QDate Feb(2026, 2, 1);

void fillAndRun(const QSqlDatabase& db) {
    using namespace CalcTables;
    runQuery(db, QStringLiteral("insert into spruslz (usl,nmkl) values (1,'Услуга 1')"));
    payrollService(db, 1, 1);
    employee(db, 10, QStringLiteral("Иванов"));
    for (const QDate& m : {Jan, Feb}) {
        hours(db, 10, m, 1, 100);
        expense(db, m, 1, 211, 1, 0, QVariant(), 1000);
    }
    costService(db, 1, 1);
    CollectingSink sink;
    runCalculation(db, {1, Jan, Feb, true}, sink);
}

// The journal with the calculation window driven directly instead of a modal loop.
struct Journal {
    Journal() {
        window.openCalculation = [this](int mode) {
            Tfmrs1e calc(&window);
            calc.initialize(mode);
            calc.bnStartClick();
        };
        window.askReason = [this](const QString&) { return reason; };
        window.loadData();
    }
    QString state() const { return window.currentValue(QStringLiteral("STATE")).toString(); }
    Tfmrs1s window;
    std::optional<QString> reason;
};
} // namespace

class TestAuditWindows : public QObject {
    Q_OBJECT
private slots:
    void journalApprovesAndRefuses();
    void journalMarksChangedInputs();
    void journalApprovalNeedsAnAdministrator();
    void closedMonthsWindow();
    void changeLogWindowFilters();
    void administratorMenuHoldsTheWindows();
};

void TestAuditWindows::journalApprovesAndRefuses() {
    SessionFixture session;
    ScriptedMessages messages;
    fillAndRun(session.conn());
    Journal journal;
    QCOMPARE(journal.state(), QStringLiteral("черновик"));
    // Run by the test session, which signs in without a name: the account stands for it.
    QCOMPARE(journal.window.currentValue(QStringLiteral("RUNUSR")).toString(), QStringLiteral("USR_KOV"));

    messages.answers.enqueue(TMessages::Answer::Yes); // close the months of the period
    journal.window.acApprove->trigger();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo),
             QStringList{"Расчет № 1 утвержден. Закрыть месяцы его периода (01.2026 – 02.2026)?"});
    QCOMPARE(journal.state(), QStringLiteral("утвержден"));
    QVERIFY(ClosedMonths::isClosed(session.conn(), Jan) && ClosedMonths::isClosed(session.conn(), Feb));
    const CalcApproval::State state = CalcApproval::of(session.conn(), 1);
    const QString refusal = CalcApproval::refusal(1, state);
    QVERIFY(refusal.endsWith(QStringLiteral("снимите утверждение, чтобы изменить его")));

    // Delete and a run from the calculation window are refused with the engine's message, the deletion
    // before any question; approving again is out of use, withdrawing in use.
    QVERIFY(!journal.window.acApprove->isEnabled());
    QVERIFY(journal.window.acUnapprove->isEnabled());
    messages.clear();
    journal.window.trigger(CommonAction::Del);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{refusal});
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{});
    QVERIFY(CalcJournal::contains(session.conn(), 1));
    messages.clear();
    journal.window.trigger(CommonAction::Edit);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{refusal});

    // A withdrawal the user cancels, or gives no reason for, changes nothing.
    messages.clear();
    journal.reason.reset();
    journal.window.acUnapprove->trigger();
    QVERIFY(CalcApproval::of(session.conn(), 1).approved);
    journal.reason = QString();
    journal.window.acUnapprove->trigger();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{"Укажите причину снятия утверждения"});
    QVERIFY(CalcApproval::of(session.conn(), 1).approved);
    journal.reason = QStringLiteral("исправление");
    journal.window.acUnapprove->trigger();
    QCOMPARE(journal.state(), QStringLiteral("черновик"));
    QVERIFY(journal.window.acApprove->isEnabled());
    QVERIFY(!journal.window.acUnapprove->isEnabled());
}

void TestAuditWindows::journalMarksChangedInputs() {
    SessionFixture session;
    fillAndRun(session.conn());
    Journal journal;
    QCOMPARE(journal.state(), QStringLiteral("черновик"));
    WorkedHours(session.conn()).post(10, Feb, 1, 99);
    journal.window.reloadJournal(1);
    QCOMPARE(journal.state(), QStringLiteral("черновик: ") + InputFingerprint::ChangedMark);
}

void TestAuditWindows::journalApprovalNeedsAnAdministrator() {
    SessionFixture session(1);
    fillAndRun(session.conn());
    Journal journal;
    QVERIFY(!journal.window.acApprove->isEnabled());
    QVERIFY(!journal.window.acUnapprove->isEnabled());
}

void TestAuditWindows::closedMonthsWindow() {
    SessionFixture session;
    ScriptedMessages messages;
    TfmClosedMonths window;
    window.load();
    QCOMPARE(window.windowTitle(), QStringLiteral("Закрытые месяцы"));
    QCOMPARE(window.model()->rowCount(), 0);
    window.monthField()->setValue(Feb);
    QVERIFY(window.closeMonth());
    QCOMPARE(window.model()->rowCount(), 1);
    QCOMPARE(window.model()->item(0, 0)->text(), MonthField::format(Feb));
    QCOMPARE(window.model()->item(0, 1)->text(), c_p->UserName);
    QVERIFY(!window.closeMonth()); // closed already
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Information).size(), 1);
    QVERIFY(!window.openMonth(QString()));
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{"Укажите причину открытия месяца"});
    QVERIFY(window.openMonth(QStringLiteral("доначисление")));
    QCOMPARE(window.model()->rowCount(), 0);
    QVERIFY(!ClosedMonths::isClosed(session.conn(), Feb));
}

void TestAuditWindows::changeLogWindowFilters() {
    SessionFixture session;
    fillAndRun(session.conn());
    WorkedHours(session.conn()).post(10, Feb, 1, 99);
    ClosedMonths::close(dm->connSYS(), Jan, c_p->UserName);
    TfmChangeLog window;
    window.load();
    QCOMPARE(window.windowTitle(), QStringLiteral("Журнал изменений"));
    QStandardItemModel* model = window.model();
    // Newest first, with the signed-in user and workstation of the session.
    QVERIFY(model->rowCount() >= 2);
    QCOMPARE(model->item(0, 3)->text(), QStringLiteral("закрытие месяца"));
    QCOMPARE(model->item(1, 4)->text(), QStringLiteral("сотрудник 10, месяц 02.2026, услуга 1"));
    QCOMPARE(model->item(1, 5)->text(), QStringLiteral("100"));
    QCOMPARE(model->item(1, 6)->text(), QStringLiteral("99"));
    // The test session signs in without a name: the account stands for it.
    QCOMPARE(model->item(1, 1)->text(), QStringLiteral("USR_KOV"));
    QCOMPARE(model->item(1, 2)->text(), QStringLiteral("WS1"));

    // The setting up entered two hours rows; the edit makes three.
    window.kindField()->setCurrentText(QStringLiteral("часы"));
    window.load();
    QCOMPARE(model->rowCount(), 3);
    window.kindField()->setCurrentIndex(0);
    window.userField()->setText(QStringLiteral("НИКТО"));
    window.load();
    QCOMPARE(model->rowCount(), 0);
}

void TestAuditWindows::administratorMenuHoldsTheWindows() {
    SessionFixture session;
    TfmMain main;
    const QList<std::pair<QString, QString>> items{
        {QStringLiteral("Закрытые месяцы"), QStringLiteral("TfmClosedMonths")},
        {QStringLiteral("Журнал изменений"), QStringLiteral("TfmChangeLog")}};
    for (const auto& [caption, windowClass] : items) {
        QAction* item = main.item(caption);
        QVERIFY(item);
        QString opened;
        // The window is modal: look at it from the event loop it runs, then close it.
        QTimer::singleShot(0, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        ScriptedMessages messages;
        item->trigger();
        QCOMPARE(opened, windowClass);
        QVERIFY(messages.shown.isEmpty());
    }
}

QTEST_MAIN(TestAuditWindows)
#include "test_audit_windows.moc"
