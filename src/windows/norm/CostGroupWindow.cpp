/*
 * Edits the rules that assign cost groups to КОСГУ codes, together with the settings of the
 * normative form, in one modal window. Loading turns the rules into rows of text, the grid edits
 * that text in the model, and saving parses it back into rules and passes them on with the
 * settings in a single call. The modified flag ties the parts together: the change signals set it,
 * while loading and a successful save clear it as their last step on the data. The window must be
 * loaded before it is shown, since the constructor only builds an empty form.
 */
#include "windows/norm/CostGroupWindow.h"

#include "engine/core/Connections.h"
#include "engine/norm/NormativeSettings.h"
#include "windows/forms/KovGrid.h"
#include "windows/forms/Launchers.h"
#include "windows/service/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
using CostGroups::Group;

// The group columns are chosen from the list of groups.
class GroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Each entry shows code and description but carries the bare code as its data; the two methods
    // below search and store by that data, never by the visible text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        for (Group g : CostGroups::All)
            box->addItem(QStringLiteral("%1 — %2").arg(CostGroups::code(g), CostGroups::description(g)),
                         CostGroups::code(g));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // findData gives -1 for a code that is not in the list; the lower bound of 0 then selects
        // the first group instead of leaving the box empty.
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The cell receives the code alone, which is what rules() later passes to fromCode.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }
};

QStandardItem* groupItem(Group group) {
    auto* item = new QStandardItem(CostGroups::code(group));
    item->setToolTip(CostGroups::description(group));
    return item;
}

// An empty article is 0: every article of the code.
int wholeNumber(const QStandardItemModel& model, int row, int column, const QString& caption) {
    const QString text = model.item(row, column)->text().trimmed();
    // Only the article may be blank. A blank КОСГУ goes on to toInt, which fails on empty text, so
    // a freshly added row cannot be saved until its code is filled in.
    if (text.isEmpty() && column == CostGroupWindow::Kodst)
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Rows count from 0 in the model and from 1 in the message: model row 4 is reported as "Строка
    // 5".
    if (!ok)
        throw KovError(
            QStringLiteral("Строка %1, «%2»: не целое число — %3").arg(row + 1).arg(caption, text));
    return value;
}
} // namespace

CostGroupWindow::CostGroupWindow(QWidget* parent)
    : TfmAbstr(parent), model(new QStandardItemModel(this)), grid(new KovGrid(this)),
      bnAdd(new QPushButton(QStringLiteral("Добавить строку"), this)),
      bnDelete(new QPushButton(QStringLiteral("Удалить строку"), this)), edPosition(new QLineEdit(this)),
      edName(new QLineEdit(this)), edDeviation(new QDoubleSpinBox(this)) {
    setWindowTitle(QStringLiteral("Группы затрат"));
    setDesignedSize(900, 600);
    addToolBar({CommonAction::Save, CommonAction::Cancel});

    auto* note =
        new QLabel(QStringLiteral("Группа затрат для прямых строк расчета и для долей общих строк по КОСГУ. "
                                  "Статья 0 — все статьи КОСГУ без своей строки; КОСГУ без строки берет "
                                  "строку своего десятка (340 для 341–349), затем сотни (200 для 2xx). "
                                  "Строки без группы учитываются в ИНЗ / ПНЗ."),
                   this);
    note->setWordWrap(true);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(10, 6, 10, 6);
    top->addWidget(note);
    layoutMain()->addLayout(top);

    model->setHorizontalHeaderLabels({QStringLiteral("КОСГУ"), QStringLiteral("Статья (0 — все)"),
                                      QStringLiteral("Группа прямых затрат"),
                                      QStringLiteral("Группа общих затрат")});
    grid->setModel(model);
    grid->setEditableInPlace(true);
    grid->setRelativeWidths({80, 110, 200, 200});
    // A view does not take ownership of its delegates, so the grid is made their parent and
    // deletes them with itself.
    grid->setItemDelegateForColumn(Direct, new GroupDelegate(grid));
    grid->setItemDelegateForColumn(Common, new GroupDelegate(grid));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnAdd);
    buttons->addWidget(bnDelete);

    auto* settingsBox = new QGroupBox(QStringLiteral("Форма нормативов"), this);
    auto* form = new QFormLayout(settingsBox);
    form->addRow(QStringLiteral("«УТВЕРЖДАЮ»: должность"), edPosition);
    form->addRow(QStringLiteral("«УТВЕРЖДАЮ»: фамилия и инициалы"), edName);
    edDeviation->setRange(0, 1000);
    edDeviation->setDecimals(2);
    edDeviation->setSuffix(QStringLiteral(" %"));
    form->addRow(QStringLiteral("Допустимое отклонение объема от планового"), edDeviation);
    edPosition->setMaxLength(200);
    edName->setMaxLength(200);

    auto* box = new QVBoxLayout;
    box->setContentsMargins(10, 0, 10, 10);
    box->addWidget(grid, 1);
    box->addLayout(buttons);
    box->addWidget(settingsBox);
    layoutMain()->addLayout(box, 1);

    // In a dialog, push buttons are auto-default and Enter in a field could press one of them,
    // adding or deleting a row by accident.
    for (QPushButton* b : {bnAdd, bnDelete})
        b->setAutoDefault(false);
    connect(bnAdd, &QPushButton::clicked, this, &CostGroupWindow::addRule);
    connect(bnDelete, &QPushButton::clicked, this, &CostGroupWindow::removeCurrentRule);
    // The window closes only after a successful write; when saving is refused it stays open with
    // the edits in place.
    setHandler(CommonAction::Save, [this] {
        if (save())
            accept();
    });
    setHandler(CommonAction::Cancel, [this] { reject(); });
    // textEdited reports typing only, but valueChanged and the model's signals also fire when
    // load() fills the form, so the flag is set during loading and has to be cleared afterwards.
    const auto changed = [this] { modified_ = true; };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(edPosition, &QLineEdit::textEdited, this, changed);
    connect(edName, &QLineEdit::textEdited, this, changed);
    connect(edDeviation, &QDoubleSpinBox::valueChanged, this, changed);
    // Hands the base form a test for pending edits and the way to write them; save() returning
    // false tells it that nothing was written.
    setUnsavedChanges([this] { return modified_; }, [this] { return save(); });
}

