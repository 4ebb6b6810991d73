// The HELP and Quit buttons, the project labels and the pointer feedback, driven by
// pointer moves and clicks on the real window, as a user makes them.

#include <gmock/gmock.h>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <utility>

#include "tests/mainwindow/window_fixture.h"
#include "ui/screen_cursor.h"

using namespace Qt::Literals::StringLiterals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Empty while the project has no site: the shipped pages are opened instead.
const std::string kHomePage = POCHI_HOME_PAGE;
const std::string kWebHelpPage = kHomePage + "/Pochipon/PochiponSwitchMenuSub.html";
const QString kHelpMessage = u"HELPをホームページに接続して見ます"_s;

// The main window with every message box noted in the platform log, so its place among
// the shell calls shows.
class HelpAndLinks : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    messages.shown.clear();
    messages.whileShown = [this](const Message& message) {
      fake->log.note("message " + message.text.toStdString());
    };
    showWindow();
    // The pointer starts outside the window: a move to where it already is is no move,
    // and the last test may have left it on the very point this one moves to.
    pointerTo(QPoint(-1, -1));
    ui::setScreenCursor(ui::Cursor::Default);
  }

  void TearDown() override {
    ui::setScreenCursor(ui::Cursor::Default);
    MainWindowTest::TearDown();
  }

  QWindow* screenWindow() const { return window->widget()->windowHandle(); }

  // The middle of a control, in the window's coordinates.
  QPoint middleOf(const ui::Control& control) const {
    return control.widget()->mapTo(window->widget(), control.widget()->rect().center());
  }

  // A point where the pointer is over `owner` itself and none of its children: the
  // bare window surface for the form, the empty part of a group box.
  QPoint bareSpotOf(const ui::Control& owner) const {
    QWidget* form = window->widget();
    QWidget* wanted = owner.widget() == form ? nullptr : owner.widget();
    const QRect area(owner.widget()->mapTo(form, QPoint(0, 0)), owner.widget()->size());
    for (int y = area.top() + 2; y < area.bottom(); y += 3)
      for (int x = area.left() + 2; x < area.right(); x += 3)
        if (form->childAt(x, y) == wanted) return {x, y};
    ADD_FAILURE() << "no bare spot found";
    return {};
  }

  // The pointer moves to the point through the window system, so the move lands on
  // whatever lies under it there.
  void pointerTo(QPoint at) { QTest::mouseMove(screenWindow(), at); }
  void clickAt(QPoint at) { QTest::mouseClick(screenWindow(), Qt::LeftButton, {}, at); }

  // The shape every window of the program shows, or nothing without an override.
  static std::optional<Qt::CursorShape> shownCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor) return std::nullopt;
    return cursor->shape();
  }

  void makeHelpFile(const QString& name) {
    ASSERT_TRUE(QDir(programFolder()).mkpath(u"HELP"_s));
    QFile file(programFolder() + u"HELP/"_s + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
};

struct HelpCase {
  const char* name;
  std::function<void()> prepare;
  bool launcherStarts;
  bool launcherTried;
  bool webHelp;
};

TEST_F(HelpAndLinks, HelpStartsTheLauncherOrShowsTheMessageThenTheWebHelpPage) {
  const HelpCase table[] = {
      {"launcher in the help folder", [this] { makeHelpFile(u"autorun"_s); }, true, true, false},
      {"no help folder", [] {}, true, false, true},
      {"help folder without the launcher",
       [this] { makeHelpFile(u"PochiponSwitchMenuSub.html"_s); }, true, false, true},
      {"a folder in the launcher's place",
       [this] { ASSERT_TRUE(QDir(programFolder()).mkpath(u"HELP/autorun"_s)); }, true, false, true},
      {"launcher that cannot be started", [this] { makeHelpFile(u"autorun"_s); }, false, true,
       true},
  };
  for (const HelpCase& row : table) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    row.prepare();
    fake->shell.setStartDetachedResult(row.launcherStarts);

    clickAt(middleOf(window->Button1));

    std::vector<std::string> expected;
    if (row.launcherTried) {
      const std::string help = (programFolder() + u"HELP"_s).toStdString();
      expected.push_back("startDetached " + help + "/autorun [PochiponSwitchMenuSub.html] in " +
                         help);
    }
    if (row.webHelp && kHomePage.empty()) {
      const std::string help = (programFolder() + u"HELP"_s).toStdString();
      expected.push_back("openPage " + help + "/PochiponSwitchMenuSub.html");
      EXPECT_THAT(messages.shown, IsEmpty()) << "no site to connect to";
    } else if (row.webHelp) {
      expected.push_back("message " + kHelpMessage.toStdString());
      expected.push_back("openUrl " + kWebHelpPage);
      EXPECT_THAT(messages.shown, ElementsAre(Message{ui::app().title(), kHelpMessage}));
    }
    EXPECT_THAT(fake->log.texts(), ElementsAreArray(expected));
  }
}

