/*
 * Tests platform::DesktopShell on a fake desktop. A temporary bin folder is put first on PATH and
 * holds a shell-script xdg-open, which appends each argument to a file and exits with a status the
 * test chooses. A FakePortal can take the portal's bus name and answer OpenURI calls. The shell
 * gets a callback that counts failures. Opener runs and failure reports arrive later, so tests
 * wait with waitUntil and then keep processing events a while to catch late extras. main creates
 * the QGuiApplication before the tests run.
 */
#include "platform/desktop_shell.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>
#include <chrono>
#include <memory>

#include "tests/support/scoped_env.h"
#include "tests/support/wait_until.h"

using platform::DesktopShell;
using test_support::waitUntil;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// An unreadable or missing file reads as empty, so a check before the opener runs sees no lines.
QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeScript(const QString& path, const QByteArray& text) {
  QFile script(path);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly)) << path.toStdString();
  script.write("#!/bin/sh\n" + text);
  script.close();
  // Owner read, write and execute only; without execute the PATH lookup would skip it.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A desktop whose opener (xdg-open, first on PATH) notes each thing it is asked to open,
// one a line, and then ends with the status the test chose; and a shell that counts the
// failures it is told of.
class ShellOnADesktop : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(QDir(scratch.path()).mkpath("bin"));
    // Held in a unique_ptr so a test can swap in another PATH.
    path = std::make_unique<ScopedEnv>(
        "PATH", (scratch.filePath("bin") + ":" + qEnvironmentVariable("PATH")).toStdString());
    ASSERT_NO_FATAL_FAILURE(openerEndsWith(0));
  }

  void openerEndsWith(int status) {
    // printf '%s\n' puts each argument on its own line, and ">>" appends, so several runs add up
    // in one file.
    writeScript(scratch.filePath("bin/xdg-open"), "printf '%s\\n' \"$@\" >>\"" + opened().toUtf8() +
                                                      "\"\nexit " + QByteArray::number(status) +
                                                      "\n");
  }
  QString opened() const { return scratch.filePath("opened"); }
  QByteArray openedLines() const { return contentOf(opened()); }
  // Counts lines, and each call here passes one argument, so n lines mean at least n runs.
  bool openerHasRun(int times) const { return openedLines().count('\n') >= times; }

  QTemporaryDir scratch;
  std::unique_ptr<ScopedEnv> path;
  int failures = 0;
  // Each failure the shell reports adds one; tests compare this to the failures they expect.
  DesktopShell shell{[this] { ++failures; }};
};

TEST_F(ShellOnADesktop, OpensWebAddressesThroughTheDesktopsOpener) {
  const QString pages[] = {"http://example.org/", "https://example.org/help/page one.html?a=1#top"};
  QByteArray expected;
  // One after the other: openers started together may write in either order.
  for (const QString& page : pages) {
    EXPECT_TRUE(shell.openUrl(page)) << page.toStdString();
    expected += page.toUtf8() + '\n';
    ASSERT_TRUE(waitUntil([&] { return openedLines() == expected; }, 30s))
        << openedLines().toStdString();
  }
  // Gives a late failure report time to arrive before the count is checked.
  test_support::processEventsFor(200ms);
  EXPECT_EQ(failures, 0);
}

TEST_F(ShellOnADesktop, RefusesEverythingThatIsNotAWebAddress) {
  const QString refused[] = {
      "",
      "file:///etc/passwd",
      "/usr/bin/xterm",
      "xterm -e rm -rf ~",
      "mailto:someone@example.org",
      "javascript:alert(1)",
      "ftp://example.org/",
      "www.example.org",
      "http:/example.org",
      " http://example.org",
      "HTTP://EXAMPLE.ORG",
      "httpx://example.org",
  };
  // Covers other schemes, bare paths and commands, a leading space, and an upper-case scheme.
  for (const QString& text : refused) {
    EXPECT_FALSE(shell.openUrl(text)) << '"' << text.toStdString() << '"';
  }
  test_support::processEventsFor(200ms);
  // The opener never ran, since its output file was never created.
  EXPECT_FALSE(QFile::exists(opened()));
  EXPECT_EQ(failures, 0) << "a refused text is no page that failed to open";
}

TEST_F(ShellOnADesktop, OpensAShippedPageByItsFullPathAndToldOfOneThatIsNotThere) {
  const QString page = scratch.filePath("help folder/page.html");
  ASSERT_TRUE(QDir().mkpath(scratch.filePath("help folder")));
  // An empty file is enough, since only the file's existence is checked.
  QFile(page).open(QIODevice::WriteOnly);

  EXPECT_TRUE(shell.openPage(page));
  ASSERT_TRUE(waitUntil([&] { return openerHasRun(1); }, 30s));
  EXPECT_EQ(openedLines(), page.toUtf8() + "\n");
  EXPECT_EQ(failures, 0);

  EXPECT_FALSE(shell.openPage(scratch.filePath("help folder/missing.html")));
  // A folder is refused like a missing file.
  EXPECT_FALSE(shell.openPage(scratch.filePath("help folder")));
  // Unlike a refused web address, a page that is not there counts as a failure.
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(openedLines().count('\n'), 1);
}

