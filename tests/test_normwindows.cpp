// The windows of the normative costs, offscreen: volumes typed into the grid are saved through the engine
// or refused with the cell named and nothing written; the normative window shows "объем не указан", the
// rounding difference and R; the cost group window saves its rules and settings together or not at all.
#include "engine/core/Db.h"
#include "engine/norm/CostGroups.h"
#include "engine/norm/NormativeSettings.h"
#include "engine/norm/NormativeVolumes.h"
#include "support/PrintedPages.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFixture.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/ReportPrintButton.h"
#include "windows/forms/SavedReportBar.h"
#include "windows/norm/CostGroupWindow.h"
#include "windows/norm/NormativeWindow.h"
#include "windows/norm/VolumeWindow.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Two services of calculation 1: 1 with 1 000 of pay and 500 of utilities, 2 with 300 of pay.
void fillCalculation(const QSqlDatabase& db) {
    runQuery(db, QStringLiteral("insert into spruslz (usl, nmkl) values (1, 'Концерт')"));
    runQuery(db, QStringLiteral("insert into spruslz (usl, nmkl) values (2, 'Кружок')"));
    // The number npp = 1 ties everything together: the cost rows below repeat it, and the tests
    // pass the same 1 to the windows and to NormativeVolumes.
    runQuery(db, QStringLiteral("insert into rsjrn (npp, fd1, fd2) values (1, '2026-01-01', '2026-03-01')"));
    // The sums are chosen for figures checked later: 1000 + 500 + 300 gives the grand total of 1
    // 800,00, and 1500 divided by a volume of 3 is exactly 500,00, so no rounding difference
    // arises.
    runQuery(
        db, QStringLiteral(
                "insert into rszatrz (npp, usl, kosg, kodst, kodmat, summa) values (1, 1, 211, 1, 0, 1000)"));
    runQuery(db,
             QStringLiteral(
                 "insert into rszatrr (npp, usl, kosg, kodst, kodmat, summa) values (1, 1, 223, 1, 0, 500)"));
    runQuery(db,
             QStringLiteral(
                 "insert into rszatrz (npp, usl, kosg, kodst, kodmat, summa) values (1, 2, 211, 1, 0, 300)"));
}

// Finds a service by the text in column 0, so the tests do not rely on the order of the grid.
// Callers pass the result straight to item(), so the service they ask for has to be in the model.
int rowOf(const QStandardItemModel& model, const QString& usl) {
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.item(r, 0)->text() == usl)
            return r;
    return -1;
}
} // namespace

class TestNormWindows : public QObject {
    Q_OBJECT
private slots:
    void typedVolumesAreSavedOrRefused();
    void normativeWindowShowsPerUnitValuesAndServicesWithoutVolume();
    void formPrintsWithItsApprovalBlock();
    void costGroupsAndSettingsSaveTogether();
    void copyingAsksAboutUnsavedEdits_data();
    void copyingAsksAboutUnsavedEdits();
};

