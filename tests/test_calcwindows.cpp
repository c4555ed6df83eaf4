// The journal of calculations and the calculation window: numbers of new calculations, the period
// fields, a run that fills the grids (the direct and the distributed costs), deleting with the results,
// the two report buttons and their printed pages, and the drill-down from a figure to its sources.
#include "support/PrintedPages.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"

#include "engine/calc/ReportData.h"
#include "engine/core/DatabaseCreator.h"
#include "engine/core/Db.h"
#include "engine/io/NumberText.h"
#include "engine/io/WorkbookReader.h"
#include "windows/calc/Rsproc1e.h"
#include "windows/calc/Rsproc1s.h"
#include "windows/calc/SourcesDrillDown.h"
#include "windows/calc/SourcesWindow.h"
#include "windows/forms/DateField.h"
#include "windows/forms/GridFooter.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/ReportPrintButton.h"
#include "windows/forms/SavedReportBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>

#include <climits>
#include <cmath>
#include <numeric>

namespace {
// The closing message of a run, compared as exact text. Tests of a finished run expect it as the
// last information message; tests of a refused or declined run check that it is absent from all
// the texts, so a change of wording in the window must be made here too, or those absence checks
// would pass without proving anything.
const QString Done = QStringLiteral("Формирование данных завершено!");

// Reads one number over the session's connection, so a SessionFixture must be in scope wherever
// this is called. A null result reads as 0, as usual for a QVariant.
int count(const QString& sql) {
    return scalar(dm->conn(), sql).toInt();
}

// The tool bar's buttons as the user sees them, "|" for a separator.
QStringList toolBarOf(const QWidget& window) {
    QStringList items;
    for (QAction* a : window.findChild<QToolBar*>()->actions()) {
        // A widget action is shown by a widget of its own, so its text is read from the button the
        // bar holds for it and not from the action. This expects each such widget to be a
        // QToolButton. The check comes before the separator test, and the `continue` keeps the
        // action from being listed twice.
        if (auto* widget = qobject_cast<QWidgetAction*>(a)) {
            items
                << qobject_cast<QToolButton*>(window.findChild<QToolBar*>()->widgetForAction(widget))->text();
            continue;
        }
        items << (a->isSeparator() ? QStringLiteral("|") : a->text());
    }
    return items;
}

// Writes bare journal rows, each for September 2026 alone and with no results behind them. A
// Journal reads the table in its constructor, so rows meant to be seen in it must be added before
// it is made.
void addJournalRows(std::initializer_list<int> numbers) {
    for (int npp : numbers)
        runQuery(dm->conn(),
                 QStringLiteral("insert into rsjrn (npp,fd1,fd2) values(:n,'2026-09-01','2026-09-01')"),
                 {{"n", npp}});
}

// The journal as the main menu opens it, with the calculation window driven by `drive` instead of a
// modal loop.
struct Journal {
    // The opener is replaced before loadData() and captures `this`, so a Journal must stay where
    // it was made and not be copied. With no `drive`, opening a calculation only records its
    // number.
    explicit Journal(std::function<void(Tfmrs1e&)> drive = {}) {
        window.openCalculation = [this, drive](int mode) {
            // The window lives only for this call. Whatever a test wants to know about its grids,
            // footers or labels must be checked inside `drive` or copied out to variables that
            // outlive it.
            Tfmrs1e calc(&window);
            // By default a finished report is handed to nobody, so no outside program starts
            // during a test. A `drive` that wants the paths puts its own function here, which
            // works because it runs after this line.
            calc.savedReport->open = [](const QString&, std::function<void()>) {};
            calc.initialize(mode);
            // Recorded after initialize() and before `drive`, so the list holds the number the
            // window was opened with, even when no run follows.
            numbers << calc.CalcNpp;
            // A failed QVERIFY or QCOMPARE inside `drive` returns from that lambda only: the test
            // is marked as failed, but the rest of the test body still runs.
            if (drive)
                drive(calc);
        };
        window.loadData();
    }
    Tfmrs1s window;
    QList<int> numbers;
};

// Kopecks of an amount as a window shows it ("1 234,56", grouped with no-break spaces).
qint64 shownKopecks(QString text) {
    text.remove(QChar(0x00A0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Rounded and not cut, because binary fractions fall short: 0.29 * 100 is 28.999999999999996,
    // which a plain cast would make 28. Text that is no number, a blank cell included, gives -1,
    // so it shows up as a wrong sum instead of passing for zero.
    return ok ? qint64(std::llround(value * 100)) : -1;
}

// What a drill-down presented: the title, and the kopecks of each row's column `column`.
struct Presented {
    // Counts the presentations since the caller last set it to 0; the other fields describe the
    // latest one only.
    int times = 0;
    QString title;
    QString note;
    std::vector<qint64> kopecks;
    int accrualRows = 0;
    bool accrualsShown = false;
};

// Takes the place of showing the sources window: the texts and amounts are copied while the window
// exists. `presented` is held by reference and must outlive `calc`. `column` is a column of the
// sources list, not of the grid the drill-down started from.
void listen(Tfmrs1e& calc, Presented& presented, int column) {
    calc.presentSources = [&presented, column](SourcesWindow& window) {
        ++presented.times;
        presented.title = window.lbTitle->text();
        presented.note = window.lbNote->text();
        presented.kopecks.clear();
        for (int r = 0; r < window.model->rowCount(); ++r)
            presented.kopecks.push_back(shownKopecks(window.model->item(r, column)->text()));
        presented.accrualRows = window.accrualModel->rowCount();
        // isHidden() tells whether the block itself was hidden. isVisible() would be false here in
        // any case, since the sources window is never put on screen.
        presented.accrualsShown = !window.accrualBlock->isHidden();
    };
}

// Runs calculation 2 over the demo's September–November in the window, shown.
void runDemoCalculation(Tfmrs1e& calc) {
    // The period is fixed, but the number is the one `calc` was opened with: on an empty journal
    // that is 1. The window is shown only after the run, at a set size, so that row positions and
    // cut names do not depend on a default size. Callers that use the mouse or tooltips still have
    // to wait until it is exposed.
    calc.edDt1->setValue(QDate(2026, 9, 1));
    calc.edDt2->setValue(QDate(2026, 11, 1));
    calc.bnStartClick();
    calc.resize(1100, 700);
    calc.show();
}
} // namespace

// Drives the journal and calculation windows against a fresh SessionFixture in each test, so no
// database rows pass from one test to the next; only the cache folder is shared. Tests that go
// through the journal give a Journal a `drive` function and trigger Add or Edit, which opens the
// calculation window for the length of that call. Tests of the window alone create a Tfmrs1e
// beside a Journal and call initialize() before touching it. Messages are caught by
// ScriptedMessages, and answers to questions are queued before the click that asks them.
class TestCalcWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void addGivesNextNumber_data();
    void addGivesNextNumber();
    void emptyJournal();
    void leavingFromFillsTo();
    void emptyPeriodIsRefused();
    void rerunAsksFirst();
    void periodWithoutHoursIsRefused();
    void dateThatIsNoDateIsRefused_data();
    void dateThatIsNoDateIsRefused();
    void periodNotOnFirstDaysIsWarnedAbout_data();
    void periodNotOnFirstDaysIsWarnedAbout();
    void journalDatesAlignedAsDates();
    void journalShowsEachCalculationsTotals();
    void footerCountsEachHourOnce();
    void reportOfAMissingCalculationIsRefused();
    void runFillsGridsWithOwnCalculation();
    void longServiceNamesTakeTwoLinesAtMost();
    void periodWithoutAFirstDayTakesNoMonth();
    void editOpensCurrentCalculation();
    void manyRefusedRowsAreCountedNotBoxedOneByOne();
    void deleteAsksAndRemovesResults();
    void reportButtonsWriteAndOpenWorkbooks();
    void printButtonsPreviewAndSaveThePages_data();
    void printButtonsPreviewAndSaveThePages();
    void reportShownWhereNothingOpensIt_data();
    void reportShownWhereNothingOpensIt();
    void doubleClickListsSources();
    void enterAndMenuOpenSources();
    void directCostsAddUpThroughTheWindow();
    void volumeBlankWithoutQuantity();

private:
    // A member, so the folder lasts through all the tests and is removed with the test object.
    QTemporaryDir cache_; // the user's cache folder, where the window's reports go
};

void TestCalcWindows::initTestCase() {
    QVERIFY(cache_.isValid());
    // Set before the first window exists and for the whole process. The test of a missing
    // calculation looks into this folder to prove that nothing was written.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_.path()));
}

void TestCalcWindows::addGivesNextNumber_data() {
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty journal") << QList<int>{} << 1;
    QTest::newRow("1 to 5") << QList<int>{1, 2, 3, 4, 5} << 6;
    // The next number is the largest plus one. Here the gap would give 3 and the row count plus
    // one would give 5, which is taken, so only 6 tells the right rule from both wrong ones.
    QTest::newRow("gap below the largest") << QList<int>{1, 2, 4, 5} << 6;
}

void TestCalcWindows::addGivesNextNumber() {
    QFETCH(QList<int>, existing);
    QFETCH(int, expected);
    SessionFixture session;
    for (int npp : existing)
        addJournalRows({npp});
    // Made after the rows are inserted, since its constructor loads them. No `drive` is given: the
    // window is opened, its number noted, and it closes without a run.
    Journal journal;
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(journal.numbers, QList<int>{expected});
    // Nothing is written until the run.
    QCOMPARE(count(QStringLiteral("select count(*) from rsjrn")), existing.size());
}

void TestCalcWindows::emptyJournal() {
    SessionFixture session;
    ScriptedMessages messages;
    Journal journal;
    // With no row there is nothing to act on, so each way in is tried in turn: the tool bar, the
    // enabled state of the actions, a direct trigger, a key and a double click. None may open a
    // window or raise a message.
    QVERIFY(journal.window.isEmpty());
    QCOMPARE(journal.window.windowTitle(), QStringLiteral("Журнал расчетов затрат"));
    // Buttons that would do nothing here are not offered; those about a calculation wait for one.
    QCOMPARE(toolBarOf(journal.window),
             (QStringList{"Добавить", "Редактировать", "Удалить", "|", "Сравнить", "|", "Нормативы", "|",
                          "Утвердить", "Снять утверждение"}));
    // These three actions have no button in the bar checked above, so their state is checked by
    // itself: they must stay out of use even when reached another way.
    for (CommonAction a : {CommonAction::Enter, CommonAction::CreateNorm, CommonAction::Print})
        QVERIFY(!journal.window.action(a)->isEnabled());
    QVERIFY(!journal.window.acCompare->isEnabled());
    QVERIFY(!journal.window.normButton->isEnabled());
    QVERIFY(!journal.window.acApprove->isEnabled());
    QVERIFY(!journal.window.acUnapprove->isEnabled());
    // Had the trigger got through, the opener would have added a number to the list.
    journal.window.trigger(CommonAction::Edit); // out of use on an empty journal
    QVERIFY(journal.numbers.isEmpty());
    journal.window.show();
    QTest::keyClick(&journal.window, Qt::Key_F8);
    QVERIFY(messages.shown.isEmpty());
    // Sent to the viewport, because that is the widget of an item view that receives mouse events.
    QTest::mouseDClick(journal.window.grid()->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(messages.shown.isEmpty()); // no Continue in the journal
}

// Leaving the start field copies its date to the end field only when that one is empty. The rule
// is checked twice: by calling the exit handler directly, since setValue() alone does not stand
// for leaving the field, and then by typing and moving the focus.
void TestCalcWindows::leavingFromFillsTo() {
    SessionFixture session;
    Journal journal;
    Tfmrs1e calc;
    calc.initialize(0);
    calc.edDt1->setValue(QDate(2026, 9, 1));
    calc.edDt1Exit();
    QCOMPARE(calc.edDt2->value(), QDate(2026, 9, 1));
    // The new start is later than the end already entered. The end still stays: a date the user
    // has given is not replaced, even when the two no longer form a period.
    calc.edDt1->setValue(QDate(2026, 10, 1));
    calc.edDt1Exit();
    QCOMPARE(calc.edDt2->value(), QDate(2026, 9, 1)); // a date already there stays

    // Through the keyboard: the focus leaving the field does it.
    Tfmrs1e typed;
    typed.initialize(0);
    typed.show();
    // Focus changes reach a field only in a window that is on screen, so the wait comes before
    // setFocus().
    QVERIFY(QTest::qWaitForWindowExposed(&typed));
    typed.edDt1->setFocus();
    // Typing starts at the first position. Only the eight digits are sent, the field supplies the
    // dots, and "01112026" is read as 1 November 2026.
    typed.edDt1->setCursorPosition(0);
    QTest::keyClicks(typed.edDt1, QStringLiteral("01112026"));
    QCOMPARE(typed.edDt1->value(), QDate(2026, 11, 1));
    typed.edDt2->setFocus();
    QCOMPARE(typed.edDt2->value(), QDate(2026, 11, 1));
}

void TestCalcWindows::emptyPeriodIsRefused() {
    SessionFixture session;
    ScriptedMessages messages;
    Journal journal;
    Tfmrs1e calc;
    calc.initialize(0);
    // The run writes the results: there is nothing to save, and Ctrl+S is not offered.
    QVERIFY(!calc.action(CommonAction::Save)->isEnabled());
    // The refusal must come before anything is written: exactly one error, no closing message and
    // no journal row. The start button has to be usable again afterwards, so that the user can
    // enter the dates and retry.
    calc.bnStartClick();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).size(), 1);
    QVERIFY(!messages.texts().contains(Done));
    QCOMPARE(count(QStringLiteral("select count(*) from rsjrn")), 0);
    QVERIFY(calc.bnStart->isEnabled());
}

