#include "platform/desktop_shell.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <thread>

using platform::DesktopShell;

namespace {

// Stands in for the desktop's browser and file opener: records what it was asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kSchemes[] = {"http", "https", "file", "mailto", "ftp", "javascript"};
  UrlRecorder() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~UrlRecorder() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

QByteArray waitForFile(const QString& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!QFile::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not written)");
}

}  // namespace

TEST(DesktopShell, OpensWebAddresses) {
  UrlRecorder browser;
  DesktopShell shell;
  const QString pages[] = {"http://example.org/", "https://example.org/help/page one.html?a=1#top"};
  for (const QString& page : pages) {
    EXPECT_TRUE(shell.openUrl(page)) << page.toStdString();
  }
  ASSERT_EQ(browser.opened.size(), 2);
  EXPECT_EQ(browser.opened[0], QUrl("http://example.org/"));
  EXPECT_EQ(browser.opened[1], QUrl("https://example.org/help/page one.html?a=1#top"));
}

TEST(DesktopShell, RefusesEverythingThatIsNotAWebAddress) {
  UrlRecorder browser;
  DesktopShell shell;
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
  for (const QString& text : refused) {
    EXPECT_FALSE(shell.openUrl(text)) << '"' << text.toStdString() << '"';
  }
  EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(DesktopShell, StartsAProgramWithItsArgumentsInItsFolderWithoutWaitingForIt) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString folder = scratch.path() + "/help folder";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString launcher = folder + "/autorun";
  {
    // Writes where it runs, the words it got one a line, and whether the test had
    // already gone on (the go file) when it started writing.
    QFile script(launcher);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\n"
        "for i in $(seq 300); do [ -e go ] && break; sleep 0.05; done\n"
        "{ [ -e go ] && echo go || echo no-go; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > out.tmp\n"
        "mv out.tmp out.txt\n");
  }
  ASSERT_TRUE(QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner));

  const QStringList arguments = {"PochiponSwitchMenuSub.html", "two words", "semi;colon",
                                 "$(touch injected)", "'quoted'", "*"};
  DesktopShell shell;
  ASSERT_TRUE(shell.startDetached(launcher, arguments, folder));
  QFile(folder + "/go").open(QIODevice::WriteOnly);

  const QByteArray expected = "go\n" + QDir(folder).canonicalPath().toUtf8() + "\n" +
                              arguments.join('\n').toUtf8() + "\n";
  EXPECT_EQ(waitForFile(folder + "/out.txt"), expected);
  EXPECT_FALSE(QFile::exists(folder + "/injected"));
}

TEST(DesktopShell, AMissingProgramIsAFailure) {
  QTemporaryDir scratch;
  DesktopShell shell;
  EXPECT_FALSE(shell.startDetached(scratch.path() + "/autorun", {"page.html"}, scratch.path()));
}

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "desktop_shell_test.moc"
