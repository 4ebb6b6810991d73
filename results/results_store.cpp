/*
 * Keeps test sessions in an SQLite file through Qt SQL, on a connection whose name is unique to
 * each store object. Each public call goes through ready() first. On first use, ready() creates
 * the file with owner-only permissions if it is absent, then opens it, checks its version,
 * integrity and layout, brings an older schema forward under the write lock, and turns foreign
 * keys on. Errors come back as StoreProblem values, never as exceptions. A failed SQL call closes
 * the connection through failed(), so the next call opens and checks the file again. Writes run
 * inside inTransaction, which takes the write lock, then commits or rolls back.
 */
#include "results/results_store.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cerrno>

#include "results/schema.h"
#include "results/settings_columns.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// How long a save waits for another program to let go of the database. The save runs on
// the window's thread, so the window waits as long; another copy of the tester saving at
// the same moment needs less on a loaded machine (the test of two copies).
constexpr int kBusyWaitMs = 1000;

// SQLite's primary result codes.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCantOpen = 14;
constexpr int kNotADatabase = 26;

// Maps the errno of a failed file creation to a problem kind; any errno not listed becomes Other.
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

// ThereAlready covers a file that appeared between ready's exists check and the open here.
enum class Creation { Made, ThereAlready, Failed };

// A new database file is made readable by its user only; SQLite's journal takes the
// database's permissions.
Creation createPrivately(const QString& path, StoreProblem& problem) {
  // With O_EXCL the open fails with EEXIST when the file exists, so an existing file's permissions
  // are never changed. The mode 0600 is reduced further by the umask, and O_CLOEXEC keeps the
  // descriptor from child processes.
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // Only the creation matters here; the empty file is opened again later by SQLite.
  if (fd >= 0) {
    ::close(fd);
    return Creation::Made;
  }
  // errno is read straight after the failed open, before any other call can change it.
  if (errno == EEXIST) return Creation::ThereAlready;
  problem = {kindOfErrno(errno), path};
  return Creation::Failed;
}

// Placeholders are made from the same list, so "user, started, …" is paired with ":user, :started,
// …". The ten fixed columns come first, then every settings column.
QString insertSessionStatement() {
  QStringList columns{u"user"_s,        u"started"_s,      u"switch"_s,          u"picture"_s,
                      u"test"_s,        u"trials_asked"_s, u"answer_limit_ms"_s, u"run_ms"_s,
                      u"prompt_aqua"_s, u"prompt_sound"_s};
  for (const char16_t* column : kSettingsColumns) columns << QString::fromUtf16(column);
  return u"INSERT INTO sessions (%1) VALUES (:%2)"_s.arg(columns.join(u", "_s),
                                                         columns.join(u", :"_s));
}

// A row of sessions, by column name; false for a key this version does not know.
bool readSession(const QSqlQuery& row, Session& s) {
  // Values are read by column name, so the order of the table's columns does not matter.
  const auto value = [&](const char16_t* column) { return row.value(QString::fromUtf16(column)); };
  s.id = value(u"id").toLongLong();
  s.user = value(u"user").toString();
  s.started = QDateTime::fromString(value(u"started").toString(), Qt::ISODateWithMs);
  s.switchNumber = value(u"switch").toInt();
  s.pictureFile = value(u"picture").toString();
  // This relies on the caller setting s.test first. For repetition, trialsAsked is 0 and the limit
  // comes from run_ms; for other tests it comes from answer_limit_ms, the same split that save
  // uses.
  const bool repetition = s.test == Test::Repetition;
  s.trialsAsked = repetition ? 0 : value(u"trials_asked").toInt();
  s.limitMs = value(repetition ? u"run_ms" : u"answer_limit_ms").toLongLong();
  // prompts stay unset when the column is NULL, which save writes for a session without prompts.
  if (!value(u"prompt_aqua").isNull())
    s.prompts = Prompts{value(u"prompt_aqua").toBool(), value(u"prompt_sound").toBool()};
  return settingsOfColumns([&](const QString& column) { return row.value(column); }, s.settings);
}

}  // namespace

QString ResultsStore::pathIn(const QString& dataFolder) {
  return dataFolder + u"PochiponSW-results.sqlite"_s;
}

// The connection name is built from the object's address, so two stores that exist at once in one
// process never share a connection.
ResultsStore::ResultsStore(QString path)
    : path_(std::move(path)),
      connectionName_(u"pochi-results-%1"_s.arg(reinterpret_cast<quintptr>(this))) {}

ResultsStore::~ResultsStore() { close(); }

// The contains check lets close run any number of times. The handle from database() is a temporary
// that is gone before removeDatabase, and open_ is cleared so the next ready() opens the file
// again.
void ResultsStore::close() {
  if (!QSqlDatabase::contains(connectionName_)) return;
  QSqlDatabase::database(connectionName_, false).close();
  QSqlDatabase::removeDatabase(connectionName_);
  open_ = false;
}

