// How soon the notes dialog answers a key or a click with a notes file of one long line,
// the worst layout the box meets: a line is laid out whole, and the box does not wrap.
//
//   notes_dialog_bench [bytes] [answers] [japanese|lines]
//
// bytes defaults to the largest notes file the program reads, and may not be more; the line is of
// ASCII words, with "japanese" of kana and kanji in CP932; "lines" breaks the words into lines of
// 80 bytes instead, for comparison. Prints the time to open the dialog, then the time from each key
// (caret right, Backspace once editing) or click to the box painted again. Needs an X display or
// QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "notes/GuaidMain.h"
#include "notes/notes_file.h"
#include "platform/cp932.h"
#include "ui/designed_fonts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class NoShell : public platform::Shell {
 public:
  bool openUrl(const QString&) override { return false; }
  bool openPage(const QString&) override { return false; }
  bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void report(const char* what, const std::vector<double>& ms) {
  std::printf("%s: n=%zu median=%.1f ms max=%.1f ms\n", what, ms.size(), median(ms),
              *std::max_element(ms.begin(), ms.end()));
}

// The box's scrolled area, which takes the keys and clicks.
QWidget* viewportOf(QWidget* box) {
  QWidget* viewport = box->findChild<QWidget*>(u"qt_scrollarea_viewport"_s);
  return viewport ? viewport : box;
}

void pressKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

void click(QWidget* widget, QPoint at) {
  const QPointF global = widget->mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

template <typename Answer>
std::vector<double> timeAnswers(QWidget* viewport, int count, Answer answer) {
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    QElapsedTimer timer;
    timer.start();
    answer(i);
    viewport->repaint();
    QApplication::processEvents();
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ui::substituteDesignedFonts();
  const qint64 bytes = argc > 1 ? std::atoll(argv[1]) : notes::kLargestNotesFile;
  const int answers = argc > 2 ? std::atoi(argv[2]) : 20;

  QTemporaryDir folder;
  {
    QFile file(folder.filePath(u"1.txt"_s));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    QByteArray line;
    const char* kind = argc > 3 ? argv[3] : "";
    const QByteArray word =
        std::strcmp(kind, "japanese") == 0 ? *platform::encodeCp932(u"スイッチの情報 "_s)
        : std::strcmp(kind, "lines") == 0  ? QByteArray(
                                                "switch switch switch switch switch switch "
                                                 "switch switch switch switch switc\r\n")
                                          : QByteArray("switch ");
    while (line.size() < bytes) line += word;
    line.truncate(bytes);
    file.write(line);
  }
  std::printf("%lld bytes\n", static_cast<long long>(bytes));

  NoShell shell;
  TGuaid dialog(shell, folder.path() + u'/');
  QElapsedTimer opening;
  QTimer::singleShot(0, [&] {
    std::printf("open: %.1f ms\n", opening.nsecsElapsed() / 1e6);
    QWidget* viewport = viewportOf(dialog.RichEdit1.widget());
    report("caret right", timeAnswers(viewport, answers, [&](int) {
             pressKey(dialog.RichEdit1.widget(), Qt::Key_Right);
           }));
    report("click", timeAnswers(viewport, answers,
                                [&](int i) { click(viewport, QPoint(20 + 10 * (i % 20), 20)); }));
    dialog.HenshuuButtonClick();
    report("backspace", timeAnswers(viewport, answers, [&](int) {
             pressKey(dialog.RichEdit1.widget(), Qt::Key_Backspace);
           }));
    // Leave the file as it was rather than write the shortened text.
    dialog.RichEdit1.setText(dialog.RichEdit1.text());
    dialog.close();
  });
  opening.start();
  try {
    dialog.showNotes(u"1"_s);
  } catch (const notes::FileOpenError& error) {
    std::fprintf(stderr, "%s\n", error.what());  // a file over the cap
    return 1;
  }
  return 0;
}
