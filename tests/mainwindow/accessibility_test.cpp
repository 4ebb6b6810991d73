// The main window as a screen reader finds it through Qt's accessibility: every control's
// role, name and description, the values and checked states as the user changes them, and
// the panels lighting as their switches react, each change told as it happens.

#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <optional>
#include <vector>

#include "tests/mainwindow/window_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Looks up Qt's accessible interface for the control's widget. A null result fails the test
// through EXPECT_NE but is still returned, so callers that go on to use it, like the loop in
// EveryControlSaysWhatItIs, check it again themselves.
QAccessibleInterface* readerOf(const ui::Control& control) {
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control.widget());
  EXPECT_NE(reader, nullptr);
  return reader;
}

// One accessibility event as the update handler saw it. checkedChanged is true only for a
// StateChanged event whose changed states include checked.
struct Heard {
  QObject* object;
  QAccessible::Event type;
  bool checkedChanged;
  bool operator==(const Heard&) const = default;
};

// A function-local static, because the handler given to installUpdateHandler is a plain function
// pointer and so cannot capture anything. It outlives each test, which is why SetUp clears it.
std::vector<Heard>& heard() {
  static std::vector<Heard> events;
  return events;
}

class Accessibility : public MainWindowTest {
 protected:
  void SetUp() override {
    // Polls every 20 ms for up to 10 seconds until Qt reports accessibility active, and fails with
    // a message if it never does. Every check here reads what Qt's accessibility gives out.
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 10000) QTest::qWait(20);
    ASSERT_TRUE(QAccessible::isActive()) << "Qt did not find the accessibility bus";
    MainWindowTest::SetUp();
    showWindow();
    // Cleared after showWindow, so each test hears only the events its own actions cause, not
    // those of the window appearing.
    heard().clear();
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      // The cast is reached only after the StateChanged test has passed, thanks to short-circuit
      // evaluation.
      const bool checked =
          event->type() == QAccessible::StateChanged &&
          static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
      heard().push_back({event->object(), event->type(), checked});
    });
  }
  void TearDown() override {
    // Takes the recording handler out before the window is torn down, so events from the teardown
    // do not land in heard().
    QAccessible::installUpdateHandler(nullptr);
    MainWindowTest::TearDown();
  }

  // What was told about the panels, in order: which one and whether it is lit now.
  std::vector<std::pair<int, bool>> panelChangesHeard() const {
    std::vector<std::pair<int, bool>> changes;
    // Matches each heard event against every panel widget. The lit flag comes from the panel's
    // state now, not at the time of the event: a light followed by an unlight would read as two
    // entries that both say false.
    for (const Heard& h : heard()) {
      for (int n = 0; n < engine::kSwitchCount; ++n) {
        ui::Panel& panel = *window->panels()[n];
        if (h.object == panel.widget() && h.type == QAccessible::StateChanged && h.checkedChanged)
          changes.push_back({n + 1, readerOf(panel)->state().checked});
      }
    }
    return changes;
  }
};

// The expected reading of one control. An empty description skips the check, while QString()
// demands an empty description; control only labels failures.
struct Reading {
  const char* control;
  ui::Control* of;
  QAccessible::Role role;
  QString name;
  std::optional<QString> description;  // nothing: whatever Qt has
};

