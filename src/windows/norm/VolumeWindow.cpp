/*
 * Edits the volumes, fees and coefficients of one calculation's services in a grid whose cells
 * hold text. load checks the approval, fills the grid and clears the modified flag; save turns the
 * cells back into volumes through rows and hands them to the engine in one call. Copying and
 * importing go past the grid: they change the database directly and then call load, so unsaved
 * edits must be settled first. The saved flag collects all three ways of writing and tells the
 * caller of ShowVolumeWindow whether to recompute.
 */
#include "windows/norm/VolumeWindow.h"

#include "engine/audit/CalcApproval.h"
#include "engine/core/Connections.h"
#include "windows/forms/FileDialogs.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/forms/NumberDelegate.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Must keep the order of VolumeWindow::Column: typedNumber looks up the heading for its message by
// column number.
const QStringList Captions{QStringLiteral("Услуга"),
                           QStringLiteral("Наименование"),
                           QStringLiteral("Реестровый номер"),
                           QStringLiteral("Единица измерения"),
                           QStringLiteral("Код ОКЕИ"),
                           QStringLiteral("Объем (факт)"),
                           QStringLiteral("Объем (план)"),
                           QStringLiteral("Плата за единицу"),
                           QStringLiteral("Котр"),
                           QStringLiteral("Ктер")};

// Writes text that typedNumber can read back: 1234.5 becomes 1234,5. The no-break grouping spaces
// have to go, because typedNumber removes ordinary blanks only and would refuse the cell
// otherwise.
QString numberText(double value) {
    return QLocale(QLocale::Russian).toString(value, 'g', 15).remove(QChar(0x00A0));
}

QStandardItem* textItem(const QString& text, bool editable) {
    auto* item = new QStandardItem(text);
    item->setEditable(editable);
    return item;
}

