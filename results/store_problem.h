#pragma once

// Why the results database could not be used, and what the user is told about it.

#include <QString>

namespace results {

struct StoreProblem {
  enum class Kind {
    Locked,    // another program holds the database
    ReadOnly,  // the file or its folder takes no writes
    Damaged,   // not a database, or a damaged one
    Newer,     // written by a later version of the program
    Foreign,   // another program's database
    Full,      // the disk is full
    Other,
  };
  Kind kind = Kind::Other;
  QString path;

  // One sentence naming the file, in the window's words only (never the database's); a
  // save adds that the test's results were not kept.
  QString message() const;
  QString saveMessage() const;
};

}  // namespace results
