/*
 * Builds the record window's test pages from the host context: 履歴 always, and テスト only when there
 * is a controller, connected so that each kept test refreshes the history. Each optional service
 * in the context becomes a closure that copes with its absence, so the test page never checks for
 * them itself.
 */
#include "trialpages/trial_pages.h"

#include <QFileInfo>
#include <QTabWidget>
#include <memory>

#include "host/main_window_service.h"
#include "results/results_store.h"
#include "trialpages/history_page.h"
#include "trialpages/trial_page.h"
#include "trials/prompt_sound.h"
#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

namespace trialpages {

void addTrialPages(QTabWidget& pages, const host::Context& context) {
  const QString database = results::ResultsStore::pathIn(context.dataFolder);
  auto* history = new HistoryPage(database);
  // Without a controller to read (a window on its own) only the kept tests are shown.
  if (context.controller) {
    // The closure below shares this sound, keeping it alive as long as the context's copy. With no
    // player the pointer stays empty and the closure does nothing.
    std::shared_ptr<trials::PromptSound> sound;
    if (context.sound)
      sound = std::make_shared<trials::PromptSound>(*context.sound, context.soundPath);
    TrialPagesContext trials{*context.controller,
                             ui::app().clock(),
                             [service = context.mainWindowService] {
                               return service ? service->holdReading() : nullptr;
                             },
                             database,
                             context.settingsInForce,
                             [paths = context.picturePath](int n) {
                               return paths ? QFileInfo(paths(n)).fileName() : QString();
                             },
                             [sound] {
                               if (sound) sound->play();
                             },
                             context.buttonEvents};
    auto* test = new TrialPage(std::move(trials));
    QObject::connect(test, &TrialPage::sessionSaved, history, &HistoryPage::refresh);
    pages.addTab(test, u"テスト(&T)"_s);
  }
  pages.addTab(history, u"履歴(&H)"_s);
}

}  // namespace trialpages