// As xdg-open ends on a desktop without a browser.
TEST_F(ShellOnADesktop, AnOpenerThatEndsWithAFailureIsToldOncePerPage) {
  ASSERT_NO_FATAL_FAILURE(openerEndsWith(3));
  EXPECT_TRUE(shell.openUrl("https://example.org/"));
  // Exit status 3 becomes one failure for the one page.
  ASSERT_TRUE(waitUntil([&] { return failures == 1; }, 30s));
  test_support::processEventsFor(200ms);
  EXPECT_EQ(failures, 1);
}

// On this test's session bus no portal answers, so the opener is the one way left.
TEST_F(ShellOnADesktop, WithoutAnOpenerEveryPageIsToldAsFailed) {
  QFile::remove(scratch.filePath("bin/xdg-open"));
  // The old PATH is restored first, then replaced; in the other order the old restore would undo
  // the new value.
  path.reset();
  path = std::make_unique<ScopedEnv>("PATH", scratch.filePath("bin").toStdString());
  shell.openUrl("https://example.org/");
  ASSERT_TRUE(waitUntil([&] { return failures == 1; }, 30s));
  test_support::processEventsFor(200ms);
  EXPECT_EQ(failures, 1);
}

TEST_F(ShellOnADesktop, StartsAProgramWithItsArgumentsInItsFolderWithoutWaitingForIt) {
  const QString folder = scratch.path() + "/help folder";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString launcher = folder + "/autorun";
  // Writes where it runs, the words it got one a line, and whether the test had already
  // gone on (the go file) when it started writing.
  ASSERT_NO_FATAL_FAILURE(
      writeScript(launcher,
                  "for i in $(seq 300); do [ -e go ] && break; sleep 0.05; done\n"
                  "{ [ -e go ] && echo go || echo no-go; pwd; for a in \"$@\"; do printf '%s\\n' "
                  "\"$a\"; done; } > out.tmp\n"
                  "mv out.tmp out.txt\n"));

  // Words with spaces, a semicolon, a command substitution, quotes and a glob; each must arrive as
  // one argument, unchanged.
  const QStringList arguments = {"PochiponSwitchMenuSub.html", "two words", "semi;colon",
                                 "$(touch injected)",          "'quoted'",  "*"};
  ASSERT_TRUE(shell.startDetached(launcher, arguments, folder));
  // go is created only after startDetached returns; had the call waited for the script, the first
  // line would read no-go.
  QFile(folder + "/go").open(QIODevice::WriteOnly);

  const QByteArray expected =
      "go\n" + QDir(folder).canonicalPath().toUtf8() + "\n" + arguments.join('\n').toUtf8() + "\n";
  EXPECT_TRUE(waitUntil([&] { return QFile::exists(folder + "/out.txt"); }, 30s));
  EXPECT_EQ(contentOf(folder + "/out.txt"), expected);
  // The command substitution was passed as text and never run.
  EXPECT_FALSE(QFile::exists(folder + "/injected"));
  EXPECT_EQ(failures, 0);
}

TEST_F(ShellOnADesktop, AMissingProgramIsAFailure) {
  EXPECT_FALSE(shell.startDetached(scratch.path() + "/autorun", {"page.html"}, scratch.path()));
  EXPECT_EQ(failures, 1);
}

// A browser started through the shell stays open when the tester ends.
TEST_F(ShellOnADesktop, AProgramStillRunningOutlivesTheShell) {
  const QString pidFile = scratch.filePath("pid");
  // The script writes its own pid through a temporary file, then execs sleep, so that pid stays
  // the running program.
  ASSERT_NO_FATAL_FAILURE(
      writeScript(scratch.filePath("browser"), "echo $$ >\"" + pidFile.toUtf8() +
                                                   ".tmp\"\n"
                                                   "mv \"" +
                                                   pidFile.toUtf8() + ".tmp\" \"" +
                                                   pidFile.toUtf8() + "\"\nexec sleep 600\n"));
  auto shortLived = std::make_unique<DesktopShell>([this] { ++failures; });
  ASSERT_TRUE(shortLived->startDetached(scratch.filePath("browser"), {}, scratch.path()));
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(pidFile); }, 30s));
  const pid_t browser = contentOf(pidFile).trimmed().toInt();
  ASSERT_GT(browser, 0);

  // Destroys the shell while the program runs; kill with signal 0 only checks that the process
  // still exists.
  shortLived.reset();
  EXPECT_EQ(::kill(browser, 0), 0) << "the program ended with the shell";
  ::kill(browser, SIGKILL);
  EXPECT_EQ(failures, 0);
}

