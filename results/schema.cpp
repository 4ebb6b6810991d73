#include "results/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <array>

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

}  // namespace

bool migrate(QSqlDatabase& db, int from, QSqlError& error) {
  if (from >= kSchemaVersion) return true;
  if (!db.transaction()) {
    error = db.lastError();
    return false;
  }
  QSqlQuery query(db);
  for (int step = from; step < kSchemaVersion; ++step) {
    for (const QString& statement : kSteps[step]) {
      if (!query.exec(statement)) {
        error = query.lastError();
        db.rollback();
        return false;
      }
    }
  }
  if (!query.exec(u"PRAGMA user_version = %1"_s.arg(kSchemaVersion)) || !db.commit()) {
    error = query.lastError().isValid() ? query.lastError() : db.lastError();
    db.rollback();
    return false;
  }
  return true;
}

}  // namespace results
