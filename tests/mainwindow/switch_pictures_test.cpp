// Choosing switch pictures on the main window by double-clicking them, and locking them
// by double-clicking switch 1's panel frame.

#include <QImage>
#include <optional>

#include "tests/mainwindow/window_fixture.h"
#include "ui/open_dialog.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Main window fixture whose open-file chooser is replaced: each run is counted, the filter the
// dialog offered is kept, and the queued answer is handed back.
class SwitchPicturesOnWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The chooser hands out nextAnswer and resets it to nullopt. A second double-click without a
    // new answer therefore acts as a cancelled dialog.
    ui::OpenDialog::setChooser([this](const ui::OpenDialog& dialog) {
      ++dialogRuns;
      shownFilter = dialog.filter;
      return std::exchange(nextAnswer, std::nullopt);
    });
    showWindow();
  }
  void TearDown() override {
    // An empty chooser is set back before the base fixture tears down, since the lambda refers to
    // this fixture.
    ui::OpenDialog::setChooser({});
    MainWindowTest::TearDown();
  }

  // Saves the picture as BMP into the program folder under name and returns its full path. A
  // failed save is recorded as a test failure, but the path is still returned.
  QString makeFile(const QString& name, const QImage& picture) const {
    const QString path = programFolder() + name;
    EXPECT_TRUE(picture.save(path, "BMP"));
    return path;
  }
  QString makePicture(const QString& name) const {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    return makeFile(name, picture);
  }

  static void doubleClick(ui::Control& control, QPoint at) {
    QTest::mouseDClick(control.widget(), Qt::LeftButton, Qt::NoModifier, at);
  }
  static void doubleClick(ui::Control& control) {
    doubleClick(control, control.widget()->rect().center());
  }
  // Switch 1's panel outside its picture.
  void doubleClickPanel1Frame() { doubleClick(window->Panel1, QPoint(3, 70)); }

  // Answer for the next chooser run; nullopt stands for a cancelled dialog.
  std::optional<QString> nextAnswer;
  int dialogRuns = 0;
  QString shownFilter;
};

// Switches 1, 5 and 8 each get the same file, and n - 1 turns the switch number into the index of
// images() and PicturePath. The other five switches keep no picture and no path, and no message is
// shown.
TEST_F(SwitchPicturesOnWindow, DoubleClickedPictureShowsTheChosenFileAndStoresItsPath) {
  const QString path = makePicture(u"押しボタン.bmp"_s);
  for (int n : {1, 5, 8}) {
    nextAnswer = path;
    doubleClick(*window->images()[n - 1]);
    EXPECT_FALSE(window->images()[n - 1]->picture().isNull()) << n;
    EXPECT_EQ(window->SwitchState.PicturePath[n - 1], path) << n;
  }
  EXPECT_EQ(dialogRuns, 3);
  EXPECT_EQ(shownFilter, u"(*.JPG; *.BMP)|*.JPG;  *.BMP"_s);
  for (int n : {2, 3, 4, 6, 7}) {
    EXPECT_TRUE(window->images()[n - 1]->picture().isNull()) << n;
    EXPECT_TRUE(window->SwitchState.PicturePath[n - 1].isEmpty()) << n;
  }
  EXPECT_TRUE(messages.shown.empty());
}

// Image3 is double-clicked three times: first a good file, then a cancel (nextAnswer was already
// consumed), then a .jpg name holding no JPEG data. Only the last one produces a message, and the
// picture and path from the first stay.
TEST_F(SwitchPicturesOnWindow, CancelledOrUnreadableChoiceLeavesPictureAndPathAsTheyWere) {
  const QString good = makePicture(u"good.bmp"_s);
  nextAnswer = good;
  doubleClick(window->Image3);
  const QImage shown = window->Image3.picture();

  doubleClick(window->Image3);  // cancelled
  QFile broken(programFolder() + u"broken.jpg"_s);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("no JPEG at all");
  broken.close();
  nextAnswer = broken.fileName();
  doubleClick(window->Image3);

  EXPECT_EQ(dialogRuns, 3);
  ASSERT_EQ(messages.shown.size(), 1u) << "the load error is shown";
  EXPECT_TRUE(messages.shown[0].text.contains(broken.fileName()))
      << messages.shown[0].text.toStdString();
  EXPECT_EQ(window->Image3.picture(), shown);
  EXPECT_EQ(window->SwitchState.PicturePath[2], good);
}

// The first frame double-click locks the pictures: Image1 loses its hint while Image2 keeps it,
// and while locked no double-click runs the chooser. The second frame double-click unlocks and
// restores Image1's hint, after which a double-click opens the chooser again.
TEST_F(SwitchPicturesOnWindow, Panel1FrameLocksAndUnlocksEveryPicture) {
  const QString hint = u"クリックして画像を選択できます。"_s;
  doubleClickPanel1Frame();
  EXPECT_EQ(messages.shown,
            (std::vector<Message>{{ui::app().title(), u"画像をロックしました！"_s}}));
  EXPECT_TRUE(window->Image1.hint().isEmpty());
  EXPECT_EQ(window->Image2.hint(), hint);

  for (ui::Image* image : window->images()) {
    // A fresh answer is queued for each image, so any run of the chooser would show up in
    // dialogRuns and PicturePath.
    nextAnswer = makePicture(u"locked.bmp"_s);
    doubleClick(*image);
  }
  EXPECT_EQ(dialogRuns, 0);
  EXPECT_TRUE(window->SwitchState.PicturePath[0].isEmpty());

  messages.shown.clear();
  doubleClickPanel1Frame();
  EXPECT_EQ(messages.shown,
            (std::vector<Message>{{ui::app().title(), u"画像をダブルクリックで変更できます。"_s}}));
  EXPECT_EQ(window->Image1.hint(), hint);
  doubleClick(window->Image1);
  EXPECT_EQ(dialogRuns, 1);
  EXPECT_FALSE(window->SwitchState.PicturePath[0].isEmpty());
}

}  // namespace
