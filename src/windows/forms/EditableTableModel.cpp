/*
 * Keeps rows in memory and lets their number columns be edited in a view. Rows arrive through
 * setRows(), directly or from readQuery(). An edit goes through setData(), where parseNumber()
 * gives either a number, which is stored and announced, or nothing, which leaves the old value.
 * The model does not write to the database; that is left to whoever receives valueCommitted().
 */
#include "windows/forms/EditableTableModel.h"

#include "engine/core/Db.h"
#include "engine/core/KovError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

EditableTableModel::EditableTableModel(QList<Column> columns, int decimals, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), decimals_(decimals) {}

void EditableTableModel::setRows(QList<QVariantList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    // Short rows are padded with null values and long ones cut, so data() and setData() can index
    // a row by column without checking its width.
    for (QVariantList& row : rows_)
        row.resize(columns_.size());
    endResetModel();
}

void EditableTableModel::readQuery(QSqlQuery& query) {
    const QSqlRecord record = query.record();
    QList<int> fields;
    // The positions are looked up once, before any row is read; a missing field throws while the
    // old rows are still in place.
    for (const Column& c : columns_) {
        const int at = record.indexOf(c.field);
        if (at < 0)
            throw KovError(QStringLiteral("В запросе нет поля %1").arg(c.field));
        fields << at;
    }
    QList<QVariantList> rows;
    while (nextRow(query)) {
        QVariantList row;
        for (int at : fields)
            row << query.value(at);
        rows << row;
    }
    setRows(std::move(rows));
}

void EditableTableModel::clear() {
    setRows({});
}

// Outside the table the result is a null value. The overload by field name relies on this, since
// columnOf() gives -1 for an unknown field.
QVariant EditableTableModel::value(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size())
        return {};
    return rows_[row][column];
}

QVariant EditableTableModel::value(int row, const QString& field) const {
    return value(row, columnOf(field));
}

int EditableTableModel::columnOf(const QString& field) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

std::optional<double> EditableTableModel::parseNumber(const QVariant& entry, int decimals) {
    // Null and blank entries count as 0, so clearing a cell stores a zero, not a null.
    if (entry.isNull() || !entry.isValid())
        return 0.0;
    double number = 0;
    if (entry.metaType().id() == QMetaType::QString) {
        QString text = entry.toString().trimmed();
        if (text.isEmpty())
            return 0.0;
        // Either separator, whatever the locale: users type the comma, keypads give the point.
        const QString point = QLocale().decimalPoint();
        if (point.size() == 1 && point != QLatin1String(".") && point != QLatin1String(","))
            text.replace(point, QLatin1String("."));
        // Accepts "12", "12,", "12,5" and ",5". The decimals land in group 2, or in group 3 when
        // no digit precedes the separator.
        static const QRegularExpression plain(QStringLiteral("^(\\d+)(?:[.,](\\d*))?$|^[.,](\\d+)$"));
        const QRegularExpressionMatch m = plain.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        const QString fraction = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        // Trailing zeros add no decimals ("12,50" is 12,5).
        qsizetype places = fraction.size();
        while (places > 0 && fraction[places - 1] == QLatin1Char('0'))
            --places;
        // With two decimals allowed, "12,500" counts as one place and passes, while "12,345" has
        // three and is refused.
        if (places > decimals)
            return std::nullopt;
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        if (text.startsWith(QLatin1Char('.')))
            text.prepend(QLatin1Char('0'));
        bool ok = false;
        number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return std::nullopt;
    } else {
        bool ok = false;
        number = entry.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        // Binary fractions are seldom exact, so the scaled value need only be close to a whole
        // number. With two decimals 0.29 gives about 28.999999999999996, which passes and is
        // stored as 29 / 100; 12.345 gives about 1234.5 and is refused. The tolerance grows with
        // the size of the number.
        const double scale = std::pow(10.0, decimals);
        const double scaled = number * scale;
        if (std::abs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::abs(scaled)))
            return std::nullopt;
        number = std::round(scaled) / scale;
    }
    if (number < 0)
        return std::nullopt;
    return number + 0.0; // no negative zero
}

int EditableTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int EditableTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant EditableTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_[index.row()][index.column()];
    return {};
}

QVariant EditableTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EditableTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool EditableTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.model() != this ||
        !columns_[index.column()].editable)
        return false;
    const std::optional<double> number = parseNumber(value, decimals_);
    if (!number) {
        emit entryRefused(index.row(), index.column(), value);
        return false;
    }
    QVariant& cell = rows_[index.row()][index.column()];
    // A null cell differs from 0: entering 0 there is stored and announced. Entering "12,50" over
    // 12.5 succeeds without any signal.
    if (!cell.isNull() && cell.toDouble() == *number)
        return true; // the same value again: nothing to write
    cell = *number;
    // The cell is already changed and the views told before the commit is announced, so a receiver
    // that reads the model finds the new value.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit valueCommitted(index.row(), index.column(), cell);
    return true;
}
