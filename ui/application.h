#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace ui {

class ClockService;

// The application object: its title, the message box, the default exception display
// through which every handler runs, and the clock that timers use.
class Application {
 public:
  // Shows a modal box with the caption and text and returns once it is closed.
  // Tests install their own to see the text and answer without blocking.
  using MessagePresenter = std::function<void(const QString& caption, const QString& text)>;

  static Application& instance();

  // Before a title is set: the program's file name cut at its first dot,
  // every letter after the first in lower case.
  QString title() const;
  void setTitle(const QString& title);

  void showMessage(const QString& text);
  void setMessagePresenter(MessagePresenter presenter);  // empty = the real modal box

  // Runs a handler; an exception that escapes it is shown in a modal box and
  // swallowed, so no exception ever crosses Qt.
  void invoke(const std::function<void()>& handler) noexcept;
  // Shows the exception's UTF-8 text; running out of memory is told in Japanese.
  void showException(const std::exception& error) noexcept;
  // Shows an error's text in the box the exception display uses.
  void showError(const QString& text) noexcept;

  ClockService& clock() const;
  void setClock(ClockService* clock);  // nullptr = the real clock

 private:
  Application() = default;
  QString title_;
  bool titleSet_ = false;
  MessagePresenter presenter_;
  ClockService* clock_ = nullptr;
};

inline Application& app() { return Application::instance(); }

// Default title rule, shared with the single-instance message shown before a title exists.
QString defaultTitleFor(const QString& programFileName);

}  // namespace ui