void TestCalcWindows::dateThatIsNoDateIsRefused_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("31 February") << "31.02.2026"
                                 << "01.03.2026"
                                 << "Дата «За период с» указана неверно: 31.02.2026. Введите существующую "
                                    "дату полностью, в виде ДД.ММ.ГГГГ.";
    // The expected text shows the unfilled places of the year as "__": the message quotes the
    // field as it looks on screen, not just the characters typed.
    QTest::newRow("year typed in part") << "01.09.2026"
                                        << "01.09.20"
                                        << "Дата «по» указана неверно: 01.09.20__. Введите существующую дату "
                                           "полностью, в виде ДД.ММ.ГГГГ.";
    // The end is empty as well, yet one error is expected and it is about the start. The row gives
    // only the beginning of the message, which is enough because the test compares with
    // startsWith().
    QTest::newRow("month 13") << "01.13.2026"
                              << ""
                              << "Дата «За период с» указана неверно: 01.13.2026.";
}

// A date typed impossibly or in part is said to be no date, not taken for a missing period.
void TestCalcWindows::dateThatIsNoDateIsRefused() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    SessionFixture session;
    ScriptedMessages messages;
    Journal journal;
    Tfmrs1e calc;
    calc.initialize(0);
    // Set as text, because a QDate cannot carry 31 February or half a year: it would only be
    // invalid, and the field would have nothing to quote in the message.
    calc.edDt1->setText(from);
    calc.edDt2->setText(to);
    calc.bnStartClick();
    const QStringList errors = messages.texts(ScriptedMessages::Kind::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(message), qPrintable(errors[0]));
    QVERIFY(!messages.texts().contains(Done));
    QCOMPARE(count(QStringLiteral("select count(*) from rsjrn")), 0);
}

