// What the controls tell assistive tools, read through Qt's accessibility as a screen
// reader's bridge reads them, with the accessibility bus switched on so that Qt sends its
// events.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <initializer_list>
#include <vector>

#include "test_host.h"
#include "ui/choice_controls.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

// A missing interface is recorded as a failure, but the test goes on with the pointer it got.
QAccessibleInterface* readerOf(const ui::Control& control) {
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control.widget());
  EXPECT_NE(reader, nullptr);
  return reader;
}

// Reads the accessible name as a screen reader would ask for it, which may differ from the
// control's caption once an accessible name is set.
QString nameOf(const ui::Control& control) { return readerOf(control)->text(QAccessible::Name); }
QString descriptionOf(const ui::Control& control) {
  return readerOf(control)->text(QAccessible::Description);
}

// One recorded event. `checkedChanged` is true only for a `StateChanged` event whose changed
// states include checked, and the defaulted `==` lets a test compare whole expected lists.
struct Heard {
  QObject* object;
  QAccessible::Event type;
  bool checkedChanged;
  bool operator==(const Heard&) const = default;
};

// Every accessibility event Qt sends while the test runs, instead of to the bus.
class AccessibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    // The wait runs the event loop in 20 ms steps for up to ten seconds, because Qt finds the bus
    // asynchronously and sends no events until it is active.
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 10000) QTest::qWait(20);
    ASSERT_TRUE(QAccessible::isActive()) << "Qt did not find the accessibility bus";
    // The list is static and outlives each fixture, so events left over from an earlier test are
    // dropped first.
    heard().clear();
    // The lambda captures nothing, because Qt's update handler is a plain function pointer. That
    // is why it reaches the list through the static `heard()` rather than through the fixture.
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      const bool checked =
          event->type() == QAccessible::StateChanged &&
          static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
      heard().push_back({event->object(), event->type(), checked});
    });
  }
  // Removing the handler returns Qt to delivering events itself, so later tests stop appending to
  // the shared list.
  void TearDown() override { QAccessible::installUpdateHandler(nullptr); }

  // A function-local static is used so that the capture-free handler has somewhere to store what
  // it hears.
  static std::vector<Heard>& heard() {
    static std::vector<Heard> events;
    return events;
  }
  // The events of one kind about one widget.
  static std::vector<Heard> heardAbout(const ui::Control& control, QAccessible::Event type) {
    std::vector<Heard> about;
    // Events are matched by widget pointer, so an event about the group box or a sibling is not
    // counted for this control.
    for (const Heard& h : heard())
      if (h.object == control.widget() && h.type == type) about.push_back(h);
    return about;
  }

  ui_test::Host host;
};

// A press action sent through the accessibility interface must act like a user click: check the
// pressed button, uncheck its sibling, run `onClick` once, and announce both changes.
TEST_F(AccessibilityTest, RadioButtonsReadAsRadioButtonsThatAScreenReaderCanPress) {
  ui::GroupBox group(host, QStringLiteral("スイッチを"));
  ui::RadioButton press(group, QStringLiteral("押して反応"));
  ui::RadioButton release(group, QStringLiteral("放して反応"));
  int releaseClicks = 0;
  release.onClick = [&] { ++releaseClicks; };
  // `press` is checked first so that the two buttons start with different checked states to read.
  press.setChecked(true);

  for (ui::RadioButton* radio : {&press, &release}) {
    EXPECT_EQ(readerOf(*radio)->role(), QAccessible::RadioButton);
    EXPECT_TRUE(readerOf(*radio)->state().checkable);
  }
  EXPECT_EQ(nameOf(press), QStringLiteral("押して反応"));
  EXPECT_EQ(nameOf(release), QStringLiteral("放して反応"));
  EXPECT_TRUE(readerOf(press)->state().checked);
  EXPECT_FALSE(readerOf(release)->state().checked);
  // The group box that holds them names them.
  const auto labels = readerOf(release)->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("スイッチを"));

  // Cleared so that only the events caused by the press action are counted below.
  heard().clear();
  QAccessibleActionInterface* actions = readerOf(release)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(release.checked());
  EXPECT_FALSE(press.checked());
  EXPECT_EQ(releaseClicks, 1);
  EXPECT_TRUE(readerOf(release)->state().checked);
  EXPECT_FALSE(readerOf(press)->state().checked);
  // One `StateChanged` event each: for `release`, which became checked, and for `press`, which it
  // unchecked.
  EXPECT_EQ(heardAbout(release, QAccessible::StateChanged).size(), 1u);
  EXPECT_EQ(heardAbout(press, QAccessible::StateChanged).size(), 1u);

  // A disabled button must stop offering the press action, so a screen reader cannot trigger it.
  release.setEnabled(false);
  EXPECT_FALSE(readerOf(release)->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::pressAction()));
}