void CostGroupWindow::load() {
    const QSqlDatabase db = Connections::conn();
    // Removing the old rows first lets load() run again without listing the rules twice.
    model->removeRows(0, model->rowCount());
    const CostGroups::Mapping mapping = CostGroups::load(db);
    for (const CostGroups::Rule& rule : mapping.rules())
        appendRule(rule);
    const NormativeSettings settings = NormativeSettings::load(db);
    edPosition->setText(settings.approverPosition);
    edName->setText(settings.approverName);
    edDeviation->setValue(settings.permittedDeviation);
    // Must stay last: filling the rows and the deviation above has already set the flag through
    // the change signals.
    modified_ = false;
}

void CostGroupWindow::appendRule(const CostGroups::Rule& rule) {
    // The items must follow the order of the Column enumeration, because rules() reads them back
    // by those positions.
    model->appendRow({new QStandardItem(QString::number(rule.kosg)),
                      new QStandardItem(QString::number(rule.kodst)), groupItem(rule.direct),
                      groupItem(rule.common)});
}

void CostGroupWindow::addRule() {
    // The row starts with article 0 and the groups that unmapped lines use, so the user has only
    // the КОСГУ left to enter.
    appendRule({0, 0, CostGroups::UnmappedDirect, CostGroups::UnmappedCommon});
    // The 0 just written is blanked, so that a forgotten code is refused on saving instead of
    // being stored as code 0.
    model->item(model->rowCount() - 1, Kosg)->setText(QString());
    grid->setCurrentIndex(model->index(model->rowCount() - 1, Kosg));
    grid->edit(grid->currentIndex());
}

void CostGroupWindow::removeCurrentRule() {
    const QModelIndex current = grid->currentIndex();
    // Without a current cell there is no row to delete; an empty table ends here too.
    if (!current.isValid()) {
        Msg::error(Texts::NothingSelected);
        return;
    }
    model->removeRow(current.row());
}

std::vector<CostGroups::Rule> CostGroupWindow::rules() const {
    std::vector<CostGroups::Rule> result;
    for (int r = 0; r < model->rowCount(); ++r) {
        CostGroups::Rule rule;
        rule.kosg = wholeNumber(*model, r, Kosg, QStringLiteral("КОСГУ"));
        rule.kodst = wholeNumber(*model, r, Kodst, QStringLiteral("Статья"));
        // A text that fromCode does not recognise falls back to the group for unmapped lines,
        // separately for direct and common, and raises no error.
        rule.direct =
            CostGroups::fromCode(model->item(r, Direct)->text()).value_or(CostGroups::UnmappedDirect);
        rule.common =
            CostGroups::fromCode(model->item(r, Common)->text()).value_or(CostGroups::UnmappedCommon);
        result.push_back(rule);
    }
    return result;
}

bool CostGroupWindow::save() {
    try {
        NormativeSettings settings;
        settings.approverPosition = edPosition->text();
        settings.approverName = edName->text();
        settings.permittedDeviation = edDeviation->value();
        // rules() is evaluated as an argument, before the call itself, so a wrong number in any
        // row throws before anything is written.
        saveCostGroupsAndSettings(Connections::conn(), rules(), settings);
    } catch (const KovError& e) {
        Msg::error(e.text());
        return false;
    }
    // Unlike modified_, this flag is not cleared by later edits: it tells that the window has
    // saved at least once.
    saved_ = true;
    modified_ = false;
    return true;
}

void ShowCostGroups() {
    auto* window = new CostGroupWindow(QApplication::activeWindow());
    // Loading stands inside the try block and before exec(), so a failure there gives a message
    // and the window never appears. The delete below is reached either way; otherwise the window
    // would live on as a child of the active window.
    try {
        window->load();
        window->exec();
    } catch (const std::exception& e) {
        Msg::error(Launchers::failureText(e));
    }
    delete window;
}
