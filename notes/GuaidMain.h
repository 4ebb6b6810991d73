#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "notes/notes_file.h"
#include "platform/shell.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"

// The switch notes dialog, created hidden at start and shown modally for one switch.
class TGuaid : public ui::Form {
 public:
  // notesFolder, where the notes files lie, ends with a separator.
  TGuaid(platform::Shell& shell, QString notesFolder);

  ui::Label Label1;
  ui::Label SW_No;
  ui::Label Label3;
  ui::TextBox RichEdit1;
  ui::Button TojiruButton;
  ui::Button HenshuuButton;
  ui::Button Button1;

  void FormCreate();
  void FormCloseQuery(bool& canClose);
  void HenshuuButtonClick();
  void TojiruButtonClick();
  void Button1Click();

  // "スイッチ", the number, "の情報": what the notes shown are.
  QString heading() const;
  // Puts the notes file's text into RichEdit1, keeping its bytes for writing back an
  // unchanged text. Throws notes::FileOpenError.
  void loadNotes(const QString& path);
  // Opens the notes of switch `number` (in decimal) and returns once the dialog is
  // closed. A notes file that cannot be read throws notes::FileOpenError, and the dialog
  // is not shown.
  void showNotes(const QString& number);
  // What a window's pictures call to open the notes of a switch, centred over that window.
  // The dialog has to outlive the window's use of it.
  std::function<void(const QString& number)> openerOver(const ui::Form& owner);

 private:
  void placeControls();
  void wireEvents();
  // The save steps. False when the dialog has to stay open: the text holds characters
  // that cannot be saved and the user has not been told yet.
  bool saveNotes();
  std::optional<QByteArray> bytesToSave();

  platform::Shell& shell_;
  QString notesFolder_;
  std::optional<notes::NotesContent> loaded_;
  // Each refusal to close is made once for a text: closing again without changing it
  // goes ahead, so the user is never shut in the dialog.
  std::optional<QString> charactersRefusedFor_;
  std::optional<QString> writeRefusedFor_;
};
