#pragma once

#include <QList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "host/record_window_entry.h"

namespace record {
struct SwitchFigures;
}

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace recordwindow {

class FiguresTable;
class PressTimeline;
class TimeHistogram;

// The page of the record of switch use: the figures per switch, the hold and let-go
// histograms of the chosen switch, the last minute's timeline, clearing and saving.
class UsePage final : public QWidget {
  Q_OBJECT

 public:
  UsePage(const host::Context& context, QWidget* parent);

  // Writes the record's presses to the file; false, after the usual message, when the file
  // cannot be written. The record stays as it is either way.
  bool saveCsv(const QString& path);
  // Draws what changed, at a cost that does not grow with the record; runs from the event
  // loop, so only while the engine is idle, and only while the page is shown.
  void refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void chooseFileAndSave();
  void showSwitchChoices(const std::vector<record::SwitchFigures>& figures);
  void showTiming();
  void showHistograms();
  void showTremorTiming();

  host::Context context_;
  QLabel* timing_;
  QLabel* kept_;
  QLabel* tremorTiming_;
  FiguresTable* table_;
  QComboBox* chosenSwitch_;
  TimeHistogram* holdTimes_;
  TimeHistogram* letGoTimes_;
  PressTimeline* timeline_;
  QPushButton* clear_;
  QPushButton* save_;
  QTimer* refresh_;
  std::uint64_t shownRevision_ = ~std::uint64_t{0};
  engine::ReactionSettings shownSettings_;
  bool shownDeviceTimed_ = false;
  QList<int> shownChoices_;
};

}  // namespace recordwindow
