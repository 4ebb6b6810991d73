/*
 * Holds the start-up steps main calls in turn, and the run of the tester. run finds the program
 * and data folders, clears leftovers of killed saves, then builds the switch record, the main
 * window, the notes dialog and the record window opener. These are wired through callbacks that
 * capture each other by reference before Qt's loop runs, so their declaration order decides which
 * outlives which.
 */
#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

#include "app/data_folder.h"
#include "app/record_window_opener.h"
#include "app/save_leftovers.h"
#include "mainwindow/PochiponSwMain.h"
#include "notes/GuaidMain.h"
#include "platform/instance_guard.h"
#include "platform/program_folder.h"
#include "record/switch_record.h"
#include "ui/application.h"
#include "ui/program_title.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

std::unique_ptr<QApplication> createApplication(int& argc, char** argv) {
  // The variable matters only while the application object is built. When the user had not set it,
  // it is removed right after.
  const bool chosen = qEnvironmentVariableIsSet("QT_NO_GLIB");
  if (!chosen) qputenv("QT_NO_GLIB", "1");
  auto application = std::make_unique<QApplication>(argc, argv);
  if (!chosen) qunsetenv("QT_NO_GLIB");
  // The name Qt gives the window as its X11 class and its Wayland app id.
  QCoreApplication::setApplicationName(QStringLiteral(POCHI_APP_ID));
  QGuiApplication::setDesktopFileName(QStringLiteral(POCHI_APP_ID));
  return application;
}

QString secondStartMessage() {
  return u"二重起動は出来ません。"_s + ui::kProgramTitle.toString() +
         u" はすでに実行されています！"_s;
}

void preferX11Platform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
}

bool claimSingleInstance() {
  const auto result = platform::InstanceGuard::acquire(platform::programFileName().toStdString());
  if (result != platform::GuardResult::AlreadyExists) return true;
  // Shown before the title is set, so the caption is the default title.
  ui::app().showMessage(secondStartMessage());
  return false;
}

void useJapaneseQtTexts() {
  // Static because the translator stays installed, as a pointer, for the program's whole life.
  static QTranslator translator;
  if (translator.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);
}

host::Context recordWindowContext(TKoroSwitch& KoroSwitch, record::SwitchRecord& record,
                                  platform::ButtonEvents& buttonEvents) {
  // dataFolder and soundPath are taken once, here. settingsInForce and picturePath ask the main
  // window on each call, so later changes of options or pictures reach the record window.
  return {
      .record = record,
      .settingsInForce = [&KoroSwitch] { return KoroSwitch.reactionSettings(); },
      .dataFolder = KoroSwitch.dataFolder(),
      .mainWindow = KoroSwitch.widget(),
      .controller = &KoroSwitch.services().controller,
      .buttonEvents = &buttonEvents,
      .mainWindowService = &KoroSwitch,
      .sound = &KoroSwitch.services().sound,
      .soundPath = KoroSwitch.reactionSoundPath(),
      .picturePath = [&KoroSwitch](int n) { return KoroSwitch.SwitchState.PicturePath[n - 1]; }};
}

int run(platform::Services services, platform::ButtonEvents& buttonEvents) {
  try {
    ui::app().setTitle(ui::kProgramTitle.toString());
    const QString programFolder = platform::programFolder();
    const QString dataFolder = dataFolderFor(programFolder);
    removeLeftoversOfSaves(dataFolder);
    record::SwitchRecord record;
    record.listenTo(buttonEvents);
    TKoroSwitch KoroSwitch(services, programFolder, dataFolder);
    KoroSwitch.observeSwitches(record);
    record.setSettingsSource([&KoroSwitch] { return KoroSwitch.reactionSettings(); });
    TGuaid Guaid(services.shell, dataFolder);
    KoroSwitch.ShowSwitchNotes = Guaid.openerOver(KoroSwitch);
    // Declared after KoroSwitch and record, so the opener and its window are destroyed first,
    // while the references in its context are still alive.
    RecordWindowOpener recordWindow(programFolder,
                                    recordWindowContext(KoroSwitch, record, buttonEvents));
    KoroSwitch.ShowRecord = [&recordWindow] { recordWindow.open(); };
    KoroSwitch.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    ui::app().showException(error);
  }
  return 0;
}

}  // namespace app
