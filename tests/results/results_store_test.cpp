// The results database on real SQLite files: what is kept comes back whole, the file is
// its user's only, and a database that cannot be used is told about once and left as it
// was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "results/results_store.h"
#include "results/schema.h"
#include "tests/results/results_fixture.h"
#include "tests/support/file_permissions.h"
#include "tests/support/full_tmpfs.h"

using namespace Qt::Literals::StringLiterals;
using namespace results;
using namespace results_testing;
using testing::ElementsAre;
using namespace std::chrono_literals;

namespace {

// Each test gets a fresh temporary folder. Stores are opened and closed around every check, so
// every read goes back to the file.
class ResultsStoreTest : public testing::Test {
 protected:
  // pathIn is given the folder with a trailing slash.
  QString path() const { return ResultsStore::pathIn(dir.path() + u'/'); }
  QStringList entries() const {
    // Lists hidden files as well, sorted by name, so any journal or other file left beside the
    // database would show up.
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  std::vector<Session> kept(const Session& like) {
    ResultsStore store(path());
    std::vector<Session> found;
    // Looks up sessions by user, switch and test, the same key the window chooses them by.
    const auto problem = store.sessions({like.user, like.switchNumber, like.test}, found);
    EXPECT_FALSE(problem) << problem->message().toStdString();
    return found;
  }
  QTemporaryDir dir;
};

TEST_F(ResultsStoreTest, KeepsEachTestWholeInAFileOfItsUsersOwn) {
  Session a = sampleSession(0), b = sampleSession(0, 3), other = sampleSession(1);
  b.started = a.started.addDays(7);
  {
    ResultsStore store(path());
    // Saved in the order b, a, other, so the order read back below depends on start times, not on
    // save order.
    for (Session* s : {&b, &a, &other}) ASSERT_FALSE(store.save(*s));
    EXPECT_GT(a.id, 0);
    EXPECT_NE(a.id, b.id);
  }
  struct stat info{};
  ASSERT_EQ(stat(QFile::encodeName(path()).constData(), &info), 0);
  // The file may be read and written by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(), QStringList{u"PochiponSW-results.sqlite"_s});

  // Oldest first, and only the user's tests of that kind with that switch.
  EXPECT_THAT(kept(a), ElementsAre(a, b));
  EXPECT_THAT(kept(other), ElementsAre(other));
  ResultsStore store(path());
  QStringList users;
  ASSERT_FALSE(store.users(users));
  EXPECT_EQ(users, (QStringList{u"山田 0"_s, u"山田 1"_s}));
  std::vector<Session> none;
  // The next switch number selects nothing, so the switch is part of the match.
  ASSERT_FALSE(store.sessions({a.user, a.switchNumber + 1, a.test}, none));
  EXPECT_TRUE(none.empty());
}

TEST_F(ResultsStoreTest, RemovingASessionTakesItsTrialsAndNothingElse) {
  Session a = sampleSession(0), b = sampleSession(0, 4);
  ResultsStore store(path());
  ASSERT_FALSE(store.save(a));
  ASSERT_FALSE(store.save(b));
  // a's ten trials go with it; b's four are all that remain.
  ASSERT_FALSE(store.remove(a.id));
  EXPECT_THAT(kept(a), ElementsAre(b));
  withRawDatabase(path(), [&](QSqlDatabase& db) {
    QSqlQuery query(u"SELECT COUNT(*) FROM trials"_s, db);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 4);
  });
}

// Each case sets a database up so that it cannot take the save; it must say which
// problem it is, keep nothing and leave the file as it found it.
struct Unusable {
  const char* name;
  StoreProblem::Kind kind;
  std::function<void(const QString& path)> arrange;
};

// BEGIN EXCLUSIVE on the raw connection holds the database's lock until the ROLLBACK. meanwhile
// runs while the lock is held.
void holdExclusively(const QString& path, const std::function<void()>& meanwhile) {
  withRawDatabase(path, [&](QSqlDatabase& db) {
    exec(db, u"BEGIN EXCLUSIVE"_s);
    meanwhile();
    exec(db, u"ROLLBACK"_s);
  });
}

// Opening WriteOnly truncates, so the file holds exactly these bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST_F(ResultsStoreTest, AnUnusableDatabaseIsToldAboutAndLeftAsItWas) {
  HeldToFilePermissions held;
  ASSERT_TRUE(held.ok());
  // Each arrange function is applied to a file that already holds a valid earlier session.
  const std::vector<Unusable> cases{
      {"read-only file", StoreProblem::Kind::ReadOnly,
       [](const QString& p) { chmod(QFile::encodeName(p).constData(), 0400); }},
      {"not a database", StoreProblem::Kind::Damaged,
       [](const QString& p) { writeFile(p, QByteArray("利用者のメモ\n").repeated(400)); }},
      {"damaged page", StoreProblem::Kind::Damaged,
       [](const QString& p) {
         QFile file(p);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         ASSERT_GE(file.size(), 3 * 4096);
         file.seek(4096);
         file.write(QByteArray(4096, '\x5a'));
       }},
      {"newer version", StoreProblem::Kind::Newer,
       [](const QString& p) {
         withRawDatabase(p, [](QSqlDatabase& db) {
           exec(db, u"PRAGMA user_version = %1"_s.arg(schemaVersion() + 1));
         });
       }},
  };
  for (const Unusable& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over from no file, so no case inherits what the previous one did.
    QFile::remove(path());
    Session earlier = sampleSession(2, 40);
    ASSERT_FALSE(ResultsStore(path()).save(earlier));
    c.arrange(path());
    const QByteArray before = fileBytes(path());
    const QStringList entriesBefore = entries();

    Session next = sampleSession(2);
    ResultsStore store(path());
    const auto problem = store.save(next);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, c.kind) << problem->message().toStdString();
    EXPECT_EQ(problem->path, path());
    EXPECT_TRUE(problem->saveMessage().contains(path()));
    EXPECT_EQ(next.id, 0);
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(entries(), entriesBefore);
    std::vector<Session> found;
    // Reading must also report a problem. The read-only case is the only one allowed to read
    // successfully.
    EXPECT_TRUE(store.sessions({earlier.user, earlier.switchNumber, earlier.test}, found) ||
                c.kind == StoreProblem::Kind::ReadOnly);
    // Restores the owner's write bit before the next case.
    chmod(QFile::encodeName(path()).constData(), 0600);
  }
}

