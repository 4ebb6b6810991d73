#include "results/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>

#include "engine/switch_observer.h"
#include "platform/event_keys.h"
#include "results/session.h"
#include "results/settings_columns.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

namespace {

// Runs the statements in order on one query and stops at the first failure, leaving its error in
// `error`; the statements already run stay done, so callers rely on the enclosing transaction to
// undo them.
bool run(QSqlDatabase& db, QSqlError& error, std::initializer_list<QString> statements) {
  QSqlQuery query(db);
  for (const QString& statement : statements) {
    if (!query.exec(statement)) {
      error = query.lastError();
      return false;
    }
  }
  return true;
}

bool createTables(QSqlDatabase& db, QSqlError& error) {
  return run(db, error,
             {
                 u"CREATE TABLE sessions ("
                 "  id INTEGER PRIMARY KEY,"
                 "  user TEXT NOT NULL,"
                 "  started TEXT NOT NULL,"
                 "  switch INTEGER NOT NULL,"
                 "  picture TEXT NOT NULL,"
                 "  settings TEXT NOT NULL,"
                 "  test TEXT NOT NULL,"
                 "  trials_asked INTEGER NOT NULL,"
                 "  limit_ms INTEGER NOT NULL)"_s,
                 u"CREATE TABLE trials ("
                 "  session INTEGER NOT NULL REFERENCES sessions(id),"
                 "  number INTEGER NOT NULL,"
                 "  outcome TEXT NOT NULL,"
                 "  ms INTEGER NOT NULL,"
                 "  PRIMARY KEY (session, number))"_s,
             });
}

// Which prompts were on, and the history's lookup by user, switch and test.
bool addPromptsAndLookup(QSqlDatabase& db, QSqlError& error) {
  return run(db, error,
             {
                 u"ALTER TABLE sessions ADD COLUMN prompt TEXT NOT NULL DEFAULT ''"_s,
                 u"CREATE INDEX sessions_by_choice ON sessions (user, switch, test, started)"_s,
             });
}

// The settings in force in the words the versions before keys kept them: four lines of
// "name: value" in the main window's words of then.
std::optional<engine::ReactionSettings> settingsOfScreenText(const QString& text) {
  using Reaction = engine::ReactionSettings::Reaction;
  // Lookup for the reaction line's value; a value matching none of these words leaves the line
  // unread, so the whole text gives no settings.
  constexpr std::array kReactionWords{std::pair{Reaction::OnPress, u"押して反応"},
                                      std::pair{Reaction::OnRelease, u"放して反応"},
                                      std::pair{Reaction::None, u"なし"}};
  engine::ReactionSettings s;
  // Reads a position value: "なし" turns the option off and leaves its position as it was; otherwise
  // the value must be "あり（" + number + " 段）" with a number from 0 to 255.
  const auto position = [](const QString& value, bool& on, std::uint8_t& at) {
    if (value == u"なし"_s) {
      on = false;
      return true;
    }
    if (!value.startsWith(u"あり（"_s) || !value.endsWith(u" 段）"_s)) return false;
    bool number = false;
    // Cuts the three characters before and after the number: "あり（2 段）" has 7 characters, so mid(3,
    // 1) gives "2".
    const uint read = value.mid(3, value.size() - 6).toUInt(&number);
    if (!number || read > 255) return false;
    on = true;
    at = std::uint8_t(read);
    return true;
  };
  int linesRead = 0;
  for (const QString& line : text.split(u'\n')) {
    // Everything before the first ": " is the name, everything after it the value, so a value that
    // itself holds ": " stays whole.
    const QString name = line.section(u": "_s, 0, 0);
    const QString value = line.section(u": "_s, 1);
    bool read = false;
    if (name == u"反応"_s) {
      for (const auto& [reaction, word] : kReactionWords) {
        if (value == QStringView(word)) {
          s.reaction = reaction;
          read = true;
        }
      }
    } else if (name == u"手ぶれ対策"_s) {
      read = position(value, s.tremorFilter, s.tremorPosition);
    } else if (name == u"スイッチが放しにくい"_s) {
      read = position(value, s.hardToRelease, s.hardToReleasePosition);
    } else if (name == u"反応時のイベント"_s) {
      // "なし" means no event and counts as read; any other value must equal one of the event keys'
      // captions, or the line is unread.
      s.eventMode = value != u"なし"_s;
      read = !s.eventMode;
      for (const platform::EventKey& key : platform::kEventKeys) {
        if (value == QStringView(key.caption.data(), key.caption.size())) {
          s.eventKey = key.virtualKey;
          read = true;
        }
      }
    }
    // One unknown name or unreadable value discards the whole text rather than keeping partial
    // settings.
    if (!read) return std::nullopt;
    ++linesRead;
  }
  // Exactly four read lines are needed. Empty text splits into one empty line, whose name matches
  // nothing, so it gives none.
  if (linesRead != 4) return std::nullopt;
  return s;
}

// Stable keys instead of the window's words for the prompts and the settings in force,
// a repetition's run apart from the answer limit, and a session's trials going with it.
// NULL reaction, prompts: a test whose words could not be read back.
bool keysForScreenText(QSqlDatabase& db, QSqlError& error) {
  if (!run(db, error,
           {
               u"CREATE TABLE sessions_keyed ("
               "  id INTEGER PRIMARY KEY,"
               "  user TEXT NOT NULL,"
               "  started TEXT NOT NULL,"
               "  switch INTEGER NOT NULL,"
               "  picture TEXT NOT NULL,"
               "  test TEXT NOT NULL,"
               "  trials_asked INTEGER,"     // activation and release
               "  answer_limit_ms INTEGER,"  // activation and release: no answer by then
               "  run_ms INTEGER,"           // repetition: the length of the run
               "  prompt_aqua INTEGER,"
               "  prompt_sound INTEGER,"
               "  reaction TEXT,"  // press, release or none
               "  tremor_filter INTEGER,"
               "  tremor_filter_position INTEGER,"
               "  hard_to_release INTEGER,"
               "  hard_to_release_position INTEGER,"
               "  event_mode INTEGER,"
               "  event_key TEXT)"_s,  // the settings file's name of the key; NULL: none
               u"INSERT INTO sessions_keyed (id, user, started, switch, picture, test,"
               " trials_asked, answer_limit_ms, run_ms, prompt_aqua, prompt_sound)"
               " SELECT id, user, started, switch, picture, test,"
               "  CASE WHEN test = 'repetition' THEN NULL ELSE trials_asked END,"
               "  CASE WHEN test = 'repetition' THEN NULL ELSE limit_ms END,"
               "  CASE WHEN test = 'repetition' THEN limit_ms END,"
               "  CASE WHEN prompt = '' THEN NULL ELSE instr(prompt, '画面の水色') > 0 END,"
               "  CASE WHEN prompt = '' THEN NULL ELSE instr(prompt, '音') > 0 END"
               " FROM sessions"_s,
           }))
    return false;
  QSqlQuery old(db);
  QSqlQuery keyed(db);
  // The old rows are read on one query while the updates run on another, so the SELECT stays
  // positioned between updates.
  if (!old.exec(u"SELECT id, settings FROM sessions"_s) ||
      !keyed.prepare(u"UPDATE sessions_keyed SET reaction = ?, tremor_filter = ?,"
                     " tremor_filter_position = ?, hard_to_release = ?,"
                     " hard_to_release_position = ?, event_mode = ?, event_key = ?"
                     " WHERE id = ?"_s)) {
    error = old.lastError().isValid() ? old.lastError() : keyed.lastError();
    return false;
  }
  while (old.next()) {
    const auto settings = settingsOfScreenText(old.value(u"settings"_s).toString());
    // Leaves that row's settings columns NULL, which settingsOfColumns reads back as a session
    // without settings.
    if (!settings) continue;
    // Binds the settings values in the order of the SET list above, then the id for WHERE.
    for (const QVariant& value : settingsColumns(*settings)) keyed.addBindValue(value);
    keyed.addBindValue(old.value(u"id"_s));
    if (!keyed.exec()) {
      error = keyed.lastError();
      return false;
    }
  }
  // next() returning false can mean the end of the rows or a failed read, and only lastError tells
  // them apart.
  if (old.lastError().isValid()) {
    error = old.lastError();
    return false;
  }
  // Ends the SELECT on sessions before the statements below drop that table.
  old.finish();
  return run(db, error,
             {
                 u"CREATE TABLE trials_keyed ("
                 "  session INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
                 "  number INTEGER NOT NULL,"
                 "  outcome TEXT NOT NULL,"
                 "  ms INTEGER NOT NULL,"
                 "  PRIMARY KEY (session, number))"_s,
                 u"INSERT INTO trials_keyed SELECT session, number, outcome, ms FROM trials"
                 " WHERE session IN (SELECT id FROM sessions)"_s,
                 u"DROP TABLE trials"_s,
                 u"DROP TABLE sessions"_s,
                 u"ALTER TABLE sessions_keyed RENAME TO sessions"_s,
                 u"ALTER TABLE trials_keyed RENAME TO trials"_s,
                 u"CREATE INDEX sessions_by_choice ON sessions (user, switch, test, started)"_s,
             });
}

// Step n brings a database of version n to version n + 1. Steps are never changed once
// released: a new layout is a new step at the end.
using Step = bool (*)(QSqlDatabase&, QSqlError&);
// The index of a step is the version it starts from: a new file runs all three, and a file of
// version 2 runs only keysForScreenText.
constexpr std::array<Step, 3> kSteps{createTables, addPromptsAndLookup, keysForScreenText};

// Runs steps from..to-1; when from equals to, nothing runs and the result is true.
bool runSteps(QSqlDatabase& db, int from, int to, QSqlError& error) {
  for (int step = from; step < to; ++step)
    if (!kSteps[step](db, error)) return false;
  return true;
}

using Columns = std::set<std::pair<QString, QString>>;

// Every table's columns, as (table, column).
bool columnsOf(QSqlDatabase& db, Columns& columns, QSqlError& error) {
  QSqlQuery query(db);
  if (!query.exec(u"SELECT m.name, c.name FROM sqlite_master AS m, pragma_table_info(m.name) AS c"
                  " WHERE m.type = 'table'"_s)) {
    error = query.lastError();
    return false;
  }
  while (query.next()) columns.emplace(query.value(0).toString(), query.value(1).toString());
  error = query.lastError();
  return !error.isValid();
}

// The columns our own steps make up to `version`, in a database of their own in memory.
Columns ourColumns(int version) {
  // Its own connection name keeps this in-memory layout apart from the connection to the real
  // file.
  const QString name = u"pochi-results-layout"_s;
  Columns columns;
  {
    // The inner block destroys this handle before removeDatabase, which Qt requires for the
    // connection to be removed while no handle still uses it. If opening or a step fails, the set
    // stays empty.
    QSqlDatabase layout = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    layout.setDatabaseName(u":memory:"_s);
    QSqlError error;
    if (layout.open() && runSteps(layout, 0, version, error)) columnsOf(layout, columns, error);
  }
  QSqlDatabase::removeDatabase(name);
  return columns;
}

}  // namespace

