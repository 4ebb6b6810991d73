#pragma once

// The layout of the results database, by version (PRAGMA user_version). A database of an
// older version is brought forward step by step; one of a later version is not touched.

class QSqlDatabase;
class QSqlError;

namespace results {

// The version this program writes: the number of its steps.
int schemaVersion();

// Runs the steps from `from` up to schemaVersion() and sets the version, inside the
// caller's write transaction. False when a step fails; `error` then says why.
bool migrate(QSqlDatabase& db, int from, QSqlError& error);

// Sets `ours` to whether a file that says it is of `version` holds our layout of that
// version: at version 0 nothing at all (a new file), later every table and column of
// ours, so that another program's database is never made ours. False, with `error` set,
// when the file could not be read.
bool holdsOurLayout(QSqlDatabase& db, int version, bool& ours, QSqlError& error);

}  // namespace results