TEST_F(HelpAndLinks, EitherProjectLabelOpensTheHomePageOrWithoutOneTheShippedPageAboutTheTester) {
  const std::string opened =
      kHomePage.empty() ? "openPage " + (programFolder() + u"HELP/about.html"_s).toStdString()
                        : "openUrl " + kHomePage;
  for (ui::Label* label : {&window->Label1, &window->Label4}) {
    SCOPED_TRACE(label->text().toStdString());
    fake->log.clear();
    clickAt(middleOf(*label));
    EXPECT_THAT(fake->log.texts(), ElementsAre(opened));
  }
  EXPECT_THAT(messages.shown, IsEmpty());
}

// Where the pointer goes next, and the cursor every window shows once it is there.
struct PointerStep {
  const char* where;
  std::function<QPoint()> point;
  std::optional<Qt::CursorShape> shown;
};

TEST_F(HelpAndLinks, CursorOverrideHoldsUntilTheLabelsOrTheBareSurfaceChangeIt) {
  const auto over = [this](auto control) {
    return [this, control] { return middleOf((*window).*control); };
  };
  const auto bareSurface = [this] { return bareSpotOf(*window); };
  const auto emptyGroupBox = [this] { return bareSpotOf(window->GroupBox1); };
  const auto hand = Qt::PointingHandCursor, arrow = Qt::ArrowCursor;

  const PointerStep steps[] = {
      {"a control before any label", over(&TKoroSwitch::JikkouBtn), std::nullopt},
      {"the project label", over(&TKoroSwitch::Label1), hand},
      {"a button", over(&TKoroSwitch::JikkouBtn), hand},
      {"a check box", over(&TKoroSwitch::TebureChkBox), hand},
      {"a picture in its panel", over(&TKoroSwitch::Image3), hand},
      {"the empty part of a group box", emptyGroupBox, hand},
      {"the bare window surface", bareSurface, arrow},
      {"a radio button", over(&TKoroSwitch::OshiteHannouRadioButton), arrow},
      {"the switch count box", over(&TKoroSwitch::SW_Kazu), arrow},
      {"the other project label", over(&TKoroSwitch::Label4), hand},
      {"the HELP button", over(&TKoroSwitch::Button1), hand},
      {"the bare window surface again", bareSurface, arrow},
  };
  for (const PointerStep& step : steps) {
    SCOPED_TRACE(step.where);
    pointerTo(step.point());
    EXPECT_EQ(shownCursor(), step.shown);
  }
}

