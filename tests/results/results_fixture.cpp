#include "tests/results/results_fixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace results_testing {

results::Session sampleSession(int seed, int trials) {
  results::Session s;
  s.user = u"山田 %1"_s.arg(seed);
  s.started = QDateTime(QDate(2026, 4, 1 + seed % 28), QTime(10, 20, 30, 456), QTimeZone::utc());
  s.switchNumber = 1 + seed % 8;
  s.pictureFile = u"赤いスイッチ.jpg"_s;
  s.settings = u"反応: 押して反応\n手ぶれ対策: 3\n音: あり"_s;
  s.prompt = u"水色, 音"_s;
  s.test = results::Test(seed % 3);
  s.trialsAsked = trials;
  s.limitMs = 10000;
  for (int n = 0; n < trials; ++n) {
    const auto outcome = n % 7 == 3   ? results::Outcome::Anticipation
                         : n % 5 == 4 ? results::Outcome::Miss
                                      : results::Outcome::Timed;
    s.trials.push_back({outcome, 180 + 37 * ((n + seed) % 11)});
  }
  return s;
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void withRawDatabase(const QString& path, const std::function<void(QSqlDatabase&)>& use) {
  const QString name = u"raw-test-connection"_s;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    use(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

void exec(QSqlDatabase& db, const QString& statement) {
  QSqlQuery query(db);
  ASSERT_TRUE(query.exec(statement))
      << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

}  // namespace results_testing
