/*
 * Builds the user-facing sentence for each kind of results-database problem, each one naming the
 * file's path. A failed save uses the same sentence and adds that the test's results were not
 * saved but stay on screen.
 */
#include "results/store_problem.h"

using namespace Qt::Literals::StringLiterals;

namespace results {

QString StoreProblem::message() const {
  switch (kind) {
    case Kind::Locked:
      return u"結果のデータベース %1 は、ほかのプログラムが使用中のため使えません。"_s.arg(path);
    case Kind::ReadOnly:
      return u"結果のデータベース %1 に書き込めません（読み取り専用です）。"_s.arg(path);
    case Kind::Damaged:
      return u"結果のデータベース %1 は壊れているか、データベースではありません。ファイルはそのまま残してあります。"_s
          .arg(path);
    case Kind::Newer:
      return u"結果のデータベース %1 は、このプログラムより新しい版で作られているため使えません。"_s
          .arg(path);
    case Kind::Foreign:
      return u"結果のデータベース %1 は、このプログラムのものではないため使えません。ファイルはそのまま残してあります。"_s
          .arg(path);
    case Kind::Full:
      return u"ディスクがいっぱいのため、結果のデータベース %1 に書き込めません。"_s.arg(path);
    case Kind::Other:
      // Other leaves the switch for the generic sentence, which any kind without a case of its own
      // also reaches.
      break;
  }
  return u"結果のデータベース %1 を使えません。"_s.arg(path);
}

QString StoreProblem::saveMessage() const {
  return message() + u"\nこのテストの結果は保存されていません。結果は画面に残っています。"_s;
}

}  // namespace results
