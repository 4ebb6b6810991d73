#pragma once

#include <QString>
#include <functional>

#include "ui/control.h"

namespace ui {

// Multi-line plain-text box: both scroll bars, no word wrap, a read-only switch, and a
// maximum length that limits only what the user types or pastes (0 = no limit).
class TextBox : public Control {
 public:
  explicit TextBox(Control& parent);
  QString text() const;
  void setText(const QString& text);
  bool readOnly() const;
  void setReadOnly(bool on);
  int maxLength() const { return maxLength_; }
  void setMaxLength(int characters);
  // Selection in characters of text().
  int selStart() const;
  void setSelStart(int position);  // leaves an empty selection there
  int selLength() const;
  void setSelLength(int length);
  QString selText() const;
  // Whether the user changed the text since it was last set from code.
  bool modified() const;
  void setSunkenBorder(bool on);

 private:
  class Editor;
  Editor* editor_;
  int maxLength_ = 0;
};

}  // namespace ui
