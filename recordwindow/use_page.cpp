/*
 * Builds the page that shows the live switch record: notes on how presses are timed, which presses
 * were dropped and the tremor-position times, then the per-switch figures table, a switch chooser
 * that feeds two duration histograms, the press timeline, and Clear and Save buttons. A
 * half-second timer runs from showEvent to hideEvent and calls refresh. refresh redraws the
 * timeline on every call, but rebuilds the other parts only when the record's revision, the
 * settings in force or the device-timing flag differ from those last shown. Button, shortcut,
 * chooser and timer handlers all run their work through ui::app().invoke.
 */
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
// Refresh period while the page is shown, so the timeline moves twice a second.
constexpr int kRefreshMs = 500;
// Positions 1 to 11 of an option: each is marked on a histogram and listed in the tremor note.
constexpr int kPositions = 11;

// Does nothing when the text is unchanged. Otherwise it keeps the accessible name equal to the
// shown text, so a screen reader reads what is on screen.
void setText(QLabel& label, const QString& text) {
  if (label.text() == text) return;
  label.setText(text);
  label.setAccessibleName(text);
}

// Makes a wrapping label that Tab reaches and that can be selected by keyboard or mouse, so its
// text can be read and copied without a pointer.
QLabel* label(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  l->setFocusPolicy(Qt::TabFocus);
  l->setAccessibleName(text);
  return l;
}
}  // namespace

// Every child widget is given the page as parent, so Qt deletes it with the page. The layout order
// below sets the page's order from top to bottom.
UsePage::UsePage(const host::Context& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      timing_(label({}, this)),
      kept_(label({}, this)),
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
  layout->addWidget(timing_);
  layout->addWidget(kept_);
  // Stays hidden until the press ring has wrapped; showTiming shows it after that.
  kept_->hide();
  layout->addWidget(tremorTiming_);
  layout->addWidget(table_, 1);

  auto* choice = new QHBoxLayout;
  auto* choiceLabel = new QLabel(u"グラフのスイッチ(&S)"_s, this);
  // The &S in the label text gives the label a mnemonic, and the buddy makes that key move focus
  // to the chooser.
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

  // Refreshes at once after clearing, instead of waiting up to 500 ms for the timer.
  connect(clear_, &QPushButton::clicked, this, [this] {
    ui::app().invoke([this] {
      context_.record.clear();
      refresh();
    });
  });
  connect(save_, &QPushButton::clicked, this,
          [this] { ui::app().invoke([this] { chooseFileAndSave(); }); });
  // The standard Save key clicks the button, so key and mouse take the same path. The tooltip
  // shows the key in the platform's own notation.
  auto* saveKey = new QShortcut(QKeySequence::Save, this);
  connect(saveKey, &QShortcut::activated, save_, &QPushButton::click);
  save_->setToolTip(saveKey->key().toString(QKeySequence::NativeText));
  // activated is sent only when the user chooses an item, not when showSwitchChoices calls
  // setCurrentIndex. refresh draws the histograms itself after it refills the chooser.
  connect(chosenSwitch_, &QComboBox::activated, this,
          [this] { ui::app().invoke([this] { showHistograms(); }); });
  refresh_->setInterval(kRefreshMs);
  connect(refresh_, &QTimer::timeout, this, [this] {
    // A minimised window is drawn by no one.
    if (!window()->isMinimized()) ui::app().invoke([this] { refresh(); });
  });
}

// Refreshes before the timer starts, so the page is current as soon as it appears rather than up
// to half a second later.
void UsePage::showEvent(QShowEvent* event) {
  refresh();
  refresh_->start();
  QWidget::showEvent(event);
}

void UsePage::hideEvent(QHideEvent* event) {
  refresh_->stop();
  QWidget::hideEvent(event);
}

// shownRevision_ starts at all ones, so the first call differs from any real revision and builds
// every part.
void UsePage::refresh() {
  const record::SwitchRecord& record = context_.record;
  timeline_->showPresses(record.presses(), record.started(), record.now());
  const engine::ReactionSettings settings = context_.settingsInForce();
  const bool deviceTimed = record.deviceTimed();
  if (record.revision() == shownRevision_ && settings == shownSettings_ &&
      deviceTimed == shownDeviceTimed_)
    return;
  // Stored before the parts are drawn because showHistograms and showTiming read these shown
  // values, not the record's or the context's.
  shownRevision_ = record.revision();
  shownSettings_ = settings;
  shownDeviceTimed_ = deviceTimed;
  const std::vector<record::SwitchFigures> figures = record.figures().figures();
  table_->showFigures(figures);
  // The chooser is refilled before the histograms, so showHistograms reads a choice that matches
  // these figures.
  showSwitchChoices(figures);
  showHistograms();
  showTiming();
  showTremorTiming();
}

