/*
 * Tests ui::TextBox, a control over a QPlainTextEdit placed on a shown ui_test::Host: its wrap and
 * scroll bar settings, how the maximum length limits typing, pasting and input-method text but not
 * text set from code, read-only, selection in character offsets, the modified flag and the border.
 * The fixture gives the editor focus so that QTest key clicks reach it. type, moveToEnd and editor
 * are public because the table-driven test hands the fixture to each case's action.
 */
#include "ui/text_box.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "test_host.h"

namespace {

class TextBoxTest : public testing::Test {
 public:  // the table's actions drive the fixture
  TextBoxTest() {
    box.setBounds(0, 64, 553, 265);
    editor().setFocus();
  }
  // Takes box.widget() to be the QPlainTextEdit; every test reaches the editor through this cast.
  QPlainTextEdit& editor() { return *static_cast<QPlainTextEdit*>(box.widget()); }
  void type(const QString& keys) { QTest::keyClicks(&editor(), keys); }
  void moveToEnd() {
    QTextCursor cursor = editor().textCursor();
    cursor.movePosition(QTextCursor::End);
    editor().setTextCursor(cursor);
  }

  ui_test::Host host;
  ui::TextBox box{host};
};

TEST_F(TextBoxTest, IsAPlainTextBoxWithBothScrollBarsAndNoWrap) {
  EXPECT_EQ(editor().lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(editor().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(editor().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  box.setText(QStringLiteral("<b>not bold</b>"));
  EXPECT_EQ(box.text(), QStringLiteral("<b>not bold</b>"));
}

TEST_F(TextBoxTest, TheMaximumLengthLimitsOnlyWhatTheUserPutsIn) {
  struct Case {
    const char* name;
    int maxLength;
    QString before;
    std::function<void(TextBoxTest&)> act;
    QString after;
  };
  const std::vector<Case> cases{
      {"typing stops at the maximum",
       10,
       {},
       [](TextBoxTest& t) { t.type(QStringLiteral("abcdefghijkl")); },
       QStringLiteral("abcdefghij")},
      {"no maximum",
       0,
       {},
       [](TextBoxTest& t) { t.type(QStringLiteral("abcdefghijkl")); },
       QStringLiteral("abcdefghijkl")},
      {"a longer text from code takes nothing typed but lets the user delete", 5,
       QStringLiteral("0123456789"),
       [](TextBoxTest& t) {
         // With ten characters and a maximum of 5: "x" is refused, Backspace removes "9", and "y"
         // is still refused since 9 > 5, leaving "012345678".
         t.moveToEnd();
         t.type(QStringLiteral("x"));
         QTest::keyClick(&t.editor(), Qt::Key_Backspace);
         t.type(QStringLiteral("y"));
       },
       QStringLiteral("012345678")},
      {"typing over a selection has the selection's room", 10, QStringLiteral("abcdefghij"),
       [](TextBoxTest& t) {
         // Three characters selected in a full box give room for 3: "XYZ" replaces "abc" and "W"
         // is dropped.
         t.box.setSelStart(0);
         t.box.setSelLength(3);
         t.type(QStringLiteral("XYZW"));
       },
       QStringLiteral("XYZdefghij")},
      {"a line break counts as one character",
       3,
       {},
       [](TextBoxTest& t) {
         // "a", the line break and "b" make 3 characters, so "c" is refused.
         t.type(QStringLiteral("a"));
         QTest::keyClick(&t.editor(), Qt::Key_Return);
         t.type(QStringLiteral("bc"));
       },
       QStringLiteral("a\nb")},
      {"a paste is cut to the room left", 10, QStringLiteral("abc"),
       [](TextBoxTest& t) {
         // "abc" leaves room for 7 of the 13 pasted characters.
         QGuiApplication::clipboard()->setText(QStringLiteral("1234567890ABC"));
         t.moveToEnd();
         t.editor().paste();
       },
       QStringLiteral("abc1234567")},
      {"an input method's text is cut to the room left",
       3,
       {},
       [](TextBoxTest& t) {
         // The committed five characters are cut to the 3 the maximum allows.
         QInputMethodEvent event;
         event.setCommitString(QStringLiteral("あいうえお"));
         QCoreApplication::sendEvent(&t.editor(), &event);
       },
       QStringLiteral("あいう")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets the maximum and the text afresh on the same box before its action.
    box.setMaxLength(c.maxLength);
    box.setText(c.before);
    c.act(*this);
    EXPECT_EQ(box.text(), c.after);
  }
}

TEST_F(TextBoxTest, TextFromCodeIsNeverShortened) {
  box.setMaxLength(10);
  // Far longer than the maximum of 10, yet kept whole.
  const QString notes = QStringLiteral("スイッチの説明です。\nhttp://example.org/page\n三行目");
  box.setText(notes);
  EXPECT_EQ(box.text(), notes);
}

TEST_F(TextBoxTest, ReadOnlyTakesNoTyping) {
  box.setText(QStringLiteral("abc"));
  box.setReadOnly(true);
  EXPECT_TRUE(box.readOnly());
  moveToEnd();
  type(QStringLiteral("x"));
  EXPECT_EQ(box.text(), QStringLiteral("abc"));
  box.setReadOnly(false);
  type(QStringLiteral("x"));
  EXPECT_EQ(box.text(), QStringLiteral("abcx"));
}

TEST_F(TextBoxTest, SelectionIsInCharactersOfTheText) {
  // "見て" and the line break are 3 characters, so the 13-character address starts at 3 and the
  // whole text is 3 + 13 + 1 + 1 = 18.
  box.setText(QStringLiteral("見て\nhttp://a.jp/x\n次"));
  box.setSelStart(3);
  EXPECT_EQ(box.selStart(), 3);
  EXPECT_EQ(box.selLength(), 0);
  box.setSelLength(13);
  EXPECT_EQ(box.selText(), QStringLiteral("http://a.jp/x"));
  EXPECT_EQ(box.selStart(), 3);
  box.setSelLength(100);  // runs to the end at most
  EXPECT_EQ(box.selText(), QStringLiteral("http://a.jp/x\n次"));
  box.setSelStart(99);
  EXPECT_EQ(box.selStart(), 18);  // the end of the text
  EXPECT_EQ(box.selLength(), 0);
}

TEST_F(TextBoxTest, ModifiedMeansChangedByTheUserSinceTheTextWasSet) {
  box.setText(QStringLiteral("abc"));
  EXPECT_FALSE(box.modified());
  moveToEnd();
  type(QStringLiteral("d"));
  EXPECT_TRUE(box.modified());
  // Setting the text clears the flag, even to a text the user had typed.
  box.setText(QStringLiteral("abcd"));
  EXPECT_FALSE(box.modified());
}

TEST_F(TextBoxTest, TheSunkenBorderCanBeSwitched) {
  // Sunken by default; switching it off leaves no frame at all.
  EXPECT_EQ(editor().frameShadow(), QFrame::Sunken);
  box.setSunkenBorder(false);
  EXPECT_EQ(editor().frameShape(), QFrame::NoFrame);
}

}  // namespace
