// Loading and saving a settings file far larger than the program writes: a load reads
// the file once for all its keys, a save reads it once and writes it once.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/whole_file.h"
#include "settings/settings_file.h"
#include "ui/ini_file.h"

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
  explicit LargeSettings(Filling filling) : path_(dir_.filePath("PochiponSW.ini")) {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(largeFile(filling)) < 0) std::abort();
  }
  const QString& path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
};

void BM_LoadLargeSettings(benchmark::State& state) {
  const LargeSettings file(static_cast<Filling>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(settings::readSettings(ui::IniFile(file.path())));
  state.SetBytesProcessed(state.iterations() * platform::kMaxWholeFileSize);
}

void BM_SaveLargeSettings(benchmark::State& state) {
  const LargeSettings file(static_cast<Filling>(state.range(0)));
  const settings::Settings values = settings::readSettings(ui::IniFile(file.path()));
  for (auto _ : state) {
    ui::IniFile ini(file.path());
    settings::writeSettings(ini, values);
  }
  state.SetBytesProcessed(state.iterations() * platform::kMaxWholeFileSize);
}

BENCHMARK(BM_LoadLargeSettings)->Arg(kOrdinaryLines)->Arg(kLineFeeds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLargeSettings)->Arg(kOrdinaryLines)->Arg(kLineFeeds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
