#pragma once

// The kept test results: one SQLite database in the data folder, beside the settings
// file, readable by its user only. A finished test is saved in one transaction, so a
// database holds every test whole or not at all.

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "results/session.h"
#include "results/store_problem.h"

class QSqlDatabase;

namespace results {

// The sessions the history shows: one user's tests of one kind with one switch.
struct SessionFilter {
  QString user;
  int switchNumber = 1;
  Test test = Test::Activation;
};

class ResultsStore {
 public:
  // The database of a data folder (ending with '/').
  static QString pathIn(const QString& dataFolder);

  explicit ResultsStore(QString path);
  ~ResultsStore();
  ResultsStore(const ResultsStore&) = delete;
  ResultsStore& operator=(const ResultsStore&) = delete;

  const QString& path() const { return path_; }

  // Keeps a finished test and gives it its id. On a problem nothing of it is kept and
  // the database is as it was.
  std::optional<StoreProblem> save(Session& session);
  // The users with a kept test, in name order.
  std::optional<StoreProblem> users(QStringList& names);
  // The filter's sessions with their trials, oldest first.
  std::optional<StoreProblem> sessions(const SessionFilter& filter, std::vector<Session>& found);
  // Removes a session and its trials.
  std::optional<StoreProblem> remove(std::int64_t sessionId);

 private:
  std::optional<StoreProblem> ready();
  std::optional<StoreProblem> openAndBringForward();
  // The file's version, and whether this program can use it as it is or brought forward.
  std::optional<StoreProblem> checkFile(QSqlDatabase& db, int& version) const;
  StoreProblem problemOf(const QSqlError& error) const;
  // Closes the connection after a failure, so that the next use finds the file anew.
  StoreProblem failed(const QSqlError& error);
  // Runs work between BEGIN and COMMIT; on an error from either, rolls back.
  QSqlError inTransaction(const std::function<QSqlError(QSqlDatabase&)>& work);
  void close();

  QString path_;
  QString connectionName_;
  bool open_ = false;
};

}  // namespace results
