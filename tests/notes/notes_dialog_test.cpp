// The switch notes dialog with real widgets: opened from the main window's pictures,
// edited, saved on closing, and followed to its web links.

#include "notes/GuaidMain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "mainwindow/PochiponSwMain.h"
#include "tests/notes/folder_writes.h"
#include "tests/support/cp932_text.h"
#include "tests/support/design_settings.h"
#include "tests/support/full_tmpfs.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/window_test.h"
#include "ui/designed_fonts.h"

using namespace Qt::Literals::StringLiterals;
using testing::ElementsAre;

namespace {

// The dialog's designed fonts, mapped to installed ones as the program does at start.
class FontSubstitutes : public ::testing::Environment {
 public:
  // Runs once for the whole test binary before any test builds a widget.
  void SetUp() override { ui::substituteDesignedFonts(); }
};
// The pointer is kept only so that the registration runs during static initialisation; gtest owns
// the environment.
const auto* const kFontSubstitutes = ::testing::AddGlobalTestEnvironment(new FontSubstitutes);

using test_support::toCp932;

// What the dialog showed while it was open.
struct Seen {
  // Caption of the SW_No label, the switch number as shown.
  QString number;
  // The editor's text, in which the file's CRLF breaks read as \n.
  QString text;
  bool textVisible = false;
  bool readOnly = false;
  // HenshuuButton's caption, 編集 or 保存.
  QString editCaption;
};

// The real main window and notes dialog, the notes in a temporary program folder, links
// and message boxes recorded. The main window starts in a folder of its own with the
// designed options.
class NotesDialogTest : public ui_test::WindowTest {
 protected:
  // The window's settings and the notes live in separate temporary folders. The notes folder
  // therefore holds only files a test put there, which lets the last test check that it is empty.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(windowFolder.isValid());
    const QString windowFolderPath = windowFolder.path() + u"/"_s;
    writeDesignSettings(windowFolderPath);
    window = std::make_unique<TKoroSwitch>(fake->services(), windowFolderPath);
    dialog = std::make_unique<TGuaid>(fake->shell, folder.path() + u"/"_s);
    // Right-clicks on the window's pictures open the dialog through this opener; the centring
    // checked below is relative to this window.
    window->ShowSwitchNotes = dialog->openerOver(*window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
  }

  void TearDown() override {
    dialog.reset();
    window.reset();
  }

  QString path(const QString& name) const { return folder.path() + u"/"_s + name; }

  // Writes raw bytes, so each test controls the encoding and line breaks exactly.
  void put(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QByteArray contentOf(const QString& name) const {
    QFile file(path(name));
    // A marker instead of an empty array, so a missing file never equals an expected empty
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }

  bool dialogOpen() const { return dialog->widget()->isVisible(); }

  // Presses a mouse button on switch n's picture. If that opens the notes, whileOpen runs
  // inside the dialog's modal loop and has to close it. Returns whether the notes opened.
  bool pressPicture(int n, Qt::MouseButton button, const std::function<void()>& whileOpen) {
    bool opened = false;
    QTimer watch;
    watch.setInterval(1);
    // The dialog's modal loop keeps this timer firing while mouseClick has not yet returned. The
    // first tick that finds the dialog visible stops the timer and runs whileOpen exactly once.
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!dialogOpen()) return;
      watch.stop();
      opened = true;
      whileOpen();
      // Hiding the dialog ends its modal loop, so mouseClick returns instead of hanging the test.
      if (dialogOpen()) {
        ADD_FAILURE() << "the notes dialog stayed open";
        dialog->widget()->hide();
      }
    });
    watch.start();
    QTest::mouseClick(window->images()[n - 1]->widget(), button, {}, QPoint(10, 10));
    // If the press opened nothing, the timer never saw the dialog and opened stays false.
    watch.stop();
    return opened;
  }

  bool openNotes(int n, const std::function<void()>& whileOpen) {
    return pressPicture(n, Qt::RightButton, whileOpen);
  }

  // Goes the same way as the title bar's close box, so it runs the dialog's saving on close.
  void closeByCloseBox() { dialog->close(); }

  Seen look() const {
    return {dialog->SW_No.text(), dialog->RichEdit1.text(), dialog->RichEdit1.visible(),
            dialog->RichEdit1.readOnly(), dialog->HenshuuButton.caption()};
  }

  // Types at the end of the text, as the user does after clicking "編集": letters on the
  // keyboard, Japanese and other scripts through the input method.
  void typeAtEnd(const QString& text) {
    QWidget* editor = dialog->RichEdit1.widget();
    // Ctrl+End puts the caret at the end of the whole text, not just of the current line.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
      // ASCII goes through key clicks. Any other character is committed as input-method text,
      // since QTest::keyClick takes only a char.
      if (c.unicode() < 0x80) {
        QTest::keyClick(editor, c.toLatin1());
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(editor, &commit);
      }
    }
  }

  void clickWebButtonTimes(int times) {
    for (int i = 0; i < times; ++i) dialog->Button1.click();
  }

  // Swaps the notes file for a folder of the same name: it was read, but cannot be written.
  void makeUnwritable(const QString& name) {
    // Renaming keeps the read content aside. The folder under the file's name then makes creating
    // the file fail, which yields createError.
    ASSERT_TRUE(QFile::rename(path(name), path(name + u".away"_s)));
    ASSERT_TRUE(QDir(folder.path()).mkdir(name));
  }

  // Message for a notes file that cannot be opened, with its full path.
  QString openError(const QString& name) const {
    return u"ファイル "_s + path(name) + u" は開けません"_s;
  }
  QString createError(const QString& name) const {
    return u"ファイル "_s + path(name) + u" を作成できません"_s;
  }

  QTemporaryDir folder;
  QTemporaryDir windowFolder;
  std::unique_ptr<TKoroSwitch> window;
  std::unique_ptr<TGuaid> dialog;
};