void TestNormWindows::typedVolumesAreSavedOrRefused() {
    SessionFixture session;
    ScriptedMessages messages;
    fillCalculation(session.conn());
    VolumeWindow window(1);
    window.load();
    QCOMPARE(window.model->rowCount(), 2);
    const int first = rowOf(*window.model, QStringLiteral("1"));
    window.model->item(first, VolumeWindow::Actual)->setText(QStringLiteral("12,5"));
    window.model->item(first, VolumeWindow::Planned)->setText(QStringLiteral("10"));
    window.model->item(first, VolumeWindow::Unit)->setText(QStringLiteral("концерт"));
    window.model->item(first, VolumeWindow::KSector)->setText(QStringLiteral("1,2"));
    window.model->item(first, VolumeWindow::Fee)->setText(QStringLiteral("1234,5"));
    QVERIFY(window.save());
    std::vector<ServiceVolume> stored = NormativeVolumes::read(session.conn(), 1);
    QCOMPARE(stored.size(), size_t(1)); // the untouched service stores nothing
    QCOMPARE(stored[0].actual, std::optional(12.5));
    QCOMPARE(stored[0].kSector, 1.2);
    QCOMPARE(stored[0].kTerritory, 1.0);
    QCOMPARE(stored[0].fee, 1234.5);
    // The fee is money: grouped with kopecks as typed, and as read back.
    const auto shownFee = [&window](int row) {
        const QModelIndex cell = window.model->index(row, VolumeWindow::Fee);
        return qobject_cast<QStyledItemDelegate*>(window.grid->itemDelegateForIndex(cell))
            ->displayText(cell.data(), QLocale());
    };
    QCOMPARE(shownFee(first), QStringLiteral("1\u00A0234,50"));
    window.load();
    QCOMPARE(shownFee(rowOf(*window.model, QStringLiteral("1"))), QStringLiteral("1\u00A0234,50"));

    // Not a number, then a negative volume: refused with the reason, nothing changes.
    window.model->item(first, VolumeWindow::Actual)->setText(QStringLiteral("много"));
    QVERIFY(!window.save());
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{QStringLiteral("Услуга 1, «Объем (факт)»: не число — много")});
    window.model->item(first, VolumeWindow::Actual)->setText(QStringLiteral("-3"));
    QVERIFY(!window.save());
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error).last(),
             QStringLiteral("Услуга 1: фактический объем не может быть меньше 0"));
    QCOMPARE(NormativeVolumes::read(session.conn(), 1), stored);
}

void TestNormWindows::normativeWindowShowsPerUnitValuesAndServicesWithoutVolume() {
    SessionFixture session;
    ScriptedMessages messages;
    fillCalculation(session.conn());
    ServiceVolume v;
    v.usl = 1;
    v.actual = 3;
    v.planned = 4;
    ServiceVolume feeOnly; // a fee, no volume: not in R
    feeOnly.usl = 2;
    feeOnly.fee = 1500;
    NormativeVolumes::write(session.conn(), 1, {v, feeOnly});
    NormativeWindow window(1);
    window.openVolumes = [](int) { return false; };
    window.load();
    QCOMPARE(window.perUnit->rowCount(), 2);
    // Service 1: ОТ1 1000 / 3 = 333.33, КУ 500 / 3 = 166.67; Nбаз 500.00; deviation −25 % flagged.
    QCOMPARE(window.perUnit->item(0, 3)->text(), QStringLiteral("333,33"));
    QCOMPARE(window.perUnit->item(0, 6)->text(), QStringLiteral("166,67"));
    QCOMPARE(window.perUnit->item(0, 15)->text(), QStringLiteral("500,00"));
    QCOMPARE(window.perUnit->item(0, 20)->text(), QStringLiteral("-25"));
    QCOMPARE(window.perUnit->item(0, 20)->background().style(), Qt::SolidPattern);
    QCOMPARE(window.perUnit->item(1, 2)->text(), QStringLiteral("объем не указан"));
    QCOMPARE(window.perUnit->item(1, 15)->text(), QString());
    // The fee per unit is money, as the costs are.
    QCOMPARE(window.perUnit->item(0, 22)->text(), QStringLiteral("0,00"));
    QCOMPARE(window.perUnit->item(1, 22)->text(), QStringLiteral("1\u00A0500,00"));
    // Group costs with their total row.
    QCOMPARE(window.costs->rowCount(), 3);
    QCOMPARE(window.costs->item(2, 0)->text(), QStringLiteral("Итого"));
    QCOMPARE(window.costs->item(2, 2 + CostGroups::Count)->text(), QStringLiteral("1\u00A0800,00"));
    // 500.00 × 3 = 1 500.00 against the 1 500 spent: no rounding left; R = 500 × 4.
    QVERIFY2(window.summary->text().contains(QStringLiteral("разница округления = 0,00")),
             qPrintable(window.summary->text()));
    QVERIFY(window.summary->text().contains(QStringLiteral("<b>2\u00A0000,00</b>")));
    QVERIFY(window.summary->text().contains(
        QStringLiteral("Услуг без фактического объема (объем не указан, в R не вошли): 1.")));
    QVERIFY(messages.shown.isEmpty());
}

