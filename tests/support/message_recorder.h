#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "ui/application.h"

namespace ui_test {

struct ShownMessage {
  QString caption;
  QString text;
  bool operator==(const ShownMessage&) const = default;
};

// Stands in for the modal message box while alive: records each box and answers it at once.
class MessageRecorder {
 public:
  MessageRecorder() {
    ui::app().setMessagePresenter([this](const QString& caption, const QString& text) {
      shown.push_back({caption, text});
      if (whileShown) whileShown(shown.back());
    });
  }
  ~MessageRecorder() { ui::app().setMessagePresenter({}); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // The texts of the boxes shown, in order.
  std::vector<QString> texts() const {
    std::vector<QString> out;
    for (const ShownMessage& message : shown) out.push_back(message.text);
    return out;
  }

  std::vector<ShownMessage> shown;
  // Runs while a box would be open, once it is recorded.
  std::function<void(const ShownMessage&)> whileShown;
};

// Puts every timer created while alive on the given clock.
class ClockInstalled {
 public:
  explicit ClockInstalled(ui::ClockService& clock) { ui::app().setClock(&clock); }
  ~ClockInstalled() { ui::app().setClock(nullptr); }
  ClockInstalled(const ClockInstalled&) = delete;
  ClockInstalled& operator=(const ClockInstalled&) = delete;
};

}  // namespace ui_test
