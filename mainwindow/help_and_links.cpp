// HELP, Quit, the project label and the pointer feedback that goes with them.

#include <QFileInfo>

#include "mainwindow/PochiponSwMain.h"
#include "ui/application.h"
#include "ui/screen_cursor.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Empty while the project has no site of its own: the shipped pages stand in for it.
const QString kHomePage = QStringLiteral(POCHI_HOME_PAGE);
const QString kHelpPageName = u"PochiponSwitchMenuSub.html"_s;
const QString kAboutPageName = u"about.html"_s;
constexpr int kButtonHeight = 25;
constexpr int kButton4TallHeight = 50;

}  // namespace

void TKoroSwitch::Button1Click() {
  // The launcher opens the pages of the folder it is started in.
  const QString helpFolder = shippedFolder() + u"HELP"_s;
  const QString launcher = programFolder() + u"HELP/autorun"_s;
  // A launcher that is there but cannot be started still leaves the user the web help.
  if (QFileInfo(launcher).isFile() &&
      services_.shell.startDetached(launcher, {kHelpPageName}, helpFolder))
    return;
  if (kHomePage.isEmpty()) {
    services_.shell.openPage(helpFolder + u"/"_s + kHelpPageName);
    return;
  }
  ui::app().showMessage(u"HELPをホームページに接続して見ます"_s);
  services_.shell.openUrl(kHomePage + u"/Pochipon/"_s + kHelpPageName);
}

void TKoroSwitch::Button4Click() {
  saveFailureAlreadyShown_ = !SaveSettings();
  close();
  saveFailureAlreadyShown_ = false;
}

void TKoroSwitch::Button4MouseMove(ui::ShiftState, int, int) {
  Button4.setHeight(kButton4TallHeight);
}

void TKoroSwitch::Label1Click() {
  if (kHomePage.isEmpty())
    services_.shell.openPage(shippedFolder() + u"HELP/"_s + kAboutPageName);
  else
    services_.shell.openUrl(kHomePage);
}

void TKoroSwitch::Label1MouseMove(ui::ShiftState, int, int) {
  ui::setScreenCursor(ui::Cursor::HandPoint);
}

void TKoroSwitch::FormMouseMove(ui::ShiftState, int, int) {
  ui::setScreenCursor(ui::Cursor::Arrow);
  Button4.setHeight(kButtonHeight);
  Button1.setHeight(kButtonHeight);
}