void TestCalcWindows::periodNotOnFirstDaysIsWarnedAbout_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("months"); // the months the window says the run takes
    QTest::newRow("first days") << QDate(2026, 9, 1) << QDate(2026, 11, 1) << QStringList()
                                << "сентябрь – ноябрь 2026";
    // The first of a month is a whole month by itself, so equal dates are a valid period, and the
    // month is named once and not as a range.
    QTest::newRow("one month") << QDate(2026, 12, 1) << QDate(2026, 12, 1) << QStringList() << "декабрь 2026";
    // The year follows each month when the two differ, and stands once at the end when they are
    // the same, as in the row "first days".
    QTest::newRow("first days across a year")
        << QDate(2026, 11, 1) << QDate(2027, 1, 1) << QStringList() << "ноябрь 2026 – январь 2027";
    // The rule is that a month is taken when its first day lies within the period. 1 September is
    // before 15 September, so September drops out and October becomes the first month.
    QTest::newRow("start on the 15th")
        << QDate(2026, 9, 15) << QDate(2026, 11, 1)
        << QStringList{"Начало периода 15.09.2026 — не первое число месяца. Расчет берет месяцы целиком, с "
                       "первого числа: сентябрь 2026 в расчет не войдет, первый месяц расчета — октябрь "
                       "2026."}
        << "октябрь – ноябрь 2026";
    // The opposite effect at the other end: 1 November lies before 30 November, so the whole of
    // November is taken although the period seems to name only its last day.
    QTest::newRow("end on the last day")
        << QDate(2026, 9, 1) << QDate(2026, 11, 30)
        << QStringList{"Окончание периода 30.11.2026 — не первое число месяца. Расчет берет месяцы целиком, "
                       "с "
                       "первого числа: ноябрь 2026 войдет в расчет полностью."}
        << "сентябрь – ноябрь 2026";
    // December drops out, because its first day is before the 2nd, and January is taken whole. Two
    // warnings are expected, the one about the start first.
    QTest::newRow("both, across a year")
        << QDate(2026, 12, 2) << QDate(2027, 1, 31)
        << QStringList{"Начало периода 02.12.2026 — не первое число месяца. Расчет берет месяцы целиком, с "
                       "первого числа: декабрь 2026 в расчет не войдет, первый месяц расчета — январь 2027.",
                       "Окончание периода 31.01.2027 — не первое число месяца. Расчет берет месяцы целиком, "
                       "с "
                       "первого числа: январь 2027 войдет в расчет полностью."}
        << "январь 2027";
}

// The run takes the dates as they are; the window says what a date after the 1st means for it.
void TestCalcWindows::periodNotOnFirstDaysIsWarnedAbout() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, warnings);
    QFETCH(QString, months);
    // The demo is not loaded here, so the hours inserted below are the only ones. They run from
    // September 2026 to January 2027, the earliest and latest months in the data rows; a new row
    // outside that range needs the loop widened.
    SessionFixture session;
    // Hours in every month the rows touch, so that no period is refused for want of hours.
    for (QDate month(2026, 9, 1); month <= QDate(2027, 1, 1); month = month.addMonths(1))
        runQuery(dm->conn(), QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values (1,:fd,100,8)"),
                 {{"fd", month}});
    ScriptedMessages messages;
    Journal journal;
    Tfmrs1e calc;
    calc.initialize(0);
    QCOMPARE(calc.lbMonths->text(), QString()); // no period yet
    calc.edDt1->setValue(from);
    calc.edDt2->setValue(to);
    QCOMPARE(calc.lbMonths->text(), QStringLiteral("Месяцы: ") + months);
    calc.bnStartClick();
    QStringList information = messages.texts(ScriptedMessages::Kind::Information);
    QCOMPARE(information.last(), Done);
    // The closing message is taken off so that what remains can be compared whole: nothing for a
    // period on first days, otherwise one message with the warnings as paragraphs. Two warnings in
    // separate boxes would fail here.
    information.removeLast();
    QCOMPARE(information,
             warnings.isEmpty() ? QStringList() : QStringList{warnings.join(QStringLiteral("\n\n"))});
    // The run itself keeps the dates as given.
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select count(*) from rsjrn where fd1=:a and fd2=:b"),
                    {{"a", from}, {"b", to}})
                 .toInt(),
             1);
}

void TestCalcWindows::journalDatesAlignedAsDates() {
    SessionFixture session;
    addJournalRows({1});
    Journal journal;
    QAbstractItemModel* model = journal.window.grid()->model();
    // The start and end of the period. The cast also proves that each column has the date
    // delegate, and QVERIFY stops the test before a null one is used.
    for (const int column : {1, 2}) {
        auto* dates =
            qobject_cast<JournalDateDelegate*>(journal.window.grid()->itemDelegateForColumn(column));
        QVERIFY(dates);
        const QModelIndex index = model->index(0, column);
        QCOMPARE(dates->displayText(index.data(), QLocale()), QStringLiteral("01.09.2026"));
        // An alignment also carries a vertical part, so only the horizontal bits are compared.
        QCOMPARE(dates->alignment(index) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
}

// Per calculation the journal shows the hours and costs its results hold, grouped as money is; one
// calculation alone has nothing to be compared with.
void TestCalcWindows::journalShowsEachCalculationsTotals() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    Journal journal([](Tfmrs1e& calc) {
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 9, 1));
        calc.bnStartClick();
    });
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(journal.window.rowCount(), 1);
    // Comparing needs a second calculation, so it stays out of use with one row, while the norms
    // button, which needs just one, is enabled.
    QVERIFY(!journal.window.acCompare->isEnabled());
    QVERIFY(journal.window.normButton->isEnabled());

    QAbstractItemModel* model = journal.window.grid()->model();
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Часы"));
    QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Затраты, руб."));
    // The model holds plain numbers and the delegate formats them, so the text is asked of the
    // delegate. A column without a NumberDelegate gives an empty string and fails the comparison
    // instead of crashing.
    const auto shown = [&](int column) {
        auto* cells = qobject_cast<NumberDelegate*>(journal.window.grid()->itemDelegateForColumn(column));
        return cells ? cells->displayText(model->index(0, column).data(), QLocale()) : QString();
    };
    // The hours are the loaded ones plus the distributed ones, on services 1 to 99 only. Code 100
    // holds hours still to be distributed, and counting it would add the same hours a second time.
    // rdb$database is Firebird's one-row table, used here to add two sums in one statement.
    const double hours =
        scalar(dm->conn(), QStringLiteral("select (select sum(hours) from rschu where npp=1 and "
                                          "usl between 1 and 99) + (select sum(hours) from rskpur "
                                          "where npp=1 and usl between 1 and 99) from rdb$database"))
            .toDouble();
    // Direct costs are added to distributed costs; in the second table, rows with codes from 100
    // up are left out.
    const double costs =
        scalar(dm->conn(), QStringLiteral("select (select sum(summa) from rszatrz where npp=1) + "
                                          "(select sum(summa) from rszatrr where npp=1 and usl<100) "
                                          "from rdb$database"))
            .toDouble();
    QCOMPARE(model->index(0, 3).data(Qt::EditRole).toDouble(), hours);
    QCOMPARE(model->index(0, 4).data(Qt::EditRole).toDouble(), costs);
    // The demo's September: 2 668 distributed and 3 713,50 loaded hours.
    QCOMPARE(shown(3), QStringLiteral("6\u00A0381,50"));
    QCOMPARE(shown(4), QStringLiteral("2\u00A0323\u00A0624,39"));
    // Who ran it and when.
    QCOMPARE(model->index(0, 6).data().toString().trimmed(), QStringLiteral("USR_KOV"));
    QVERIFY(model->index(0, 7).data().toDateTime().isValid());
}