// Another program's SQLite file in the database's place, whatever version it says it is
// of: refused with the one message, and not changed by a byte.
TEST_F(ResultsStoreTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItWas) {
  struct Foreign {
    const char* name;
    int version;
    QString table;
  };
  // Versions 0 to 2 cover the store's own version numbers, and a table named sessions that belongs
  // to the other program must not pass for the store's.
  const std::vector<Foreign> cases{
      {"notes, version 0", 0, u"notes"_s},
      {"notes, version 1", 1, u"notes"_s},
      {"notes, version 2", 2, u"notes"_s},
      {"a sessions table of its own, version 1", 1, u"sessions"_s},
      {"a sessions table of its own, version 2", 2, u"sessions"_s},
  };
  for (const Foreign& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path());
    withRawDatabase(path(), [&](QSqlDatabase& db) {
      exec(db, u"CREATE TABLE %1 (id INTEGER PRIMARY KEY, body TEXT)"_s.arg(c.table));
      exec(db, u"INSERT INTO %1 VALUES (1, '買い物')"_s.arg(c.table));
      exec(db, u"PRAGMA user_version = %1"_s.arg(c.version));
    });
    const QByteArray before = fileBytes(path());

    Session next = sampleSession(6);
    ResultsStore store(path());
    const auto problem = store.save(next);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, StoreProblem::Kind::Foreign);
    EXPECT_TRUE(problem->saveMessage().contains(path()));
    EXPECT_EQ(next.id, 0);
    QStringList users;
    // users returns the problem as well, so the file is refused for reading as well as for saving.
    EXPECT_TRUE(store.users(users));
    EXPECT_EQ(fileBytes(path()), before);
    // No journal or other file was left beside the refused database.
    EXPECT_EQ(entries(), QStringList{u"PochiponSW-results.sqlite"_s});
  }
}

