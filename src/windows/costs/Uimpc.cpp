/*
 * Loads one cost workbook into the database and shows a summary of what was loaded. Control passes
 * through the buttons' states: showing the window starts a timer, the timer enables the file
 * button, choosing a file enables the load button, and each load attempt on an existing file
 * disables it again. The import runs inside biClick on the window's own thread and handles events
 * as it reports progress, so importing_ guards against a second start and against closing until it
 * ends.
 */
#include "windows/costs/Uimpc.h"

#include "engine/core/Connections.h"
#include "engine/costs/CostImport.h"
#include "windows/forms/FileDialogs.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/MonthField.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/forms/QueryGrid.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

const QString TfmImpdol1::FileFilter = QStringLiteral("Файлы EXCEL (*.xls*)");

namespace {
const QStringList SummaryCaptions = {QStringLiteral("Код услуги"), QStringLiteral("Услуга"),
                                     QStringLiteral("КОСГУ"), QStringLiteral("Статья"),
                                     QStringLiteral("Сумма")};
// Position of "Сумма" in SummaryCaptions, counted from 0.
constexpr int SumColumn = 4;

// The cost workbooks' folder, remembered per workstation.
const QString Folder = QStringLiteral("Costs");

// The purpose is the same key that bpClick and biClick use to look up and remember the folder, so
// the three must agree.
QString chooseWorkbook(QWidget* parent, const QString& folder) {
    FileDialogs::Request request;
    request.purpose = Folder;
    request.title = QStringLiteral("Открыть");
    request.filter = TfmImpdol1::FileFilter;
    request.filterNameOnly = true; // "Файлы EXCEL"
    return FileDialogs::openFile(parent, request, folder);
}
} // namespace

