/*
 * Runs one reaction test at a time, using the switch, test kind, trial count and user chosen on
 * the page. start fills a Session in running_ and builds a RunningTest from the context, and that
 * test's hooks then drive the prompt area, the progress line and the trial list. finished and
 * controllerLost are queued rather than called from inside the hooks. A finished session is copied
 * to last_, shown, saved to the store and announced with sessionSaved, while stopping, hiding the
 * page or losing the controller discards it unsaved. The choices stay disabled from start until
 * the test finishes or stops.
 */
#include "trialpages/trial_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/display_sync.h"
#include "platform/switch_count.h"
#include "results/summary.h"
#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;
using results::Test;

namespace trialpages {

namespace {

// The prompt colour when the aqua box is ticked.
constexpr QColor kAqua{0, 255, 255};
constexpr int kDefaultTrials = 10;
// Written into each session and passed to the plan as its limitMs.
constexpr std::int64_t kLimitMs = 10000;

// The Window colour only shows on labels with autoFillBackground, which promptArea_ turns on.
void setArea(QLabel* area, const QColor& colour, const QString& text) {
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, colour);
  area->setPalette(palette);
  area->setText(text);
}

// Read-only with no row numbers; the last column stretches to fill the table.
QTableWidget* table(const QStringList& headers) {
  auto* t = new QTableWidget(0, int(headers.size()));
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

void appendRow(QTableWidget* t, const QStringList& cells) {
  const int row = t->rowCount();
  t->insertRow(row);
  for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

TrialPage::TrialPage(TrialPagesContext context, QWidget* parent)
    : QWidget(parent),
      context_(std::move(context)),
      store_(context_.databasePath),
      switchChoice_(new QComboBox),
      testChoice_(new QComboBox),
      trialCount_(new QSpinBox),
      userName_(new QComboBox),
      aquaPrompt_(new QCheckBox(u"画面を水色にする(&A)"_s)),
      soundPrompt_(new QCheckBox(u"音を鳴らす(&O)"_s)),
      startButton_(new QPushButton(u"開始(&S)"_s)),
      stopButton_(new QPushButton(u"中止"_s)),
      promptArea_(new QLabel),
      progress_(new QLabel),
      figures_(table({u"項目"_s, u"値"_s})),
      trialsList_(table({u"試行"_s, u"結果"_s, u"時間 (ms)"_s})),
      savedNote_(new QLabel) {
  for (int n = 1; n <= platform::kSwitchCount; ++n)
    switchChoice_->addItem(u"スイッチ %1"_s.arg(n), n);
  for (Test t : {Test::Activation, Test::Release, Test::Repetition})
    testChoice_->addItem(results::testName(t), int(t));
  // One to fifty trials; the box is disabled for repetition tests, which take no count.
  trialCount_->setRange(1, 50);
  trialCount_->setValue(kDefaultTrials);
  trialCount_->setSuffix(u" 回"_s);
  userName_->setEditable(true);
  userName_->lineEdit()->setPlaceholderText(u"名前か頭文字"_s);
  // A newly typed name is not added to the list; names appear after a session under them is saved
  // and fillUsers rereads the store.
  userName_->setInsertPolicy(QComboBox::NoInsert);
  aquaPrompt_->setChecked(true);
  soundPrompt_->setChecked(true);
  stopButton_->setEnabled(false);

  promptArea_->setAutoFillBackground(true);
  promptArea_->setAlignment(Qt::AlignCenter);
  promptArea_->setMinimumHeight(200);
  promptArea_->setFrameShape(QFrame::Box);
  QFont big = promptArea_->font();
  big.setPointSize(big.pointSize() * 2);
  promptArea_->setFont(big);
  promptArea_->setAccessibleName(u"合図"_s);
  setArea(promptArea_, Qt::white, u"「開始」を押すとテストが始まります"_s);

  auto* choices = new QFormLayout;
  // Each choice has its key (Alt and the letter), as the start button has.
  choices->addRow(u"スイッチ(&W)"_s, switchChoice_);
  choices->addRow(u"テストの種類(&E)"_s, testChoice_);
  choices->addRow(u"試行の回数(&N)"_s, trialCount_);
  choices->addRow(u"利用者(&U)"_s, userName_);
  auto* prompts = new QHBoxLayout;
  prompts->addWidget(aquaPrompt_);
  prompts->addWidget(soundPrompt_);
  prompts->addStretch();
  choices->addRow(u"合図"_s, prompts);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(startButton_);
  buttons->addWidget(stopButton_);
  buttons->addStretch();

  auto* note = new QLabel(
      u"時間は合図の画面が表示装置へ渡された時から、スイッチを読み取った時までです。"
      "表示装置そのものの遅れ（1フレーム以上）は含まれていません。"_s);
  note->setWordWrap(true);
  auto* tables = new QHBoxLayout;
  tables->addWidget(figures_);
  tables->addWidget(trialsList_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(buttons);
  layout->addWidget(promptArea_, 1);
  layout->addWidget(progress_);
  layout->addWidget(note);
  layout->addLayout(tables, 1);
  layout->addWidget(savedNote_);

  connect(startButton_, &QPushButton::clicked, this, [this] { start(); });
  connect(stopButton_, &QPushButton::clicked, this, [this] { stop(); });
  // Escape stops the test while focus is anywhere in the page; stop does nothing when no test
  // runs.
  auto* escape = new QShortcut(Qt::Key_Escape, this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { stop(); });
  connect(testChoice_, &QComboBox::currentIndexChanged, this,
          [this] { trialCount_->setEnabled(chosenTest() != Test::Repetition); });
  fillUsers();
}

TrialPage::~TrialPage() = default;

Test TrialPage::chosenTest() const { return Test(testChoice_->currentData().toInt()); }

void TrialPage::fillUsers() {
  QStringList users;
  // A database that cannot be read is told about when a test is kept.
  if (store_.users(users)) return;
  // Keeps what the user typed across clearing and refilling the list.
  const QString typed = userName_->currentText();
  userName_->clear();
  userName_->addItems(users);
  userName_->setCurrentText(typed);
}

void TrialPage::setChoicesEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{switchChoice_, testChoice_, userName_,
                                                    aquaPrompt_, soundPrompt_, startButton_})
    w->setEnabled(enabled);
  // Even when the choices come back, the count stays off for repetition tests.
  trialCount_->setEnabled(enabled && chosenTest() != Test::Repetition);
  stopButton_->setEnabled(!enabled);
}

void TrialPage::start() {
  if (testRunning()) return;
  // Kept as the field shows it: blanks around a name would make it another user.
  const QString user = userName_->currentText().trimmed();
  userName_->setCurrentText(user);
  if (user.isEmpty()) {
    ui::app().showMessage(u"利用者の名前か頭文字を入れてください。"_s);
    userName_->setFocus();
    return;
  }
  const int switchNumber = switchChoice_->currentData().toInt();
  // Reset fully so nothing carries over from a previous session; the optional context hooks fall
  // back to empty values when unset.
  running_ = results::Session{};
  running_.user = user;
  running_.started = QDateTime::currentDateTime();
  running_.switchNumber = switchNumber;
  running_.pictureFile = context_.pictureFile ? context_.pictureFile(switchNumber) : QString();
  if (context_.settingsInForce) running_.settings = context_.settingsInForce();
  running_.prompts = results::Prompts{aquaPrompt_->isChecked(), soundPrompt_->isChecked()};
  running_.test = chosenTest();
  // Repetition asks for 0 trials, and the plan below receives the same number.
  running_.trialsAsked = running_.test == Test::Repetition ? 0 : trialCount_->value();
  running_.limitMs = kLimitMs;

  figures_->setRowCount(0);
  trialsList_->setRowCount(0);
  savedNote_->clear();
  setChoicesEnabled(false);
  // Focus moves to the stop button because start is now disabled.
  stopButton_->setFocus();

  trials::TrialPlan plan;
  plan.test = running_.test;
  plan.trials = running_.trialsAsked;
  plan.limitMs = running_.limitMs;
  trials::TrialRun::Hooks hooks;
  hooks.showPrompt = [this](bool shown) { showPrompt(shown); };
  hooks.prompted = [this] {
    if (soundPrompt_->isChecked() && context_.playPromptSound) context_.playPromptSound();
  };
  hooks.phaseChanged = [this](trials::Phase phase) { showPhase(phase); };
  hooks.trialDone = [this](const results::Trial& trial) { showTrial(trial); };
  // Handled once the reader's tick has returned: keeping the result may show a message.
  hooks.finished = [this] {
    QMetaObject::invokeMethod(this, [this] { finished(); }, Qt::QueuedConnection);
  };
  // Queued for the same reason as finished.
  hooks.controllerLost = [this] {
    QMetaObject::invokeMethod(this, [this] { controllerLost(); }, Qt::QueuedConnection);
  };
  // The old test is destroyed before the new one is built, so two never exist at once.
  test_.reset();
  test_ = std::make_unique<trials::RunningTest>(
      context_.controller, context_.buttonEvents, context_.clock, switchNumber, plan,
      context_.holdMainWindow ? context_.holdMainWindow() : nullptr, std::move(hooks));
}

void TrialPage::stop() {
  if (!testRunning()) return;
  // Only showStopped runs here: the session in running_ is never saved.
  test_->stop();
  showStopped();
}

void TrialPage::showStopped() {
  trialsList_->setRowCount(0);
  setArea(promptArea_, Qt::white, u"中止しました"_s);
  progress_->setText(u"中止したテストの結果は残していません。"_s);
  setChoicesEnabled(true);
  startButton_->setFocus();
}

void TrialPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // With no test running there is nothing to stop or report.
  if (!testRunning()) return;
  stop();
  // Told once the hiding is over, and only to a page that is still there: a window
  // closing with the program says nothing.
  QMetaObject::invokeMethod(
      this,
      [] {
        ui::app().showMessage(
            u"テストの画面が隠れたため、テストを中止しました。\n中止したテストの結果は残していません。"_s);
      },
      Qt::QueuedConnection);
}

void TrialPage::controllerLost() {
  showStopped();
  ui::app().showMessage(
      u"スイッチのコントローラーが読み取れなくなったため、テストを中止しました。\n"
      "中止したテストの結果は残していません。"_s);
}

void TrialPage::showPrompt(bool shown) {
  if (shown) {
    const QString text = running_.test == Test::Activation ? u"押して！"_s
                         : running_.test == Test::Release  ? u"放して！"_s
                                                           : u"できるだけ速く、何度も押して！"_s;
    // With aqua unticked the area stays white and only the text changes.
    setArea(promptArea_, aquaPrompt_->isChecked() ? kAqua : QColor(Qt::white), text);
  } else {
    setArea(promptArea_, Qt::white, QString());
  }
  // Painted and handed to the display now, so that the prompt's time is that of its frame.
  promptArea_->repaint();
  platform::syncWithDisplay();
}

void TrialPage::showPhase(trials::Phase phase) {
  switch (phase) {
    case trials::Phase::LetGo:
      setArea(promptArea_, Qt::white, u"スイッチから手を放してください"_s);
      break;
    case trials::Phase::Hold:
      setArea(promptArea_, Qt::white, u"スイッチを押したままにしてください"_s);
      break;
    case trials::Phase::Waiting:
      setArea(promptArea_, Qt::white, u"合図を待ってください…"_s);
      break;
    case trials::Phase::Finished:
      setArea(promptArea_, Qt::white, u"おわり"_s);
      break;
    case trials::Phase::Idle:
    case trials::Phase::Prompted:
      break;
  }
  // test_ is null between the reset and the new test being assigned; a phase reported then changes
  // only the prompt area.
  if (!test_) return;
  const trials::TrialRun& run = test_->run();
  // Recorded trials beyond those counted as done are anticipations: 7 recorded with 5 done shows
  // 2.
  const int anticipations = int(run.trials().size()) - run.trialsDone();
  progress_->setText(running_.test == Test::Repetition
                         ? u"フライング %1 回"_s.arg(anticipations)
                         : u"試行 %1 / %2、フライング %3 回"_s.arg(run.trialsDone())
                               .arg(running_.trialsAsked)
                               .arg(anticipations));
}

void TrialPage::showTrial(const results::Trial& trial) {
  // Numbered from the current row count, so the list must be cleared before a run's trials are
  // shown.
  appendRow(trialsList_, {QString::number(trialsList_->rowCount() + 1),
                          results::outcomeName(trial.outcome), QString::number(trial.ms)});
}

void TrialPage::finished() {
  // Copies the run's trials into running_ before it becomes last_, so last_ holds the whole
  // session.
  running_.trials = test_->run().trials();
  last_ = running_;
  showResults(last_);
  setChoicesEnabled(true);
  startButton_->setFocus();
  // Results are already on screen before saving, so they stay visible even when saving fails.
  if (const auto problem = store_.save(last_)) {
    savedNote_->setText(u"この結果は保存されていません。"_s);
    ui::app().showMessage(problem->saveMessage());
    return;
  }
  savedNote_->setText(u"結果を保存しました。"_s);
  // Rereads users so that a new name joins the list; this happens only after a successful save.
  fillUsers();
  emit sessionSaved();
}

// Rebuilds both tables from the session, replacing the rows added during the run.
void TrialPage::showResults(const results::Session& session) {
  figures_->setRowCount(0);
  for (const auto& [name, value] : results::summaryRows(session))
    appendRow(figures_, {name, value});
  trialsList_->setRowCount(0);
  for (const results::Trial& t : session.trials) showTrial(t);
}

}  // namespace trialpages