// The desktop portal's OpenURI interface, on a connection of its own to the test's session
// bus: it notes each web address and the file behind each descriptor it is handed, and
// answers each request, on the request object the caller named, with the chosen response.
class FakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")

 public:
  // Uses a bus connection of its own named "portal", takes the portal object path and service
  // name, and answers with the given response code.
  explicit FakePortal(uint response) : response_(response) {
    EXPECT_TRUE(bus_.isConnected());
    EXPECT_TRUE(bus_.registerObject("/org/freedesktop/portal/desktop", this,
                                    QDBusConnection::ExportAllSlots));
    EXPECT_TRUE(bus_.registerService("org.freedesktop.portal.Desktop"));
  }
  // Frees the service name and the connection, so the next case's portal can take the name.
  ~FakePortal() override {
    bus_.unregisterService("org.freedesktop.portal.Desktop");
    QDBusConnection::disconnectFromBus(bus_.name());
  }
  QStringList opened;

 public slots:
  QDBusObjectPath OpenURI(const QString&, const QString& uri, const QVariantMap& options) {
    opened << uri;
    return answer(options);
  }
  QDBusObjectPath OpenFile(const QString&, const QDBusUnixFileDescriptor& file,
                           const QVariantMap& options) {
    // The descriptor was passed into this process, so its /proc/self/fd link gives the file the
    // caller opened.
    opened
        << QFileInfo(u"/proc/self/fd/"_s + QString::number(file.fileDescriptor())).symLinkTarget();
    return answer(options);
  }

 private:
  QDBusObjectPath answer(const QVariantMap& options) {
    // Builds the request path from the caller's unique bus name, minus its leading ':' and with
    // '.' turned into '_', plus the caller's handle_token.
    QString sender = message().service().mid(1);
    sender.replace(u'.', u'_');
    const QString request = u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/' +
                            options.value(u"handle_token"_s).toString();
    // Queued, so the Response signal is sent after this method's reply.
    QTimer::singleShot(0, this, [this, request] {
      QDBusMessage response =
          QDBusMessage::createSignal(request, u"org.freedesktop.portal.Request"_s, u"Response"_s);
      // The response code, then an empty results map.
      response << response_ << QVariantMap();
      bus_.send(response);
    });
    return QDBusObjectPath(request);
  }

  uint response_;
  QDBusConnection bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"portal"_s);
};

struct PortalCase {
  const char* name;
  uint response;
  bool openerRuns;
};

// The portal opens pages and web addresses first; the desktop's opener only where the
// portal reports it could not, and not where the user cancelled the portal's choice.
TEST_F(ShellOnADesktop, OpensThroughTheDesktopPortalFirst) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus for the test";
  const PortalCase cases[] = {
      {"the portal opened it", 0, false},
      {"the user cancelled the choice", 1, false},
      {"the portal could not open it", 2, true},
  };
  const QString page = scratch.filePath("help folder/page.html");
  ASSERT_TRUE(QDir().mkpath(scratch.filePath("help folder")));
  QFile(page).open(QIODevice::WriteOnly);
  int openerRuns = 0;
  for (const PortalCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePortal portal(c.response);
    // Waits until the name shows on the test's own connection, so the shell's calls reach this
    // portal.
    ASSERT_TRUE(waitUntil(
        [] {
          return QDBusConnection::sessionBus().interface()->isServiceRegistered(
              u"org.freedesktop.portal.Desktop"_s);
        },
        10s));
    EXPECT_TRUE(shell.openUrl(u"https://example.org/help"_s));
    EXPECT_TRUE(shell.openPage(page));
    ASSERT_TRUE(waitUntil([&] { return portal.opened.size() == 2; }, 30s));
    EXPECT_EQ(portal.opened,
              QStringList({u"https://example.org/help"_s, QFileInfo(page).canonicalFilePath()}));
    if (c.openerRuns) {
      // Adds two lines per failing case, one for the web address and one for the page, so the
      // count adds up across cases.
      openerRuns += 2;
      ASSERT_TRUE(waitUntil([&] { return openerHasRun(openerRuns); }, 30s))
          << openedLines().toStdString();
    }
    // Extra time so an unwanted late opener run would show in the count.
    test_support::processEventsFor(300ms);
    EXPECT_EQ(openedLines().count('\n'), openerRuns) << openedLines().toStdString();
  }
  // Even when the portal cannot open something, the opener succeeds, so no failure is reported.
  EXPECT_EQ(failures, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Created before the tests so the shell and D-Bus have an application and event loop.
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "desktop_shell_test.moc"
