/*
 * Checks the application object: the title it derives from a file name, the title it uses as every
 * message caption, and `invoke`, which must report any exception a handler throws and then return.
 * While a `ui_test::MessageRecorder` exists, each test reads the shown messages from its `shown`
 * list. The `RealMessageBox` tests first install an empty presenter, so the actual modal
 * `QMessageBox` opens. They answer it from a zero-delay timer that fires inside the box's own
 * event loop. The application object lives for the whole program, so a title or presenter set by
 * one test is still in place for the next.
 */
#include "ui/application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "tests/support/message_recorder.h"

namespace {

// Traced: `Tool.Beta.EXE` is cut at its first dot to `Tool`, whose letters after the first are
// already lower case. `.hidden` has nothing before its dot, so it gives an empty title.
TEST(DefaultTitle, CutsAtTheFirstDotAndLowersEveryLetterAfterTheFirst) {
  const struct {
    const char* fileName;
    const char* title;
  } cases[] = {
      {"PochiponSW", "Pochiponsw"},
      {"PochiponSW.exe", "Pochiponsw"},
      {"Tool.Beta.EXE", "Tool"},
      {"pochiponSW", "pochiponsw"},
      {"X", "X"},
      {".hidden", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::defaultTitleFor(QString::fromUtf8(c.fileName)), QString::fromUtf8(c.title))
        << c.fileName;
  // Lowering applies beyond ASCII as well: `ÄBC` becomes `Äbc`.
  EXPECT_EQ(ui::defaultTitleFor(QStringLiteral("ÄBC.x")), QStringLiteral("Äbc"));
}

// One test, since the application object lives as long as the program.
TEST(ApplicationTitle, IsTheProgramNameUntilSetThenNamesTheProgramAndEveryBox) {
  // Before any `setTitle` call, the title is the test program's own name.
  EXPECT_EQ(ui::app().title(), QStringLiteral("ui_application_test"));

  const QString title = QStringLiteral("「ぽちぽちテスター。」");
  ui::app().setTitle(title);
  EXPECT_EQ(ui::app().title(), title);
  EXPECT_TRUE(QGuiApplication::applicationDisplayName() != title)
      << "Qt would append the title to every window's caption";

  ui_test::MessageRecorder messages;
  ui::app().showMessage(QStringLiteral("画像をロックしました！"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0],
            (ui_test::ShownMessage{title, QStringLiteral("画像をロックしました！")}));
}

// Each case runs one handler through `invoke` and lists the texts that should be shown. Every box
// must carry the application title as its caption, and `invoke` must return normally in every
// case.
TEST(Invoke, ShowsWhatEscapesAHandlerAndReturns) {
  struct Case {
    const char* name;
    std::function<void()> handler;
    std::vector<QString> shown;
  };
  const std::vector<Case> cases{
      {"no exception", [] {}, {}},
      {"an empty handler", {}, {}},
      {"a std::exception, UTF-8 text",
       [] { throw std::runtime_error("ファイル C:/x.txt を作成できません"); },
       {QStringLiteral("ファイル C:/x.txt を作成できません")}},
      {"a logic error", [] { throw std::out_of_range("index"); }, {QStringLiteral("index")}},
      {"out of memory", [] { throw std::bad_alloc(); }, {QStringLiteral("メモリが足りません。")}},
      {"an array too large to allocate",
       [] {
         // `volatile` keeps the size from being treated as a constant. Half of `size_t`'s range in
         // ints overflows the byte count, so `new[]` throws `std::bad_array_new_length`, a
         // `bad_alloc`, and gets the same out-of-memory text.
         volatile std::size_t count = std::size_t(-1) / 2;
         delete[] new int[count];
       },
       {QStringLiteral("メモリが足りません。")}},
      {"anything else", [] { throw 42; }, {QStringLiteral("不明なエラーが発生しました。")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_test::MessageRecorder messages;
    ui::app().invoke(c.handler);
    std::vector<QString> texts;
    for (const auto& shown : messages.shown) {
      texts.push_back(shown.text);
      EXPECT_EQ(shown.caption, ui::app().title());
    }
    EXPECT_EQ(texts, c.shown);
  }
}

// A presenter that itself throws must not escape `invoke`. Both calls still reach it, so it is
// counted twice.
TEST(Invoke, APresenterThatThrowsStillReturns) {
  int presented = 0;
  ui::app().setMessagePresenter([&](const QString&, const QString&) {
    ++presented;
    throw std::bad_alloc();
  });
  ui::app().invoke([] { throw std::runtime_error("first"); });
  ui::app().invoke([] { throw 1; });
  EXPECT_EQ(presented, 2) << "each exception was to be shown";

  // A recorder made afterwards must still receive the next message.
  ui_test::MessageRecorder messages;
  ui::app().invoke([] { throw std::runtime_error("after"); });
  ASSERT_EQ(messages.shown.size(), 1u) << "the display stopped working after a failed box";
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("after"));
}

// The real box: modal, the title as caption, the text, one OK button; answered by a click.
struct SeenBox {
  QString caption, text;
  QMessageBox::StandardButtons buttons;
  bool modal = false;
};

TEST(RealMessageBox, ShowsTheTextUnderTheTitleWithAnOkButton) {
  // The empty presenter makes `showMessage` open the real box. The zero-delay timer fires inside
  // that box's modal loop, reads it, and clicks OK, which ends `showMessage`.
  ui::app().setMessagePresenter({});
  SeenBox seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = {box->windowTitle(), box->text(), box->standardButtons(), box->isModal()};
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  ui::app().showMessage(QStringLiteral("機能を割り当ててください。"));
  EXPECT_EQ(seen.caption, ui::app().title());
  EXPECT_EQ(seen.text, QStringLiteral("機能を割り当ててください。"));
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_TRUE(seen.modal);
}

// The same real box, reached through `invoke` and closed with `click()` instead of a simulated
// mouse click.
TEST(RealMessageBox, ShowsAnExceptionsText) {
  ui::app().setMessagePresenter({});
  QString text;
  QTimer::singleShot(0, [&text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  ui::app().invoke([] { throw std::runtime_error("ファイル 3.txt は開けません"); });
  EXPECT_EQ(text, QStringLiteral("ファイル 3.txt は開けません"));
}

}  // namespace