TEST_F(ResultsStoreTest, AnEmptyFileInItsPlaceBecomesTheDatabase) {
  // A zero-length file at the database's path is taken over and becomes the database.
  writeFile(path(), {});
  Session s = sampleSession(7);
  ASSERT_FALSE(ResultsStore(path()).save(s));
  EXPECT_THAT(kept(s), ElementsAre(s));
}

// A file whose figures lie outside what a test can give (quick_check finds nothing wrong
// with it) is refused as damaged: its figures would overflow or make no sense.
TEST_F(ResultsStoreTest, FiguresOutOfRangeAreRefusedAsDamaged) {
  struct OutOfRange {
    const char* name;
    QString change;
    // The switch number to look up afterwards; it differs from 1 only when the case has changed
    // the stored switch.
    int switchNumber = 1;  // of the session afterwards
  };
  const std::vector<OutOfRange> cases{
      {"a time of 10^13 ms", u"UPDATE trials SET ms = 10000000000000 WHERE number = 1"_s},
      {"the lowest time", u"UPDATE trials SET ms = -9223372036854775808 WHERE number = 1"_s},
      {"the highest time", u"UPDATE trials SET ms = 9223372036854775807 WHERE number = 2"_s},
      {"a time below zero", u"UPDATE trials SET ms = -1 WHERE number = 3"_s},
      {"a time past the limit", u"UPDATE trials SET ms = 10001 WHERE number = 1"_s},
      {"no limit", u"UPDATE sessions SET answer_limit_ms = 0"_s},
      {"a limit of days", u"UPDATE sessions SET answer_limit_ms = 86400000000"_s},
      {"switch 9", u"UPDATE sessions SET switch = 9"_s, 9},
  };
  for (const OutOfRange& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path());
    Session s = sampleSession(0, 5);
    ASSERT_EQ(s.switchNumber, 1);
    ASSERT_FALSE(ResultsStore(path()).save(s));
    // The change is made behind the store, through a raw connection.
    withRawDatabase(path(), [&](QSqlDatabase& db) { exec(db, c.change); });
    const QByteArray before = fileBytes(path());
    ResultsStore store(path());
    std::vector<Session> found;
    const auto problem = store.sessions({s.user, c.switchNumber, s.test}, found);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, StoreProblem::Kind::Damaged);
    EXPECT_TRUE(found.empty());
    // Refusing the file does not repair it.
    EXPECT_EQ(fileBytes(path()), before);
  }
}

TEST_F(ResultsStoreTest, ARepetitionsPressesOutOfOrderAreRefusedAsDamaged) {
  Session s = sampleSession(2, 4);
  ASSERT_EQ(s.test, results::Test::Repetition);
  // Three presses at 100, 300 and 500 ms, rising as a repetition's must.
  s.trials = {{Outcome::Timed, 100}, {Outcome::Timed, 300}, {Outcome::Timed, 500}};
  ASSERT_FALSE(ResultsStore(path()).save(s));
  EXPECT_THAT(kept(s), ElementsAre(s));
  withRawDatabase(
      path(), [](QSqlDatabase& db) { exec(db, u"UPDATE trials SET ms = 200 WHERE number = 3"_s); });
  std::vector<Session> found;
  const auto problem = ResultsStore(path()).sessions({s.user, s.switchNumber, s.test}, found);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->kind, StoreProblem::Kind::Damaged);
}

// One Japanese sentence naming the file, whatever went wrong: never the database's own
// English words.
TEST(StoreProblemMessage, NamesTheFileInJapaneseOnly) {
  using K = StoreProblem::Kind;
  const QString path = u"/home/user/PochiponSW-results.sqlite"_s;
  for (const K kind :
       {K::Locked, K::ReadOnly, K::Damaged, K::Newer, K::Foreign, K::Full, K::Other}) {
    const StoreProblem problem{kind, path};
    for (const QString& text : {problem.message(), problem.saveMessage()}) {
      SCOPED_TRACE(text.toStdString());
      // The path is removed before the letter check because it contains Latin letters of its own.
      // Everything else must contain none.
      ASSERT_EQ(text.count(path), 1);
      EXPECT_FALSE(QString(text).remove(path).contains(QRegularExpression(u"[A-Za-z]"_s)));
    }
  }
}