int schemaVersion() { return int(kSteps.size()); }

bool holdsOurLayout(QSqlDatabase& db, int version, bool& ours, QSqlError& error) {
  // A file of version 0 counts as ours only when sqlite_master lists nothing, so an unrelated
  // database with version 0 is left alone.
  if (version == 0) {
    QSqlQuery query(db);
    if (!query.exec(u"SELECT COUNT(*) FROM sqlite_master"_s) || !query.next()) {
      error = query.lastError();
      return false;
    }
    ours = query.value(0).toInt() == 0;
    return true;
  }
  Columns found;
  if (!columnsOf(db, found, error)) return false;
  const Columns expected = ourColumns(version);
  // Extra tables or columns in the file are allowed; only a missing one of ours fails the check.
  // An empty expected set, when the in-memory layout could not be built, counts as not ours.
  ours = !expected.empty() &&
         std::includes(found.begin(), found.end(), expected.begin(), expected.end());
  return true;
}

bool migrate(QSqlDatabase& db, int from, QSqlError& error) {
  if (!runSteps(db, from, schemaVersion(), error)) return false;
  QSqlQuery query(db);
  if (query.exec(u"PRAGMA user_version = %1"_s.arg(schemaVersion()))) return true;
  error = query.lastError();
  return false;
}

}  // namespace results
