/*
 * Starts the program under test as the desktop's user. A fresh temporary folder gets a copy of the
 * built program folder whose settings file is replaced by one made from the case's settings, and
 * the folder is handed to that user. The program then runs through runuser with a cleared
 * environment, inside a Tester whose log goes to the job's output folder. unmapAndMapAgain acts on
 * the Tester's window through xdotool.
 */
#include "tests/vm/desktop_tester.h"

#include <QFile>

#include <filesystem>
#include <stdexcept>

#include "tests/support/cp932_text.h"
#include "tests/support/x_tools.h"
#include "tests/vm/desktop.h"

using namespace Qt::Literals::StringLiterals;
using test_support::runXTool;

DesktopTester::DesktopTester(const XScreen& screen, const std::vector<StartSetting>& settings,
                             const QStringList& environment)
    : base_(u"/tmp/pochi-case-XXXXXX"_s) {
  // isValid is false when the temporary folder could not be made.
  if (!base_.isValid()) throw std::runtime_error("no temporary folder");
  namespace fs = std::filesystem;
  const QString folder = base_.filePath(u"PochiponSW"_s);
  fs::copy(POCHI_PROGRAM_DIR, folder.toStdString(), fs::copy_options::recursive);
  fs::remove(fs::path(folder.toStdString()) / "PochiponSW.ini");
  QString ini;
  // Each setting gets its own section header, with CRLF line ends; {手ぶれ, 使用する, 0} gives
  // "[手ぶれ]\r\n使用する=0\r\n", written in CP932.
  for (const StartSetting& s : settings)
    ini += u"[%1]\r\n%2=%3\r\n"_s.arg(s.section, s.key, s.value);
  QFile file(folder + u"/PochiponSW.ini"_s);
  if (!file.open(QIODevice::WriteOnly) || file.write(test_support::toCp932(ini)) < 0)
    throw std::runtime_error("the settings file was not written");
  file.close();
  // A portable copy its user may write, as one unpacked in the home folder.
  if (!runXTool(u"chown"_s, {u"-R"_s, desktop::user(), base_.path()}).succeeded)
    throw std::runtime_error("the program folder was not given to the desktop's user");

  // Counts testers across the whole test process, so each run logs to its own file: the first to
  // program-1.log.
  static int runs = 0;
  QStringList command{u"runuser"_s,
                      u"-u"_s,
                      desktop::user(),
                      u"--"_s,
                      u"env"_s,
                      u"-i"_s,
                      u"PATH=/usr/bin:/bin"_s,
                      u"LANG=C.UTF-8"_s,
                      u"XDG_SESSION_TYPE=wayland"_s,
                      u"SDL_AUDIODRIVER=dummy"_s};
  // env -i drops the inherited environment, so the program sees only the fixed variables, the
  // desktop's, the case's, and then runs the program path.
  command << desktop::userEnvironment() << environment << folder + u"/PochiponSW"_s;
  tester_ = std::make_unique<Tester>(screen, command,
                                     desktop::outFolder() + u"/program-%1.log"_s.arg(++runs));
}

void DesktopTester::unmapAndMapAgain() {
  const QString window = QString::number(tester_->window());
  // --sync waits for the unmap to finish before the map is asked for.
  runXTool(u"xdotool"_s, {u"windowunmap"_s, u"--sync"_s, window});
  runXTool(u"xdotool"_s, {u"windowmap"_s, u"--sync"_s, window});
}