TEST_F(ResultsStoreTest, AFolderThatTakesNoNewFileGetsNoDatabase) {
  HeldToFilePermissions held;
  ASSERT_TRUE(held.ok());
  // Read and execute only: the store can look into the folder but cannot create a file in it.
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
  Session s = sampleSession();
  const auto problem = ResultsStore(path()).save(s);
  // The mode is restored before the assertions, so the temporary folder can still be removed if
  // one of them ends the test.
  chmod(QFile::encodeName(dir.path()).constData(), 0700);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->kind, StoreProblem::Kind::ReadOnly);
  // Nothing was left in the folder, not even an empty database.
  EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ResultsStoreTest, ALockedDatabaseIsToldAboutAndTakesTheNextSaveOnceFree) {
  Session earlier = sampleSession(3);
  ASSERT_FALSE(ResultsStore(path()).save(earlier));
  const QByteArray before = fileBytes(path());
  // The store is opened before the lock is taken, and the same object saves again once the lock is
  // released.
  ResultsStore store(path());
  Session next = sampleSession(3, 2);
  holdExclusively(path(), [&] {
    const auto problem = store.save(next);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, StoreProblem::Kind::Locked);
    EXPECT_EQ(fileBytes(path()), before);
  });
  // The failed save left next.id at 0, so this save keeps it as a new session.
  EXPECT_FALSE(store.save(next));
  EXPECT_THAT(kept(earlier), ElementsAre(earlier, next));
}

// The wait for a database held by another program is short, so as not to hold the
// window; it is still long enough for another copy of the tester finishing its tests at
// the same moments, the first of them while the other makes the database.
TEST_F(ResultsStoreTest, TwoCopiesSavingAtOnceKeepEveryTest) {
  constexpr int kSaves = 20;
  // Both processes sleep until the same deadlines, 50 ms apart, so their saves overlap; the first
  // round also overlaps the making of the database.
  const auto firstRound = std::chrono::steady_clock::now() + 100ms;
  const auto saveAll = [&](int seed) {
    int saved = 0;
    ResultsStore store(path());
    for (int n = 0; n < kSaves; ++n) {
      std::this_thread::sleep_until(firstRound + n * 50ms);
      Session s = sampleSession(seed, 60);
      if (!store.save(s)) ++saved;
    }
    return saved;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit with 0 only if every save succeeded, skipping its copy of the
  // test framework's teardown.
  if (child == 0) _exit(saveAll(1) == kSaves ? 0 : 1);
  EXPECT_EQ(saveAll(0), kSaves);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy lost a test";
  // Seeds 0 and 1 give different users, so the two counts are disjoint and must add up to 40.
  EXPECT_EQ(kept(sampleSession(0)).size() + kept(sampleSession(1)).size(), 2u * kSaves);
}

TEST_F(ResultsStoreTest, AFullDiskKeepsEveryEarlierTestAndTheNextSaveWorksWithRoom) {
  FullTmpfs disk;
  if (!disk.ok())
    GTEST_SKIP() << "a full disk needs a tmpfs of our own: " << disk.reason().toStdString();
  const QString onDisk = ResultsStore::pathIn(disk.folder());
  Session earlier = sampleSession(4, 30);
  ResultsStore store(onDisk);
  ASSERT_FALSE(store.save(earlier));
  const QByteArray before = fileBytes(onDisk);
  // The FullTmpfs object has to fill the disk before the large save.
  ASSERT_TRUE(disk.fill());
  // Enough trials to need pages the file does not have yet.
  Session big = sampleSession(4, 3000);
  const auto problem = store.save(big);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->kind, StoreProblem::Kind::Full) << problem->message().toStdString();
  EXPECT_EQ(fileBytes(onDisk), before);
  // Space is freed, and the same store object must save successfully on the next call.
  disk.empty();
  ASSERT_FALSE(store.save(big));
  std::vector<Session> found;
  ASSERT_FALSE(store.sessions({earlier.user, earlier.switchNumber, earlier.test}, found));
  EXPECT_THAT(found, ElementsAre(earlier, big));
}

