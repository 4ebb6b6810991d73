// Starts from a results database's bytes: opens it as the history does, reads every
// user's sessions of each switch and test, and sums each one up.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "platform/switch_count.h"
#include "platform/whole_file.h"
#include "results/results_store.h"
#include "results/summary.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A summary without times passes; otherwise its minimum, maximum, mean and median must each lie
// from 0 to kLongestLimitMs.
bool figuresWithinLimit(const results::SessionSummary& summary) {
  if (!summary.times) return true;
  const auto within = [](record::Milliseconds ms) {
    return ms.count() >= 0 && ms.count() <= double(results::kLongestLimitMs);
  };
  return within(summary.times->minimum) && within(summary.times->maximum) &&
         within(summary.times->mean) && within(summary.times->median);
}

// A truthy result from users() marks the file refused; each user is then read for every switch
// from 1 to kSwitchCount and each of the three tests.
void readEverything(results::ResultsStore& store, bool& refused) {
  QStringList users;
  refused = bool(store.users(users));
  for (const QString& user : users) {
    for (int switchNumber = 1; switchNumber <= platform::kSwitchCount; ++switchNumber) {
      for (const results::Test test :
           {results::Test::Activation, results::Test::Release, results::Test::Repetition}) {
        std::vector<results::Session> found;
        // A truthy result here is a refused read, which must leave no sessions.
        if (store.sessions({user, switchNumber, test}, found)) {
          fuzzCheck(found.empty(), "a refused read gives no sessions");
          continue;
        }
        for (const results::Session& s : found) {
          fuzzCheck(results::withinRange(s), "every session read is within range");
          fuzzCheck(figuresWithinLimit(results::summarize(s)), "every figure is within range");
          fuzzCheck(!results::summaryRows(s).empty(), "every session has figures");
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One QCoreApplication for the whole run; its argc and argv are static because Qt requires them
  // to stay valid while it lives.
  static int argc = 1;
  static char name[] = "results_store_fuzz";
  static char* argv[] = {name, nullptr};
  static const QCoreApplication application(argc, argv);
  static const QTemporaryDir folder;
  const QString path = results::ResultsStore::pathIn(folder.path() + u'/');
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // The previous input's file is removed before this input's bytes are written.
  QFile::remove(path);
  {
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly), "the file is written");
    file.write(bytes);
  }
  bool refused = false;
  {
    results::ResultsStore store(path);
    readEverything(store, refused);
  }
  // Opening a refused file must not change its bytes.
  if (refused)
    fuzzCheck(platform::readWholeFile(path).bytes == bytes, "a refused file is left as it was");
  return 0;
}
