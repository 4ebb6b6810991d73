#pragma once

// The page テスト of the record window: choose the switch, the test, the number of trials
// and the user, start; the prompt area turns aqua (and the sound plays) at each prompt;
// the results show as soon as the test has finished and are kept in the database.

#include <QWidget>
#include <memory>

#include "results/results_store.h"
#include "trialpages/trial_pages_context.h"
#include "trials/running_test.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace trialpages {

class TrialPage : public QWidget {
  Q_OBJECT

 public:
  explicit TrialPage(TrialPagesContext context, QWidget* parent = nullptr);
  ~TrialPage() override;

  // Controls by their part in the page, for the window's tab order and for tests.
  QComboBox* switchChoice() const { return switchChoice_; }
  QComboBox* testChoice() const { return testChoice_; }
  QSpinBox* trialCount() const { return trialCount_; }
  QComboBox* userName() const { return userName_; }
  QCheckBox* aquaPrompt() const { return aquaPrompt_; }
  QCheckBox* soundPrompt() const { return soundPrompt_; }
  QPushButton* startButton() const { return startButton_; }
  QPushButton* stopButton() const { return stopButton_; }
  QLabel* promptArea() const { return promptArea_; }
  QTableWidget* figuresTable() const { return figures_; }
  QTableWidget* trialsTable() const { return trialsList_; }
  QLabel* savedNote() const { return savedNote_; }
  bool testRunning() const { return test_ && test_->running(); }

  void start();
  void stop();

  // The last finished test, as it was shown and kept.
  const results::Session& lastSession() const { return last_; }

 signals:
  // A test was kept in the database.
  void sessionSaved();

 protected:
  // A test nobody sees cannot prompt anyone: leaving the page (another page, the window
  // closed or minimised) stops it, and says so.
  void hideEvent(QHideEvent* event) override;

 private:
  void showPrompt(bool shown);
  void showPhase(trials::Phase phase);
  void showTrial(const results::Trial& trial);
  void finished();
  void showStopped();
  void controllerLost();
  void showResults(const results::Session& session);
  void setChoicesEnabled(bool enabled);
  void fillUsers();
  results::Test chosenTest() const;

  TrialPagesContext context_;
  results::ResultsStore store_;
  QComboBox* switchChoice_;
  QComboBox* testChoice_;
  QSpinBox* trialCount_;
  QComboBox* userName_;
  QCheckBox* aquaPrompt_;
  QCheckBox* soundPrompt_;
  QPushButton* startButton_;
  QPushButton* stopButton_;
  QLabel* promptArea_;
  QLabel* progress_;
  QTableWidget* figures_;
  QTableWidget* trialsList_;
  QLabel* savedNote_;
  results::Session running_;
  results::Session last_;
  std::unique_ptr<trials::RunningTest> test_;
};

}  // namespace trialpages