// Bounds are in client pixels. maxLength 10 only limits typing:
// UnchangedNotesAreWrittenBackByteForByte loads a 3000-letter file in full.
TEST_F(NotesDialogTest, IsCreatedHiddenWithItsControlsInPlace) {
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(dialog->caption(), u"ご案内"_s);
  EXPECT_EQ(dialog->clientWidth(), 571);
  EXPECT_EQ(dialog->clientHeight(), 348);
  EXPECT_EQ(dialog->widget()->font().family(), u"ＭＳ Ｐゴシック"_s);
  EXPECT_EQ(dialog->widget()->font().pixelSize(), 12);

  struct Placed {
    const char* name;
    ui::Control& control;
    QRect bounds;
    int fontPixels;
    bool bold;
  };
  const Placed placed[] = {
      {"Label1", dialog->Label1, {24, 16, 73, 21}, 21, true},
      {"SW_No", dialog->SW_No, {104, 16, 8, 21}, 21, true},
      {"Label3", dialog->Label3, {136, 16, 67, 21}, 21, true},
      {"RichEdit1", dialog->RichEdit1, {0, 64, 553, 265}, 16, false},
      {"TojiruButton", dialog->TojiruButton, {496, 8, 59, 49}, 16, true},
      {"HenshuuButton", dialog->HenshuuButton, {440, 8, 43, 49}, 16, true},
      {"Button1", dialog->Button1, {360, 8, 73, 49}, 16, true},
  };
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    const ui::Control& c = p.control;
    EXPECT_EQ(QRect(c.left(), c.top(), c.width(), c.height()), p.bounds);
    EXPECT_EQ(c.widget()->font().pixelSize(), p.fontPixels);
    EXPECT_EQ(c.widget()->font().bold(), p.bold);
  }

  EXPECT_EQ(dialog->Label1.text(), u"スイッチ"_s);
  EXPECT_EQ(dialog->Label3.text(), u"の情報"_s);
  EXPECT_EQ(dialog->TojiruButton.caption(), u"閉じる"_s);
  EXPECT_EQ(dialog->HenshuuButton.caption(), u"編集"_s);
  EXPECT_EQ(dialog->Button1.caption(), u"Web接続"_s);
  EXPECT_FALSE(dialog->RichEdit1.visible());
  EXPECT_TRUE(dialog->RichEdit1.readOnly());
  EXPECT_EQ(dialog->RichEdit1.maxLength(), 10);
}

