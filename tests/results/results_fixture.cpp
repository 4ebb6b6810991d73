/*
 * Helpers shared by the results tests. sampleSession builds a complete session whose every field
 * is derived from a seed, so two calls with the same arguments compare equal apart from the id the
 * store assigns. fileBytes snapshots a file so that a test can show it was left unchanged.
 * withRawDatabase and exec give a test its own SQLite connection to build or inspect a database
 * file beside the store, and fail the test on any SQL error.
 */
#include "tests/results/results_fixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace results_testing {

results::Session sampleSession(int seed, int trials) {
  results::Session s;
  s.user = u"山田 %1"_s.arg(seed);
  // The day cycles through 1 to 28, so it is valid in every month.
  s.started = QDateTime(QDate(2026, 4, 1 + seed % 28), QTime(10, 20, 30, 456), Qt::UTC);
  // The switch number stays in 1 to 8.
  s.switchNumber = 1 + seed % 8;
  s.pictureFile = u"赤いスイッチ.jpg"_s;
  // Each option depends on a different remainder of the seed, so nearby seeds give different
  // settings.
  s.settings = engine::ReactionSettings{engine::ReactionSettings::Reaction(seed % 3),
                                        seed % 2 == 0,
                                        std::uint8_t(1 + seed % 11),
                                        seed % 2 == 1,
                                        std::uint8_t(11 - seed % 11),
                                        seed % 4 == 1,
                                        std::uint8_t(seed % 4 == 1 ? 32 : 0)};
  s.prompts = results::Prompts{seed % 3 != 1, seed % 3 != 2};
  // The test kind is seed % 3, so seed 2 always gives a repetition; the store tests rely on this.
  s.test = results::Test(seed % 3);
  // A repetition asks for no fixed number of trials.
  s.trialsAsked = s.test == results::Test::Repetition ? 0 : trials;
  s.limitMs = 10000;
  for (int n = 0; n < trials; ++n) {
    // Anticipation is checked first, so it wins when both apply. For n = 3 the outcome is
    // anticipation, for n = 4 a miss, and for n = 10 an anticipation.
    const auto outcome = n % 7 == 3   ? results::Outcome::Anticipation
                         : n % 5 == 4 ? results::Outcome::Miss
                                      : results::Outcome::Timed;
    // A repetition's presses are timed from its start, in order.
    const std::int64_t ms = s.test == results::Test::Repetition ? 9000 * (n + 1) / trials
                                                                : 180 + 37 * ((n + seed) % 11);
    s.trials.push_back({outcome, ms});
  }
  return s;
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  // An unreadable file yields a marker instead of empty bytes.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void withRawDatabase(const QString& path, const std::function<void(QSqlDatabase&)>& use) {
  const QString name = u"raw-test-connection"_s;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(path);
    // A failed ASSERT returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    use(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

void exec(QSqlDatabase& db, const QString& statement) {
  QSqlQuery query(db);
  // The failure message gives the statement and SQLite's error text.
  ASSERT_TRUE(query.exec(statement))
      << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

}  // namespace results_testing