// Each non-core employee's hours show twice in the grid: in his unassigned row (to distribute) and on his
// services (distributed). The footer shows both and their difference, with the employees behind it.
void TestCalcWindows::footerCountsEachHourOnce() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    // One employee more, on a service of the demo that has no loaded hours: nothing of his is distributed.
    runQuery(dm->conn(),
             QStringLiteral("insert into otzkpn (kp,owner,tn,sname) values (9901,1,9901,'Тестов Т.Т.')"));
    // Two services that nobody has loaded hours on. Distribution goes by loaded hours, so with
    // weights 0 and 0 there is nothing to share by and the employee's hours stay whole.
    runQuery(dm->conn(), QStringLiteral("insert into sprusl (usl,nm,kodz) values (77,'Без часов 1',28)"));
    runQuery(dm->conn(), QStringLiteral("insert into sprusl (usl,nm,kodz) values (78,'Без часов 2',29)"));
    for (int usl : {77, 78})
        runQuery(dm->conn(),
                 QStringLiteral("insert into lsusl (kp,fd,usl,kd) values (9901,'2026-10-01',:u,1)"),
                 {{"u", usl}});
    // October, inside the period run below, and under code 100, so the 12.5 hours count as waiting
    // to be distributed.
    runQuery(dm->conn(),
             QStringLiteral("insert into mtusl (kp,fd,usl,hoursd) values (9901,'2026-10-01',100,12.5)"));
    ScriptedMessages messages;
    Journal journal([&messages](Tfmrs1e& calc) {
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 11, 1));
        calc.bnStartClick();
        // The three figures must agree: 7711.25 to distribute less 7698.75 distributed leaves
        // 12.5, which is exactly the added employee's hours. So the demo's own hours are
        // distributed in full, and a change to the demo data moves the first two figures but not
        // the third.
        QCOMPARE(calc.footer1->distributed(), 7698.75);
        QCOMPARE(calc.footer1->toDistribute(), 7711.25);
        QCOMPARE(calc.footer1->notDistributed(), 12.5);
        QCOMPARE(calc.footer1->text(3), QStringLiteral("7\u00A0698,75"));
        QCOMPARE(calc.footer1->text(2), QStringLiteral("Распределено:"));
        QCOMPARE(calc.footer1->text(1), QStringLiteral("Не распределено: 12,50 из 7\u00A0711,25"));
        QCOMPARE(calc.footer1->notDistributedBy(), QStringLiteral("Тестов Т.Т.: 12,50"));
        // Drops the messages of the run, so that the comparison below sees only the one the footer
        // raises.
        messages.clear();
        calc.footer1->showNotDistributed();
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Information),
                 QStringList{QStringLiteral("Не распределено по услугам 12,50 ч:\nТестов Т.Т.: 12,50")});
    });
    journal.window.trigger(CommonAction::Add);
}

// A calculation with results is run again only after the user agrees; a new one, or one without results,
// runs at once.
void TestCalcWindows::rerunAsksFirst() {
    // The three runs happen in one open window: a first run, a rerun that is refused and a rerun
    // that is agreed to. The message list is emptied between them so that each step sees only its
    // own messages.
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    const QString question =
        QStringLiteral("Расчет № 1 будет пересчитан: прежние результаты будут заменены. Продолжить?");
    Journal journal([&](Tfmrs1e& calc) {
        calc.edDt1->setValue(QDate(2026, 11, 1));
        calc.edDt2->setValue(QDate(2026, 11, 1));
        calc.bnStartClick();
        // No results existed yet, so the first run must not have asked. No answer was queued for
        // it either.
        QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{});
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Information).last(), Done);
        // The row count is kept to show that a refusal leaves the old results in place, not only
        // the old period.
        const QString rows =
            QString::number(count(QStringLiteral("select count(*) from rschur where npp=1")));

        // No: nothing changes.
        messages.clear();
        // Only the start changes; the end stays 1 November. The window now shows a period that
        // differs from the stored one, and after "No" the journal must still hold the stored one.
        calc.edDt1->setValue(QDate(2026, 10, 1));
        // Queued before the click, because the question is asked during the call.
        messages.answers.enqueue(TMessages::Answer::No);
        calc.bnStartClick();
        QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{question});
        QVERIFY(!messages.texts().contains(Done));
        QCOMPARE(scalar(dm->conn(), QStringLiteral("select fd1 from rsjrn where npp=1")).toDate(),
                 QDate(2026, 11, 1));
        QCOMPARE(QString::number(count(QStringLiteral("select count(*) from rschur where npp=1"))), rows);

        // Yes: run again over the new period.
        messages.clear();
        messages.answers.enqueue(TMessages::Answer::Yes);
        calc.bnStartClick();
        QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo), QStringList{question});
        QCOMPARE(messages.texts(ScriptedMessages::Kind::Information).last(), Done);
        QCOMPARE(scalar(dm->conn(), QStringLiteral("select fd1 from rsjrn where npp=1")).toDate(),
                 QDate(2026, 10, 1));
    });
    journal.window.trigger(CommonAction::Add);
}

// A period without hours: told why, and nothing written.
void TestCalcWindows::periodWithoutHoursIsRefused() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    Journal journal([&](Tfmrs1e& calc) {
        // Neither date is a first of the month and no first day lies between them, so the run
        // would take no month and find no hours.
        calc.edDt1->setValue(QDate(2026, 12, 16));
        calc.edDt2->setValue(QDate(2026, 12, 31));
        calc.bnStartClick();
    });
    // Counted before the window opens and compared afterwards, so the check does not depend on
    // what the demo puts into the journal.
    const int before = count(QStringLiteral("select count(*) from rsjrn"));
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{QStringLiteral(
                 "За период с 16.12.2026 по 31.12.2026 нет отработанных часов: расчет не выполнен")});
    QVERIFY(!messages.texts().contains(Done));
    QCOMPARE(count(QStringLiteral("select count(*) from rsjrn")), before);
}

void TestCalcWindows::reportOfAMissingCalculationIsRefused() {
    SessionFixture session;
    ScriptedMessages messages;
    Journal journal;
    Tfmrs1e calc;
    calc.initialize(0); // a new calculation, not yet in the journal
    QStringList opened;
    // Would record any path passed on, so the list staying empty shows that neither button got as
    // far as opening a file.
    calc.savedReport->open = [&](const QString& path, std::function<void()>) { opened << path; };
    calc.bnStart2Click();
    calc.bpClick();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList(2, missingCalculationText(calc.CalcNpp)));
    QVERIFY(opened.isEmpty());
    // Covers files written but not opened. It relies on the shared folder being empty at this
    // point, so a test that leaves a workbook behind must not run earlier; those that write
    // workbooks delete them at the end. A folder that does not exist also gives an empty list.
    QCOMPARE(QDir(cache_.filePath(QStringLiteral("kov/reports"))).entryList(QDir::Files), QStringList());
}

