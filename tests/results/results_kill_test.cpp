// A program killed while it saves a test leaves a database that opens and holds every
// earlier test whole: each kept session has all of its trials, and none has part of them.

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "results/results_store.h"
#include "tests/results/results_fixture.h"
#include "tests/support/killed_saves.h"

using namespace Qt::Literals::StringLiterals;
using namespace results;
using namespace results_testing;

namespace {

constexpr int kTrials = 60;

TEST(ResultsKill, AKilledSaveLeavesEveryEarlierTestWhole) {
  QTemporaryDir dir;
  const QString path = ResultsStore::pathIn(dir.path() + u'/');
  KilledSaves saves(
      [&](int call) {
        ResultsStore store(path);
        Session s = sampleSession(call, kTrials);
        if (const auto problem = store.save(s)) {
          ADD_FAILURE() << problem->message().toStdString();
          _exit(3);
        }
      },
      28);
  int keptBefore = 0;
  saves.killRuns(12, [&] {
    QStringList users;
    ResultsStore store(path);
    const auto problem = store.users(users);
    ASSERT_FALSE(problem) << problem->message().toStdString();
    withRawDatabase(path, [&](QSqlDatabase& db) {
      QSqlQuery query(
          u"SELECT s.id, COUNT(t.number), MIN(t.number), MAX(t.number)"
          " FROM sessions s LEFT JOIN trials t ON t.session = s.id GROUP BY s.id"_s,
          db);
      int sessions = 0;
      while (query.next()) {
        ++sessions;
        EXPECT_EQ(query.value(1).toInt(), kTrials) << "session " << query.value(0).toInt();
        EXPECT_EQ(query.value(2).toInt(), 1);
        EXPECT_EQ(query.value(3).toInt(), kTrials);
      }
      // Each run's child finished at least its first save before it was killed.
      EXPECT_GT(sessions, keptBefore);
      keptBefore = sessions;
    });
  });
}

}  // namespace