TEST_F(Accessibility, EveryControlSaysWhatItIs) {
  TKoroSwitch& w = *window;
  using A = QAccessible;
  std::vector<Reading> readings = {
      {"the window", &w, A::Window, u"「ぽちぽちテスター。」"_s, {}},
      {"Label1", &w.Label1, A::StaticText, u"「ころりんパッド。」"_s, {}},
      {"Label6", &w.Label6, A::StaticText, u"Ver 1.0"_s, {}},
      {"Label4", &w.Label4, A::StaticText, u"プロジェクト"_s, {}},
      {"Image9", &w.Image9, A::Graphic, u"ぽちぽちテスター。"_s, {}},
      {"Panel13, a bare holder", &w.Panel13, A::Pane, QString(), QString()},
      {"JikkouBtn", &w.JikkouBtn, A::Button, u"実行"_s, {}},
      {"GroupBox1", &w.GroupBox1, A::Grouping, u"スイッチを"_s, {}},
      {"OshiteHannouRadioButton", &w.OshiteHannouRadioButton, A::RadioButton, u"押して反応"_s, {}},
      {"HanasiteHannouRadioButton",
       &w.HanasiteHannouRadioButton,
       A::RadioButton,
       u"放して反応"_s,
       {}},
      {"GroupBox3", &w.GroupBox3, A::Grouping, u"手ぶれ対策"_s, {}},
      {"Label3", &w.Label3, A::StaticText, u"無視する時間を調整して下さい"_s, {}},
      {"GroupBox2", &w.GroupBox2, A::Grouping, u"スイッチが放しにくい"_s, {}},
      {"Label2", &w.Label2, A::StaticText, u"放すまでの時間を調整して下さい"_s, {}},
      {"HanasenaiChkBox", &w.HanasenaiChkBox, A::CheckBox, u"スイッチが放しにくい"_s, {}},
      {"TebureChkBox", &w.TebureChkBox, A::CheckBox, u"手ぶれ対策"_s, {}},
      {"HanasenaiBar", &w.HanasenaiBar, A::Slider, u"放すまでの時間"_s,
       u"放すまでの時間を調整して下さい"_s},
      {"TebureBar", &w.TebureBar, A::Slider, u"無視する時間"_s, u"無視する時間を調整して下さい"_s},
      {"Button1", &w.Button1, A::Button, u"HELP"_s, {}},
      {"Button4", &w.Button4, A::Button, u"終了"_s, {}},
      {"EventSelect", &w.EventSelect, A::CheckBox, u"反応時のイベント"_s, {}},
      {"Event_Tab", &w.Event_Tab, A::RadioButton, u"TAB"_s, {}},
      {"Event_Enter", &w.Event_Enter, A::RadioButton, u"ENTER"_s, {}},
      {"Event_Space", &w.Event_Space, A::RadioButton, u"SPACE"_s, {}},
      {"Event_LClick", &w.Event_LClick, A::RadioButton, u"左クリック"_s, {}},
      {"SoundChkBox", &w.SoundChkBox, A::CheckBox, u"反応時に音を出す"_s, {}},
      {"Panel15, a bare holder", &w.Panel15, A::Pane, QString(), QString()},
      {"Label7", &w.Label7, A::StaticText, u"スイッチ数"_s, {}},
      // On Linux a combo box reads as its text; its label is told as a relation.
      {"SW_Kazu", &w.SW_Kazu, A::ComboBox, w.SW_Kazu.text(), {}},
  };
  // Eight full-width digits give the captions, so digits[0] yields "スイッチ１". This needs
  // kSwitchCount to be no more than eight.
  const QString digits = u"１２３４５６７８"_s;
  for (int n = 0; n < engine::kSwitchCount; ++n) {
    const QString caption = u"スイッチ"_s + digits[n];
    // At start every panel reads as unlit and every picture as having no image.
    readings.push_back({"a panel", w.panels()[n], A::Pane, caption, u"消灯"_s});
    readings.push_back(
        {"a picture", w.images()[n], A::Graphic, caption + u"の画像"_s, u"画像なし"_s});
  }
  for (const Reading& r : readings) {
    // Two traces, so a failure names both the control and the name it was expected to have.
    SCOPED_TRACE(r.control);
    SCOPED_TRACE(r.name.toStdString());
    QAccessibleInterface* reader = readerOf(*r.of);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), r.role);
    EXPECT_EQ(reader->text(QAccessible::Name), r.name);
    if (r.description) {
      EXPECT_EQ(reader->text(QAccessible::Description), *r.description);
    }
  }

  // SW_Kazu's name is its own text, so its caption is checked through the Label relation, which
  // must hold exactly one entry.
  const auto labels = readerOf(w.SW_Kazu)->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->text(QAccessible::Name), u"スイッチ数"_s);
  // In the initial state the sound checkbox is hidden and the Tab choice is disabled.
  EXPECT_TRUE(readerOf(w.SoundChkBox)->state().invisible);
  EXPECT_TRUE(readerOf(w.Event_Tab)->state().disabled);
}