// The first text applies when the controller reports press times and the second when it does not.
// The kept note gives the number of the last dropped press. For example, if the first kept press
// is number 1001, the note says presses up to 1000 are gone.
void UsePage::showTiming() {
  setText(*timing_, shownDeviceTimed_
                        ? u"押した時刻と放した時刻は、コントローラーが知らせた時刻です（マイクロ秒"
                          u"単位）。テスターが読まなかった押しは「見逃し」です。"_s
                        : u"コントローラーの時刻を得られないため、押した時刻は、スイッチを読んだ"
                          u"時刻です（10 ミリ秒ごと。押し続けや放すのを待つ間は数マイクロ秒ごと）。"
                          u"読まなかった押しは記録に残りません。"_s);
  const record::PressRing& presses = context_.record.presses();
  kept_->setVisible(presses.wrapped());
  if (presses.wrapped())
    setText(*kept_,
            u"記録は最新の %1 回を保ちます。それより古い押し（番号 %2 まで）は消えました。"_s
                .arg(record::PressRing::kCapacity)
                .arg(presses.firstNumber() - 1));
}

// Lists the switch indexes of the figures that have a non-negative index, in the figures' order.
// When that list is unchanged, the chooser and the user's choice are left alone. Otherwise the
// chooser is refilled, the previous switch stays chosen if it is still listed, and the first item
// is chosen if it is not.
void UsePage::showSwitchChoices(const std::vector<record::SwitchFigures>& figures) {
  QList<int> used;
  for (const record::SwitchFigures& f : figures)
    if (f.switchIndex >= 0) used << f.switchIndex;
  if (used == shownChoices_) return;
  shownChoices_ = used;
  const QVariant chosen = chosenSwitch_->currentData();
  chosenSwitch_->clear();
  for (const int index : used) chosenSwitch_->addItem(switchName(index), index);
  const int at = chosenSwitch_->findData(chosen);
  chosenSwitch_->setCurrentIndex(at >= 0 ? at : 0);
}

void UsePage::showHistograms() {
  const QVariant chosen = chosenSwitch_->currentData();
  const record::FiguresBySwitch& figures = context_.record.figures();
  // When nothing is chosen, currentData is invalid and both histograms get empty bins.
  const Bins holds = chosen.isValid() ? binsOf(figures.holdTimes(chosen.toInt())) : Bins();
  const Bins letGos = chosen.isValid() ? binsOf(figures.letGoTimes(chosen.toInt())) : Bins();
  const engine::ReactionSettings& s = shownSettings_;

  // Only positions that tremorTiming can time are marked. The position in force is drawn out only
  // while the tremor filter is on.
  std::vector<Mark> tremorMarks;
  for (int p = 1; p <= kPositions; ++p)
    if (const auto time = context_.record.tremorTiming().positionTime(p))
      tremorMarks.push_back({p, *time});
  holdTimes_->showBins(holds, tremorMarks,
                       s.tremorFilter ? std::optional<int>(s.tremorPosition) : std::nullopt);

  // Position p stands for p × kWaitMsPerStep milliseconds. The position in force is drawn out only
  // while hard-to-release is on.
  std::vector<Mark> waitMarks;
  for (int p = 1; p <= kPositions; ++p)
    waitMarks.push_back({p, record::Milliseconds(double(p) * engine::kWaitMsPerStep)});
  letGoTimes_->showBins(
      letGos, waitMarks,
      s.hardToRelease ? std::optional<int>(s.hardToReleasePosition) : std::nullopt);
}

// Until perRead is true, a note says the times will be measured. After that, each position's time
// is shown in seconds to two decimals; for example, 1234 ms shows as 1.23. This relies on
// positionTime having a value for every position once perRead is true.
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
  // setText is called on the label directly here, not through the local helper, so the accessible
  // name is set on this line.
  tremorTiming_->setAccessibleName(tremorTiming_->text());
}

// The suggested file is in the user's documents folder. An empty path means the dialog was
// cancelled, and then nothing is written.
void UsePage::chooseFileAndSave() {
  const QString path = QFileDialog::getSaveFileName(this, u"CSV の保存"_s,
                                                    platform::userDocumentsFolder() + u"記録.csv"_s,
                                                    u"CSV ファイル (*.csv)"_s);
  if (!path.isEmpty()) saveCsv(path);
}

// The CSV is built from the presses and the record's start time. If writing fails, the message
// names the path.
bool UsePage::saveCsv(const QString& path) {
  const std::string csv =
      record::pressesAsCsv(context_.record.presses(), context_.record.started());
  if (platform::saveWholeFile(path, QByteArray::fromStdString(csv))) return true;
  ui::app().showMessage(platform::cannotWriteMessage(path));
  return false;
}

}  // namespace recordwindow
