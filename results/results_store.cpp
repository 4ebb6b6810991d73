#include "results/results_store.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cerrno>

#include "results/schema.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// How long a save waits for another program to let go of the database.
constexpr int kBusyWaitMs = 2000;

// SQLite's primary result codes.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCantOpen = 14;
constexpr int kNotADatabase = 26;

StoreProblem::Kind kindOfErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return StoreProblem::Kind::ReadOnly;
    case ENOSPC:
    case EDQUOT:
      return StoreProblem::Kind::Full;
    default:
      return StoreProblem::Kind::Other;
  }
}

enum class Creation { Made, ThereAlready, Failed };

// A new database file is made readable by its user only; SQLite's journal takes the
// database's permissions.
Creation createPrivately(const QString& path, StoreProblem& problem) {
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return Creation::Made;
  }
  if (errno == EEXIST) return Creation::ThereAlready;
  problem = {kindOfErrno(errno), path};
  return Creation::Failed;
}

}  // namespace

QString ResultsStore::pathIn(const QString& dataFolder) {
  return dataFolder + u"PochiponSW-results.sqlite"_s;
}

ResultsStore::ResultsStore(QString path)
    : path_(std::move(path)),
      connectionName_(u"pochi-results-%1"_s.arg(reinterpret_cast<quintptr>(this))) {}

ResultsStore::~ResultsStore() { close(); }

void ResultsStore::close() {
  if (!QSqlDatabase::contains(connectionName_)) return;
  QSqlDatabase::database(connectionName_, false).close();
  QSqlDatabase::removeDatabase(connectionName_);
  open_ = false;
}

StoreProblem ResultsStore::problemOf(const QSqlError& error) const {
  const int code = error.nativeErrorCode().toInt() & 0xff;
  StoreProblem problem{StoreProblem::Kind::Other, path_};
  switch (code) {
    case kBusy:
    case kLocked:
      problem.kind = StoreProblem::Kind::Locked;
      break;
    case kReadOnly:
    case kCantOpen:
      problem.kind = StoreProblem::Kind::ReadOnly;
      break;
    case kCorrupt:
    case kNotADatabase:
      problem.kind = StoreProblem::Kind::Damaged;
      break;
    case kFull:
      problem.kind = StoreProblem::Kind::Full;
      break;
    default:
      break;
  }
  return problem;
}

StoreProblem ResultsStore::failed(const QSqlError& error) {
  const StoreProblem problem = problemOf(error);
  close();
  return problem;
}

std::optional<StoreProblem> ResultsStore::ready() {
  if (open_) return std::nullopt;
  StoreProblem problem{StoreProblem::Kind::Other, path_};
  bool created = false;
  if (!QFileInfo::exists(path_)) {
    const Creation creation = createPrivately(path_, problem);
    if (creation == Creation::Failed) return problem;
    created = creation == Creation::Made;
  }
  if (const auto found = openAndBringForward()) {
    close();
    // A file made here that never became a database goes again; any other stays as it is.
    if (created) QFile::remove(path_);
    return found;
  }
  open_ = true;
  return std::nullopt;
}

std::optional<StoreProblem> ResultsStore::openAndBringForward() {
  QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName_);
  db.setDatabaseName(path_);
  db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(kBusyWaitMs));
  if (!db.open()) return problemOf(db.lastError());
  int version = 0;
  {
    QSqlQuery query(db);
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next()) return problemOf(query.lastError());
    version = query.value(0).toInt();
    if (version > kSchemaVersion) return StoreProblem{StoreProblem::Kind::Newer, path_};
    // A damaged page may not show until it is read; nothing is written to such a file.
    if (!query.exec(u"PRAGMA quick_check"_s) || !query.next()) return problemOf(query.lastError());
    if (query.value(0).toString() != u"ok"_s)
      return StoreProblem{StoreProblem::Kind::Damaged, path_};
  }
  QSqlError error;
  bool ours = false;
  if (!holdsOurLayout(db, version, ours, error)) return problemOf(error);
  if (!ours) return StoreProblem{StoreProblem::Kind::Foreign, path_};
  if (!migrate(db, version, error)) return problemOf(error);
  return std::nullopt;
}