TEST_F(NotesDialogTest, ARightClickOpensThatSwitchsNotesWhileThePicturesAreLocked) {
  // Right-clicks open notes even with the pictures locked, and opening them leaves the lock as it
  // was.
  window->SwitchState.PicturesUnlocked = false;
  for (int n = 1; n <= 8; ++n)
    put(QString::number(n) + u".txt"_s, toCp932(u"メモ %1\r\n"_s.arg(n)));

  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    Seen seen;
    bool modal = false;
    QPoint centreOffset;
    EXPECT_TRUE(openNotes(n, [&] {
      seen = look();
      modal = dialog->widget()->isModal();
      centreOffset =
          dialog->widget()->frameGeometry().center() - window->widget()->frameGeometry().center();
      closeByCloseBox();
    }));
    EXPECT_EQ(seen.number, QString::number(n));
    // The CRLF of the file reaches the editor as \n.
    EXPECT_EQ(seen.text, u"メモ %1\n"_s.arg(n));
    EXPECT_TRUE(seen.textVisible);
    EXPECT_TRUE(seen.readOnly);
    EXPECT_TRUE(modal);
    // Placing counts the title bar the window manager will add; offscreen has none.
    EXPECT_LE(std::abs(centreOffset.x()), 2);
    EXPECT_LE(std::abs(centreOffset.y()), 13);
  }
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(window->SwitchState.PicturesUnlocked);
}

// What a screen reader finds in the open dialog: which switch's notes the text is, the
// notes themselves, and the buttons by their captions.
TEST_F(NotesDialogTest, AScreenReaderHearsTheHeadingOnTheTextAndTheButtonsByTheirCaptions) {
  put(u"3.txt"_s, toCp932(u"青いスイッチ\r\n"_s));
  put(u"5.txt"_s, toCp932(u"赤いスイッチ\r\n"_s));
  struct Heard {
    QAccessible::Role role;
    QString name;
    QString value;
    bool operator==(const Heard&) const = default;
  };
  // Role, accessible name and the full text where the widget offers a text interface. Controls
  // without a text interface get an empty value.
  const auto hear = [](const ui::Control& control) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control.widget());
    return Heard{reader->role(), reader->text(QAccessible::Name),
                 reader->textInterface()
                     ? reader->textInterface()->text(0, reader->textInterface()->characterCount())
                     : QString()};
  };
  for (const auto& [n, text] :
       {std::pair{3, u"青いスイッチ\n"_s}, std::pair{5, u"赤いスイッチ\n"_s}}) {
    SCOPED_TRACE(n);
    std::vector<Heard> heard;
    ASSERT_TRUE(openNotes(n, [&] {
      for (const ui::Control* c : std::initializer_list<const ui::Control*>{
               dialog.get(), &dialog->RichEdit1, &dialog->TojiruButton, &dialog->HenshuuButton,
               &dialog->Button1})
        heard.push_back(hear(*c));
      closeByCloseBox();
    }));
    // The editor's accessible name joins the heading labels, スイッチ, the number and の情報.
    EXPECT_EQ(heard, (std::vector<Heard>{
                         {QAccessible::Dialog, u"ご案内"_s, {}},
                         {QAccessible::EditableText, u"スイッチ%1の情報"_s.arg(n), text},
                         {QAccessible::Button, u"閉じる"_s, {}},
                         {QAccessible::Button, u"編集"_s, {}},
                         {QAccessible::Button, u"Web接続"_s, {}},
                     }));
  }
}

TEST_F(NotesDialogTest, LeftAndMiddlePressesOpenNothing) {
  put(u"2.txt"_s, toCp932(u"メモ\r\n"_s));
  // The watch starts after put, so only writes made while pressing are counted.
  FolderWrites writes(folder.path());
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
    // Neither button opens the notes, so whileOpen never runs and nothing is written.
    EXPECT_FALSE(pressPicture(2, button, [this] { closeByCloseBox(); }));
  }
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(writes.count(u"2.txt"_s), 0);
}

// The editor held メモ\nab. The saved file gets CRLF breaks and a break after the typed last line.
TEST_F(NotesDialogTest, OpeningEditingAndClosingWrites3TxtAndTheNextOpeningIsReadOnly) {
  put(u"3.txt"_s, toCp932(u"メモ\r\n"_s));
  Seen editing;
  ASSERT_TRUE(openNotes(3, [&] {
    dialog->HenshuuButton.click();
    editing = look();
    typeAtEnd(u"ab"_s);
    dialog->TojiruButton.click();
  }));
  EXPECT_FALSE(editing.readOnly);
  EXPECT_EQ(editing.editCaption, u"保存"_s);
  EXPECT_EQ(contentOf(u"3.txt"_s), toCp932(u"メモ\r\nab\r\n"_s));

  Seen next;
  ASSERT_TRUE(openNotes(3, [&] {
    next = look();
    closeByCloseBox();
  }));
  EXPECT_EQ(next.text, u"メモ\nab\n"_s);
  EXPECT_TRUE(next.readOnly);
  EXPECT_EQ(next.editCaption, u"編集"_s);
  EXPECT_TRUE(messages.shown.empty());
}

