#include "results/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <array>
#include <set>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// Step n brings a database of version n to version n + 1. Steps are never changed once
// released: a new layout is a new step.
const std::array<QStringList, kSchemaVersion> kSteps{
    QStringList{
        u"CREATE TABLE sessions ("
        "  id INTEGER PRIMARY KEY,"
        "  user TEXT NOT NULL,"
        "  started TEXT NOT NULL,"
        "  switch INTEGER NOT NULL,"
        "  picture TEXT NOT NULL,"
        "  settings TEXT NOT NULL,"
        "  test TEXT NOT NULL,"
        "  trials_asked INTEGER NOT NULL,"
        "  limit_ms INTEGER NOT NULL)"_s,
        u"CREATE TABLE trials ("
        "  session INTEGER NOT NULL REFERENCES sessions(id),"
        "  number INTEGER NOT NULL,"
        "  outcome TEXT NOT NULL,"
        "  ms INTEGER NOT NULL,"
        "  PRIMARY KEY (session, number))"_s,
    },
    // Which prompts were on, and the history's lookup by user, switch and test.
    QStringList{
        u"ALTER TABLE sessions ADD COLUMN prompt TEXT NOT NULL DEFAULT ''"_s,
        u"CREATE INDEX sessions_by_choice ON sessions (user, switch, test, started)"_s,
    },
};

bool runSteps(QSqlQuery& query, int from, int to, QSqlError& error) {
  for (int step = from; step < to; ++step) {
    for (const QString& statement : kSteps[step]) {
      if (!query.exec(statement)) {
        error = query.lastError();
        return false;
      }
    }
  }
  return true;
}

using Columns = std::set<std::pair<QString, QString>>;

// Every table's columns, as (table, column).
bool columnsOf(QSqlDatabase& db, Columns& columns, QSqlError& error) {
  QSqlQuery query(db);
  if (!query.exec(u"SELECT m.name, c.name FROM sqlite_master AS m, pragma_table_info(m.name) AS c"
                  " WHERE m.type = 'table'"_s)) {
    error = query.lastError();
    return false;
  }
  while (query.next()) columns.emplace(query.value(0).toString(), query.value(1).toString());
  error = query.lastError();
  return !error.isValid();
}

// The columns our own steps make up to `version`, in a database of their own in memory.
Columns ourColumns(int version) {
  const QString name = u"pochi-results-layout"_s;
  Columns columns;
  {
    QSqlDatabase layout = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    layout.setDatabaseName(u":memory:"_s);
    QSqlError error;
    if (layout.open()) {
      QSqlQuery query(layout);
      if (runSteps(query, 0, version, error)) columnsOf(layout, columns, error);
    }
  }
  QSqlDatabase::removeDatabase(name);
  return columns;
}

}  // namespace

bool holdsOurLayout(QSqlDatabase& db, int version, bool& ours, QSqlError& error) {
  QSqlQuery query(db);
  if (version == 0) {
    if (!query.exec(u"SELECT COUNT(*) FROM sqlite_master"_s) || !query.next()) {
      error = query.lastError();
      return false;
    }
    ours = query.value(0).toInt() == 0;
    return true;
  }
  Columns found;
  if (!columnsOf(db, found, error)) return false;
  const Columns expected = ourColumns(version);
  ours = !expected.empty() && std::includes(found.begin(), found.end(), expected.begin(),
                                            expected.end());
  return true;
}

bool migrate(QSqlDatabase& db, int from, QSqlError& error) {
  if (from >= kSchemaVersion) return true;
  if (!db.transaction()) {
    error = db.lastError();
    return false;
  }
  QSqlQuery query(db);
  if (!runSteps(query, from, kSchemaVersion, error)) {
    db.rollback();
    return false;
  }
  if (!query.exec(u"PRAGMA user_version = %1"_s.arg(kSchemaVersion)) || !db.commit()) {
    error = query.lastError().isValid() ? query.lastError() : db.lastError();
    db.rollback();
    return false;
  }
  return true;
}

}  // namespace results