// Builds a version-1 database by hand, with one session (id 7) and its two trials.
TEST_F(ResultsStoreTest, AFirstVersionDatabaseIsBroughtForwardWithItsTests) {
  withRawDatabase(path(), [](QSqlDatabase& db) {
    exec(db,
         u"CREATE TABLE sessions (id INTEGER PRIMARY KEY, user TEXT NOT NULL,"
         " started TEXT NOT NULL, switch INTEGER NOT NULL, picture TEXT NOT NULL,"
         " settings TEXT NOT NULL, test TEXT NOT NULL, trials_asked INTEGER NOT NULL,"
         " limit_ms INTEGER NOT NULL)"_s);
    exec(db,
         u"CREATE TABLE trials (session INTEGER NOT NULL REFERENCES sessions(id),"
         " number INTEGER NOT NULL, outcome TEXT NOT NULL, ms INTEGER NOT NULL,"
         " PRIMARY KEY (session, number))"_s);
    exec(db,
         u"INSERT INTO sessions VALUES (7, '佐藤', '2025-11-03T09:00:00.000Z', 2,"
         " 'sw2.png', '反応: 放して反応', 'release', 2, 10000)"_s);
    exec(db, u"INSERT INTO trials VALUES (7, 1, 'timed', 412), (7, 2, 'miss', 10000)"_s);
    exec(db, u"PRAGMA user_version = 1"_s);
  });
  Session old;
  old.id = 7;
  old.user = u"佐藤"_s;
  old.started = QDateTime(QDate(2025, 11, 3), QTime(9, 0), Qt::UTC);
  old.switchNumber = 2;
  old.pictureFile = u"sw2.png"_s;
  // Neither the one line of settings nor the prompts, unknown then, can be read back.
  old.settings = std::nullopt;
  old.prompts = std::nullopt;
  old.test = results::Test::Release;
  old.trialsAsked = 2;
  old.trials = {{Outcome::Timed, 412}, {Outcome::Miss, 10000}};
  // Read back, the old session keeps its id and trials; its settings and prompts stay unset.
  EXPECT_THAT(kept(old), ElementsAre(old));

  Session next = sampleSession(5);
  next.user = old.user;
  next.switchNumber = old.switchNumber;
  next.test = old.test;
  // A new session saved with the same user, switch and test must come after the old one.
  ASSERT_FALSE(ResultsStore(path()).save(next));
  EXPECT_THAT(kept(old), ElementsAre(old, next));
  withRawDatabase(path(), [](QSqlDatabase& db) {
    QSqlQuery query(u"PRAGMA user_version"_s, db);
    ASSERT_TRUE(query.next());
    // After the save, the file is marked with the current schema version.
    EXPECT_EQ(query.value(0).toInt(), schemaVersion());
  });
}