StoreProblem ResultsStore::problemOf(const QSqlError& error) const {
  // The mask keeps SQLite's primary result code from an extended code. For example, 517 & 0xff is
  // 5, which gives Locked. A code that is not a number reads as 0 and gives Other.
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

// Closing after a failure makes the next ready() open the file and check it again.
StoreProblem ResultsStore::failed(const QSqlError& error) {
  const StoreProblem problem = problemOf(error);
  close();
  return problem;
}

// Once a file has been opened and checked, later calls return at once until something closes it.
std::optional<StoreProblem> ResultsStore::ready() {
  if (open_) return std::nullopt;
  StoreProblem problem{StoreProblem::Kind::Other, path_};
  bool created = false;
  // created is true only when this call made the file, not when another process made it first.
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

// The busy timeout makes a locked file wait up to kBusyWaitMs before a statement fails.
std::optional<StoreProblem> ResultsStore::openAndBringForward() {
  QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName_);
  db.setDatabaseName(path_);
  db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(kBusyWaitMs));
  if (!db.open()) return problemOf(db.lastError());
  QSqlQuery lock(db);
  // The version is first read without a transaction. A file at the current version or newer is
  // only checked, without taking the write lock.
  if (!lock.exec(u"PRAGMA user_version"_s) || !lock.next()) return problemOf(lock.lastError());
  int version = lock.value(0).toInt();
  // finish releases the read statement before the transaction below begins on the same connection.
  lock.finish();
  if (version >= schemaVersion()) {
    if (auto problem = checkFile(db, version)) return problem;
  } else {
    // Checked and brought forward under the write lock, as one: another copy may be
    // bringing the same file forward at the same time.
    if (!lock.exec(u"BEGIN IMMEDIATE"_s)) return problemOf(lock.lastError());
    // checkFile reads the version again under the lock and writes it into version. migrate
    // therefore starts from the version found under the lock, which may be newer than the one read
    // above.
    auto problem = checkFile(db, version);
    QSqlError error;
    if (!problem && !migrate(db, version, error)) problem = problemOf(error);
    if (!problem && !lock.exec(u"COMMIT"_s)) problem = problemOf(lock.lastError());
    if (problem) {
      // Any problem rolls back the whole step. A failure of the rollback itself is ignored, and
      // the first problem is returned.
      lock.exec(u"ROLLBACK"_s);
      return problem;
    }
  }
  // A session's trials go with it (ON DELETE CASCADE); SQLite leaves this off by default.
  QSqlQuery keys(db);
  if (!keys.exec(u"PRAGMA foreign_keys = ON"_s)) return problemOf(keys.lastError());
  return std::nullopt;
}

// The version is checked first, so a newer file is reported as Newer and is not run through
// quick_check or compared with this version's layout. quick_check returns the single row "ok" when
// it finds nothing wrong.
std::optional<StoreProblem> ResultsStore::checkFile(QSqlDatabase& db, int& version) const {
  QSqlQuery query(db);
  if (!query.exec(u"PRAGMA user_version"_s) || !query.next()) return problemOf(query.lastError());
  version = query.value(0).toInt();
  if (version > schemaVersion()) return StoreProblem{StoreProblem::Kind::Newer, path_};
  // A damaged page may not show until it is read; nothing is written to such a file.
  if (!query.exec(u"PRAGMA quick_check"_s) || !query.next()) return problemOf(query.lastError());
  if (query.value(0).toString() != u"ok"_s) return StoreProblem{StoreProblem::Kind::Damaged, path_};
  query.finish();
  QSqlError error;
  bool ours = false;
  if (!holdsOurLayout(db, version, ours, error)) return problemOf(error);
  if (!ours) return StoreProblem{StoreProblem::Kind::Foreign, path_};
  return std::nullopt;
}