// "Печать": the form's two sheets, the normatives under the approval block and the provision, a page
// each, previewed and saved as PDF.
void TestNormWindows::formPrintsWithItsApprovalBlock() {
    SessionFixture session;
    ScriptedMessages messages;
    fillCalculation(session.conn());
    ServiceVolume v;
    v.usl = 1;
    v.actual = 3;
    v.planned = 4;
    NormativeVolumes::write(session.conn(), 1, {v});
    NormativeSettings settings = NormativeSettings::load(session.conn());
    settings.approverPosition = QStringLiteral("Директор");
    settings.approverName = QStringLiteral("Орлова Т.В.");
    settings.save(session.conn());
    NormativeWindow window(1);
    QStringList opened;
    window.savedReport->open = [&](const QString& path, std::function<void()>) { opened << path; };
    window.load();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    const PrintedPages printed = printThrough(*window.bnPrint, pdf);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error), QStringList{});
    QCOMPARE(printed.request.suggestedName, QStringLiteral("Нормативные затраты 1.pdf"));
    QCOMPARE(printed.previewPages, 2);
    QCOMPARE(printed.pdfPages, 2);
    QCOMPARE(opened, QStringList{pdf});
    for (const QString& text :
         {QStringLiteral("УТВЕРЖДАЮ"), QStringLiteral("Директор"), QStringLiteral("Орлова Т.В."),
          QStringLiteral("Значения базовых нормативов затрат"), QStringLiteral("500,00"),
          QStringLiteral("объем не указан"), QStringLiteral("Финансовое обеспечение R"),
          QStringLiteral("2 000,00")})
        QVERIFY2(printed.pdfText.contains(text), qPrintable(text));
}

void TestNormWindows::costGroupsAndSettingsSaveTogether() {
    SessionFixture session;
    ScriptedMessages messages;
    CostGroupWindow window;
    window.load();
    // The test inserts no rules, so these 15 are what a new session starts with. The count of 16
    // further down builds on it.
    QCOMPARE(window.model->rowCount(), 15);
    QCOMPARE(window.edDeviation->value(), 10.0);
    window.addRule();
    // addRule() is expected to append, so the new rule is the last row.
    const int added = window.model->rowCount() - 1;
    window.model->item(added, CostGroupWindow::Kosg)->setText(QStringLiteral("310"));
    window.model->item(added, CostGroupWindow::Direct)->setText(QStringLiteral("МЗ"));
    window.edPosition->setText(QStringLiteral("Директор"));
    window.edName->setText(QStringLiteral("А.А. Петрова"));
    window.edDeviation->setValue(5);
    QVERIFY(window.save());
    // The article of the new rule was left alone and counts as 0, as the refusal text below shows.
    // Asking for article 4 therefore checks that such a rule also serves an article without a rule
    // of its own.
    const CostGroups::Resolved resolved = CostGroups::load(session.conn()).resolve(310, 4);
    QVERIFY(resolved.mapped);
    QCOMPARE(resolved.direct, CostGroups::Group::MZ);
    // The common group was never typed, so PNZ is what a new rule carries by default.
    QCOMPARE(resolved.common, CostGroups::Group::PNZ);
    NormativeSettings settings = NormativeSettings::load(session.conn());
    QCOMPARE(settings.approverName, QStringLiteral("А.А. Петрова"));
    QCOMPARE(settings.permittedDeviation, 5.0);

    // A code given twice refuses the whole save: neither the rules nor the settings change.
    window.addRule();
    window.model->item(window.model->rowCount() - 1, CostGroupWindow::Kosg)->setText(QStringLiteral("310"));
    // The deviation is changed in the same attempt and is valid by itself. Reading 5.0 afterwards
    // proves that the bad rule held back the settings too.
    window.edDeviation->setValue(7);
    QVERIFY(!window.save());
    QCOMPARE(messages.texts(ScriptedMessages::Kind::Error),
             QStringList{QStringLiteral("КОСГУ 310, статья 0 указаны дважды")});
    QCOMPARE(NormativeSettings::load(session.conn()).permittedDeviation, 5.0);
    // 15 initial rules plus the one saved earlier; the duplicate is not among them.
    QCOMPARE(int(CostGroups::load(session.conn()).rules().size()), 16);

    // Closing with the refused edits still there asks; No drops them.
    messages.clear();
    // The answer has to be queued before the trigger, because the question is asked and answered
    // inside that call.
    messages.answers.enqueue(TMessages::Answer::No);
    window.trigger(CommonAction::Cancel);
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNoCancel), QStringList{"Сохранить изменения?"});
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(int(CostGroups::load(session.conn()).rules().size()), 16);
    // A window closed as loaded asks nothing.
    CostGroupWindow unchanged;
    unchanged.load();
    messages.clear();
    unchanged.trigger(CommonAction::Cancel);
    // Called without a kind, texts() is used to check that there was no message at all, not just
    // no question.
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(unchanged.result(), int(QDialog::Rejected));
}