TfmImpdol1::TfmImpdol1(QWidget* parent)
    : TfmAbstr(parent), lep(new QLineEdit(this)), bp(new QPushButton(QStringLiteral("..."), this)),
      dt1(new MonthField(this)), bi(new QPushButton(QStringLiteral("Загрузка данных "), this)),
      gr(new KovGrid(this)), tm(new QTimer(this)), pb(new QProgressBar(this)), sbText(new QLabel(this)),
      OpenDialog(chooseWorkbook), qrySum_(new QSqlQueryModel(this)) {
    setWindowTitle(QStringLiteral("Импорт затрат"));
    setDesignedSize(860, 520);

    lep->setObjectName(QStringLiteral("lep"));
    bp->setObjectName(QStringLiteral("bp"));
    dt1->setObjectName(QStringLiteral("dt1"));
    bi->setObjectName(QStringLiteral("bi"));
    gr->setObjectName(QStringLiteral("gr"));
    bi->setToolTip(
        QStringLiteral("Загрузить выбранную книгу: ее строки заменят затраты месяца и вида источника "
                       "(ПР, ОБ, НА), названных в имени файла"));
    tm->setObjectName(QStringLiteral("tm"));

    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(10, 8, 10, 8);
    fields->setSpacing(6);
    auto* pathCaption = new QLabel(QStringLiteral("Путь к файлу"));
    pathCaption->setBuddy(lep);
    fields->addWidget(pathCaption);
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    pathRow->addWidget(lep, 1);
    bp->setFixedWidth(32);
    pathRow->addWidget(bp);
    fields->addLayout(pathRow);
    auto* monthRow = new QHBoxLayout;
    monthRow->setSpacing(6);
    auto* monthCaption = new QLabel(QStringLiteral("За"));
    monthCaption->setBuddy(dt1);
    monthRow->addWidget(monthCaption);
    dt1->setFixedWidth(150);
    dt1->setEnabled(false); // empty until an import has been done
    monthRow->addWidget(dt1);
    monthRow->addStretch(1);
    monthRow->addWidget(bi);
    fields->addLayout(monthRow);
    layoutMain()->addLayout(fields);

    auto* gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(10, 0, 10, 4);
    gridBox->addWidget(gr, 1);
    layoutMain()->addLayout(gridBox, 1);
    gr->setModel(qrySum_);
    gr->setItemDelegateForColumn(SumColumn, new NumberDelegate(2, this));
    gr->setRelativeWidths({70, 230, 55, 320, 100}); // services and articles on one line where they can

    auto* sb = new QStatusBar(this);
    sbText->setMinimumWidth(300);
    pb->setTextVisible(false);
    // An empty bar at rest: a range of 0 to 0 would make Qt show the moving busy indicator
    // instead.
    pb->setRange(0, 1);
    pb->setValue(0);
    sb->addWidget(sbText);
    sb->addWidget(pb, 1);
    sb->setSizeGripEnabled(false);
    layoutMain()->addWidget(sb);

    // Until the window is shown, neither button is in use.
    bp->setEnabled(false);
    bi->setEnabled(false);
    // In a dialog, Enter typed in the path field would otherwise press an auto-default button.
    for (QPushButton* b : {bp, bi})
        b->setAutoDefault(false);
    tm->setSingleShot(true);
    tm->setInterval(200);
    connect(tm, &QTimer::timeout, this, &TfmImpdol1::tmTimer);
    connect(bp, &QPushButton::clicked, this, &TfmImpdol1::bpClick);
    connect(bi, &QPushButton::clicked, this, &TfmImpdol1::biClick);
    setHandler(CommonAction::Cancel, [this] { reject(); });
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Starting the timer on those would run tmTimer again and disable the load button after
// a file had been chosen.
void TfmImpdol1::showEvent(QShowEvent* event) {
    TfmAbstr::showEvent(event);
    if (!event->spontaneous())
        tm->start();
}

void TfmImpdol1::tmTimer() {
    tm->stop();
    bi->setEnabled(false);
    bp->setEnabled(true);
}

void TfmImpdol1::bpClick() {
    // The folder of the file in the field, else the one of the last workbook loaded on this workstation.
    QString folder = QFileInfo(lep->text()).absolutePath();
    // An empty field needs its own test, because the absolute path of an empty name is the current
    // directory, which exists. A field holding "/data/costs/a.xlsx" gives "/data/costs" if that
    // folder is there.
    if (lep->text().isEmpty() || !QFileInfo(folder).isDir())
        folder = FileDialogs::lastFolder(Folder, QCoreApplication::applicationDirPath());
    const QString chosen = OpenDialog(this, folder);
    // A cancelled dialog leaves the path and the load button as they were.
    if (chosen.isEmpty())
        return;
    lep->setText(chosen);
    bi->setEnabled(true);
}

void TfmImpdol1::biClick() {
    if (importing_)
        return;
    // The path is read from the field, so it may have been edited since the file was chosen. A
    // missing file returns before the button is disabled, and the user can correct the path and
    // press again.
    const QString path = lep->text();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Whatever comes of it, the next import needs a file chosen again.
    bi->setEnabled(false);

    CostFileName name;
    // The month comes from the file's name. A name that cannot be parsed ends here, before the
    // month field, the cursor or importing_ has been touched, so there is nothing to put back.
    try {
        name = parseCostFileName(path);
    } catch (const KovError& e) {
        Msg::plain(e.text());
        return;
    }
    // Kept for a failed import; it is not valid while no import has succeeded in this window.
    const QDate lastMonth = dt1->value();
    dt1->setValue(name.month);

    Progress progress([this](const Progress& p) {
        // At least 1, so that an import that has not yet announced its steps does not turn the bar
        // into a busy indicator.
        pb->setMaximum(qMax(1, p.steps()));
        pb->setValue(p.position());
        sbText->setText(p.status());
        // Repaint only: clicks and keys wait until the import is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Both ways out of the import must clear this flag and restore the cursor. Qt stacks override
    // cursors, so each one set needs exactly one restore; a flag left on would keep the window
    // from closing.
    importing_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CostImportSummary summary;
    try {
        summary = importCosts(Connections::conn(), path, &progress);
    } catch (const std::exception& e) {
        // Done before the error box opens, so the user meets it with a normal cursor and a window
        // that can be closed.
        QApplication::restoreOverrideCursor();
        importing_ = false;
        // Nothing was changed: the window goes on showing the last import.
        if (lastMonth.isValid())
            dt1->setValue(lastMonth);
        else
            dt1->clearValue();
        pb->setValue(0);
        sbText->clear();
        Msg::error(Launchers::failureText(e));
        return;
    }
    QApplication::restoreOverrideCursor();
    importing_ = false;
    kodr_ = summary.kodr;
    // From here on the month shown is the one the import reports, no longer the one parsed from
    // the file's name.
    dt1->setValue(summary.month);
    FileDialogs::rememberFolder(Folder, path); // also when the path was typed rather than chosen
    pb->setValue(pb->maximum());
    sbText->setText(summary.text());
    // The import has already succeeded, so an error here concerns only the summary list. The query
    // is limited to the month and kodr just loaded, and the closing message appears only when the
    // list has opened.
    try {
        QueryGrid::open(qrySum_, Connections::conn(), CostSummarySql,
                        {{QStringLiteral("fd1"), summary.month}, {QStringLiteral("kodr"), summary.kodr}},
                        SummaryCaptions);
    } catch (const KovError& e) {
        Msg::error(e.text());
        return;
    }
    Msg::plain(QStringLiteral("Данные загружены!"));
}

// Cancel and Esc do nothing during an import.
void TfmImpdol1::reject() {
    if (!importing_)
        TfmAbstr::reject();
}

// The window's close button arrives here; ignoring the event keeps the window open to show how the
// import ends.
void TfmImpdol1::closeEvent(QCloseEvent* event) {
    if (importing_) {
        event->ignore();
        return;
    }
    TfmAbstr::closeEvent(event);
}

// The catch falls through to the delete, so the window is destroyed after a failure too. Without
// it the window would live on as a child of the active window, when there is one.
void ShowCostImport() {
    auto* window = new TfmImpdol1(QApplication::activeWindow());
    try {
        window->exec();
    } catch (const std::exception& e) {
        Msg::plain(Launchers::failureText(e));
    }
    delete window;
}
