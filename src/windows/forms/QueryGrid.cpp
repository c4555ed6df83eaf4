/*
 * Runs a statement with named parameters and loads its whole result into a grid's model. open()
 * gets the executed query from run(), hands it to the model, fetches to the end and then sets the
 * captions, throwing DbError if the model reports an error.
 */
#include "windows/forms/QueryGrid.h"

#include "engine/core/Db.h"

#include <QSqlQueryModel>

namespace {
// Placeholder names are matched exactly (case included), as the driver layer matches them: ":kp" is
// not found in ":kpn".
bool hasPlaceholder(const QString& sql, const QString& placeholder) {
    // In ":kpn = :kp" the first hit for ":kp" is followed by "n" and passed over; the second ends
    // the text and counts.
    for (qsizetype at = sql.indexOf(placeholder); at >= 0; at = sql.indexOf(placeholder, at + 1)) {
        const qsizetype end = at + placeholder.size();
        if (end == sql.size() || !(sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_')))
            return true;
    }
    return false;
}
} // namespace

namespace QueryGrid {

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantMap& params) {
    QSqlQuery query(db); // a grid scrolls both ways: not forward-only
    if (!query.prepare(sql))
        throw DbError(dbErrorText(query.lastError()));
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString placeholder =
            it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        if (!hasPlaceholder(sql, placeholder))
            throw DbError(QStringLiteral("В запросе нет параметра %1").arg(placeholder));
        query.bindValue(placeholder, it.value());
    }
    execQuery(query);
    return query;
}

void open(QSqlQueryModel* model, const QSqlDatabase& db, const QString& sql, const QVariantMap& params,
          const QStringList& captions) {
    // run() throws before the model is touched, so a failed statement leaves the grid's old rows
    // in place.
    QSqlQuery query = run(db, sql, params);
    model->setQuery(std::move(query));
    if (model->lastError().isValid())
        throw DbError(dbErrorText(model->lastError()));
    // With drivers that do not report a result's size the model loads rows in batches; fetching to
    // the end makes its row count the true total.
    while (model->canFetchMore())
        model->fetchMore();
    // fetchMore() returns no status, so a failure midway shows only here.
    if (model->lastError().isValid())
        throw DbError(dbErrorText(model->lastError()));
    setCaptions(model, captions);
}

void setCaptions(QSqlQueryModel* model, const QStringList& captions) {
    // Surplus captions are ignored, and columns beyond the list keep their headings.
    for (int c = 0; c < captions.size() && c < model->columnCount(); ++c)
        model->setHeaderData(c, Qt::Horizontal, captions[c]);
}

void close(QSqlQueryModel* model) {
    model->clear();
}

} // namespace QueryGrid