// "Скопировать из предыдущего расчета" reads the grid back: an edit not yet saved is saved first (Yes),
// dropped (No), or nothing is copied and the edit stays (Cancel).
void TestNormWindows::copyingAsksAboutUnsavedEdits_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("service2");
    QTest::addColumn<bool>("copied");
    QTest::newRow("yes") << int(TMessages::Answer::Yes) << "7" << true;
    // Service 2 has no volume in calculation 1, so once the edit is dropped the copy has nothing
    // to put there and the cell ends up empty.
    QTest::newRow("no") << int(TMessages::Answer::No) << "" << true;
    QTest::newRow("cancel") << int(TMessages::Answer::Cancel) << "7" << false;
}

void TestNormWindows::copyingAsksAboutUnsavedEdits() {
    QFETCH(int, answer);
    QFETCH(QString, service2);
    QFETCH(bool, copied);
    SessionFixture session;
    ScriptedMessages messages;
    fillCalculation(session.conn());
    // Calculation 2 begins after the period of calculation 1, which makes the first one its
    // predecessor. It gets no cost rows, yet both services must still appear in its grid.
    runQuery(session.conn(),
             QStringLiteral("insert into rsjrn (npp, fd1, fd2) values (2, '2026-04-01', '2026-04-01')"));
    ServiceVolume previous;
    previous.usl = 1;
    previous.actual = 40.0;
    // Only service 1 has a volume to copy. Its arrival shows whether the copy ran, while service 2
    // shows what became of the edit.
    NormativeVolumes::write(session.conn(), 1, {previous});

    VolumeWindow window(2);
    window.load();
    window.model->item(rowOf(*window.model, QStringLiteral("2")), VolumeWindow::Actual)
        ->setText(QStringLiteral("7"));
    messages.answers.enqueue(TMessages::Answer(answer));
    window.copyFromPrevious();
    QCOMPARE(messages.texts(ScriptedMessages::Kind::YesNoCancel), QStringList{"Сохранить изменения?"});
    // The row is looked up again because copying may refill the grid, and an item pointer or index
    // kept from before might no longer fit.
    QCOMPARE(window.model->item(rowOf(*window.model, QStringLiteral("2")), VolumeWindow::Actual)->text(),
             service2);
    QCOMPARE(
        window.model->item(rowOf(*window.model, QStringLiteral("1")), VolumeWindow::Actual)->text().isEmpty(),
        !copied);
    // Arguments are calculation 2, service 1. The copy must reach the database and not just the
    // grid; after Cancel nothing is stored.
    QCOMPARE(NormativeVolumes::find(session.conn(), 2, 1).has_value(), copied);
}

// The windows are widgets, so an application object has to exist before the first test runs; this
// macro creates it.
QTEST_MAIN(TestNormWindows)
#include "test_normwindows.moc"
