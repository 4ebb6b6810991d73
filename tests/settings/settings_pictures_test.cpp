// Restoring the switch pictures at start: a file that has gone, a file that cannot be
// shown, and the poll cycle going on while the message about it is open.

#include <gmock/gmock.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <optional>

#include "pictures/picture_error.h"
#include "pictures/picture_loader.h"
#include "pictures/storable_path.h"
#include "platform/cp932.h"
#include "tests/settings/settings_window_fixture.h"

using namespace Qt::Literals::StringLiterals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class SettingsPictures : public SettingsWindowTest {
 protected:
  // Writes a 16x16 solid green BMP into the program folder and returns its full path; a failed
  // save is a test failure, but the path is still returned.
  QString makePicture(const QString& name) {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::green);
    EXPECT_TRUE(picture.save(folder + name, "BMP"));
    return folder + name;
  }
  // Writes the bytes exactly as given, so a file can carry a picture extension without picture
  // content, or picture-like bytes under another extension.
  QString makeFile(const QString& name, const QByteArray& bytes) {
    QFile file(folder + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return folder + name;
  }
  // Builds the picture section as the program reads it: CRLF lines, one key per switch numbered
  // with full-width digits counted up from '１' (switch 3 gives "スイッチ３"), and an empty path giving
  // a key with nothing after '='.
  static QString pictureKeys(const std::array<QString, engine::kSwitchCount>& paths) {
    QString text = u"[挿入絵]\r\n"_s;
    for (int n = 0; n < engine::kSwitchCount; ++n)
      text += u"スイッチ"_s + QChar(char16_t(u'１' + n)) + u'=' + paths[n] + u"\r\n"_s;
    return text;
  }
  // The picture section of the saved file, up to the next section.
  std::string savedPictureLines() const {
    // Decodes with the program's own codec, then cuts from the section header through the newline
    // before the next line that opens with '['; with no later section, mid(-1) takes the rest of
    // the text.
    const QString text = platform::decodeCp932(settingsBytes());
    const qsizetype begin = text.indexOf(u"[挿入絵]"_s);
    const qsizetype end = text.indexOf(u"\n["_s, begin);
    // end + 1 - begin keeps the '\n' that ends the last key, so the result compares equal to
    // pictureKeys text.
    return text.mid(begin, end < 0 ? -1 : end + 1 - begin).toStdString();
  }
};

// Two missing entries sit at switches 2 and 4: a path with no file, and a folder named like a
// picture. Both are reported in switch order and cleared, while the one picture used at switches 1
// and 8 loads for both.
TEST_F(SettingsPictures, MissingFileIsReportedAndDroppedAtTheNextSave) {
  const QString kept = makePicture(u"kept.bmp"_s);
  const QString gone = folder + u"消えた絵.jpg"_s;
  const QString folderOfThatName = folder + u"a folder.bmp"_s;
  ASSERT_TRUE(QDir(folder).mkdir(u"a folder.bmp"_s));
  putSettingsText(pictureKeys({kept, gone, {}, folderOfThatName, {}, {}, {}, kept}));

  TKoroSwitch& w = start();
  EXPECT_THAT(messages.texts(),
              ElementsAre(gone + u"存在していません"_s, folderOfThatName + u"存在していません"_s));
  EXPECT_EQ(w.SwitchState.PicturePath,
            (std::array<QString, engine::kSwitchCount>{kept, {}, {}, {}, {}, {}, {}, kept}));
  EXPECT_FALSE(w.Image1.picture().isNull());
  EXPECT_TRUE(w.Image2.picture().isNull());
  EXPECT_FALSE(w.Image8.picture().isNull());

  closeWindow();
  // The close rewrites the section with the cleared switches as empty keys.
  EXPECT_EQ(savedPictureLines(), pictureKeys({kept, {}, {}, {}, {}, {}, {}, kept}).toStdString());
}

