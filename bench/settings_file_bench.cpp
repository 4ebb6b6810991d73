// Loading and saving a settings file far larger than the program writes: a load reads
// the file once for all its keys, a save reads it once and writes it once.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/whole_file.h"
#include "settings/settings_file.h"

namespace {

enum Filling { kOrdinaryLines, kLineFeeds };

// Just under the size cap: the largest file a start still reads.
QByteArray largeFile(Filling filling) {
  const QByteArray head = "[a]\r\nk=1\r\n";
  const qsizetype size = platform::kMaxWholeFileSize - 4096;
  QByteArray bytes = head;
  if (filling == kLineFeeds) return bytes + QByteArray(size - head.size(), '\n');
  for (int n = 0; bytes.size() < size; ++n) bytes += "key" + QByteArray::number(n) + "=value\r\n";
  return bytes;
}

class LargeSettings {
 public:
  explicit LargeSettings(Filling filling) : folder_(dir_.path() + u'/') {
    QFile file(settings::settingsFilePath(folder_));
    if (!file.open(QIODevice::WriteOnly) || file.write(largeFile(filling)) < 0) std::abort();
  }
  const QString& folder() const { return folder_; }

 private:
  QTemporaryDir dir_;
  QString folder_;
};

void BM_LoadLargeSettings(benchmark::State& state) {
  const LargeSettings file(static_cast<Filling>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(settings::load(file.folder()));
  state.SetBytesProcessed(state.iterations() * platform::kMaxWholeFileSize);
}

void BM_SaveLargeSettings(benchmark::State& state) {
  const LargeSettings file(static_cast<Filling>(state.range(0)));
  const settings::Settings values = settings::load(file.folder()).values;
  for (auto _ : state) {
    if (settings::save(file.folder(), values)) std::abort();
  }
  state.SetBytesProcessed(state.iterations() * platform::kMaxWholeFileSize);
}

BENCHMARK(BM_LoadLargeSettings)
    ->Arg(kOrdinaryLines)
    ->Arg(kLineFeeds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargeSettings)
    ->Arg(kOrdinaryLines)
    ->Arg(kLineFeeds)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
