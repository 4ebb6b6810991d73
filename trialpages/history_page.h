#pragma once

// The page 履歴 of the record window: one user's tests of one kind with one switch over
// time, as a chart of the median with the middle half as a band, and as a table of the
// sessions; sessions can be deleted (after a question) and exported as CSV or PDF.

#include <QWidget>
#include <functional>
#include <vector>

#include "results/results_store.h"

class QChartView;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace trialpages {

class HistoryPage : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryPage(QString databasePath, QWidget* parent = nullptr);

  QComboBox* userChoice() const { return userChoice_; }
  QComboBox* switchChoice() const { return switchChoice_; }
  QComboBox* testChoice() const { return testChoice_; }
  QChartView* chartView() const { return chart_; }
  QTableWidget* sessionsTable() const { return sessionsTable_; }
  QPushButton* deleteButton() const { return deleteButton_; }
  QPushButton* csvButton() const { return csvButton_; }
  QPushButton* pdfButton() const { return pdfButton_; }

  // Reads the users and the chosen sessions anew.
  void refresh();

  // Asks a question and says whether the answer was yes; a question box by default.
  std::function<bool(const QString& question)> confirm;
  // The file to write an export to, or empty when the user chose none; a file dialog by
  // default.
  std::function<QString(const QString& caption, const QString& filter)> chooseSaveFile;

 private:
  void showSessions();
  std::vector<results::Session> chosenSessions() const;
  void deleteChosen();
  void exportChosen(bool pdf);

  results::ResultsStore store_;
  QComboBox* userChoice_;
  QComboBox* switchChoice_;
  QComboBox* testChoice_;
  QChartView* chart_;
  QTableWidget* sessionsTable_;
  QPushButton* deleteButton_;
  QPushButton* csvButton_;
  QPushButton* pdfButton_;
  std::vector<results::Session> sessions_;
};

}  // namespace trialpages
