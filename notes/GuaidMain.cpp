/*
 * Shows and edits one switch's notes. showNotes loads that switch's file into a read-only box and
 * shows the dialog modally; the edit button unlocks the box. Closing, by the button or by the
 * window's close query, goes through saveNotes, which can keep the dialog open. loaded_ keeps the
 * file's bytes and line-break style for writing back. charactersRefusedFor_ and writeRefusedFor_
 * remember the text of a refusal, so trying again with the same text goes through. The web button
 * walks the links in the text, selecting each one and opening it through the shell.
 */
#include "notes/GuaidMain.h"

#include <utility>

#include "notes/link_finder.h"
#include "ui/application.h"
#include "ui/designed_fonts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Lists the characters that CP932 cannot encode, and warns that a second close replaces them with
// "?".
QString unsavableCharactersMessage(const QString& characters) {
  return u"次の文字はファイルに保存できません：%1\n"
         u"このままもう一度閉じると、これらの文字を「?」にして保存します。"_s.arg(characters);
}

}  // namespace

TGuaid::TGuaid(platform::Shell& shell, QString notesFolder)
    : ui::Form(u"ご案内"_s, ui::kDesignedProportionalFont.toString(), -12),
      Label1(*this, u"スイッチ"_s),
      SW_No(*this, QString()),
      Label3(*this, u"の情報"_s),
      RichEdit1(*this),
      TojiruButton(*this, u"閉じる"_s),
      HenshuuButton(*this, u"編集"_s),
      Button1(*this, u"Web接続"_s),
      shell_(shell),
      notesFolder_(std::move(notesFolder)) {
  // Controls are laid out first, then the box is set up hidden and read-only, then events are
  // wired and FormCreate runs.
  placeControls();
  RichEdit1.setVisible(false);
  RichEdit1.setReadOnly(true);
  RichEdit1.setMaxLength(10);
  RichEdit1.setSunkenBorder(true);
  wireEvents();
  FormCreate();
}

void TGuaid::placeControls() {
  setClientSize(571, 348);

  Label1.setBounds(24, 16, 73, 21);
  SW_No.setBounds(104, 16, 8, 21);
  Label3.setBounds(136, 16, 67, 21);
  for (ui::Label* label : {&Label1, &SW_No, &Label3}) label->setFont(-21, true);

  RichEdit1.setBounds(0, 64, 553, 265);
  RichEdit1.setFont(-16, false);

  TojiruButton.setBounds(496, 8, 59, 49);
  HenshuuButton.setBounds(440, 8, 43, 49);
  Button1.setBounds(360, 8, 73, 49);
  for (ui::Button* button : {&TojiruButton, &HenshuuButton, &Button1}) button->setFont(-16, true);
}

void TGuaid::wireEvents() {
  onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  TojiruButton.onClick = [this] { TojiruButtonClick(); };
  HenshuuButton.onClick = [this] { HenshuuButtonClick(); };
  Button1.onClick = [this] { Button1Click(); };
}

void TGuaid::FormCreate() { HenshuuButton.setCaption(u"編集"_s); }

// Any click makes the box editable and swaps the caption between 編集 and 保存. Nothing is saved here;
// saving happens only in saveNotes.
void TGuaid::HenshuuButtonClick() {
  RichEdit1.setReadOnly(false);
  HenshuuButton.setCaption(HenshuuButton.caption() == u"保存"_s ? u"編集"_s : u"保存"_s);
}

void TGuaid::TojiruButtonClick() {
  // close() raises the close query, which runs saveNotes a second time.
  if (saveNotes()) close();
}

void TGuaid::FormCloseQuery(bool& canClose) { canClose = saveNotes(); }

void TGuaid::Button1Click() {
  const notes::LinkSearch found =
      notes::findNextLink(RichEdit1.text(), RichEdit1.selStart(), RichEdit1.selLength());
  // Selecting the link makes the next click search on from its end. A link that is too long is
  // selected but not opened, because its url is empty.
  if (found.link) {
    RichEdit1.setSelStart(found.link->start);
    RichEdit1.setSelLength(found.link->length);
  }
  if (!found.url.isEmpty()) shell_.openUrl(found.url);
}

QString TGuaid::heading() const { return Label1.text() + SW_No.text() + Label3.text(); }

void TGuaid::loadNotes(const QString& path) {
  notes::NotesContent content = notes::readNotesFile(path);
  RichEdit1.setText(content.text);
  loaded_ = std::move(content);
  charactersRefusedFor_.reset();
  writeRefusedFor_.reset();
}

void TGuaid::showNotes(const QString& number) {
  RichEdit1.setVisible(true);
  // The file loads before SW_No changes. If loading throws, the number shown stays the old one and
  // showModal is never reached. A number that is not valid text becomes 0, giving "0.txt".
  loadNotes(notes::notesFilePath(notesFolder_, number.toInt()));
  SW_No.setText(number);
  RichEdit1.setAccessibleName(heading());
  showModal();
}

std::function<void(const QString& number)> TGuaid::openerOver(const ui::Form& owner) {
  // owner is captured by reference and used on every call.
  return [this, &owner](const QString& number) {
    centerOn(owner);
    showNotes(number);
  };
}

bool TGuaid::saveNotes() {
  // A dialog that never showed notes has none to write.
  if (!loaded_) return true;
  // The path is rebuilt from SW_No, which showNotes sets only after a successful load.
  const QString path = notes::notesFilePath(notesFolder_, SW_No.text().toInt());
  // The caption is reset before any early return, so a refused save still shows 編集.
  HenshuuButton.setCaption(u"編集"_s);
  const std::optional<QByteArray> bytes = bytesToSave();
  if (!bytes) return false;
  try {
    // Closing saves twice (the button, then the close it starts), and notes merely read
    // are saved too: a file that holds these bytes already is not written at all.
    if (!notes::notesFileHolds(path, *bytes)) notes::writeNotesFile(path, *bytes);
  } catch (const notes::FileCreateError&) {
    // Shown once for this text; after that the user may close and give up the save.
    if (writeRefusedFor_ != RichEdit1.text()) {
      writeRefusedFor_ = RichEdit1.text();
      // The first write failure for this text propagates and keeps the dialog open. A second try
      // with the same text ends at the catch and returns true without writing.
      throw;
    }
  }
  // The box locks again only after the save step has gone through.
  RichEdit1.setReadOnly(true);
  return true;
}

std::optional<QByteArray> TGuaid::bytesToSave() {
  // Unchanged text gives back the bytes as read, so notesFileHolds finds them equal and nothing is
  // written.
  if (!RichEdit1.modified()) return loaded_->bytes;
  const QString text = RichEdit1.text();
  // A final line feed is added to non-empty text that lacks one.
  const QString lines = notes::asLines(text);
  if (std::optional<QByteArray> bytes = notes::notesBytes(lines, loaded_->lineBreak)) return bytes;
  // The second close with identical text saves with replacement characters, as the message
  // promised.
  if (charactersRefusedFor_ == text) return notes::notesBytesReplacing(lines, loaded_->lineBreak);
  charactersRefusedFor_ = text;
  ui::app().showMessage(unsavableCharactersMessage(notes::charactersWithoutCp932(text)));
  return std::nullopt;
}
