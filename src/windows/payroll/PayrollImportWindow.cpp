#include "windows/payroll/PayrollImportWindow.h"

#include "engine/core/Connections.h"
#include "engine/core/Ucompar.h"
#include "windows/forms/Fields.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/QueryGrid.h"
#include "windows/forms/RefusedRowsSink.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// The statement from summarySql must yield its columns in this order, since the captions, the
// relative widths and SumColumn go by position.
const QStringList SummaryCaptions = {QStringLiteral("Код услуги"), QStringLiteral("Название"),
                                     QStringLiteral("Сумма")};
constexpr int SumColumn = 2;

IntegerField* modeField(QWidget* parent) {
    auto* field = new IntegerField(parent);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(60);
    return field;
}
} // namespace

PayrollImportWindow::PayrollImportWindow(PayrollImportKind kind, QWidget* parent)
    : TfmAbstr(parent), edPathZP(new QLineEdit(this)), edModeZP(modeField(this)),
      edPathNSI(new QLineEdit(this)), edModeNSI(modeField(this)), dt1(new MonthField(this)),
      bnImpUch(new QPushButton(QStringLiteral("Загрузка данных DAT"), this)), lv(new KovGrid(this)),
      pb(new QProgressBar(this)), sbText(new QLabel(this)), IniFileName(c_p ? c_p->IniFileName : QString()),
      kind_(kind), dateRow_(new QHBoxLayout), qryZpu_(new QSqlQueryModel(this)) {
    setDesignedSize(914, 654);
    edPathZP->setObjectName(QStringLiteral("edPathZP"));
    edModeZP->setObjectName(QStringLiteral("edModeZP"));
    edPathNSI->setObjectName(QStringLiteral("edPathNSI"));
    edModeNSI->setObjectName(QStringLiteral("edModeNSI"));
    dt1->setObjectName(QStringLiteral("dt1"));
    bnImpUch->setObjectName(QStringLiteral("bnImpUch"));
    bnImpUch->setToolTip(QStringLiteral("Прочитать базу зарплаты (файлы DAT) и загрузить данные выбранного "
                                        "месяца"));
    lv->setObjectName(QStringLiteral("lv"));

    // Paths and modes in two rows: caption, path across the window, "Режим" and the mode.
    auto* fields = new QGridLayout;
    fields->setContentsMargins(10, 10, 10, 6);
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    const struct {
        const char* caption;
        QLineEdit* path;
        IntegerField* mode;
    } rows[] = {{"Путь к базе зарплаты", edPathZP, edModeZP}, {"Путь к базе НСИ", edPathNSI, edModeNSI}};
    int row = 0;
    for (const auto& r : rows) {
        auto* caption = new QLabel(QString::fromUtf8(r.caption), this);
        caption->setBuddy(r.path);
        fields->addWidget(caption, row, 0);
        fields->addWidget(r.path, row, 1);
        auto* modeCaption = new QLabel(QStringLiteral("Режим"), this);
        modeCaption->setBuddy(r.mode);
        for (QWidget* w : std::initializer_list<QWidget*>{modeCaption, r.mode})
            w->setToolTip(QStringLiteral("Режим открытия базы: обычно 0 для загрузки за месяц, 32 для "
                                         "первоначального импорта"));
        fields->addWidget(modeCaption, row, 2);
        fields->addWidget(r.mode, row, 3);
        ++row;
    }
    fields->setColumnStretch(1, 1);
    layoutMain()->addLayout(fields);

    dateRow_->setContentsMargins(10, 0, 10, 8);
    dateRow_->setSpacing(6);
    dt1->setFixedWidth(150);
    dt1->setKeepsDay(true);
    dt1->setValue(QDate(2018, 1, 1));
    dt1->tellRefusals();
    layoutMain()->addLayout(dateRow_);

    auto* gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(10, 0, 10, 4);
    gridBox->addWidget(lv, 1);
    layoutMain()->addLayout(gridBox, 1);
    lv->setModel(qryZpu_);
    lv->setItemDelegateForColumn(SumColumn, new NumberDelegate(2, this));
    lv->setRelativeWidths({68, 581, 243});

    auto* sb = new QStatusBar(this);
    sbText->setMinimumWidth(360);
    pb->setTextVisible(false);
    pb->setRange(0, 1);
    pb->setValue(0);
    sb->addWidget(sbText);
    sb->addWidget(pb, 1);
    sb->setSizeGripEnabled(false);
    sb->setContentsMargins(10, 0, 10, 4);
    layoutMain()->addWidget(sb);

    bnImpUch->setAutoDefault(false);
    connect(bnImpUch, &QPushButton::clicked, this, &PayrollImportWindow::bnImpUchClick);
    setHandler(CommonAction::Cancel, [this] { reject(); });
}

