// The pages the tester opens through the desktop's opener (xdg-open): the shipped help page
// through the help launcher, the page about the tester from the project label while the
// project has no site, and a message when the opener finds no browser.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/desktop_shell.h"
#include "tests/e2e/tester_case.h"
#include "tests/e2e/text_ink.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// How far the first line of an error box's text, right of the box's icon, is from the
// text drawn here: below 0.1 when it is the text.
double errorTextDifference(const XScreen& screen, XWindow box, const QString& text) {
  const QImage band = firstLineOfText(screen.grab(screen.clientArea(box)));
  if (band.isNull()) return 1;
  const QColor background = band.pixelColor(0, 0);
  const auto columnHasInk = [&](int x) {
    for (int y = 0; y < band.height(); ++y)
      if (std::abs(band.pixelColor(x, y).lightness() - background.lightness()) > 60) return true;
    return false;
  };
  int x = 0;
  while (x < band.width() && !columnHasInk(x)) ++x;  // up to the icon
  while (x < band.width() && columnHasInk(x)) ++x;   // past it
  return inkDifference(band.copy(x, 0, band.width() - x, band.height()),
                       drawnText(text, QGuiApplication::font(), background));
}

// The desktop's opener, first on the program's PATH: it notes what it is asked to open and
// ends with the status in its status file, 0 when there is none.
class Pages : public TesterCase {
 protected:
  Pages() {
    QFile opener(desktop.filePath(u"xdg-open"_s));
    if (opener.open(QIODevice::WriteOnly))
      opener.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >>\"" + opened().toUtf8() +
                   "\"\nexit $(cat \"" + statusFile().toUtf8() + "\" 2>/dev/null || echo 0)\n");
    opener.close();
    QFile::setPermissions(opener.fileName(), QFile::ReadOwner | QFile::ExeOwner);
    environment = {{u"PATH"_s, desktop.path() + u':' + qEnvironmentVariable("PATH")},
                   {u"BROWSER"_s, std::nullopt}};
  }

  QString opened() const { return desktop.filePath(u"opened"_s); }
  QString statusFile() const { return desktop.filePath(u"status"_s); }
  QByteArray openedPages() const {
    QFile file(opened());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void openerFindsNoBrowser() {
    QFile status(statusFile());
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.write("3\n");  // xdg-open's status when it finds no program for the page
  }

  QTemporaryDir desktop;
};

TEST_F(Pages, HelpAndTheProjectLabelOpenTheShippedPages) {
  const QString helpFolder = QDir(folder.filePath(u"HELP"_s)).canonicalPath();
  struct Case {
    const char* what;
    places::Place place;
    QString page;
  };
  std::vector<Case> cases{
      {"HELP, through its launcher", places::help, helpFolder + u"/PochiponSwitchMenuSub.html"_s}};
  if (QStringLiteral(POCHI_HOME_PAGE).isEmpty())
    cases.push_back({"the project label, without a site", places::projectLabel,
                     folder.filePath(u"HELP/about.html"_s)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(opened());
    tester->click(c.place.point());
    ASSERT_TRUE(waitUntil([&] { return openedPages().endsWith('\n'); }, 20s)) << tester->log();
    EXPECT_EQ(openedPages(), c.page.toUtf8() + '\n');
    EXPECT_TRUE(QFile::exists(c.page));
  }
  EXPECT_TRUE(tester->dialogs().empty()) << "a message came up";
}

TEST_F(Pages, HelpOnADesktopWithoutABrowserSaysSo) {
  ASSERT_NO_FATAL_FAILURE(openerFindsNoBrowser());
  tester->click(places::help.point());
  const auto message = tester->waitForDialog(20s);
  ASSERT_TRUE(message) << "nothing shown; the program said:\n" << tester->log();
  EXPECT_EQ(screen.title(*message), Tester::title());
  double difference = 1;
  waitUntil(
      [&] {
        difference = errorTextDifference(screen, *message, platform::cannotOpenPageMessage());
        return difference < 0.1;
      },
      10s);
  EXPECT_LT(difference, 0.1) << "a different text";
  ASSERT_NO_FATAL_FAILURE(steps::answer(*tester, *message));
  EXPECT_TRUE(waitUntil([&] { return tester->dialogs().empty(); }, 10s));
  EXPECT_TRUE(screen.answersPing(tester->window(), 5s));
}

}  // namespace