// Without any notes opened, the button only toggles between 保存 and 編集 and never makes the editor
// read-only again.
TEST_F(NotesDialogTest, TheEditButtonOnlyAlternatesItsCaptionAndTheTextStaysEditable) {
  std::vector<QString> captions;
  for (int click = 0; click < 3; ++click) {
    dialog->HenshuuButton.click();
    captions.push_back(dialog->HenshuuButton.caption());
    EXPECT_FALSE(dialog->RichEdit1.readOnly());
  }
  EXPECT_THAT(captions, ElementsAre(u"保存"_s, u"編集"_s, u"保存"_s));
}

// The button saves, and so does the closing it starts; notes that were only read are
// saved as they were. Neither may write a file that already holds what would be written.
TEST_F(NotesDialogTest, ClosingWritesAChangedTextOnceAndAFileThatHoldsItNever) {
  const QByteArray notes = toCp932(u"押しボタン\r\n"_s);
  const struct {
    const char* name;
    std::function<void()> close;
  } ways[] = {
      {"button", [this] { dialog->TojiruButton.click(); }},
      {"close box", [this] { closeByCloseBox(); }},
  };
  // Each way starts from a fresh file and a fresh watch, so the counts belong to that way alone.
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    put(u"6.txt"_s, notes);
    FolderWrites writes(folder.path());
    ASSERT_TRUE(openNotes(6, way.close));
    // Closing notes that were only read writes nothing, not even the same bytes.
    EXPECT_EQ(writes.count(u"6.txt"_s), 0);
    EXPECT_EQ(contentOf(u"6.txt"_s), notes);

    ASSERT_TRUE(openNotes(6, [&] {
      dialog->HenshuuButton.click();
      typeAtEnd(u"x"_s);
      way.close();
    }));
    // The edited notes are written exactly once, whether closed by the button or by the close box.
    EXPECT_EQ(writes.count(u"6.txt"_s), 1);
    EXPECT_EQ(contentOf(u"6.txt"_s), toCp932(u"押しボタン\r\nx\r\n"_s));
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NotesDialogTest, RepeatedWebClicksOpenTheLinksOneAfterAnotherUpToTheLastLine) {
  put(u"7.txt"_s, toCp932(u"メーカー http://a.example.jp/\r\n説明\r\n"
                          u"販売 https://b.example.jp/x\r\n最後 http://c.example.jp/"_s));
  QString selectedAtEnd;
  ASSERT_TRUE(openNotes(7, [&] {
    // Four clicks on three links: the fourth finds nothing after the last one and leaves it
    // selected.
    clickWebButtonTimes(4);
    selectedAtEnd = dialog->RichEdit1.selText();
    closeByCloseBox();
  }));
  EXPECT_THAT(fake->shell.urls(),
              ElementsAre(u"http://a.example.jp/"_s, u"https://b.example.jp/x"_s,
                          u"http://c.example.jp/"_s));
  EXPECT_EQ(selectedAtEnd, u"http://c.example.jp/"_s);
}

TEST_F(NotesDialogTest, ASelectionBeforeTheWebClickMakesTheSearchStartAfterIt) {
  const QString text = u"http://a.example.jp/\r\n説明\r\nhttp://b.example.jp/\r\n"_s;
  put(u"7.txt"_s, toCp932(text));
  ASSERT_TRUE(openNotes(7, [&] {
    // Selecting 説明 makes the search start after it, so the first link is skipped and only the
    // second opens.
    dialog->RichEdit1.setSelStart(dialog->RichEdit1.text().indexOf(u"説明"_s));
    dialog->RichEdit1.setSelLength(2);
    dialog->Button1.click();
    closeByCloseBox();
  }));
  EXPECT_THAT(fake->shell.urls(), ElementsAre(u"http://b.example.jp/"_s));
}

