/*
 * Builds the history page, where three combo boxes pick user, switch and test kind, and any change
 * reloads that slice of sessions from the results store into sessions_. Those sessions are drawn
 * as a median chart and listed as a table with one row per session. Table rows stay in sessions_
 * order, which is how selected rows map back to sessions for deleting and exporting. refresh
 * reloads the user list and then the sessions, and it runs again after every confirmed deletion.
 * The confirm and chooseSaveFile hooks default to dialogs here and can be replaced after
 * construction.
 */
#include "trialpages/history_page.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <set>

#include "platform/data_folder.h"
#include "platform/file_messages.h"
#include "platform/switch_count.h"
#include "results/charts.h"
#include "results/csv_export.h"
#include "results/pdf_report.h"
#include "results/summary.h"
#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;
using results::Test;

namespace trialpages {

HistoryPage::HistoryPage(QString databasePath, QWidget* parent)
    : QWidget(parent),
      store_(std::move(databasePath)),
      userChoice_(new QComboBox),
      switchChoice_(new QComboBox),
      testChoice_(new QComboBox),
      chart_(new QChartView),
      sessionsTable_(new QTableWidget),
      deleteButton_(new QPushButton(u"削除(&D)…"_s)),
      csvButton_(new QPushButton(u"CSV で書き出す(&C)…"_s)),
      pdfButton_(new QPushButton(u"PDF で書き出す(&P)…"_s)) {
  // Only the Yes button counts as yes; any other answer, including closing the box, counts as no.
  confirm = [this](const QString& question) {
    return QMessageBox::question(this, ui::app().title(), question) == QMessageBox::Yes;
  };
  chooseSaveFile = [this](const QString& caption, const QString& filter) {
    // Opens in the user's documents folder; a cancelled dialog gives an empty string, which
    // exportChosen treats as no choice.
    return QFileDialog::getSaveFileName(this, caption, platform::userDocumentsFolder(), filter);
  };

  // Item data holds the switch number, 1 to kSwitchCount, which showSessions reads back instead of
  // the text.
  for (int n = 1; n <= platform::kSwitchCount; ++n)
    switchChoice_->addItem(u"スイッチ %1"_s.arg(n), n);
  // The Test is stored as an int so that showSessions can cast currentData back to Test.
  for (Test t : {Test::Activation, Test::Release, Test::Repetition})
    testChoice_->addItem(results::testName(t), int(t));
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumHeight(220);
  chart_->setAccessibleName(u"中央値の推移"_s);

  // Ten columns, in the same order as the cells that showSessions builds for each session.
  const QStringList headers{u"日時"_s, u"試行"_s,      u"中央値"_s, u"中央の半分"_s,
                            u"平均"_s, u"標準偏差"_s,  u"最速"_s,   u"最遅"_s,
                            u"ミス"_s, u"フライング"_s};
  sessionsTable_->setColumnCount(int(headers.size()));
  sessionsTable_->setHorizontalHeaderLabels(headers);
  sessionsTable_->verticalHeader()->hide();
  sessionsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sessionsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows may be chosen at once; chosenSessions gathers all of them.
  sessionsTable_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sessionsTable_->setAccessibleName(u"セッション"_s);

  auto* choices = new QHBoxLayout;
  for (auto [label, box] :
       {std::pair{u"利用者(&U)"_s, userChoice_}, std::pair{u"スイッチ(&W)"_s, switchChoice_},
        std::pair{u"テストの種類(&E)"_s, testChoice_}}) {
    auto* name = new QLabel(label);
    name->setBuddy(box);
    choices->addWidget(name);
    choices->addWidget(box);
  }
  userChoice_->setMinimumContentsLength(10);
  choices->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(deleteButton_);
  buttons->addStretch();
  buttons->addWidget(csvButton_);
  buttons->addWidget(pdfButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(chart_, 1);
  layout->addWidget(sessionsTable_, 1);
  layout->addLayout(buttons);

  // A change to any of the three choices reloads the sessions; refresh silences the user box while
  // refilling it and makes its own single call.
  for (QComboBox* box : {userChoice_, switchChoice_, testChoice_})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { showSessions(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteChosen(); });
  connect(csvButton_, &QPushButton::clicked, this, [this] { exportChosen(false); });
  connect(pdfButton_, &QPushButton::clicked, this, [this] { exportChosen(true); });
  // Fills users and sessions at once so the page opens with data.
  refresh();
}

void HistoryPage::refresh() {
  QStringList users;
  // On failure the problem is shown, and the box is still filled with whatever users holds.
  if (const auto problem = store_.users(users)) ui::app().showMessage(problem->message());
  // Taken before clearing so the same user stays chosen when still listed; otherwise the box falls
  // back to its first item.
  const QString chosen = userChoice_->currentText();
  {
    // Blocked so that clearing and refilling do not each trigger showSessions; the single call
    // below does it.
    const QSignalBlocker quiet(userChoice_);
    userChoice_->clear();
    userChoice_->addItems(users);
    if (users.contains(chosen)) userChoice_->setCurrentText(chosen);
  }
  showSessions();
}

void HistoryPage::showSessions() {
  sessions_.clear();
  // With no users there is no filter to build, so sessions_ stays empty and the chart and table
  // are emptied.
  if (userChoice_->count() > 0) {
    const results::SessionFilter filter{userChoice_->currentText(),
                                        switchChoice_->currentData().toInt(),
                                        Test(testChoice_->currentData().toInt())};
    if (const auto problem = store_.sessions(filter, sessions_))
      ui::app().showMessage(problem->message());
  }
  // The view gives up the chart it showed without deleting it.
  const std::unique_ptr<QChart> shown(chart_->chart());
  chart_->setChart(results::historyChart(sessions_));
  // Cleared first and then appended one row per session, so row i is always sessions_[i].
  sessionsTable_->setRowCount(0);
  for (const results::Session& s : sessions_) {
    const int row = sessionsTable_->rowCount();
    sessionsTable_->insertRow(row);
    const results::SessionSummary sum = results::summarize(s);
    // Formats one figure of the time summary through a member pointer; a session with no times
    // shows a dash in every time column.
    const auto ms = [&](record::Milliseconds record::DurationSummary::* figure) {
      return sum.times ? results::millisecondsText((*sum.times).*figure) : u"—"_s;
    };
    const QString middle =
        sum.times ? u"%1 – %2"_s.arg(results::millisecondsText(sum.times->lowerQuartile),
                                     results::millisecondsText(sum.times->upperQuartile))
                  : u"—"_s;
    const QStringList cells{s.started.toLocalTime().toString(u"yyyy/MM/dd H:mm"_s),
                            QString::number(s.trials.size()),
                            ms(&record::DurationSummary::median),
                            middle,
                            ms(&record::DurationSummary::mean),
                            ms(&record::DurationSummary::standardDeviation),
                            ms(&record::DurationSummary::minimum),
                            ms(&record::DurationSummary::maximum),
                            QString::number(sum.misses),
                            QString::number(sum.anticipations)};
    for (int c = 0; c < cells.size(); ++c)
      sessionsTable_->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
  sessionsTable_->resizeColumnsToContents();
}

// Going through a set takes each row once and in table order, whatever order the rows were
// selected in; rows beyond sessions_ are skipped.
std::vector<results::Session> HistoryPage::chosenSessions() const {
  std::set<int> rows;
  for (const QModelIndex& index : sessionsTable_->selectionModel()->selectedRows())
    rows.insert(index.row());
  std::vector<results::Session> chosen;
  for (int row : rows)
    if (row < int(sessions_.size())) chosen.push_back(sessions_[row]);
  return chosen;
}

void HistoryPage::deleteChosen() {
  const std::vector<results::Session> chosen = chosenSessions();
  if (chosen.empty()) {
    ui::app().showMessage(u"削除するセッションを表で選んでください。"_s);
    return;
  }
  // A single session is named by its local start time, several by their count.
  const QString question =
      chosen.size() == 1
          ? u"%1 のセッションを削除しますか？ 元には戻せません。"_s.arg(
                chosen.front().started.toLocalTime().toString(u"yyyy/MM/dd H:mm"_s))
          : u"選んだ %1 件のセッションを削除しますか？ 元には戻せません。"_s.arg(chosen.size());
  if (!confirm(question)) return;
  // Stops at the first failed removal and reports it; sessions before it are already gone, those
  // after it remain.
  for (const results::Session& s : chosen) {
    if (const auto problem = store_.remove(s.id)) {
      ui::app().showMessage(problem->message());
      break;
    }
  }
  // Reloads even after a failure, so the table shows what the store now holds.
  refresh();
}

void HistoryPage::exportChosen(bool pdf) {
  std::vector<results::Session> chosen = chosenSessions();
  // With nothing selected every listed session is exported; only when the list is empty too is
  // there nothing to write.
  if (chosen.empty()) chosen = sessions_;
  if (chosen.empty()) {
    ui::app().showMessage(u"書き出すセッションがありません。"_s);
    return;
  }
  const QString path = pdf ? chooseSaveFile(u"PDF で書き出す"_s, u"PDF (*.pdf)"_s)
                           : chooseSaveFile(u"CSV で書き出す"_s, u"CSV (*.csv)"_s);
  // An empty path means no file was chosen, so nothing is written or reported.
  if (path.isEmpty()) return;
  const bool saved = pdf ? results::savePdfReport(path, chosen) : results::saveCsv(path, chosen);
  if (!saved) ui::app().showMessage(platform::cannotWriteMessage(path));
}

}  // namespace trialpages
