// A switch's notes as the user opens them from its picture, edits and closes them.

#include <gtest/gtest.h>
#include <QFile>

#include "tests/e2e/clipboard.h"
#include "tests/e2e/cp932_files.h"
#include "tests/e2e/tester_case.h"
#include "tests/e2e/text_ink.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Places on the notes dialog, in its client coordinates.
constexpr QRect kSwitchNumber{104, 16, 8, 21};
constexpr QPoint kNotesText{270, 190};
constexpr QPoint kEditButton{461, 32};
constexpr QPoint kCloseButton{525, 32};

QString withoutLineBreakAtEnd(QString text) {
  text.replace(u"\r\n"_s, u"\n"_s);
  while (text.endsWith(u'\n')) text.chop(1);
  return text;
}

using Notes = TesterCase;

TEST_F(Notes, RightClickOnPicture2ShowsItsNotesAndClosingAfterAnEditSavesThemInCp932) {
  const QString notesFile = folder.filePath(u"2.txt"_s);
  const auto shipped = readCp932File(notesFile);
  ASSERT_TRUE(shipped) << "2.txt is not CP932";

  tester->click(places::picture(2).center(), xdotool::Right);
  const auto dialog = tester->waitForDialog(10s);
  ASSERT_TRUE(dialog) << "no notes dialog";
  EXPECT_EQ(screen.title(*dialog), u"ご案内"_s);
  ASSERT_TRUE(tester->waitForFocus(*dialog, 10s));
  const QPoint origin = screen.clientArea(*dialog).topLeft();

  // The heading's number, told apart from the other switches' by its shape.
  const QFont headingFont = fontOf(u"IPAPGothic"_s, 21, true);
  std::map<double, QString> likeness;
  waitUntil(
      [&] {
        likeness.clear();
        const QImage shown = screen.grab(kSwitchNumber.adjusted(-4, -2, 4, 2).translated(origin));
        for (int n = 1; n <= 8; ++n) {
          const QString digit = QString::number(n);
          likeness[inkDifference(shown, drawnText(digit, headingFont, Qt::white))] = digit;
        }
        return likeness.begin()->second == u"2"_s;
      },
      10s, 50ms);
  ASSERT_FALSE(likeness.empty());
  EXPECT_EQ(likeness.begin()->second, u"2"_s) << "the heading names another switch";

  xdotool::click(origin + kEditButton);
  xdotool::click(origin + kNotesText);
  xdotool::key(u"ctrl+a"_s);
  EXPECT_EQ(withoutLineBreakAtEnd(copyFromFocusedWindow()), withoutLineBreakAtEnd(*shipped))
      << "the dialog does not show 2.txt";

  // Short enough for the box's limit on what the user puts in.
  const QString edited = u"押しボタン２号"_s;
  putOnClipboard(edited);
  xdotool::key(u"ctrl+v"_s);
  processEventsFor(300ms);  // the program fetches the pasted text from this process
  xdotool::click(origin + kCloseButton);
  ASSERT_TRUE(waitUntil([&] { return tester->dialogs().empty(); }, 10s)) << "the dialog stays open";

  QFile saved(notesFile);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  // A changed text is saved as lines, each with the shipped file's CRLF.
  EXPECT_EQ(bytes, toCp932(edited) + "\r\n") << "2.txt holds " << bytes.toHex(' ').toStdString();
}

}  // namespace