void PayrollImportWindow::readSettings() {
    const PayrollSettings s = readPayrollSettings(IniFileName, kind_);
    edPathZP->setText(s.payroll.path);
    edModeZP->setNumber(s.payroll.mode);
    edPathNSI->setText(s.reference.path);
    edModeNSI->setNumber(s.reference.mode);
}

// Paths are returned exactly as typed, so a relative path is written back to the settings file as
// relative. Only sources resolves it.
PayrollSettings PayrollImportWindow::fieldSettings() const {
    return {{edPathZP->text(), edModeZP->number().value_or(0)},
            {edPathNSI->text(), edModeNSI->number().value_or(0)}};
}

PayrollSources PayrollImportWindow::sources() const {
    const PayrollSettings s = fieldSettings();
    const QString folder = QCoreApplication::applicationDirPath();
    return {{resolvePayrollPath(s.payroll.path, folder), s.payroll.mode},
            {resolvePayrollPath(s.reference.path, folder), s.reference.mode}};
}

// There are three outcomes: a valid date, an invalid date once the message has been shown, or
// PayrollDateError for the caller to handle. The clause for PayrollDateError stands first so that
// the KovError clause below cannot swallow it.
QDate PayrollImportWindow::readActuality() {
    const PayrollSources where = sources();
    try {
        return readActualityDate(adapter_, where.payroll.path, where.payroll.mode);
    } catch (const PayrollDateError&) {
        throw; // each window tells it in its own way
    } catch (const KovError& e) {
        // A base or table that does not open: told, and nothing changes.
        Msg::error(e.text());
        return {};
    }
}

void PayrollImportWindow::bnImpUchClick() {
    // The running import processes events, so this can be entered again before it ends. importing_
    // is tested first, which keeps mayImport from running in the middle of an import.
    if (importing_ || !mayImport())
        return;

    Progress progress([this](const Progress& p) {
        // The maximum is set before the value because QProgressBar ignores a value outside its
        // range. With no steps reported yet, the maximum becomes 1 and the bar stays empty instead
        // of turning into a busy indicator.
        pb->setMaximum(qMax(1, p.steps()));
        pb->setValue(p.position());
        sbText->setText(p.status());
        // Repaint only: clicks and keys wait until the import is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    RefusedRowsSink sink;
    // Set before any work starts and cleared on both the failure and the success path. Left set,
    // it would keep the window from closing and the button from working.
    importing_ = true;
    bnImpUch->setEnabled(false);
    pb->setValue(0);
    sbText->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PayrollImportSummary summary;
    try {
        // The fields are read at this moment, so the import uses the paths and modes now on
        // screen, even if they were never saved.
        summary = runImport(adapter_, sources(), sink, progress);
    } catch (const std::exception& e) {
        // The engine rolled everything back: the tables, the summary and the settings are as they were.
        QApplication::restoreOverrideCursor();
        importing_ = false;
        bnImpUch->setEnabled(true);
        pb->setValue(0);
        sbText->clear();
        Msg::error(Launchers::failureText(e));
        return;
    }
    // The cursor, the flag and the button are restored before the result is reported, so any
    // message box opens over a window that is usable again.
    QApplication::restoreOverrideCursor();
    importing_ = false;
    bnImpUch->setEnabled(true);
    showDone(summary);
    sink.tellUnshown();

    try {
        // The import has already succeeded here, so a failure to read the summary is only
        // reported. It has its own try block so that the settings are still written afterwards.
        QueryGrid::open(qryZpu_, Connections::conn(), summarySql(), summaryParams(), SummaryCaptions);
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
    try {
        // Reached only after a successful import, because the failure path returns earlier. Paths
        // that did not work therefore do not replace the stored ones.
        writePayrollSettings(IniFileName, fieldSettings());
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
}

void PayrollImportWindow::showDone(const PayrollImportSummary& s) {
    // Fills the bar even when the last reported position fell short of the maximum.
    pb->setValue(pb->maximum());
    QString text = QStringLiteral("Загружено: сотрудников и подразделений %1, должностей %2, начислений %3, "
                                  "часов %4, услуг сотрудников %5")
                       .arg(s.employeesAdded)
                       .arg(s.positionsAdded)
                       .arg(s.accrualLines)
                       .arg(s.hoursRows)
                       .arg(s.assignmentsAdded);
    // Refused rows are mentioned only when there are some, so a full load ends with the plain
    // totals.
    if (s.refusedRows > 0)
        text += QStringLiteral("; не записано строк: %1").arg(s.refusedRows);
    sbText->setText(text);
}

// Cancelling has no effect during an import; the import runs inside this window's own click
// handler and uses its adapter and fields.
void PayrollImportWindow::reject() {
    if (!importing_)
        TfmAbstr::reject();
}

void PayrollImportWindow::closeEvent(QCloseEvent* event) {
    // The event is ignored before the base class sees it, so closing the window frame is held back
    // in the same way as cancelling.
    if (importing_) {
        event->ignore();
        return;
    }
    TfmAbstr::closeEvent(event);
}
