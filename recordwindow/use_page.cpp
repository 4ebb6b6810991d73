#include "recordwindow/use_page.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/data_folder.h"
#include "platform/file_messages.h"
#include "platform/whole_file.h"
#include "record/press_csv.h"
#include "record/switch_figures.h"
#include "record/switch_record.h"
#include "recordwindow/figures_table.h"
#include "recordwindow/press_timeline.h"
#include "recordwindow/time_histogram.h"
#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

namespace recordwindow {

namespace {
constexpr int kRefreshMs = 500;
constexpr int kPositions = 11;

QLabel* label(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  l->setFocusPolicy(Qt::TabFocus);
  l->setAccessibleName(text);
  return l;
}
}  // namespace

UsePage::UsePage(const host::Context& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      tremorTiming_(label({}, this)),
      table_(new FiguresTable(this)),
      chosenSwitch_(new QComboBox(this)),
      holdTimes_(new TimeHistogram(u"押していた時間"_s, u"手ぶれ対策"_s, this)),
      letGoTimes_(new TimeHistogram(u"点灯してから放すまでの時間"_s, u"放しにくい"_s, this)),
      timeline_(new PressTimeline(this)),
      clear_(new QPushButton(u"クリア"_s, this)),
      save_(new QPushButton(u"CSV の保存"_s, this)),
      refresh_(new QTimer(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      label(u"押した時刻は、スイッチを読んだ時刻です（10 ミリ秒ごと。"
            u"押し続けや放すのを待つ間は数マイクロ秒ごと）。"_s,
            this));
  layout->addWidget(tremorTiming_);
  layout->addWidget(table_, 1);

  auto* choice = new QHBoxLayout;
  auto* choiceLabel = new QLabel(u"グラフのスイッチ(&S)"_s, this);
  choiceLabel->setBuddy(chosenSwitch_);
  chosenSwitch_->setAccessibleName(u"グラフのスイッチ"_s);
  choice->addWidget(choiceLabel);
  choice->addWidget(chosenSwitch_);
  choice->addStretch();
  layout->addLayout(choice);

  auto* charts = new QHBoxLayout;
  charts->addWidget(holdTimes_);
  charts->addWidget(letGoTimes_);
  layout->addLayout(charts, 2);
  layout->addWidget(timeline_, 2);

  auto* buttons = new QHBoxLayout;
  clear_->setAccessibleName(u"クリア"_s);
  clear_->setAccessibleDescription(u"記録を消して新しく始めます"_s);
  save_->setAccessibleName(u"CSV の保存"_s);
  save_->setAccessibleDescription(u"この記録の押した一回ずつを CSV ファイルに保存します"_s);
  buttons->addStretch();
  buttons->addWidget(clear_);
  buttons->addWidget(save_);
  layout->addLayout(buttons);

  connect(clear_, &QPushButton::clicked, this, [this] {
    ui::app().invoke([this] {
      context_.record.clear();
      refresh();
    });
  });
  connect(save_, &QPushButton::clicked, this,
          [this] { ui::app().invoke([this] { chooseFileAndSave(); }); });
  auto* saveKey = new QShortcut(QKeySequence::Save, this);
  connect(saveKey, &QShortcut::activated, save_, &QPushButton::click);
  save_->setToolTip(saveKey->key().toString(QKeySequence::NativeText));
  connect(chosenSwitch_, &QComboBox::activated, this,
          [this] { ui::app().invoke([this] { showHistograms(); }); });
  refresh_->setInterval(kRefreshMs);
  connect(refresh_, &QTimer::timeout, this, [this] { ui::app().invoke([this] { refresh(); }); });
  refresh_->start();
  refresh();
}

void UsePage::refresh() {
  const auto& presses = context_.record.presses();
  if (isVisible() || shownRevision_ == ~std::uint64_t{0})
    timeline_->showPresses(presses, context_.record.started(), context_.record.now());
  const engine::ReactionSettings settings = context_.settingsInForce();
  if (context_.record.revision() == shownRevision_ && settings == shownSettings_) return;
  shownRevision_ = context_.record.revision();
  shownSettings_ = settings;
  table_->showFigures(presses);
  showSwitchChoices();
  showHistograms();
  showTremorTiming();
}

void UsePage::showSwitchChoices() {
  const QVariant chosen = chosenSwitch_->currentData();
  chosenSwitch_->clear();
  for (const record::SwitchFigures& f : record::figuresPerSwitch(context_.record.presses()))
    if (f.switchIndex >= 0) chosenSwitch_->addItem(switchName(f.switchIndex), f.switchIndex);
  const int at = chosenSwitch_->findData(chosen);
  chosenSwitch_->setCurrentIndex(at >= 0 ? at : 0);
}

void UsePage::showHistograms() {
  const int index =
      chosenSwitch_->currentData().isValid() ? chosenSwitch_->currentData().toInt() : -2;
  const auto& presses = context_.record.presses();
  const engine::ReactionSettings& s = shownSettings_;

  std::vector<Mark> tremorMarks;
  for (int p = 1; p <= kPositions; ++p)
    if (const auto time = context_.record.tremorTiming().positionTime(p))
      tremorMarks.push_back({p, *time});
  holdTimes_->showDurations(record::holdTimes(presses, index), tremorMarks,
                            s.tremorFilter ? std::optional<int>(s.tremorPosition) : std::nullopt);

  std::vector<Mark> waitMarks;
  for (int p = 1; p <= kPositions; ++p)
    waitMarks.push_back({p, record::Milliseconds(double(p) * engine::kWaitMsPerStep)});
  letGoTimes_->showDurations(
      record::letGoTimes(presses, index), waitMarks,
      s.hardToRelease ? std::optional<int>(s.hardToReleasePosition) : std::nullopt);
}

void UsePage::showTremorTiming() {
  const record::TremorTiming& timing = context_.record.tremorTiming();
  if (!timing.perRead()) {
    tremorTiming_->setText(
        u"手ぶれ対策の各位置の時間は、手ぶれ対策でスイッチを押し続けると、"
        u"この機械とこのコントローラーで測って示します。"_s);
  } else {
    QStringList positions;
    for (int p = 1; p <= kPositions; ++p)
      positions << u"位置 %1 ≈ %2 秒"_s.arg(p).arg(timing.positionTime(p)->count() / 1000, 0, 'f',
                                                   2);
    tremorTiming_->setText(u"手ぶれ対策の各位置の時間（この機械で測った値）: "_s +
                           positions.join(u"、"_s));
  }
  tremorTiming_->setAccessibleName(tremorTiming_->text());
}

void UsePage::chooseFileAndSave() {
  const QString path = QFileDialog::getSaveFileName(this, u"CSV の保存"_s,
                                                    platform::userDocumentsFolder() + u"記録.csv"_s,
                                                    u"CSV ファイル (*.csv)"_s);
  if (!path.isEmpty()) saveCsv(path);
}

bool UsePage::saveCsv(const QString& path) {
  const std::string csv =
      record::pressesAsCsv(context_.record.presses(), context_.record.started());
  if (platform::saveWholeFile(path, QByteArray::fromStdString(csv))) return true;
  ui::app().showMessage(platform::cannotWriteMessage(path));
  return false;
}

}  // namespace recordwindow