// An absent value becomes an empty cell and so stays distinct from 0. The item is left editable,
// which is the default of QStandardItem.
QStandardItem* numberItem(const std::optional<double>& value) {
    auto* item = new QStandardItem(value ? numberText(*value) : QString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A number as typed (decimal comma or point, blanks anywhere); nullopt for an empty cell. Throws
// KovError naming the service and the column for anything else.
std::optional<double> typedNumber(const QStandardItemModel& model, int row, int column) {
    // Works on a copy, so the message can quote the cell as typed. "1 234,5" becomes "1234.5" and
    // is accepted; "1.234,5" becomes "1.234.5" and is refused. The cell must have an item, which
    // fill provides for every column.
    QString text = model.item(row, column)->text();
    text.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The conversion also accepts words such as "inf" and "nan", so a successful parse alone does
    // not prove a usable number.
    if (!ok || !std::isfinite(value))
        throw KovError(QStringLiteral("Услуга %1, «%2»: не число — %3")
                           .arg(model.item(row, VolumeWindow::Usl)->text(), Captions[column],
                                model.item(row, column)->text()));
    return value;
}
} // namespace

VolumeWindow::VolumeWindow(int npp, QWidget* parent)
    : TfmAbstr(parent), model(new QStandardItemModel(this)), grid(new KovGrid(this)),
      bnCopy(new QPushButton(QStringLiteral("Скопировать из предыдущего расчета"), this)),
      bnImport(new QPushButton(QStringLiteral("Загрузить из книги..."), this)), lbApproved(new QLabel(this)),
      npp_(npp) {
    setWindowTitle(QStringLiteral("Показатели объема — расчет № %1").arg(npp));
    setDesignedSize(1150, 560);
    addToolBar({CommonAction::Save, CommonAction::Cancel});

    auto* band = new QHBoxLayout;
    band->setContentsMargins(10, 6, 10, 6);
    auto* note =
        new QLabel(QStringLiteral("Пустой фактический объем — «объем не указан»: нормативы на единицу "
                                  "услуги не рассчитываются.\nПустые Котр и Ктер равны 1."),
                   this);
    note->setWordWrap(true);
    band->addWidget(note, 1);
    band->addWidget(bnCopy);
    band->addWidget(bnImport);
    layoutMain()->addLayout(band);
    lbApproved->setWordWrap(true);
    lbApproved->setObjectName(QStringLiteral("lbApproved"));
    lbApproved->setContentsMargins(10, 4, 10, 6);
    QFont bold = lbApproved->font();
    bold.setBold(true);
    lbApproved->setFont(bold);
    lbApproved->hide();
    layoutMain()->addWidget(lbApproved);

    model->setHorizontalHeaderLabels(Captions);
    grid->setModel(model);
    grid->setEditableInPlace(true);
    // The headings stay on one line also in bold, as the current cell's column shows them.
    grid->setRelativeWidths({50, 200, 130, 120, 70, 90, 90, 115, 60, 60});
    // The fee is money: grouped, with kopecks, as in the other windows.
    grid->setItemDelegateForColumn(Fee, new NumberDelegate(2, this));
    auto* box = new QVBoxLayout;
    box->setContentsMargins(10, 0, 10, 10);
    box->addWidget(grid, 1);
    layoutMain()->addLayout(box, 1);

    // Keeps Enter, pressed while working in the grid, from starting a copy or an import.
    for (QPushButton* b : {bnCopy, bnImport})
        b->setAutoDefault(false);
    connect(bnCopy, &QPushButton::clicked, this, &VolumeWindow::copyFromPrevious);
    connect(bnImport, &QPushButton::clicked, this, [this] {
        // An empty path means that no workbook was chosen. The callable is looked up at the click,
        // so it can be assigned further down or replaced later.
        const QString path = chooseWorkbook();
        if (!path.isEmpty())
            importFile(path);
    });
    // Closes only after a successful write; a refused one leaves the window open with the typed
    // values.
    setHandler(CommonAction::Save, [this] {
        if (save())
            accept();
    });
    setHandler(CommonAction::Cancel, [this] { reject(); });
    const auto changed = [this] { modified_ = true; };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    // Gives the base form the test for unsaved edits and the way to save them; copyFromPrevious
    // and importFile rely on this through settleUnsavedChanges.
    setUnsavedChanges([this] { return modified_; }, [this] { return save(); });
    chooseWorkbook = [this] {
        FileDialogs::Request request;
        request.purpose = QStringLiteral("Volumes");
        request.title = QStringLiteral("Показатели объема");
        request.filter = QStringLiteral("Книги (*.xlsx *.xlsm *.xls)");
        return FileDialogs::openFile(this, request);
    };
}

void VolumeWindow::load() {
    showApproval();
    fill(NormativeVolumes::lines(Connections::conn(), npp_));
    // Reset last, so that nothing done while filling the grid counts as an edit by the user.
    modified_ = false;
}

// Reads the state from the database on every load, hence also after a copy or an import, and sets
// the grid, the buttons, the notice and the title together from that one answer.
void VolumeWindow::showApproval() {
    const CalcApproval::State state = CalcApproval::of(Connections::conn(), npp_);
    editable_ = !state.approved;
    lbApproved->setText(state.approved ? CalcApproval::refusal(npp_, state) : QString());
    lbApproved->setVisible(state.approved);
    grid->setEditableInPlace(editable_);
    setActionAvailable(CommonAction::Save, editable_);
    for (QPushButton* b : {bnCopy, bnImport})
        b->setEnabled(editable_);
    setWindowTitle(QStringLiteral("Показатели объема — расчет № %1%2")
                       .arg(npp_)
                       .arg(state.approved ? QStringLiteral(" (утвержден, только просмотр)") : QString()));
}

void VolumeWindow::fill(const std::vector<NormativeVolumes::VolumeLine>& lines) {
    // Removes the rows but keeps the headings and columns, which were set once in the constructor.
    model->removeRows(0, model->rowCount());
    for (const NormativeVolumes::VolumeLine& line : lines) {
        const ServiceVolume& v = line.volume;
        auto* registry = textItem(v.registry, true);
        if (v.registry.isEmpty() && !line.classifierCode.isEmpty())
            registry->setToolTip(
                QStringLiteral("Пусто — номер из справочника услуг: %1").arg(line.classifierCode));
        // Cells follow the order of Column; the service number and the name are read-only. For a
        // service with nothing stored, the fee and both coefficients stay blank instead of showing
        // 0, 1 and 1 as if someone had entered them.
        QList<QStandardItem*> row{textItem(QString::number(v.usl), false),
                                  textItem(line.name, false),
                                  registry,
                                  textItem(v.unit, true),
                                  textItem(v.okei, true),
                                  numberItem(v.actual),
                                  numberItem(v.planned),
                                  numberItem(line.stored ? std::optional(v.fee) : std::nullopt),
                                  numberItem(line.stored ? std::optional(v.kSector) : std::nullopt),
                                  numberItem(line.stored ? std::optional(v.kTerritory) : std::nullopt)};
        model->appendRow(row);
    }
}

// Reads the volumes back from the cell texts. The first bad number throws, so the caller gets
// either all rows or none.
std::vector<ServiceVolume> VolumeWindow::rows() const {
    std::vector<ServiceVolume> result;
    for (int r = 0; r < model->rowCount(); ++r) {
        ServiceVolume v;
        // Depends on the number column being read-only and filled from an integer; it is what ties
        // the row to its service.
        v.usl = model->item(r, Usl)->text().toInt();
        v.registry = model->item(r, Registry)->text().trimmed();
        v.unit = model->item(r, Unit)->text().trimmed();
        v.okei = model->item(r, Okei)->text().trimmed();
        v.actual = typedNumber(*model, r, Actual);
        v.planned = typedNumber(*model, r, Planned);
        // Blank cells get neutral values: no fee, and coefficients of 1 that leave the normative
        // unchanged. The volumes above stay absent instead, because a blank volume means "not
        // given" and not 0.
        v.fee = typedNumber(*model, r, Fee).value_or(0);
        v.kSector = typedNumber(*model, r, KSector).value_or(1);
        v.kTerritory = typedNumber(*model, r, KTerritory).value_or(1);
        // A row left wholly empty is no volume: nothing is stored for it.
        const bool empty = v.registry.isEmpty() && v.unit.isEmpty() && v.okei.isEmpty() && !v.actual &&
                           !v.planned && v.fee == 0 && v.kSector == 1 && v.kTerritory == 1;
        // Typed defaults count as empty: a row holding just 1 as Котр or 0 as the fee is dropped,
        // while one with 0 as its actual volume is kept, since that value is present.
        if (!empty)
            result.push_back(v);
    }
    return result;
}

bool VolumeWindow::save() {
    try {
        // The rows are collected before the write begins, so a cell that is not a number is
        // reported with the database untouched.
        NormativeVolumes::write(Connections::conn(), npp_, rows());
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    // Not reset by later edits: once something has been written, the caller has to recompute even
    // if the window is then cancelled.
    saved_ = true;
    modified_ = false;
    return true;
}

void VolumeWindow::copyFromPrevious() {
    // Copying and loading write to the database and re-read the grid: edits not yet saved are settled first.
    if (settleUnsavedChanges() == Settled::Stay)
        return;
    try {
        const int from = NormativeVolumes::copyFromPrevious(Connections::conn(), npp_);
        // Zero stands for no calculation to copy from; the grid is then left as it is, with no
        // reload.
        if (from == 0) {
            Msg::information(QStringLiteral("Нет предыдущего расчета с показателями объема"));
            return;
        }
        load();
        // The copy is already in the database, so leaving with "Отмена" afterwards must still be
        // reported as a change.
        saved_ = true;
        Msg::information(
            QStringLiteral("Показатели скопированы из расчета № %1 для услуг, у которых их не было")
                .arg(from));
    } catch (const KovError& e) {
        Msg::error(e.text());
    }
}

void VolumeWindow::importFile(const QString& path) {
    // As for copying.
    if (settleUnsavedChanges() == Settled::Stay)
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int rows = NormativeVolumes::importWorkbook(Connections::conn(), npp_, path);
        // Restored before the reload and the message, so that the wait cursor does not lie over
        // the message box.
        QApplication::restoreOverrideCursor();
        load();
        saved_ = true;
        Msg::information(QStringLiteral("Загружено строк: %1").arg(rows));
    } catch (const KovError& e) {
        // This can be the second restore, when the reload is what failed; Qt ignores a restore
        // with no override cursor left.
        QApplication::restoreOverrideCursor();
        Msg::error(e.text());
    }
}

// The flag is read before the window is deleted. It is used in place of the dialog's result
// because a copy or an import followed by "Отмена" has changed the volumes too.
bool ShowVolumeWindow(int npp) {
    auto* window = new VolumeWindow(npp, QApplication::activeWindow());
    bool saved = false;
    try {
        window->load();
        window->exec();
        saved = window->saved();
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
    }
    delete window;
    return saved;
}
