#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "results/session.h"

class QSqlDatabase;

namespace results_testing {

// A finished test with every field set, its trials varied by `seed`.
results::Session sampleSession(int seed = 0, int trials = 10);

QByteArray fileBytes(const QString& path);
// A connection of the test's own to a database file, beside the store's, for setting
// the file up or looking at it as another program would.
void withRawDatabase(const QString& path, const std::function<void(QSqlDatabase&)>& use);
// Runs SQL that must succeed on a raw connection.
void exec(QSqlDatabase& db, const QString& statement);

}  // namespace results_testing
