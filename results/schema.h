#pragma once

// The layout of the results database, by version (PRAGMA user_version). A database of an
// older version is brought forward step by step; one of a later version is not touched.

class QSqlDatabase;
class QSqlError;

namespace results {

inline constexpr int kSchemaVersion = 2;

// Runs the steps from `from` up to kSchemaVersion in one transaction. False, with the
// database as it was, when a step fails; `error` then says why.
bool migrate(QSqlDatabase& db, int from, QSqlError& error);

}  // namespace results