// A service's long name in "Часы по услугам" is cut at its second line rather than making the row five
// lines tall; its tooltip gives it whole. A cell that is not cut keeps the plain tooltip (none).
void TestCalcWindows::longServiceNamesTakeTwoLinesAtMost() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    Journal journal([](Tfmrs1e& calc) {
        runDemoCalculation(calc);
        // Row heights, cell rectangles and tooltips are only meaningful once the window is laid
        // out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&calc));
        KovGrid* grid = calc.grid2;
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Услуга"));
        const int lineSpacing = grid->fontMetrics().lineSpacing();
        int lowest = INT_MAX, highest = 0, cut = 0;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            lowest = std::min(lowest, grid->rowHeight(r));
            highest = std::max(highest, grid->rowHeight(r));
            const QModelIndex name = grid->model()->index(r, 1);
            if (!grid->isCut(name))
                continue;
            ++cut;
            QToolTip::hideText();
            // A tooltip does not vanish at once when hidden. Without the wait, the one left from
            // the previous row could satisfy the visibility check for this row.
            QTRY_VERIFY(!QToolTip::isVisible());
            // The event is built by hand so that no real hovering is needed. It carries the point
            // twice, in viewport and in screen coordinates, and goes to the viewport, where an
            // item view receives its help events.
            QHelpEvent help(QEvent::ToolTip, grid->visualRect(name).center(),
                            grid->viewport()->mapToGlobal(grid->visualRect(name).center()));
            QApplication::sendEvent(grid->viewport(), &help);
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), name.data().toString());
        }
        // The demo names its first service in more words than two lines of the column hold.
        QVERIFY(cut > 0);
        // The lowest row stands for one line of text and the highest may have one line more, so a
        // third line would break the limit. The extra pixel allows for rounding of the heights.
        QVERIFY2(highest <= lowest + lineSpacing + 1,
                 qPrintable(QStringLiteral("%1 > %2 + one line").arg(highest).arg(lowest)));
        // The opposite case: a short code fits its cell, so the same event must bring up no
        // tooltip.
        const QModelIndex code = grid->model()->index(0, 0);
        QVERIFY(!grid->isCut(code));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QHelpEvent help(QEvent::ToolTip, grid->visualRect(code).center(),
                        grid->viewport()->mapToGlobal(grid->visualRect(code).center()));
        QApplication::sendEvent(grid->viewport(), &help);
        QVERIFY(!QToolTip::isVisible());
    });
    journal.window.trigger(CommonAction::Add);
    // Shows that the calculation window really opened. If it had not, the checks inside the lambda
    // would have been skipped without a word.
    QCOMPARE(journal.numbers.size(), 1);
}

// A period that holds no first day of a month takes no month; a date taken out empties the line.
void TestCalcWindows::periodWithoutAFirstDayTakesNoMonth() {
    SessionFixture session;
    Journal journal;
    Tfmrs1e calc;
    calc.initialize(0);
    // December's first day is before the 2nd and the next first day is after the 31st, so no month
    // is left. The line says so in words, while an incomplete period, as after clearValue(),
    // leaves it empty.
    calc.edDt1->setValue(QDate(2026, 12, 2));
    calc.edDt2->setValue(QDate(2026, 12, 31));
    QCOMPARE(calc.lbMonths->text(), QStringLiteral("Месяцы: ни одного месяца"));
    calc.edDt2->clearValue();
    QCOMPARE(calc.lbMonths->text(), QString());
}

void TestCalcWindows::runFillsGridsWithOwnCalculation() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    addJournalRows({1}); // an older calculation stays the journal's first row
    ScriptedMessages messages;
    Journal journal([](Tfmrs1e& calc) {
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 11, 1));
        calc.bnStartClick();
        // Number 1 is taken by the row added above, so the new calculation is 2. This separates
        // the window's own calculation from the journal's first row, which the grids would
        // otherwise be able to show unnoticed.
        QCOMPARE(calc.CalcNpp, 2);
        QCOMPARE(calc.pb->value(), calc.pb->maximum()); // the run is over: the bar is full
        // The status line says what the run produced: the services and their hours and costs, as the
        // result tables hold them and the journal counts them.
        const double hours =
            scalar(dm->conn(), QStringLiteral("select (select sum(hours) from rschu where npp=2 and "
                                              "usl between 1 and 99) + (select sum(hours) from rskpur "
                                              "where npp=2 and usl between 1 and 99) from rdb$database"))
                .toDouble();
        const double costs =
            scalar(dm->conn(), QStringLiteral("select (select sum(summa) from rszatrz where npp=2) + "
                                              "(select sum(summa) from rszatrr where npp=2 and usl<100) "
                                              "from rdb$database"))
                .toDouble();
        // Without this, a run that produced nothing could still match the status line, with zeros
        // on both sides.
        QVERIFY(hours > 0 && costs > 0);
        QCOMPARE(calc.sbText->text(), QStringLiteral("Расчет № 2 выполнен: услуг 6, часы %1, затраты %2 руб.")
                                          .arg(groupedNumber(hours), groupedNumber(costs)));
        // The grids show this window's calculation, with percentages adding up to 100.
        QCOMPARE(calc.grid2->model()->rowCount(), 6);
        QCOMPARE(calc.footer2->text(4), QStringLiteral("100,00"));
        QVERIFY(calc.grid1->model()->rowCount() > 0);
        QVERIFY(calc.grid3->model()->rowCount() > 0);
        for (int r = 0; r < calc.grid1->model()->rowCount(); ++r)
            QVERIFY(calc.grid1->model()->index(r, 0).data().toInt() == 2);
        QStringList headings;
        for (int c = 0; c < calc.grid2->model()->columnCount(); ++c)
            headings << calc.grid2->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"Код", "Услуга", "Часы (расчет)", "Часы (загружено)", "Процент"}));
        QCOMPARE(calc.grid3->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("КОСГУ"));
    });
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Information).last(), Done);
    QCOMPARE(count(QStringLiteral(
                 "select count(*) from rsjrn where npp=2 and fd1='2026-09-01' and fd2='2026-11-01'")),
             1);
    QCOMPARE(journal.window.rowCount(), 2);
    // After the window closes, the journal has been reloaded and stands on the calculation just
    // made, not back on its first row.
    QCOMPARE(journal.window.currentNpp(), 2);
    // The details are closed again when the window returns to the journal.
    QCOMPARE(journal.window.qryOmu->rowCount(), 0);
}

void TestCalcWindows::editOpensCurrentCalculation() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    Journal first([](Tfmrs1e& calc) {
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 9, 1));
        calc.bnStartClick();
    });
    first.window.trigger(CommonAction::Add);

    // A new journal that reads the calculation from the database, so the dates and grids checked
    // here come from what was stored and not from the window that ran it.
    Journal edit([&messages](Tfmrs1e& calc) {
        QCOMPARE(calc.CalcNpp, 1);
        QCOMPARE(calc.edDt1->value(), QDate(2026, 9, 1));
        QCOMPARE(calc.edDt2->value(), QDate(2026, 9, 1));
        QCOMPARE(calc.grid2->model()->rowCount(), 6); // details opened for the row
        // A second run with another period, once the user agrees, replaces the results and the journal's
        // period.
        calc.edDt2->setValue(QDate(2026, 11, 1));
        messages.answers.enqueue(TMessages::Answer::Yes);
        calc.bnStartClick();
        QCOMPARE(calc.CalcNpp, 1);
    });
    edit.window.trigger(CommonAction::Edit);
    // The second run reused the row: one calculation, with its end moved from September to
    // November.
    QCOMPARE(count(QStringLiteral("select count(*) from rsjrn")), 1);
    QCOMPARE(scalar(dm->conn(), QStringLiteral("select fd2 from rsjrn where npp=1")).toDate(),
             QDate(2026, 11, 1));
    QVERIFY(messages.texts(ScriptedMessages::Kind::Error).isEmpty());
}

