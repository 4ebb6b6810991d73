// Event mode under a real window manager: Execute minimises the tester, which stays in
// event mode however many events are processed, until the window is shown again.

#include "tests/mainwindow/window_fixture.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_manager_wait.h"
#include "tests/support/x_tools.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString xprop(const QString& window, const QString& property) {
  return test_support::runXTool(u"xprop"_s, {u"-id"_s, window, property}).output;
}

void xdotool(const QStringList& arguments) { test_support::runXTool(u"xdotool"_s, arguments); }

// What the window manager says of the window: iconified or normal.
bool iconic(const QString& window) { return xprop(window, u"WM_STATE"_s).contains(u"Iconic"_s); }

using test_support::waitUntil;

class EventModeUnderWindowManager : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    showWindow();
    window->widget()->window()->activateWindow();
    windowId = QString::number(window->widget()->window()->winId());
    click(window->EventSelect);
    click(window->Event_Space);
    // The user reaches for Execute once the window has settled at its new height: a late
    // exposure of showing or resizing it would end event mode at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()->window()));
    ASSERT_TRUE(waitUntil([&] { return outerHeight() == window->height(); }))
        << "outer height " << outerHeight() << ", wanted " << window->height();
    ASSERT_TRUE(test_support::waitForWindowManager(*window->widget()->window()));
    ASSERT_FALSE(window->SwitchState.EventMode);
  }

  bool iconic() const { return ::iconic(windowId); }
  int outerHeight() const { return window->widget()->window()->frameGeometry().height(); }

  QString windowId;
};

TEST_F(EventModeUnderWindowManager, ExecuteMinimisesAndEventModeLastsUntilRestored) {
  TKoroSwitch& w = *window;
  click(w.JikkouBtn);
  ASSERT_TRUE(w.SwitchState.EventMode);

  ASSERT_TRUE(waitUntil([&] { return iconic(); })) << "the window manager did not iconify it";
  EXPECT_TRUE(w.minimized());
  // Once the window manager is done minimising it, every event that came of the click and
  // of minimising, the repaint of the pressed button included, has been handled.
  ASSERT_TRUE(test_support::waitForWindowManager(*w.widget()->window()));
  EXPECT_TRUE(w.SwitchState.EventMode);
  EXPECT_TRUE(w.SoundChkBox.checked());

  // The user brings the window back, as from the task bar.
  xdotool({u"windowactivate"_s, windowId});
  EXPECT_TRUE(waitUntil([&] { return !w.SwitchState.EventMode; }));
  EXPECT_FALSE(w.SoundChkBox.checked());
  EXPECT_FALSE(iconic());
  EXPECT_EQ(w.SwitchState.EventKey, 32);
}

TEST_F(EventModeUnderWindowManager, ExecuteByEscapeMinimisesToo) {
  QTest::keyClick(window->widget()->window(), Qt::Key_Escape);
  ASSERT_TRUE(window->SwitchState.EventMode);
  EXPECT_TRUE(waitUntil([&] { return iconic(); }));
}

TEST_F(EventModeUnderWindowManager, FrameAsksForACloseBoxOnlyAndAFixedSize) {
  // Motif hints: flags, functions, decorations, ... A window manager that honours them
  // draws no minimise or maximise button; openbox draws its own set regardless.
  const QString hints = xprop(windowId, u"_MOTIF_WM_HINTS"_s);
  const QStringList fields = hints.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
  ASSERT_GE(fields.size(), 3) << hints.toStdString();
  bool ok = false;
  const uint flags = fields[0].trimmed().toUInt(&ok, 16);
  ASSERT_TRUE(ok);
  const uint decorations = fields[2].trimmed().toUInt(&ok, 16);
  ASSERT_TRUE(ok);
  constexpr uint kDecorationsGiven = 0x2, kAll = 0x1, kTitle = 0x8, kMinimise = 0x20,
                 kMaximise = 0x40;
  ASSERT_TRUE(flags & kDecorationsGiven) << hints.toStdString();
  EXPECT_FALSE(decorations & kAll) << hints.toStdString();
  EXPECT_TRUE(decorations & kTitle) << hints.toStdString();
  EXPECT_FALSE(decorations & (kMinimise | kMaximise)) << hints.toStdString();

  const QString size = xprop(windowId, u"WM_NORMAL_HINTS"_s);
  EXPECT_TRUE(size.contains(u"minimum size: 846 by"_s)) << size.toStdString();
  EXPECT_TRUE(size.contains(u"maximum size: 846 by"_s)) << size.toStdString();

  const QString allowed = xprop(windowId, u"_NET_WM_ALLOWED_ACTIONS"_s);
  EXPECT_TRUE(allowed.contains(u"_NET_WM_ACTION_CLOSE"_s)) << allowed.toStdString();
  EXPECT_TRUE(allowed.contains(u"_NET_WM_ACTION_MINIMIZE"_s)) << allowed.toStdString();
  EXPECT_FALSE(allowed.contains(u"_NET_WM_ACTION_MAXIMIZE"_s)) << allowed.toStdString();
  EXPECT_FALSE(allowed.contains(u"_NET_WM_ACTION_RESIZE"_s)) << allowed.toStdString();
}

// The window is mapped in the frame it keeps, so its first exposure at start is the only
// one: Execute pressed as soon as it appears stays in event mode, with the release
// reaction loaded from the settings file as with any other.
using EventModeRightAfterStart = MainWindowTest;

TEST_F(EventModeRightAfterStart, ExecuteAsSoonAsTheWindowAppearsLastsUntilRestored) {
  window.reset();
  writeSettings(programFolder(),
                u"[反応]\r\n押して=0\r\n放して=1\r\n"
                u"[手ぶれ]\r\n使用する=0\r\n[放す]\r\n使用する=0\r\n"
                u"[イベント]\r\n使用する=1\r\nVK_SPACE=1\r\n"_s);
  window = std::make_unique<TKoroSwitch>(fake->services(), programFolder());
  ASSERT_TRUE(window->HanasiteHannouRadioButton.checked());
  ASSERT_TRUE(window->Event_Space.checked());
  showWindow();
  ASSERT_FALSE(HasFatalFailure());
  click(window->JikkouBtn);
  ASSERT_TRUE(window->SwitchState.EventMode);

  const QString windowId = QString::number(window->widget()->window()->winId());
  ASSERT_TRUE(waitUntil([&] { return iconic(windowId); }))
      << "the window manager did not iconify it";
  ASSERT_TRUE(test_support::waitForWindowManager(*window->widget()->window()));
  EXPECT_TRUE(window->SwitchState.EventMode);
  EXPECT_TRUE(window->SoundChkBox.checked());
}

}  // namespace