// A repetition stores run_ms and leaves trials_asked and answer_limit_ms NULL; other tests do the
// opposite. started is stored as UTC ISO text with milliseconds. The session and all its trials go
// in one transaction, so a failure leaves none of them.
std::optional<StoreProblem> ResultsStore::save(Session& session) {
  if (auto problem = ready()) return problem;
  std::int64_t id = 0;
  const QSqlError error = inTransaction([&](QSqlDatabase& db) {
    QSqlQuery query(db);
    query.prepare(insertSessionStatement());
    const bool repetition = session.test == Test::Repetition;
    const auto& prompts = session.prompts;
    query.bindValue(u":user"_s, session.user);
    query.bindValue(u":started"_s, session.started.toUTC().toString(Qt::ISODateWithMs));
    query.bindValue(u":switch"_s, session.switchNumber);
    query.bindValue(u":picture"_s, session.pictureFile);
    query.bindValue(u":test"_s, testKey(session.test));
    query.bindValue(u":trials_asked"_s, repetition ? QVariant() : QVariant(session.trialsAsked));
    query.bindValue(u":answer_limit_ms"_s, repetition ? QVariant() : qint64(session.limitMs));
    query.bindValue(u":run_ms"_s, repetition ? QVariant(qint64(session.limitMs)) : QVariant());
    query.bindValue(u":prompt_aqua"_s, prompts ? QVariant(prompts->aqua) : QVariant());
    query.bindValue(u":prompt_sound"_s, prompts ? QVariant(prompts->sound) : QVariant());
    const auto settings = settingsColumns(session.settings);
    for (std::size_t n = 0; n < settings.size(); ++n)
      query.bindValue(u':' + QString::fromUtf16(kSettingsColumns[n]), settings[n]);
    if (!query.exec()) return query.lastError();
    // The new session's row id is the key that each trial row refers to.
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
  // session.id is set only after a commit, so a failed save leaves the session's id unchanged.
  if (error.isValid()) return failed(error);
  session.id = id;
  return std::nullopt;
}

QSqlError ResultsStore::inTransaction(const std::function<QSqlError(QSqlDatabase&)>& work) {
  QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
  QSqlQuery transaction(db);
  // The write lock first: a transaction that reads before it writes is refused at once,
  // without the wait, when another copy is writing.
  if (!transaction.exec(u"BEGIN IMMEDIATE"_s)) return transaction.lastError();
  QSqlError error = work(db);
  // The error is invalid here, so success is returned only when both the work and the commit
  // succeeded.
  if (!error.isValid() && transaction.exec(u"COMMIT"_s)) return error;
  // When the work succeeded but the commit failed, the commit's error is the one returned.
  if (!error.isValid()) error = transaction.lastError();
  // The rollback runs after a failed piece of work or a failed commit; its own result is ignored.
  transaction.exec(u"ROLLBACK"_s);
  return error;
}

std::optional<StoreProblem> ResultsStore::users(QStringList& names) {
  names.clear();
  if (auto problem = ready()) return problem;
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  if (!query.exec(u"SELECT DISTINCT user FROM sessions ORDER BY user"_s)) {
    const QSqlError error = query.lastError();
    // The query is cleared before failed() closes the connection, so no live query is left on the
    // connection being removed.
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
  // readable becomes false when a stored key is not known to this version. Reading stops at the
  // next row.
  bool readable = true;
  QSqlError error;
  {
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    query.prepare(
        u"SELECT * FROM sessions WHERE user = ? AND switch = ? AND test = ?"
        " ORDER BY started, id"_s);
    query.addBindValue(filter.user);
    query.addBindValue(filter.switchNumber);
    query.addBindValue(testKey(filter.test));
    if (query.exec()) {
      while (readable && query.next()) {
        Session s;
        s.test = filter.test;
        readable = readSession(query, s);
        // A session whose keys are unreadable is still pushed, but found is cleared below.
        found.push_back(std::move(s));
      }
    }
    if (query.lastError().isValid()) error = query.lastError();
    QSqlQuery trials(QSqlDatabase::database(connectionName_, false));
    trials.prepare(u"SELECT outcome, ms FROM trials WHERE session = ? ORDER BY number"_s);
    for (Session& s : found) {
      // Stops at the first error or unreadable key; found is cleared below in either case.
      if (error.isValid() || !readable) break;
      trials.addBindValue(qint64(s.id));
      if (!trials.exec()) {
        error = trials.lastError();
        break;
      }
      while (readable && trials.next()) {
        Trial t;
        readable = outcomeFromKey(trials.value(u"outcome"_s).toString(), t.outcome);
        t.ms = trials.value(u"ms"_s).toLongLong();
        s.trials.push_back(t);
      }
    }
  }
  if (error.isValid()) {
    found.clear();
    return failed(error);
  }
  // SQL errors close the connection. An unknown key, or a value that fails withinRange, reports
  // Damaged and leaves the connection open.
  if (!readable || !std::all_of(found.begin(), found.end(), withinRange)) {
    found.clear();
    return StoreProblem{StoreProblem::Kind::Damaged, path_};
  }
  return std::nullopt;
}

// Trials go with the session through the cascade, which openAndBringForward turned on. A missing
// id deletes no rows and is not reported as an error.
std::optional<StoreProblem> ResultsStore::remove(std::int64_t sessionId) {
  if (auto problem = ready()) return problem;
  const QSqlError error = inTransaction([&](QSqlDatabase& db) {
    QSqlQuery query(db);
    query.prepare(u"DELETE FROM sessions WHERE id = ?"_s);
    query.addBindValue(qint64(sessionId));
    if (!query.exec()) return query.lastError();
    return QSqlError();
  });
  if (error.isValid()) return failed(error);
  return std::nullopt;
}

}  // namespace results