void TestCalcWindows::manyRefusedRowsAreCountedNotBoxedOneByOne() {
    SessionFixture session;
    QSqlDatabase adm = session.database.admin();
    DatabaseCreator::loadDemo(adm);
    // Made through the administrator's connection, while the run inserts as USR_KOV, which
    // therefore needs the grant below to raise the exception. The trigger refuses only codes under
    // 100, so rows with code 100 are still accepted.
    runQuery(adm, QStringLiteral("create exception share_refused 'Доля не принята'"));
    runQuery(adm, QStringLiteral("create trigger rskpur_guard for rskpur before insert as begin "
                                 "if (new.usl < 100) then exception share_refused; end"));
    runQuery(adm, QStringLiteral("grant usage on exception share_refused to USR_KOV"));
    ScriptedMessages messages;
    Journal journal([](Tfmrs1e& calc) {
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 11, 1));
        calc.bnStartClick();
    });
    journal.window.trigger(CommonAction::Add);

    const QStringList plain = messages.texts(ScriptedMessages::Kind::Plain);
    int refused = 0;
    for (const QString& text : plain)
        refused += text.contains(QStringLiteral("Доля не принята")) ? 1 : 0;
    // The first ten refusals are shown one by one, and those after them are only counted, in a
    // single message.
    QCOMPARE(refused, 10);
    const auto counted = std::find_if(plain.begin(), plain.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Не записано еще строк: "));
    });
    // Checked before `counted` is used below: when nothing was found, QVERIFY2 leaves the test
    // before the end iterator is dereferenced.
    QVERIFY2(counted != plain.end(), qPrintable(plain.join(QLatin1Char('\n'))));
    // Takes what follows the colon: a message ending in ": 25" would give 25. Text that is no
    // number gives 0 and fails.
    QVERIFY(counted->section(QStringLiteral(": "), 1).toInt() > 0);
    // Refused rows do not stop the run; it still reaches its normal end.
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Information).last(), Done);
}

void TestCalcWindows::deleteAsksAndRemovesResults() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    Journal journal([](Tfmrs1e& calc) {
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 10, 1));
        calc.bnStartClick();
    });
    journal.window.trigger(CommonAction::Add);
    const int resultRows = count(QStringLiteral("select count(*) from rschur where npp=1"));
    // Proves there are results to remove. Otherwise the empty tables at the end would say nothing
    // about deleting.
    QVERIFY(resultRows > 0);

    // The refusal comes first, on the same row, so that the second question shows the calculation
    // is still there to be deleted. Both questions must have the same text, which is why two equal
    // strings are expected below.
    messages.answers.enqueue(TMessages::Answer::No);
    journal.window.trigger(CommonAction::Del);
    QCOMPARE(count(QStringLiteral("select count(*) from rsjrn")), 1);

    messages.answers.enqueue(TMessages::Answer::Yes);
    journal.window.trigger(CommonAction::Del);
    // The question names the calculation.
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNo),
             QStringList(2, QStringLiteral("Удалить расчет № 1 за 01.09.2026–01.10.2026?")));
    QCOMPARE(count(QStringLiteral("select count(*) from rsjrn")), 0);
    // All six result tables are checked, since a journal row deleted without its results would
    // leave them to a later calculation of the same number.
    for (const char* table : {"rskpuz", "rskpur", "rschu", "rschur", "rszatrz", "rszatrr"})
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where npp=1").arg(QLatin1String(table))), 0);
    QVERIFY(journal.window.isEmpty());
}

void TestCalcWindows::reportButtonsWriteAndOpenWorkbooks() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    QStringList opened;
    QStringList progress;
    Journal journal([&](Tfmrs1e& calc) {
        calc.savedReport->open = [&](const QString& path, std::function<void()>) { opened << path; };
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 11, 1));
        calc.bnStartClick();
        // Each report moves the progress bar through its four steps, the last the writing, and clears it.
        QObject::connect(calc.pb, &QProgressBar::valueChanged, calc.pb, [&](int value) {
            // Connected after the run, so only the steps of the two reports are noted. The maximum
            // is noted too, which shows that the bar was set to four steps and did not keep the
            // scale of the run.
            progress << QStringLiteral("%1/%2").arg(value).arg(calc.pb->maximum());
        });
        // The order of the two clicks decides the order of the paths: the hours workbook comes
        // first and the cost workbook second, as the sheet names below expect.
        calc.bpClick();
        calc.bnStart2Click();
        QVERIFY(calc.bp->isEnabled());
        QVERIFY(calc.bnStart2->isEnabled());
        QCOMPARE(calc.sbText->text(), QString());
    });
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(opened.size(), 2);
    // The zero between the reports appears once: it clears the bar after the first and is also
    // where the second begins. The last zero is the clearing after the second.
    QCOMPARE(progress,
             QStringList({"0/4", "1/4", "2/4", "3/4", "4/4", "0/4", "1/4", "2/4", "3/4", "4/4", "0/4"}));
    QCOMPARE(WorkbookReader(opened[0]).sheetNames(), (QStringList{"Неосновные", "Основные"}));
    QCOMPARE(WorkbookReader(opened[1]).sheetNames(),
             (QStringList{"Расчет", "Распределенные", "Итоги по услугам"}));
    QVERIFY(messages.texts(ScriptedMessages::Kind::Error).isEmpty());
    // The files are in the folder shared by all the tests, so each test removes what it wrote.
    for (const QString& path : opened)
        QFile::remove(path);
}

void TestCalcWindows::printButtonsPreviewAndSaveThePages_data() {
    QTest::addColumn<bool>("costs");
    QTest::addColumn<bool>("sources");
    QTest::addColumn<QStringList>("titles"); // of the sheets, a page each in the demo
    QTest::newRow("hours report") << false << false
                                  << QStringList{"Расчет часов по услугам (неосновной персонал)",
                                                 "Отработано часов по услугам (основной персонал)"};
    QTest::newRow("cost report") << true << false
                                 << QStringList{"Расчет затрат по услугам", "Распределенные в 1С затраты",
                                                "Затраты по услугам: прямые + общие = всего"};
    // The same sheet titles as without sources; the extra sheet is not listed, because its pages
    // are not a fixed number and the test checks it separately.
    QTest::newRow("cost report with its sources")
        << true << true
        << QStringList{"Расчет затрат по услугам", "Распределенные в 1С затраты",
                       "Затраты по услугам: прямые + общие = всего"};
}

// "Печать" beside each report: the preview paints the report's pages (in the demo each sheet takes one
// page; the sources' sheet more) and "Сохранить в PDF…" writes the same pages to the file chosen, which
// the window then shows as saved.
void TestCalcWindows::printButtonsPreviewAndSaveThePages() {
    QFETCH(bool, costs);
    QFETCH(bool, sources);
    QFETCH(QStringList, titles);
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // Declared outside the lambda, because the calculation window is gone by the time the pages
    // are checked.
    PrintedPages printed;
    QStringList opened;
    Journal journal([&](Tfmrs1e& calc) {
        calc.savedReport->open = [&](const QString& path, std::function<void()>) { opened << path; };
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 11, 1));
        calc.bnStartClick();
        // Set before printing, since the box decides whether the sheet of sources is part of the
        // report.
        calc.cbSources->setChecked(sources);
        printed = printThrough(costs ? *calc.bnPrintCosts : *calc.bnPrintHours, pdf);
        QCOMPARE(printed.request.suggestedName,
                 QStringLiteral("%1 по услугам %2.pdf").arg(costs ? "Затраты" : "Часы").arg(calc.CalcNpp));
    });
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{});
    QCOMPARE(printed.request.purpose, QStringLiteral("Pdf"));
    // Each title stands for one page, so without sources the count is exact. With them it only has
    // to be larger than the three titles.
    if (sources)
        QVERIFY2(printed.previewPages > int(titles.size()),
                 qPrintable(QString::number(printed.previewPages)));
    else
        QCOMPARE(printed.previewPages, int(titles.size()));
    QCOMPARE(printed.pdfPages, printed.previewPages);
    // One path, the PDF itself: printing must not also hand over a workbook.
    QCOMPARE(opened, QStringList{pdf});
    for (const QString& title : titles)
        QVERIFY2(printed.pdfText.contains(title), qPrintable(title));
    // Works both ways: the heading of the sources must be in the PDF when they were asked for and
    // must be missing when they were not.
    QCOMPARE(printed.pdfText.contains(QStringLiteral("Источники сумм расчета")), sources);
}