TEST_F(HelpAndLinks, QuitGrowsUnderThePointerAndShrinksOnlyOverTheBareSurface) {
  ui::Button& quit = window->Button4;
  const std::pair<const char*, std::function<QPoint()>> path[] = {
      {"the Quit button", [&] { return middleOf(quit); }},
      {"straight onto the HELP button", [this] { return middleOf(window->Button1); }},
      {"the project label", [this] { return middleOf(window->Label1); }},
      {"the empty part of a group box", [this] { return bareSpotOf(window->GroupBox1); }},
  };
  for (const auto& [where, point] : path) {
    SCOPED_TRACE(where);
    pointerTo(point());
    EXPECT_EQ(quit.height(), 50);
    EXPECT_EQ(quit.top(), 24);
  }
  // The tall button covers what was bare surface below it: the pointer goes round it.
  pointerTo(bareSpotOf(*window));
  EXPECT_EQ(quit.height(), 25);
  EXPECT_EQ(quit.top(), 24);
  EXPECT_EQ(window->Button1.height(), 25);
}

// A disabled control hands the pointer to its parent: over one that lies on the window,
// the pointer is over the window's own surface.
TEST_F(HelpAndLinks, OverADisabledControlOnTheWindowThePointerIsOverTheBareSurface) {
  TKoroSwitch& w = *window;
  const struct {
    const char* over;
    std::function<void()> prepare;
    ui::Control& target;
    bool asTheSurface;
  } cases[] = {
      {"the disabled tremor bar", {}, w.TebureBar, true},
      {"a disabled event choice", {}, w.Event_Tab, true},
      {"the tremor box, disabled by release reaction",
       [&] { clickAt(middleOf(w.HanasiteHannouRadioButton)); }, w.TebureChkBox, true},
      {"the disabled Execute button, whose parent is Panel13", {}, w.JikkouBtn, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.over);
    if (c.prepare) c.prepare();
    ui::Control& target = c.target;
    ASSERT_FALSE(target.enabled());
    pointerTo(middleOf(window->Button4));
    pointerTo(middleOf(window->Label1));
    ASSERT_EQ(window->Button4.height(), 50);
    ASSERT_EQ(shownCursor(), Qt::PointingHandCursor);

    pointerTo(middleOf(target));
    if (c.asTheSurface) {
      EXPECT_EQ(shownCursor(), Qt::ArrowCursor);
      EXPECT_EQ(window->Button4.height(), 25);
      EXPECT_EQ(window->Button1.height(), 25);
    } else {
      EXPECT_EQ(shownCursor(), Qt::PointingHandCursor);
      EXPECT_EQ(window->Button4.height(), 50);
    }
  }
}

TEST_F(HelpAndLinks, QuitSavesThenClosesTheWindowWhichSavesAgainAndEndsTheProgram) {
  const QString settingsFile = programFolder() + u"PochiponSW.ini"_s;
  // A change of the user's, clicked on the box's indicator at its left end.
  const bool tremorFilter = !window->TebureChkBox.checked();
  clickAt(window->TebureChkBox.widget()->mapTo(window->widget(), QPoint(8, 8)));
  ASSERT_EQ(window->TebureChkBox.checked(), tremorFilter);

  // No file before Quit; at closing it must be there from the button's own save, and
  // taking it away then shows whether closing writes it once more.
  ASSERT_TRUE(QFile::remove(settingsFile));
  std::optional<bool> savedBeforeClosing;
  const auto formClose = window->onClose;
  window->onClose = [&] {
    savedBeforeClosing = QFile::exists(settingsFile);
    QFile::remove(settingsFile);
    formClose();
  };

  QTimer::singleShot(0, [this] { clickAt(middleOf(window->Button4)); });
  // A window that stays open would keep the loop running: end it as a failure instead.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(30000);
  EXPECT_EQ(QApplication::exec(), 0);

  EXPECT_EQ(savedBeforeClosing, std::optional<bool>(true));
  EXPECT_FALSE(window->widget()->isVisible());
  ASSERT_TRUE(QFile::exists(settingsFile));
  EXPECT_THAT(messages.shown, IsEmpty());

  const TKoroSwitch next(fake->services(), programFolder());
  EXPECT_EQ(next.TebureChkBox.checked(), tremorFilter);
}

}  // namespace
