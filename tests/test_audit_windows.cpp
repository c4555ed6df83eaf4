// The windows of approvals, closed months and the change log, offscreen on a signed-in session: the
// journal approves (offering to close the months), refuses to delete or run an approved calculation with
// the engine's message, withdraws an approval only with a reason, and tells a changed draft from a changed
// approved calculation; the volumes of an approved calculation open read-only; the entry windows refuse a
// closed month and write nothing; the closed-months window closes and opens months; the change log window
// lists and filters what happened; the administrator's items are in the Administrator menu.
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
#include "engine/norm/NormativeVolumes.h"
#include "windows/admin/ChangeLogWindow.h"
#include "windows/admin/ClosedMonthsWindow.h"
#include "windows/calc/JournalStateDelegate.h"
#include "windows/calc/Rsproc1e.h"
#include "windows/calc/Rsproc1s.h"
#include "windows/core/Umain.h"
#include "windows/entry/EntryPanel.h"
#include "windows/entry/Ezpls.h"
#include "windows/entry/Ezpmt.h"
#include "windows/forms/EditableTableModel.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/MonthField.h"
#include "windows/norm/VolumeWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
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

// Every row of a table, as text, in a stable order.
QStringList tableRows(const QString& table, const QString& order) {
    QSqlQuery q = runQuery(dm->conn(), QStringLiteral("select * from %1 order by %2").arg(table, order));
    QStringList rows;
    while (nextRow(q)) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << q.value(c).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

int logEntries() {
    return scalar(dm->connSYS(), QStringLiteral("select count(*) from chglog")).toInt();
}

// The row of a model whose first column holds `key`; -1 when none does.
int rowOf(const QAbstractItemModel* model, int key) {
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data(Qt::EditRole).toInt() == key)
            return r;
    return -1;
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
    void journalWarnsOfAnApprovedCalculationsChangedInputs();
    void volumesOfAnApprovedCalculationAreReadOnly();
    void entryWindowsRefuseAClosedMonth();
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

// The same mark reads as a hint on a draft and as a warning on an approved calculation: another sign, the
// warning colour, and a tooltip that says what to do.
void TestAuditWindows::journalWarnsOfAnApprovedCalculationsChangedInputs() {
    SessionFixture session;
    ScriptedMessages messages;
    fillAndRun(session.conn());
    Journal journal;
    const auto stateCell = [&journal] {
        const QAbstractItemModel* model = journal.window.grid()->model();
        return model->index(0, 5);
    };
    auto* delegate = qobject_cast<JournalStateDelegate*>(journal.window.grid()->itemDelegateForColumn(5));
    QVERIFY(delegate);
    QCOMPARE(delegate->markOf(stateCell()), JournalStateDelegate::Mark::None);
    const QStyleOptionViewItem plain = delegate->look(stateCell());
    QVERIFY(plain.icon.isNull());

    WorkedHours(session.conn()).post(10, Feb, 1, 99);
    journal.window.reloadJournal(1);
    QCOMPARE(journal.state(), QStringLiteral("черновик: ") + InputFingerprint::ChangedMark);
    QCOMPARE(delegate->markOf(stateCell()), JournalStateDelegate::Mark::Hint);
    const QStyleOptionViewItem hint = delegate->look(stateCell());
    QVERIFY(!hint.icon.isNull());
    QCOMPARE(hint.palette.color(QPalette::Text), plain.palette.color(QPalette::Text));
    QVERIFY(!hint.font.bold());
    QVERIFY(JournalStateDelegate::toolTipOf(JournalStateDelegate::Mark::Hint)
                .contains(QStringLiteral("Пересчитайте")));

    messages.answers.enqueue(TMessages::Answer::No); // the months stay open
    journal.window.acApprove->trigger();
    QCOMPARE(journal.state(), QStringLiteral("утвержден: ") + InputFingerprint::ChangedMark);
    QCOMPARE(delegate->markOf(stateCell()), JournalStateDelegate::Mark::Warning);
    const QStyleOptionViewItem warning = delegate->look(stateCell());
    QVERIFY(!warning.icon.isNull());
    QVERIFY(warning.icon.cacheKey() != hint.icon.cacheKey());
    QCOMPARE(warning.palette.color(QPalette::Text),
             JournalStateDelegate::warningColor(plain.palette.color(QPalette::Base)));
    QVERIFY(warning.palette.color(QPalette::Text) != plain.palette.color(QPalette::Text));
    QVERIFY(warning.font.bold());
    const QString advice = JournalStateDelegate::toolTipOf(JournalStateDelegate::Mark::Warning);
    QVERIFY(advice.contains(QStringLiteral("снимает утверждение")));
    QVERIFY(advice != JournalStateDelegate::toolTipOf(JournalStateDelegate::Mark::Hint));
    // Readable on a dark skin as on a light one.
    QVERIFY(JournalStateDelegate::warningColor(QColor(35, 37, 40)).lightness() > 128);
    QVERIFY(JournalStateDelegate::warningColor(Qt::white).lightness() < 128);
}

// The volumes of an approved calculation open read-only and say why; a save sent all the same is refused
// with the engine's message and writes nothing. Withdrawn, they are editable again.
void TestAuditWindows::volumesOfAnApprovedCalculationAreReadOnly() {
    SessionFixture session;
    ScriptedMessages messages;
    fillAndRun(session.conn());
    QVERIFY(CalcApproval::approve(dm->connSYS(), 1, c_p->UserName));
    const QString refusal = CalcApproval::refusal(1, CalcApproval::of(session.conn(), 1));
    {
        VolumeWindow window(1);
        window.load();
        QVERIFY(!window.editable());
        QVERIFY(window.lbApproved->isVisibleTo(&window));
        QCOMPARE(window.lbApproved->text(), refusal);
        QVERIFY(window.windowTitle().contains(QStringLiteral("только просмотр")));
        QCOMPARE(window.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!window.action(CommonAction::Save)->isEnabled());
        QVERIFY(!window.bnCopy->isEnabled());
        QVERIFY(!window.bnImport->isEnabled());
        QCOMPARE(window.model->rowCount(), 1);
        window.model->item(0, VolumeWindow::Actual)->setText(QStringLiteral("120"));
        QVERIFY(!window.save());
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{refusal});
        QVERIFY(NormativeVolumes::read(session.conn(), 1).empty());
    }
    QVERIFY(CalcApproval::withdraw(dm->connSYS(), 1, QStringLiteral("объемы")));
    VolumeWindow window(1);
    window.load();
    QVERIFY(window.editable());
    QVERIFY(!window.lbApproved->isVisibleTo(&window));
    QVERIFY(window.action(CommonAction::Save)->isEnabled());
    QVERIFY(window.bnCopy->isEnabled());
    window.model->item(0, VolumeWindow::Actual)->setText(QStringLiteral("120"));
    QVERIFY(window.save());
    QCOMPARE(NormativeVolumes::read(session.conn(), 1).size(), size_t(1));
}

