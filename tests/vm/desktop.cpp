#include "tests/vm/desktop.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;
using test_support::runXTool;

namespace desktop {

QString user() { return qEnvironmentVariable("POCHI_VM_USER"); }

QStringList userEnvironment() {
  QStringList environment{u"HOME="_s + qEnvironmentVariable("POCHI_VM_HOME")};
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
    environment << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
  return environment;
}

QString outFolder() { return qEnvironmentVariable("POCHI_VM_OUT"); }

QString wevLogPath() { return outFolder() + u"/wev.log"_s; }

test_support::ToolRun swaymsg(const QStringList& arguments) {
  return runXTool(u"swaymsg"_s, arguments);
}

bool focusWev() {
  // A click of a new pointer device lands where the seat's pointer is: inside wev, left of
  // where the tester's window floats. Coming from wev's title bar it enters wev anew, so
  // that a pointer wev bound since then has it too.
  return swaymsg({u"[app_id=\"wev\"] focus"_s}).succeeded &&
         swaymsg({u"seat seat0 cursor set 100 10"_s}).succeeded &&
         swaymsg({u"seat seat0 cursor set 100 400"_s}).succeeded;
}

bool swayHasInput(const QString& name) {
  const auto inputs = QJsonDocument::fromJson(swaymsg({u"-t"_s, u"get_inputs"_s}).output.toUtf8());
  for (const auto& input : inputs.array())
    if (input.toObject().value(u"name"_s).toString() == name) return true;
  return false;
}

bool swayHasOpen(const QString& node) {
  const QString sway = qEnvironmentVariable("POCHI_SWAY_PID");
  const QDir fds(u"/proc/"_s + sway + u"/fd"_s);
  for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
    if (QFile::symLinkTarget(fds.filePath(fd)) == node) return true;
  return false;
}

QString udevProperties(const QString& node) {
  return runXTool(u"udevadm"_s, {u"info"_s, u"--query=property"_s, u"--name="_s + node}).output;
}

QString libinputDescription(const QString& name) {
  const QString all = runXTool(u"libinput"_s, {u"list-devices"_s}).output;
  // One block of lines per device, the first naming it.
  for (const QString& block : all.split(u"\n\n"_s))
    if (block.startsWith(u"Device:"_s) &&
        block.section(u'\n', 0, 0).section(u':', 1).trimmed() == name)
      return block;
  return {};
}

}  // namespace desktop