// A file that exists but will not decode is reported, unlike a missing one, yet its path is kept
// and saved again, and the switches after it still load.
TEST_F(SettingsPictures, PictureThatCannotBeShownKeepsItsPathAndLoadingGoesOn) {
  const QString broken = makeFile(u"broken.jpg"_s, "this is no JPEG");
  const QString wrongKind = makeFile(u"notes.txt"_s, "BM");
  const QString gone = folder + u"gone.bmp"_s;
  const QString good = makePicture(u"good.bmp"_s);
  putSettingsText(u"[サウンド]\r\n使用する=1\r\n"_s +
                  pictureKeys({broken, gone, wrongKind, good, {}, {}, {}, {}}));

  // The expected texts come from the PictureError that the loader throws for the same files, so
  // the test does not pin their wording.
  std::vector<QString> expected;
  for (const QString& path : {broken, wrongKind}) {
    try {
      pictures::loadPicture(path, QSize(177, 121));
      ADD_FAILURE() << path.toStdString() << " loaded";
    } catch (const pictures::PictureError& error) {
      expected.push_back(QString::fromUtf8(error.what()));
    }
  }
  // The missing-file message goes at index 1 because switch 2 is read between switches 1 and 3.
  expected.insert(expected.begin() + 1, gone + u"存在していません"_s);

  TKoroSwitch& w = start();
  EXPECT_EQ(messages.texts(), expected);
  EXPECT_THAT(messages.shown[0].text.toStdString(), HasSubstr(broken.toStdString()));
  EXPECT_EQ(w.SwitchState.PicturePath,
            (std::array<QString, engine::kSwitchCount>{broken, {}, wrongKind, good}));
  EXPECT_TRUE(w.Image1.picture().isNull());
  EXPECT_TRUE(w.Image3.picture().isNull());
  EXPECT_FALSE(w.Image4.picture().isNull());
  // The sound section comes before the pictures in the file and must still be applied after the
  // picture errors.
  EXPECT_TRUE(w.SoundChkBox.checked()) << "settings before the pictures were lost";

  closeWindow();
  EXPECT_EQ(savedPictureLines(),
            pictureKeys({broken, {}, wrongKind, good, {}, {}, {}, {}}).toStdString());
}

// The longest path a choice takes is the longest the settings file gives back whole: it
// survives a restart, and its picture is shown again.
TEST_F(SettingsPictures, LongestPathAChoiceTakesComesBackAfterARestart) {
  QString deep = folder;
  // Leaves room for the name "p.bmp", so that the finished path is exactly kLongestStoredPath
  // long.
  const qsizetype room = pictures::kLongestStoredPath - u"p.bmp"_s.size();
  while (deep.size() < room) {
    // Folder names of up to 200 characters, none left too short for a name and "/".
    const qsizetype left = room - deep.size();
    // Each step adds a name plus '/'. With up to 201 left, it fills the rest exactly. With 202 or
    // 203 left it takes 150, because 200 would leave 1 or 2. With 202 left, 150 plus '/' leaves
    // 51, and the next step adds 50 plus '/'.
    deep += QString(left <= 201 ? left - 1 : left <= 203 ? 150 : 200, u'd') + u'/';
    ASSERT_TRUE(QDir().mkpath(deep));
  }
  // makePicture puts the folder in front again, so only the part below the folder is passed.
  const QString path = makePicture(deep.mid(folder.size()) + u"p.bmp"_s);
  ASSERT_EQ(path.size(), pictures::kLongestStoredPath);
  // The chooser stands in for the open dialog, so a double click on the third picture takes this
  // path without user input.
  ui::OpenDialog::setChooser([&](const ui::OpenDialog&) { return std::optional<QString>(path); });

  start().Image3DblClick();
  // Clearing the chooser keeps it from reaching later tests.
  ui::OpenDialog::setChooser({});
  ASSERT_EQ(window->SwitchState.PicturePath[2], path);

  // The restart's close saves the path, and the new window has to read it back whole and load the
  // picture with no message.
  TKoroSwitch& again = restart();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(again.SwitchState.PicturePath[2], path);
  EXPECT_FALSE(again.Image3.picture().isNull());
}

// The reaction sound follows every lit panel, so the sounds show the poll cycle at work.
TEST_F(SettingsPictures, PollCycleRunsWhileTheMessageIsOpen) {
  const QString gone = folder + u"gone.bmp"_s;
  putSettingsText(u"[手ぶれ]\r\n使用する=0\r\n[サウンド]\r\n使用する=1\r\n"_s +
                  pictureKeys({gone, {}, {}, {}, {}, {}, {}, {}}));
  fake->controller.setScript(fakes::overTime({{0, 2}, {25, 0}}));
  // The hook runs while the box is up. Moving the virtual clock 60 inside it puts the sounds at 10
  // and 20 between "open" at 0 and "closed" at 60, which shows the polling goes on under the
  // message.
  messages.whileShown = [this](const ui_test::ShownMessage& message) {
    fake->log.note("open " + message.text.toStdString());
    clock.advance(60);
    fake->log.note("closed");
  };

  start();
  EXPECT_THAT(fake->log.timed(),
              ElementsAre("0 open " + (gone + u"存在していません"_s).toStdString(),
                          "10 sound 1.wav", "20 sound 1.wav", "60 closed"));
}

}  // namespace
