#include "ui/application.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

#include "platform/program_folder.h"
#include "ui/clock.h"

namespace ui {

namespace {

void showModalBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok);
  box.exec();
}

const QString& unknownErrorText() {
  static const QString text = QStringLiteral("不明なエラーが発生しました。");
  return text;
}

// The library's own text for it is English ("std::bad_alloc").
QString textOf(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("メモリが足りません。");
  return QString::fromUtf8(error.what());
}

}  // namespace

Application& Application::instance() {
  static Application application;
  return application;
}

QString defaultTitleFor(const QString& programFileName) {
  QString title = programFileName.section(QLatin1Char('.'), 0, 0);
  if (title.size() > 1) title = title.left(1) + title.mid(1).toLower();
  return title;
}

QString Application::title() const {
  return titleSet_ ? title_ : defaultTitleFor(platform::programFileName());
}

void Application::setTitle(const QString& title) {
  title_ = title;
  titleSet_ = true;
  // Not Qt's application display name: on X11 Qt would append it to every window
  // title, and the notes dialog's caption must stay its own. The main window's caption
  // is this title, which is what task bars show.
}

void Application::showMessage(const QString& text) {
  if (presenter_)
    presenter_(title(), text);
  else
    showModalBox(QMessageBox::NoIcon, title(), text);
}

void Application::setMessagePresenter(MessagePresenter presenter) {
  presenter_ = std::move(presenter);
}

void Application::invoke(const std::function<void()>& handler) noexcept {
  try {
    if (handler) handler();
  } catch (const std::exception& error) {
    showException(error);
  } catch (...) {
    try {
      showMessage(unknownErrorText());
    } catch (...) {
    }
  }
}

void Application::showException(const std::exception& error) noexcept {
  try {
    showError(textOf(error));
  } catch (...) {
    // Nothing is left to show an error with; the loop must go on all the same.
  }
}

void Application::showError(const QString& text) noexcept {
  try {
    if (presenter_)
      presenter_(title(), text);
    else
      showModalBox(QMessageBox::Critical, title(), text);
  } catch (...) {
    // Nothing is left to show an error with; the loop must go on all the same.
  }
}

ClockService& Application::clock() const { return clock_ ? *clock_ : realClock(); }

void Application::setClock(ClockService* clock) { clock_ = clock; }

}  // namespace ui