// The lamp counts as lit only while its colour equals the lit colour, and only a flip between lit
// and dark is announced.
TEST_F(AccessibilityTest, ALampPanelIsCheckedWhileLitAndSaysSoAtEachChange) {
  ui::Panel lamp(host, QStringLiteral("スイッチ３"));
  ui::Panel plain(host);
  // White is set before the lit colour, so the lamp starts dark and the first step is a real
  // change.
  lamp.setColor(Qt::white);
  lamp.setLitColor(QColor(0, 255, 255));
  EXPECT_EQ(readerOf(lamp)->role(), QAccessible::Pane);
  EXPECT_EQ(nameOf(lamp), QStringLiteral("スイッチ３"));
  EXPECT_TRUE(readerOf(lamp)->state().checkable);
  // A panel with no caption is not checkable and has an empty name.
  EXPECT_FALSE(readerOf(plain)->state().checkable);
  EXPECT_EQ(nameOf(plain), QString());

  // Traced: cyan from dark lights it and is told; cyan again changes nothing; white darkens it and
  // is told; yellow is neither lit nor a flip, so it is silent; cyan from yellow lights it again.
  const struct {
    const char* step;
    QColor color;
    bool lit;
    bool told;
  } steps[] = {
      {"lights", QColor(0, 255, 255), true, true},
      {"lit again", QColor(0, 255, 255), true, false},
      {"goes dark", Qt::white, false, true},
      {"another colour that is not the lit one", Qt::yellow, false, false},
      {"lights from there", QColor(0, 255, 255), true, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    heard().clear();
    lamp.setColor(s.color);
    EXPECT_EQ(lamp.lit(), s.lit);
    EXPECT_EQ(readerOf(lamp)->state().checked, s.lit);
    EXPECT_EQ(descriptionOf(lamp), s.lit ? QStringLiteral("点灯") : QStringLiteral("消灯"));
    std::vector<Heard> told;
    // The expected event has `checkedChanged` set, so a `StateChanged` about some other state
    // would not match.
    if (s.told) told.push_back({lamp.widget(), QAccessible::StateChanged, true});
    EXPECT_EQ(heardAbout(lamp, QAccessible::StateChanged), told);
    // Each flip also changes the description between the lit and dark texts, so exactly one
    // `DescriptionChanged` is expected with it.
    EXPECT_EQ(heardAbout(lamp, QAccessible::DescriptionChanged).size(), s.told ? 1u : 0u);
  }
  // A name set on the control stands over its caption.
  lamp.setAccessibleName(QStringLiteral("ランプ"));
  EXPECT_EQ(nameOf(lamp), QStringLiteral("ランプ"));
}

// The description is the file name given with the picture, or a fixed no-picture text while there
// is none.
TEST_F(AccessibilityTest, APictureSaysItsFileNameOrThatItHasNone) {
  ui::Image image(host);
  image.setAccessibleName(QStringLiteral("スイッチ２の画像"));
  EXPECT_EQ(readerOf(image)->role(), QAccessible::Graphic);
  EXPECT_EQ(nameOf(image), QStringLiteral("スイッチ２の画像"));
  EXPECT_EQ(descriptionOf(image), QStringLiteral("画像なし"));

  heard().clear();
  // Any non-null image will do. The 4×4 red fill only makes it a real picture.
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  image.setPicture(picture, QStringLiteral("ねこ.jpg"));
  EXPECT_EQ(descriptionOf(image), QStringLiteral("ねこ.jpg"));
  EXPECT_EQ(heardAbout(image, QAccessible::DescriptionChanged).size(), 1u);
  // Setting a null image without a name brings back the no-picture description.
  image.setPicture(QImage());
  EXPECT_EQ(descriptionOf(image), QStringLiteral("画像なし"));
}

// The role and modal state are read from inside `showModal`'s event loop. A zero-delay timer fires
// there, records them, then closes the form, which lets `showModal` return.
TEST_F(AccessibilityTest, AFormIsAWindowAndADialogWhileShownModally) {
  ui::Form form(QStringLiteral("ご案内"));
  form.setClientSize(300, 200);
  EXPECT_EQ(readerOf(form)->role(), QAccessible::Window);
  EXPECT_EQ(nameOf(form), QStringLiteral("ご案内"));
  QAccessible::Role whileModal = QAccessible::NoRole;
  bool modalState = false;
  QTimer::singleShot(0, [&] {
    whileModal = readerOf(form)->role();
    modalState = readerOf(form)->state().modal;
    form.close();
  });
  form.showModal();
  EXPECT_EQ(whileModal, QAccessible::Dialog);
  EXPECT_TRUE(modalState);
  // Once `showModal` has returned, the form reads as a plain window again.
  EXPECT_EQ(readerOf(form)->role(), QAccessible::Window);
}

// For these controls the roles, names and values come from Qt's own accessibility support, without
// any of the wrappers' own readings.
TEST_F(AccessibilityTest, QtsOwnReadingsStandWhereTheyAreRight) {
  ui::CheckBox box(host, QStringLiteral("手ぶれ対策"));
  ui::Button button(host, QStringLiteral("終了"));
  ui::TrackBar bar(host);
  bar.setRange(1, 11);
  bar.setPosition(4);
  bar.setAccessibleName(QStringLiteral("無視する時間"));
  bar.setAccessibleDescription(QStringLiteral("無視する時間を調整して下さい"));
  ui::Label label(host, QStringLiteral("スイッチ数"));
  ui::ComboBox count(host);
  count.setText(QStringLiteral(" 8"));
  // The label is tied to the combo box, so it should be the combo box's `Label` relation and not
  // be read as its name.
  label.setNamedControl(count);

  EXPECT_EQ(readerOf(box)->role(), QAccessible::CheckBox);
  EXPECT_EQ(nameOf(box), QStringLiteral("手ぶれ対策"));
  EXPECT_EQ(readerOf(button)->role(), QAccessible::Button);
  EXPECT_EQ(nameOf(button), QStringLiteral("終了"));
  EXPECT_EQ(readerOf(bar)->role(), QAccessible::Slider);
  EXPECT_EQ(nameOf(bar), QStringLiteral("無視する時間"));
  EXPECT_EQ(descriptionOf(bar), QStringLiteral("無視する時間を調整して下さい"));
  ASSERT_NE(readerOf(bar)->valueInterface(), nullptr);
  // The value interface reports the bar's position and the range set above: 4 within 1 to 11.
  EXPECT_EQ(readerOf(bar)->valueInterface()->currentValue().toInt(), 4);
  EXPECT_EQ(readerOf(bar)->valueInterface()->minimumValue().toInt(), 1);
  EXPECT_EQ(readerOf(bar)->valueInterface()->maximumValue().toInt(), 11);
  // On Linux a combo box reads as its text, and the label that names it is told apart.
  EXPECT_EQ(readerOf(count)->role(), QAccessible::ComboBox);
  EXPECT_EQ(readerOf(count)->text(QAccessible::Value), QStringLiteral(" 8"));
  const auto labels = readerOf(count)->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->object(), label.widget());
}

// What Qt read of a control's widget goes with the widget: a later widget at the same
// address must never be read as the old one.
TEST_F(AccessibilityTest, AGoneControlLeavesNothingInQtsReadings) {
  // The ids are taken while the controls exist. Leaving the inner scope destroys all three
  // controls, after which each id must resolve to nothing.
  std::vector<QAccessible::Id> ids;
  {
    ui::Panel panel(host, QStringLiteral("スイッチ１"));
    ui::CheckBox box(host, QStringLiteral("手ぶれ対策"));
    ui::ComboBox count(host);
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{&panel, &box, &count})
      ids.push_back(QAccessible::uniqueId(readerOf(*c)));
  }
  for (const QAccessible::Id id : ids) EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

}  // namespace