std::optional<StoreProblem> ResultsStore::save(Session& session) {
  if (auto problem = ready()) return problem;
  std::int64_t id = 0;
  const QSqlError error = inTransaction([&](QSqlDatabase& db) {
    QSqlQuery query(db);
    query.prepare(
        u"INSERT INTO sessions (user, started, switch, picture, settings, prompt, test,"
        " trials_asked, limit_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    query.addBindValue(session.user);
    query.addBindValue(session.started.toUTC().toString(Qt::ISODateWithMs));
    query.addBindValue(session.switchNumber);
    query.addBindValue(session.pictureFile);
    query.addBindValue(session.settings);
    query.addBindValue(session.prompt);
    query.addBindValue(testKey(session.test));
    query.addBindValue(session.trialsAsked);
    query.addBindValue(qint64(session.limitMs));
    if (!query.exec()) return query.lastError();
    id = query.lastInsertId().toLongLong();
    query.prepare(u"INSERT INTO trials (session, number, outcome, ms) VALUES (?, ?, ?, ?)"_s);
    for (std::size_t n = 0; n < session.trials.size(); ++n) {
      query.addBindValue(qint64(id));
      query.addBindValue(int(n + 1));
      query.addBindValue(outcomeKey(session.trials[n].outcome));
      query.addBindValue(qint64(session.trials[n].ms));
      if (!query.exec()) return query.lastError();
    }
    return QSqlError();
  });
  if (error.isValid()) return failed(error);
  session.id = id;
  return std::nullopt;
}

QSqlError ResultsStore::inTransaction(const std::function<QSqlError(QSqlDatabase&)>& work) {
  QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
  if (!db.transaction()) return db.lastError();
  QSqlError error = work(db);
  if (!error.isValid() && db.commit()) return error;
  if (!error.isValid()) error = db.lastError();
  db.rollback();
  return error;
}

std::optional<StoreProblem> ResultsStore::users(QStringList& names) {
  names.clear();
  if (auto problem = ready()) return problem;
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  if (!query.exec(u"SELECT DISTINCT user FROM sessions ORDER BY user"_s)) {
    const QSqlError error = query.lastError();
    query = QSqlQuery();
    return failed(error);
  }
  while (query.next()) names.append(query.value(0).toString());
  return std::nullopt;
}

std::optional<StoreProblem> ResultsStore::sessions(const SessionFilter& filter,
                                                   std::vector<Session>& found) {
  found.clear();
  if (auto problem = ready()) return problem;
  QSqlError error;
  {
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    query.prepare(
        u"SELECT id, user, started, switch, picture, settings, prompt, test, trials_asked,"
        " limit_ms FROM sessions WHERE user = ? AND switch = ? AND test = ?"
        " ORDER BY started, id"_s);
    query.addBindValue(filter.user);
    query.addBindValue(filter.switchNumber);
    query.addBindValue(testKey(filter.test));
    if (query.exec()) {
      while (query.next()) {
        Session s;
        s.id = query.value(0).toLongLong();
        s.user = query.value(1).toString();
        s.started = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
        s.switchNumber = query.value(3).toInt();
        s.pictureFile = query.value(4).toString();
        s.settings = query.value(5).toString();
        s.prompt = query.value(6).toString();
        s.test = filter.test;
        s.trialsAsked = query.value(8).toInt();
        s.limitMs = query.value(9).toLongLong();
        found.push_back(std::move(s));
      }
    }
    if (query.lastError().isValid()) error = query.lastError();
    QSqlQuery trials(QSqlDatabase::database(connectionName_, false));
    trials.prepare(u"SELECT outcome, ms FROM trials WHERE session = ? ORDER BY number"_s);
    for (Session& s : found) {
      if (error.isValid()) break;
      trials.addBindValue(qint64(s.id));
      if (!trials.exec()) {
        error = trials.lastError();
        break;
      }
      while (trials.next()) {
        Trial t;
        if (!outcomeFromKey(trials.value(0).toString(), t.outcome)) {
          found.clear();
          return StoreProblem{StoreProblem::Kind::Damaged, path_};
        }
        t.ms = trials.value(1).toLongLong();
        s.trials.push_back(t);
      }
    }
  }
  if (error.isValid()) {
    found.clear();
    return failed(error);
  }
  if (!std::all_of(found.begin(), found.end(), withinRange)) {
    found.clear();
    return StoreProblem{StoreProblem::Kind::Damaged, path_};
  }
  return std::nullopt;
}

std::optional<StoreProblem> ResultsStore::remove(std::int64_t sessionId) {
  if (auto problem = ready()) return problem;
  const QSqlError error = inTransaction([&](QSqlDatabase& db) {
    QSqlQuery query(db);
    for (const QString& statement :
         {u"DELETE FROM trials WHERE session = ?"_s, u"DELETE FROM sessions WHERE id = ?"_s}) {
      query.prepare(statement);
      query.addBindValue(qint64(sessionId));
      if (!query.exec()) return query.lastError();
    }
    return QSqlError();
  });
  if (error.isValid()) return failed(error);
  return std::nullopt;
}

}  // namespace results