// A database of the version that kept the window's words, made by that version's own
// SQL: its sessions read back the same with keys, and its trials go with their session.
TEST_F(ResultsStoreTest, ASecondVersionDatabaseIsBroughtForwardToKeys) {
  withRawDatabase(path(), [](QSqlDatabase& db) {
    // A version-2 file: a prompt column and an index, with settings stored as lines of text.
    for (const QString& statement : {
             u"CREATE TABLE sessions (id INTEGER PRIMARY KEY, user TEXT NOT NULL,"
             " started TEXT NOT NULL, switch INTEGER NOT NULL, picture TEXT NOT NULL,"
             " settings TEXT NOT NULL, test TEXT NOT NULL, trials_asked INTEGER NOT NULL,"
             " limit_ms INTEGER NOT NULL)"_s,
             u"CREATE TABLE trials (session INTEGER NOT NULL REFERENCES sessions(id),"
             " number INTEGER NOT NULL, outcome TEXT NOT NULL, ms INTEGER NOT NULL,"
             " PRIMARY KEY (session, number))"_s,
             u"ALTER TABLE sessions ADD COLUMN prompt TEXT NOT NULL DEFAULT ''"_s,
             u"CREATE INDEX sessions_by_choice ON sessions (user, switch, test, started)"_s,
             u"INSERT INTO sessions VALUES (3, 'あ', '2026-05-01T08:00:00.000Z', 1, 'a.jpg',"
             " '反応: 押して反応\n手ぶれ対策: あり（3 段）\nスイッチが放しにくい: なし\n"
             "反応時のイベント: なし', 'activation', 2, 10000, '画面の水色、音')"_s,
             u"INSERT INTO sessions VALUES (4, 'あ', '2026-05-02T08:00:00.000Z', 1, '',"
             " '反応: 放して反応\n手ぶれ対策: なし\nスイッチが放しにくい: あり（11 段）\n"
             "反応時のイベント: 左クリック', 'activation', 1, 10000, '音')"_s,
             u"INSERT INTO sessions VALUES (5, 'あ', '2026-05-03T08:00:00.000Z', 1, 'a.jpg',"
             " '反応: なし\n手ぶれ対策: なし\nスイッチが放しにくい: なし\n"
             "反応時のイベント: SPACE', 'repetition', 1, 10000, 'なし')"_s,
             u"INSERT INTO trials VALUES (3, 1, 'timed', 250), (3, 2, 'anticipation', 900),"
             " (3, 3, 'miss', 10000), (4, 1, 'timed', 611),"
             " (5, 1, 'timed', 120), (5, 2, 'timed', 340)"_s,
             u"PRAGMA user_version = 2"_s,
         })
      exec(db, statement);
  });
  using R = engine::ReactionSettings::Reaction;
  const auto at = [](int day) { return QDateTime(QDate(2026, 5, day), QTime(8, 0), Qt::UTC); };
  // Settings are read back from the text lines: each option becomes a flag and a position, and the
  // prompt text sets the two prompt flags.
  const Session first{
      3,
      u"あ"_s,
      at(1),
      1,
      u"a.jpg"_s,
      engine::ReactionSettings{R::OnPress, true, 3, false, 1, false, 0},
      Prompts{true, true},
      results::Test::Activation,
      2,
      10000,
      {{Outcome::Timed, 250}, {Outcome::Anticipation, 900}, {Outcome::Miss, 10000}}};
  const Session second{4,
                       u"あ"_s,
                       at(2),
                       1,
                       QString(),
                       engine::ReactionSettings{R::OnRelease, false, 1, true, 11, true, 1},
                       Prompts{false, true},
                       results::Test::Activation,
                       1,
                       10000,
                       {{Outcome::Timed, 611}}};
  // A repetition's stored trials_asked and limit of 10000 become NULL columns and a run_ms of
  // 10000, as checked below.
  const Session repetition{5,
                           u"あ"_s,
                           at(3),
                           1,
                           u"a.jpg"_s,
                           engine::ReactionSettings{R::None, false, 1, false, 1, true, 32},
                           Prompts{false, false},
                           results::Test::Repetition,
                           0,
                           10000,
                           {{Outcome::Timed, 120}, {Outcome::Timed, 340}}};
  EXPECT_THAT(kept(first), ElementsAre(first, second));
  EXPECT_THAT(kept(repetition), ElementsAre(repetition));

  // Removing session 3 must remove its three trials with it.
  ASSERT_FALSE(ResultsStore(path()).remove(first.id));
  withRawDatabase(path(), [](QSqlDatabase& db) {
    QSqlQuery query(u"SELECT session, COUNT(*) FROM trials GROUP BY session ORDER BY session"_s,
                    db);
    QStringList left;
    while (query.next()) left << u"%1:%2"_s.arg(query.value(0).toInt()).arg(query.value(1).toInt());
    // Only sessions 4 and 5 still have trials: one and two.
    EXPECT_EQ(left, (QStringList{u"4:1"_s, u"5:2"_s}));
    QSqlQuery run(u"SELECT trials_asked, answer_limit_ms, run_ms FROM sessions WHERE id = 5"_s, db);
    ASSERT_TRUE(run.next());
    EXPECT_TRUE(run.value(0).isNull());
    EXPECT_TRUE(run.value(1).isNull());
    EXPECT_EQ(run.value(2).toInt(), 10000);
  });
}

}  // namespace
