#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

class QSqlQueryModel;

// Opening a statement into a grid's model, the one way every list and result grid does it.
namespace QueryGrid {
// Prepares `sql`, binds the named parameters (a key "owner" or ":owner" binds the placeholder :owner; a
// null QVariant binds SQL null) and executes it, scrollable both ways. Throws DbError with the
// database's text, and also for a key that is no placeholder of the statement (a misspelt name would
// otherwise leave the parameter null and the grid silently empty).
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// Runs the statement into the model, fetches every row and puts the captions over the columns in the
// statement's order (an empty caption leaves its column's heading blank). Throws DbError as run() does; the
// model is left as it was when the statement fails.
void open(QSqlQueryModel* model, const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {},
          const QStringList& captions = {});

// Gives the captions to the columns of an open model.
void setCaptions(QSqlQueryModel* model, const QStringList& captions);

// Closes the model's query: the grid shows no rows and no columns.
void close(QSqlQueryModel* model);
} // namespace QueryGrid