// After a report the window says where the file is, whether a program opened it or not; one that could not
// be started is told in a message naming the file, and the folder button opens the file's folder.
void TestCalcWindows::reportShownWhereNothingOpensIt_data() {
    QTest::addColumn<bool>("programStarts");
    QTest::newRow("spreadsheet program starts") << true;
    QTest::newRow("no program for the file") << false;
}

void TestCalcWindows::reportShownWhereNothingOpensIt() {
    QFETCH(bool, programStarts);
    SessionFixture session;
    ScriptedMessages messages;
    Journal journal;
    addJournalRows({1});
    Tfmrs1e calc;
    calc.initialize(1);
    // The journal was loaded before its row was added and has no current calculation to take the
    // number from, so the number is set by hand.
    calc.CalcNpp = 1;
    QStringList opened;
    // Plays the system's part: it records what was to be opened and, in the second data row, calls
    // `failed` at once, as if no program could be started.
    calc.savedReport->open = [&](const QString& path, std::function<void()> failed) {
        opened << path;
        if (!programStarts)
            failed();
    };
    // isVisibleTo() asks whether the bar would show if the window did. The window is never shown
    // here, so isVisible() would be false both before and after the report.
    QVERIFY(!calc.savedReport->isVisibleTo(&calc));
    calc.bnStart2Click(); // a number of the journal never run still gives the headers
    const QString path = calc.savedReport->path();
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QCOMPARE(opened, QStringList{path});
    QVERIFY(calc.savedReport->isVisibleTo(&calc));
    // The tooltip must hold the whole path, while of the label only the beginning is compared, so
    // a label that shortens the path still passes.
    QCOMPARE(calc.savedReport->lbPath->toolTip(), QStringLiteral("Отчет сохранен: ") + path);
    QVERIFY(calc.savedReport->lbPath->text().startsWith(QStringLiteral("Отчет сохранен: ")));
    // Copied before the folder button is pressed. In the failing case that press calls `failed`
    // again, and its message must not be counted here.
    const QStringList info = messages.texts(ScriptedMessages::Kind::Information);
    if (programStarts) {
        QVERIFY(messages.shown.isEmpty());
    } else {
        QCOMPARE(info.size(), 1);
        QVERIFY2(info[0].startsWith(QStringLiteral("Отчет сохранен: ") + path + QLatin1Char('\n')),
                 qPrintable(info[0]));
    }

    calc.savedReport->bnFolder->click();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[1], QFileInfo(path).absolutePath());
    QFile::remove(path);
}

// A double click on a cost row lists the cost lines behind it (the demo's were not imported from workbooks:
// no source recorded), one on an employee's hours his hours rows and their origin; the cost report takes
// the sheet of sources when asked.
void TestCalcWindows::doubleClickListsSources() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    QStringList shown;
    QStringList opened;
    Journal journal([&](Tfmrs1e& calc) {
        calc.savedReport->open = [&](const QString& path, std::function<void()>) { opened << path; };
        // Each presentation adds three strings: title, note and the rows as text. So the cost
        // row's texts are 0 to 2 and the hours row's are 3 to 5, and the size shows how many
        // windows were presented.
        calc.presentSources = [&](SourcesWindow& window) {
            QStringList rows;
            for (int r = 0; r < window.model->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < window.model->columnCount(); ++c)
                    cells << window.model->item(r, c)->text();
                rows << cells.join(QLatin1Char('|'));
            }
            shown << window.lbTitle->text() << window.lbNote->text() << rows.join(QLatin1Char('\n'));
        };
        calc.edDt1->setValue(QDate(2026, 9, 1));
        calc.edDt2->setValue(QDate(2026, 11, 1));
        calc.bnStartClick();
        calc.resize(1100, 700);
        calc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calc));
        const QModelIndex cost = calc.grid3->model()->index(0, 1);
        // The rectangle of a cell is in viewport coordinates, so the click goes to the viewport
        // and not to the grid.
        QTest::mouseDClick(calc.grid3->viewport(), Qt::LeftButton, {}, calc.grid3->visualRect(cost).center());
        QCOMPARE(shown.size(), 3);
        const QString article = calc.grid3->model()->index(0, 2).data().toString();
        QVERIFY2(shown[0].startsWith(QStringLiteral("КОСГУ ")) && shown[0].contains(article),
                 qPrintable(shown[0]));
        QVERIFY2(shown[1].endsWith(QStringLiteral("равна сумме расчета.")), qPrintable(shown[1]));
        // The bars on both sides make this match a whole cell and not a part of a longer text.
        QVERIFY2(shown[2].contains(QStringLiteral("|источник не записан|")), qPrintable(shown[2]));

        const QModelIndex hours = calc.grid1->model()->index(0, 1);
        QTest::mouseDClick(calc.grid1->viewport(), Qt::LeftButton, {},
                           calc.grid1->visualRect(hours).center());
        QCOMPARE(shown.size(), 6);
        QVERIFY2(shown[3].startsWith(QStringLiteral("Часы: ") + hours.data().toString()),
                 qPrintable(shown[3]));
        QVERIFY2(shown[4].startsWith(QStringLiteral("Строк часов: ")), qPrintable(shown[4]));
        QVERIFY(!shown[5].isEmpty());

        calc.cbSources->setChecked(true);
        calc.bnStart2Click();
    });
    journal.window.trigger(CommonAction::Add);
    QVERIFY(messages.texts(ScriptedMessages::Kind::Error).isEmpty());
    // Only the report went through `open`; the two double clicks showed their windows and opened
    // no file.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(WorkbookReader(opened[0]).sheetNames(),
             (QStringList{"Расчет", "Распределенные", "Итоги по услугам", "Источники"}));
    QFile::remove(opened[0]);
}