TEST_F(Accessibility, TrackBarsTellTheirStepAndChecksTheirState) {
  TKoroSwitch& w = *window;
  click(w.TebureChkBox);
  EXPECT_TRUE(readerOf(w.TebureChkBox)->state().checked);
  // Cleared after the checkbox click, so only events caused by the key presses are counted below.
  heard().clear();
  for (int i = 0; i < 2; ++i) QTest::keyClick(w.TebureBar.widget(), Qt::Key_Right);
  ASSERT_EQ(w.TebureBar.position(), 3);
  QAccessibleValueInterface* value = readerOf(w.TebureBar)->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 3);
  EXPECT_EQ(value->minimumValue().toInt(), 1);
  EXPECT_EQ(value->maximumValue().toInt(), 11);
  const auto valueChanges = std::count_if(heard().begin(), heard().end(), [&](const Heard& h) {
    return h.object == w.TebureBar.widget() && h.type == QAccessible::ValueChanged;
  });
  // Each of the two Right presses must be told as its own ValueChanged.
  EXPECT_EQ(valueChanges, 2);

  // Choosing release reaction also unchecks and disables the tremor checkbox, as the assertions
  // require.
  click(w.HanasiteHannouRadioButton);
  EXPECT_TRUE(readerOf(w.HanasiteHannouRadioButton)->state().checked);
  EXPECT_FALSE(readerOf(w.OshiteHannouRadioButton)->state().checked);
  EXPECT_FALSE(readerOf(w.TebureChkBox)->state().checked);
  EXPECT_TRUE(readerOf(w.TebureChkBox)->state().disabled);
}

TEST_F(Accessibility, APanelIsCheckedWhileLitAndEachChangeIsTold) {
  TKoroSwitch& w = *window;
  // With the script always(4) in place, one 20 ms clock step turns Panel3 cyan, and only that
  // panel changes.
  fake->controller.setScript(fakes::always(4));
  clock.advance(20);
  ASSERT_EQ(w.Panel3.color(), QColor(0, 255, 255));
  EXPECT_TRUE(readerOf(w.Panel3)->state().checked);
  EXPECT_EQ(readerOf(w.Panel3)->text(QAccessible::Description), u"点灯"_s);
  EXPECT_FALSE(readerOf(w.Panel2)->state().checked);
  EXPECT_EQ(panelChangesHeard(), (std::vector<std::pair<int, bool>>{{3, true}}));

  heard().clear();
  // The switch is still held, so no event of any kind may be told, not merely no panel change.
  clock.advance(20);
  EXPECT_TRUE(heard().empty()) << "the panel stays lit while its switch is held";

  // always(0) lets go. Because heard was cleared earlier, panelChangesHeard lists only the panel
  // going out.
  fake->controller.setScript(fakes::always(0));
  clock.advance(20);
  ASSERT_EQ(w.Panel3.color(), QColor(255, 255, 255));
  EXPECT_FALSE(readerOf(w.Panel3)->state().checked);
  EXPECT_EQ(readerOf(w.Panel3)->text(QAccessible::Description), u"消灯"_s);
  EXPECT_EQ(panelChangesHeard(), (std::vector<std::pair<int, bool>>{{3, false}}));
}

TEST_F(Accessibility, APictureTellsItsFileName) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::green);
  // An 8×8 green BMP is saved into the program folder, and the setting points switch 2 at it by
  // full path.
  const QString path = programFolder() + u"みどり.bmp"_s;
  ASSERT_TRUE(picture.save(path, "BMP"));
  window.reset();
  writeSettings(programFolder(), u"[挿入絵]\r\nスイッチ２="_s + path + u"\r\n"_s);
  // A fresh window is built so its constructor reads the rewritten settings. Image2 must then
  // describe only the file's name, while Image1, which has no entry, says 画像なし.
  window = std::make_unique<TKoroSwitch>(fake->services(), programFolder());
  EXPECT_EQ(readerOf(window->Image2)->text(QAccessible::Description), u"みどり.bmp"_s);
  EXPECT_EQ(readerOf(window->Image1)->text(QAccessible::Description), u"画像なし"_s);
}

}  // namespace