TEST_F(NotesDialogTest, NotesWithoutALinkOpenNothing) {
  put(u"1.txt"_s, toCp932(u"リンクなし ftp://a.example.jp/\r\nHTTP://B.EXAMPLE.JP/\r\n"_s));
  int selectionLength = -1;
  ASSERT_TRUE(openNotes(1, [&] {
    clickWebButtonTimes(2);
    selectionLength = dialog->RichEdit1.selLength();
    closeByCloseBox();
  }));
  EXPECT_TRUE(fake->shell.urls().empty());
  // When no link is found, nothing gets selected.
  EXPECT_EQ(selectionLength, 0);
}

TEST_F(NotesDialogTest, AMissingNotesFileIsReportedWithItsFullPathAndTheDialogIsNotShown) {
  // For a missing file only the message appears: the dialog never becomes visible, so openNotes
  // returns false.
  EXPECT_FALSE(openNotes(5, [this] { closeByCloseBox(); }));
  EXPECT_THAT(messages.texts(), ElementsAre(openError(u"5.txt"_s)));
}

TEST_F(NotesDialogTest, UnchangedNotesAreWrittenBackByteForByte) {
  // Each file is opened, switched to editing without typing, and closed; then it is opened again
  // and closed by the button. Both rounds must leave the bytes exactly as they were, whatever
  // their encoding or breaks.
  const QByteArray files[] = {
      // bytes that are not CP932 between CRLF lines
      QByteArray("\x83\x81\x83\x82\r\n\x81\r\n\xa0\xfd end\r\n"),
      // LF breaks and no break after the last line
      QByteArray("\x95\x5c line one\nline two\nlast line without break"),
      // a lone carriage return and mixed breaks
      QByteArray("a\rb\r\nc\nd"),
      // far longer than the box's limit on typing
      QByteArray(3000, 'x') + "\r\n",
  };
  for (const QByteArray& file : files) {
    SCOPED_TRACE(file.left(40).toHex(' ').toStdString());
    put(u"8.txt"_s, file);
    ASSERT_TRUE(openNotes(8, [this] {
      dialog->HenshuuButton.click();
      closeByCloseBox();
    }));
    EXPECT_EQ(contentOf(u"8.txt"_s), file);
    ASSERT_TRUE(openNotes(8, [this] { dialog->TojiruButton.click(); }));
    EXPECT_EQ(contentOf(u"8.txt"_s), file);
  }
  // The last file loaded all 3000 letters, which the box's maxLength did not cut.
  EXPECT_EQ(QString(3000, u'x') + u"\n"_s, dialog->RichEdit1.text());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NotesDialogTest, ChangedNotesKeepTheLineBreaksOfTheirFile) {
  // The file uses LF breaks only, and the added line must get an LF too.
  put(u"2.txt"_s, QByteArray("a\nb\n"));
  ASSERT_TRUE(openNotes(2, [this] {
    dialog->HenshuuButton.click();
    typeAtEnd(u"表"_s);
    closeByCloseBox();
  }));
  EXPECT_EQ(contentOf(u"2.txt"_s), QByteArray("a\nb\n\x95\x5c\n"));
}

TEST_F(NotesDialogTest, AnUnwritableFileKeepsTheDialogOpenWithTheTextUntilClosedAgainUnchanged) {
  put(u"4.txt"_s, toCp932(u"メモ\r\n"_s));
  std::vector<Seen> afterRefusals;
  bool openAfterFirst = false;
  bool openAfterSecond = false;
  ASSERT_TRUE(openNotes(4, [&] {
    dialog->HenshuuButton.click();
    typeAtEnd(u"x"_s);
    // The file turns unwritable after it was read, so only the save fails.
    makeUnwritable(u"4.txt"_s);
    dialog->TojiruButton.click();
    // A refused save keeps the dialog open, with the typed text still editable. The second close
    // is refused again with the same message.
    openAfterFirst = dialogOpen();
    afterRefusals.push_back(look());
    typeAtEnd(u"y"_s);
    closeByCloseBox();
    openAfterSecond = dialogOpen();
    afterRefusals.push_back(look());
    closeByCloseBox();
  }));
  EXPECT_TRUE(openAfterFirst);
  EXPECT_TRUE(openAfterSecond);
  ASSERT_EQ(afterRefusals.size(), 2u);
  EXPECT_EQ(afterRefusals[0].text, u"メモ\nx"_s);
  EXPECT_FALSE(afterRefusals[0].readOnly);
  EXPECT_EQ(afterRefusals[1].text, u"メモ\nxy"_s);
  EXPECT_THAT(messages.texts(), ElementsAre(createError(u"4.txt"_s), createError(u"4.txt"_s)));
  // The folder put in place of the file is still there, so nothing replaced it.
  EXPECT_TRUE(QFileInfo(path(u"4.txt"_s)).isDir());
}