// In a closed month the hours and the composition windows write nothing, each refusal in the engine's
// words; the log takes no entry.
void TestAuditWindows::entryWindowsRefuseAClosedMonth() {
    SessionFixture session;
    ScriptedMessages messages;
    const QSqlDatabase db = session.conn();
    CalcTables::employee(db, 10, QStringLiteral("Иванов"));
    for (int usl : {1, 2, 100})
        runQuery(db, QStringLiteral("insert into sprusl (usl,nm) values (:u, :n)"),
                 {{"u", usl}, {"n", QStringLiteral("Услуга %1").arg(usl)}});
    runQuery(db, QStringLiteral("insert into sprkd (kd,nm) values (1,'Методист')"));
    runQuery(db, QStringLiteral("insert into lsusl (kp,fd,usl,k,kd) values (10,:fd,1,1,1)"), {{"fd", Feb}});
    CalcTables::hours(db, 10, Feb, 1, 100);
    QVERIFY(ClosedMonths::close(dm->connSYS(), Feb, c_p->UserName));
    const QString refusal = ClosedMonths::refusal(Feb);
    QCOMPARE(refusal, QStringLiteral("Месяц 02.2026 закрыт: изменения невозможны"));
    const QStringList hoursBefore = tableRows(QStringLiteral("mtusl"), QStringLiteral("kp,fd,usl"));
    const QStringList compositionBefore = tableRows(QStringLiteral("lsusl"), QStringLiteral("kp,fd,usl"));
    const int entriesBefore = logEntries();

    {
        Tfmezpmt hours;
        hours.load();
        hours.dt1->setValue(Feb);
        hours.dt1Exit();
        const int employee = rowOf(hours.employees->model(), 10);
        QVERIFY(employee >= 0);
        hours.employees->focusRow(employee);
        // A changed row and a new one.
        for (int usl : {1, 2}) {
            messages.clear();
            const int row = rowOf(hours.qryZpu1, usl);
            QVERIFY(row >= 0);
            QVERIFY(hours.qryZpu1->setData(hours.qryZpu1->index(row, 2), QStringLiteral("90"), Qt::EditRole));
            QCoreApplication::sendPostedEvents();
            QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{refusal});
        }
    }
    {
        Tfmezpls composition;
        composition.load();
        composition.dt1->setValue(Feb);
        composition.dt1Exit();
        const int employee = rowOf(composition.employees->model(), 10);
        QVERIFY(employee >= 0);
        composition.employees->focusRow(employee);
        const auto refused = [&](const std::function<void()>& click) {
            messages.clear();
            click();
            return messages.texts(ScriptedMessages::Kind::Error);
        };
        composition.grZpu2->setCurrentIndex(composition.qryZpu2->index(rowOf(composition.qryZpu2, 2), 0));
        QCOMPARE(refused([&] { composition.baddClick(); }), QStringList{refusal});
        QCOMPARE(refused([&] { composition.baddallClick(); }), QStringList{refusal});
        composition.grZpu1->setCurrentIndex(composition.qryZpu1->index(rowOf(composition.qryZpu1, 1), 0));
        QCOMPARE(refused([&] { composition.bdelClick(); }), QStringList{refusal});
        // The composition shown is still the stored one.
        QCOMPARE(composition.qryZpu1->rowCount(), 1);
    }
    QCOMPARE(tableRows(QStringLiteral("mtusl"), QStringLiteral("kp,fd,usl")), hoursBefore);
    QCOMPARE(tableRows(QStringLiteral("lsusl"), QStringLiteral("kp,fd,usl")), compositionBefore);
    QCOMPARE(logEntries(), entriesBefore);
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
    // The employee's name beside his code (the service has none to show).
    QCOMPARE(model->item(1, 4)->text(), QStringLiteral("сотрудник 10 (Иванов), месяц 02.2026, услуга 1"));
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
