/*
 * Wraps a QPlainTextEdit as a TextBox control and applies the length limit only to what the user
 * adds. The Editor intercepts key presses, paste and drop, and input-method commits, and cuts each
 * to room(), which it works out from the owner's maxLength, the document length and the current
 * selection. The TextBox methods map the selection start and length onto QTextCursor positions,
 * clamping them into the text. setText clears the modified flag, so modified() reports only later
 * edits.
 */
#include "ui/text_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

namespace ui {

// Limits only what the user puts in (typing, pasting, dropping, input methods); text set
// from code is taken whole.
class TextBox::Editor : public QPlainTextEdit {
 public:
  Editor(QWidget* parent, const TextBox& owner) : QPlainTextEdit(parent), owner_(owner) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // With wrapping off, long lines scroll sideways rather than folding.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus to the next control instead of inserting a tab character.
    setTabChangesFocus(true);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Only a key whose text would overrun the room is handled here: with room 2, a three-character
    // text inserts its first two; with no room it inserts nothing but still swallows the key.
    if (insertsText(*event) && room() < event->text().size()) {
      const QString fits = event->text().left(std::max(0, room()));
      if (!fits.isEmpty()) textCursor().insertText(fits);
      event->accept();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }

  void insertFromMimeData(const QMimeData* source) override {
    // Non-text data, or text that fits, passes through untouched; otherwise a text-only copy cut
    // to the room is inserted, and the source's other formats are dropped.
    if (!source->hasText() || room() >= source->text().size()) {
      QPlainTextEdit::insertFromMimeData(source);
      return;
    }
    QMimeData fits;
    fits.setText(source->text().left(std::max(0, room())));
    QPlainTextEdit::insertFromMimeData(&fits);
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    const QString commit = event->commitString();
    // The preedit is never limited; only the commit string is cut, and the original preedit,
    // attributes and replacement range are kept.
    if (room() >= commit.size()) {
      QPlainTextEdit::inputMethodEvent(event);
      return;
    }
    QInputMethodEvent fits(event->preeditString(), event->attributes());
    fits.setCommitString(commit.left(std::max(0, room())), event->replacementStart(),
                         event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fits);
  }

 private:
  static bool insertsText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) return false;
    // Return and Enter insert a line break although their text is not printable.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return true;
    // Other keys count as inserting only when every character is printable, so Backspace and
    // control keys reach the base class without a limit.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
  }

  // Characters the user may still add, the selection about to be replaced included.
  int room() const {
    // A maxLength of zero means no limit.
    if (owner_.maxLength() <= 0) return std::numeric_limits<int>::max();
    const QTextCursor cursor = textCursor();
    // characterCount includes the final paragraph separator, hence the minus one. With max 10 and
    // 8 characters, 3 of them selected, room is 10 - (8 - 3) = 5; text set from code may exceed
    // the limit, making room negative, which callers treat as zero.
    const int length = document()->characterCount() - 1;
    return owner_.maxLength() - (length - (cursor.selectionEnd() - cursor.selectionStart()));
  }

  const TextBox& owner_;
};

TextBox::TextBox(Control& parent)
    : Control(new Editor(parentWidget(&parent), *this)), editor_(static_cast<Editor*>(widget())) {
  setSunkenBorder(true);
}

QString TextBox::text() const { return editor_->toPlainText(); }

void TextBox::setText(const QString& text) {
  editor_->setPlainText(text);
  // Text set from code is not a user edit, so the modified flag is cleared after it.
  editor_->document()->setModified(false);
}

bool TextBox::readOnly() const { return editor_->isReadOnly(); }

void TextBox::setReadOnly(bool on) { editor_->setReadOnly(on); }

// Negative values are stored as 0, which room() treats as no limit.
void TextBox::setMaxLength(int characters) { maxLength_ = std::max(0, characters); }

int TextBox::selStart() const { return editor_->textCursor().selectionStart(); }

void TextBox::setSelStart(int position) {
  QTextCursor cursor = editor_->textCursor();
  // The position is clamped into the text, and moving the cursor collapses any selection, so
  // selLength becomes 0.
  cursor.setPosition(std::clamp(position, 0, static_cast<int>(text().size())));
  editor_->setTextCursor(cursor);
}

int TextBox::selLength() const {
  const QTextCursor cursor = editor_->textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TextBox::setSelLength(int length) {
  // The selection is rebuilt from its lower end, so a backward selection becomes forward; the end
  // is clamped between start and the text's end, so a negative length selects nothing.
  const int start = selStart();
  QTextCursor cursor = editor_->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(std::clamp(start + length, start, static_cast<int>(text().size())),
                     QTextCursor::KeepAnchor);
  editor_->setTextCursor(cursor);
}

QString TextBox::selText() const { return text().mid(selStart(), selLength()); }

bool TextBox::modified() const { return editor_->document()->isModified(); }

void TextBox::setSunkenBorder(bool on) {
  editor_->setFrameStyle(on ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

}  // namespace ui