// Enter on the focused grid and the context menu's "Источники…" open what a double click opens, on the
// hours grid and on both cost grids; without a current row nothing opens.
void TestCalcWindows::enterAndMenuOpenSources() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    Presented presented;
    Journal journal([&](Tfmrs1e& calc) {
        listen(calc, presented, 1);
        runDemoCalculation(calc);
        QVERIFY(QTest::qWaitForWindowExposed(&calc));
        struct Case {
            KovGrid* grid;
            SourcesDrillDown* drillDown;
            QString titleStart;
        };
        const Case cases[] = {{calc.grid1, calc.hoursDrillDown, QStringLiteral("Часы: ")},
                              {calc.grid3, calc.distributedDrillDown, QStringLiteral("КОСГУ ")},
                              {calc.gridDirect, calc.directDrillDown, QStringLiteral("КОСГУ ")}};
        for (const Case& c : cases) {
            // The last and the first row are both opened below, so there must be at least two for
            // them to differ.
            QVERIFY(c.grid->model()->rowCount() > 1);
            QVERIFY(c.drillDown->action()->text().startsWith(QStringLiteral("Источники…")));
            // With this policy Qt builds the context menu from the widget's own actions, so the
            // action being in the grid's list is what puts it in the menu.
            QCOMPARE(c.grid->contextMenuPolicy(), Qt::ActionsContextMenu);
            QVERIFY(c.grid->actions().contains(c.drillDown->action()));
            // With no current row, both the key and the menu action must do nothing. The counter
            // is set to 0 for each grid, so the counts below start afresh.
            c.grid->setCurrentIndex(QModelIndex());
            presented.times = 0;
            QTest::keyClick(c.grid, Qt::Key_Return);
            c.drillDown->action()->trigger();
            QCOMPARE(presented.times, 0);

            const int last = c.grid->model()->rowCount() - 1;
            c.grid->setCurrentIndex(c.grid->model()->index(last, 1));
            QTest::keyClick(c.grid, Qt::Key_Return);
            QCOMPARE(presented.times, 1);
            QVERIFY2(presented.title.startsWith(c.titleStart), qPrintable(presented.title));
            // An employee's hours come with his accruals of the period; a cost amount without them.
            QCOMPARE(presented.accrualsShown, c.grid == calc.grid1);
            if (c.grid == calc.grid1) {
                // The employee is taken from the grid's own row, and his accruals are counted over
                // the months of the run, both end dates included.
                const int kp = c.grid->model()->index(last, 4).data(Qt::EditRole).toInt();
                QCOMPARE(presented.accrualRows,
                         count(QStringLiteral("select count(*) from zpusl where kp=%1 and fd between "
                                              "'2026-09-01' and '2026-11-01'")
                                   .arg(kp)));
                QVERIFY(presented.accrualRows > 0);
            }
            const QString byEnter = presented.title;
            // The Enter of the number pad is a different key code from Return, so it needs its own
            // check. All three ways must lead to the same title for the same row.
            QTest::keyClick(c.grid, Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(presented.times, 2);
            c.drillDown->action()->trigger();
            QCOMPARE(presented.times, 3);
            QCOMPARE(presented.title, byEnter);
            // Another row, another figure.
            c.grid->setCurrentIndex(c.grid->model()->index(0, 1));
            QTest::keyClick(c.grid, Qt::Key_Return);
            QCOMPARE(presented.times, 4);
        }
    });
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{});
}

// Each direct cost row of the window, opened from its own tab, lists lines that add up to its amount, and
// says it is a direct cost of its service.
void TestCalcWindows::directCostsAddUpThroughTheWindow() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    Presented presented;
    Journal journal([&](Tfmrs1e& calc) {
        // Column 5 of the sources list holds the amounts that are added up below.
        listen(calc, presented, 5);
        runDemoCalculation(calc);
        QCOMPARE(calc.costTabs->count(), 3);
        QCOMPARE(calc.costTabs->tabText(0), QStringLiteral("Распределенные затраты"));
        QCOMPARE(calc.costTabs->tabText(1), QStringLiteral("Прямые затраты"));
        QCOMPARE(calc.costTabs->tabText(2), QStringLiteral("Диаграмма"));
        // The grid of direct costs is on the second tab and has to be in front to be used as a
        // user would use it.
        calc.costTabs->setCurrentIndex(1);
        const QAbstractItemModel* model = calc.gridDirect->model();
        QCOMPARE(model->rowCount(),
                 count(QStringLiteral("select count(*) from rszatrz where npp=%1").arg(calc.CalcNpp)));
        QVERIFY(model->rowCount() > 0);
        qint64 total = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            // Amounts are compared in whole kopecks, so that sums over many lines are exact and no
            // tolerance is needed.
            const qint64 amount =
                qint64(std::llround(model->index(r, 4).data(Qt::EditRole).toDouble() * 100));
            const int usl = model->index(r, 3).data(Qt::EditRole).toInt();
            QVERIFY(usl > 0 && usl < 100);
            total += amount;
            calc.gridDirect->setCurrentIndex(model->index(r, 1));
            QTest::keyClick(calc.gridDirect, Qt::Key_Return);
            // One more presentation for each row: a row that opened nothing would otherwise be
            // checked against the previous row's lines.
            QCOMPARE(presented.times, r + 1);
            QVERIFY2(presented.title.contains(QStringLiteral(", услуга %1 — прямые затраты: ").arg(usl)),
                     qPrintable(presented.title));
            QVERIFY(!presented.kopecks.empty());
            // The 64-bit start value sets the type of the sum. A cell that could not be read
            // counts as -1 and so breaks the equality.
            QCOMPARE(std::accumulate(presented.kopecks.begin(), presented.kopecks.end(), qint64(0)), amount);
            QVERIFY2(presented.note.endsWith(QStringLiteral("равна сумме расчета.")),
                     qPrintable(presented.note));
        }
        // The tab's footer totals what the journal counts as the direct costs.
        QCOMPARE(shownKopecks(calc.footerDirect->text(4)),
                 qint64(std::llround(
                     scalar(dm->conn(),
                            QStringLiteral("select sum(summa) from rszatrz where npp=%1").arg(calc.CalcNpp))
                         .toDouble() *
                     100)));
        // Together with the comparison above, this ties three figures to each other: the footer,
        // the stored rows and the sum of the rows shown in the grid.
        QCOMPARE(shownKopecks(calc.footerDirect->text(4)), total);
    });
    journal.window.trigger(CommonAction::Add);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{});
}

// "Объем" stays blank on a line without a quantity, in both cost grids, as in the cost journal.
void TestCalcWindows::volumeBlankWithoutQuantity() {
    SessionFixture session;
    DatabaseCreator::loadDemo(session.database.admin());
    ScriptedMessages messages;
    int blank = 0;
    int withVolume = 0;
    Journal journal([&](Tfmrs1e& calc) {
        runDemoCalculation(calc);
        QCOMPARE(calc.CalcNpp, 1);
        for (KovGrid* grid : {calc.grid3, calc.gridDirect}) {
            const QAbstractItemModel* model = grid->model();
            QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Объем"));
            auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(5));
            QVERIFY(delegate);
            for (int r = 0; r < model->rowCount(); ++r) {
                // The tables keep 0 for a missing quantity, while the grid's model gives null for
                // it. That lets the delegate leave the cell blank, and so a zero must not come
                // through as a value.
                const QVariant volume = model->index(r, 5).data(Qt::EditRole);
                const QString shown = delegate->displayText(volume, QLocale(QLocale::Russian));
                if (volume.isNull()) {
                    QCOMPARE(shown, QString());
                    ++blank;
                } else {
                    QVERIFY(volume.toDouble() != 0);
                    QCOMPARE(shown, NumberDelegate::format(volume, 2));
                    ++withVolume;
                }
            }
        }
    });
    journal.window.trigger(CommonAction::Add);
    // Makes sure the blank case really occurs in the demo; the equalities below would also hold if
    // no line lacked a quantity.
    QVERIFY(blank > 0);
    QCOMPARE(blank + withVolume, count(QStringLiteral("select count(*) from rszatrz where npp=1")) +
                                     count(QStringLiteral("select count(*) from rszatrr where npp=1")));
    // Each blank cell must come from a stored zero, and each stored zero must be blank. The run is
    // number 1, as checked inside the lambda, so the number is written into the queries.
    QCOMPARE(blank, count(QStringLiteral("select count(*) from rszatrz where npp=1 and vol=0")) +
                        count(QStringLiteral("select count(*) from rszatrr where npp=1 and vol=0")));
}

// Unlike the guiless variant, this makes a QApplication, which widgets need. The tests run in the
// order they are declared in the class, after initTestCase().
QTEST_MAIN(TestCalcWindows)
#include "test_calcwindows.moc"