TEST_F(NotesDialogTest, ClosingAgainAfterAFailedSaveWritesTheFileOnceItCanBeWritten) {
  put(u"4.txt"_s, toCp932(u"メモ\r\n"_s));
  ASSERT_TRUE(openNotes(4, [&] {
    dialog->HenshuuButton.click();
    typeAtEnd(u"x"_s);
    makeUnwritable(u"4.txt"_s);
    closeByCloseBox();
    // Removing the folder lets the next close create the file afresh.
    ASSERT_TRUE(QDir(folder.path()).rmdir(u"4.txt"_s));
    dialog->TojiruButton.click();
  }));
  // Only the first, failed close reported an error.
  EXPECT_THAT(messages.texts(), ElementsAre(createError(u"4.txt"_s)));
  EXPECT_EQ(contentOf(u"4.txt"_s), toCp932(u"メモ\r\nx\r\n"_s));
}

TEST_F(NotesDialogTest, CharactersWithoutCp932AreRefusedOnceThenSavedAsQuestionMarks) {
  put(u"5.txt"_s, toCp932(u"メモ\r\n"_s));
  bool openAfterRefusal = false;
  ASSERT_TRUE(openNotes(5, [&] {
    dialog->HenshuuButton.click();
    // Hangul has no CP932 form.
    typeAtEnd(u"한글"_s);
    dialog->TojiruButton.click();
    openAfterRefusal = dialogOpen();
    // The second close saves anyway, writing one question mark for each such character.
    dialog->TojiruButton.click();
  }));
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].text.contains(u"한글"_s)) << messages.shown[0].text.toStdString();
  EXPECT_EQ(contentOf(u"5.txt"_s), toCp932(u"メモ\r\n??\r\n"_s));
}

// Reading notes on a full disk closes as it opened: nothing is written. A changed text
// cannot be written there: that is said once, and the file keeps its text.
TEST_F(NotesDialogTest, OnAFullDiskReadNotesCloseAndAChangedTextIsRefusedOnce) {
  // FullTmpfs gives a tmpfs of the test's own. Without one the test is skipped.
  FullTmpfs disk;
  if (!disk.ok())
    GTEST_SKIP() << "a full disk needs a tmpfs of our own: " << disk.reason().toStdString();
  // The dialog is rebuilt on the full disk's folder and hooked up to the window again.
  dialog = std::make_unique<TGuaid>(fake->shell, disk.folder());
  window->ShowSwitchNotes = dialog->openerOver(*window);
  // Short enough for the box to take one more letter.
  const QByteArray notes = toCp932(u"押しボタン\r\n"_s);
  const QString onDisk = disk.folder() + u"1.txt"_s;
  {
    QFile file(onDisk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(notes);
  }
  ASSERT_TRUE(disk.fill());
  // Notes that were only read close on a full disk without a message, since closing writes
  // nothing.
  ASSERT_TRUE(openNotes(1, [&] { closeByCloseBox(); }));
  EXPECT_TRUE(messages.shown.empty());

  bool openAfterFirst = false;
  ASSERT_TRUE(openNotes(1, [&] {
    dialog->HenshuuButton.click();
    typeAtEnd(u"x"_s);
    closeByCloseBox();
    openAfterFirst = dialogOpen();
    closeByCloseBox();
  }));
  EXPECT_TRUE(openAfterFirst);
  // The create error names the file, and the file on disk keeps its bytes.
  EXPECT_THAT(messages.texts(), ElementsAre(u"ファイル "_s + onDisk + u" を作成できません"_s));
  QFile file(onDisk);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), notes);
}

TEST_F(NotesDialogTest, ClosingADialogThatShowedNoNotesWritesNothing) {
  // A dialog that never loaded notes creates no file when it closes.
  dialog->close();
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  // The QApplication must exist before any widget is built. It takes Qt's arguments before
  // InitGoogleTest takes gtest's.
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
