/*
 * Builds a two-tab window over two mapping models, fills both from one snapshot and writes the
 * edits of both in a single save. In each tab the grid shows its model through a filter, and the
 * model's dataChanged refreshes the counts beside the filter boxes. The constructor leaves the
 * tabs without rows; load() supplies them together with the notes. The Save action and the
 * callback given to setUnsavedChanges() share saveChanges(), so both write in the same way.
 */
#include "windows/admin/ReportSettings.h"

#include "engine/admin/ServiceMappings.h"
#include "engine/core/Connections.h"
#include "windows/admin/MappingModel.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TfmReportSettings::TfmReportSettings(QWidget* parent)
    : TfmAbstr(parent), tabs_(new QTabWidget(this)),
      payroll_(new MappingModel(ServiceMappings::Kind::Payroll, this)),
      cost_(new MappingModel(ServiceMappings::Kind::Cost, this)) {
    setWindowTitle(QStringLiteral("Настройки отчетности"));
    setDesignedSize(900, 600);
    addToolBar({CommonAction::Save, CommonAction::Cancel});
    setHandler(CommonAction::Save, [this] { acSaveExecute(); });
    setHandler(CommonAction::Cancel, [this] { acCancelExecute(); });
    layoutMain()->addWidget(tabs_, 1);
    // The order matters: load() writes the payroll note to page 0 and the cost note to page 1, and
    // the accessors take the same numbers.
    pages_ << addPage(payroll_, QStringLiteral("Услуги зарплаты"));
    pages_ << addPage(cost_, QStringLiteral("Услуги затрат"));
    // The models still report their changes after a save, since they compare with what was read;
    // without saved_ the window would count as unsaved while closing.
    setUnsavedChanges(
        [this] { return !saved_ && !(payroll_->changes().isEmpty() && cost_->changes().isEmpty()); },
        [this] { return saveChanges(); });
}

TfmReportSettings::Page TfmReportSettings::addPage(MappingModel* model, const QString& caption) {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    Page p{model, new MappingFilter(this), new KovGrid(page), new QCheckBox(page), new QLabel(page)};
    p.filter->setSourceModel(model);
    p.grid->setModel(p.filter);
    p.grid->setEditableInPlace(true);
    // The view does not take ownership of a column delegate, so the grid is made its parent.
    p.grid->setItemDelegateForColumn(MappingModel::Target, new MappingDelegate(model, p.grid));
    p.grid->setRelativeWidths({60, 380, 300, 130});
    p.note->setWordWrap(true);
    layout->addWidget(p.note);
    layout->addWidget(p.onlyAtStake);
    layout->addWidget(p.grid, 1);
    connect(p.onlyAtStake, &QCheckBox::toggled, p.filter, &MappingFilter::setOnlyAtStake);
    // A row stays in the filtered list once mapped, until the box is ticked again, so the administrator
    // sees what was just chosen; the count beside the box follows every choice.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { refreshNotes(); });
    tabs_->addTab(page, caption);
    return p;
}

// `tab` must be 0 (payroll) or 1 (costs); at() does not tolerate another index.
KovGrid* TfmReportSettings::grid(int tab) const {
    return pages_.at(tab).grid;
}

MappingFilter* TfmReportSettings::filter(int tab) const {
    return pages_.at(tab).filter;
}

QCheckBox* TfmReportSettings::onlyAtStake(int tab) const {
    return pages_.at(tab).onlyAtStake;
}

// The snapshot is read before either model is reset, so a read that throws leaves both as they
// were.
void TfmReportSettings::load() {
    const ServiceMappings::Snapshot snapshot = ServiceMappings::load(Connections::conn());
    payroll_->reset(snapshot);
    cost_->reset(snapshot);
    // An invalid date means no month is loaded. A month in March 2024 ends the sentence with
    // "03.2024".
    const auto monthNote = [](const QDate& month, const QString& what) {
        if (!month.isValid())
            return QStringLiteral("%1 еще не загружены.").arg(what);
        return QStringLiteral("%1 — за последний загруженный месяц, %2.")
            .arg(what, month.toString(QStringLiteral("MM.yyyy")));
    };
    pages_[0].note->setText(
        monthNote(snapshot.payrollMonth, QStringLiteral("Часы")) +
        QStringLiteral(" Часы услуги без услуги расчета в расчет не попадают; «нет» — часы не относятся ни к "
                       "одной услуге."));
    pages_[1].note->setText(
        monthNote(snapshot.costMonth, QStringLiteral("Суммы затрат")) +
        QStringLiteral(" Затраты услуги без услуги расчета в расчет не попадают; «общие затраты» "
                       "распределяются по всем услугам."));
    // Only dataChanged is connected to the counts, so they are set here explicitly once both
    // models have their rows.
    refreshNotes();
}

void TfmReportSettings::refreshNotes() {
    for (int i = 0; i < pages_.size(); ++i) {
        const Page& p = pages_.at(i);
        const bool payroll = p.model->kind() == ServiceMappings::Kind::Payroll;
        p.onlyAtStake->setText(QStringLiteral("Только услуги без услуги расчета, по которым есть %1 (%2)")
                                   .arg(payroll ? QStringLiteral("часы") : QStringLiteral("затраты"))
                                   .arg(p.model->atStakeCount()));
    }
}

// Joins both lists so that one save() call covers them. On a KovError the message is shown, saved_
// stays unset and the edits remain in the models for another try.
bool TfmReportSettings::saveChanges() {
    QVector<ServiceMappings::Change> changes = payroll_->changes();
    changes += cost_->changes();
    try {
        ServiceMappings::save(Connections::conn(), changes);
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    saved_ = true;
    return true;
}

// A failed save keeps the window open.
void TfmReportSettings::acSaveExecute() {
    if (saveChanges())
        accept();
}

void TfmReportSettings::acCancelExecute() {
    reject();
}

void ShowReportSettings() {
    Launchers::showWindow<TfmReportSettings>();
}
