/*
 * Checks how pictures::SwitchPictures loads a chosen picture into one of kSwitchCount image boxes,
 * stores or refuses its path, keeps the old picture when a load fails, and obeys a lock. The
 * fixture builds one panel and one image box per switch. It hands SwitchPictures the boxes, the
 * open dialog, the path array and the unlocked flag, then swaps the dialog's chooser for a queue
 * of scripted answers. Each choose() call that opens the dialog takes one answer, and dialogRuns_
 * counts the openings. Shown messages land in messages_, and load failures come out as
 * pictures::PictureError, so tests read back paths_, unlocked_, messages and each box's picture.
 */
#include "pictures/switch_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>

#include "pictures/picture_error.h"
#include "pictures/storable_path.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/message_recorder.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/open_dialog.h"

namespace {

using platform::kSwitchCount;

// Hint every box starts with; the lock test expects Image1's hint to be cleared while locked and
// the other boxes to keep it.
const QString kHint = QStringLiteral("クリックして画像を選択できます。");
// An eighth of this is just short of Image1's 183 × 123 but exactly the others' 177 × 121,
// so each box's own size shows in what it is given.
const QSize kPhotoSize(1416, 968);
// Image1's box is 183 × 123, larger than an eighth of the photo, so the decode expected is a
// quarter: 1416 / 4 = 354 and 968 / 4 = 242.
const QSize kImage1Decoded(354, 242);
// 1416 / 8 = 177 and 968 / 8 = 121, exactly the other boxes' size.
const QSize kOtherDecoded(177, 121);

class SwitchPicturesTest : public testing::Test {
 protected:
  // Builds one panel per switch, each at the same bounds and holding one image box tagged with its
  // 1-based switch number.
  SwitchPicturesTest() {
    for (int n = 1; n <= kSwitchCount; ++n) {
      panels_.push_back(std::make_unique<ui::Panel>(form_));
      panels_.back()->setBounds(8, 8, 200, 140);
      images_.push_back(std::make_unique<ui::Image>(*panels_.back()));
      ui::Image& image = *images_.back();
      // Image1 is a little larger than the others, so the tests can see each box's own size in the
      // decoded picture.
      if (n == 1)
        image.setBounds(8, 8, 183, 123);
      else
        image.setBounds(8, 8, 177, 121);
      image.tag = n;
      image.setHint(kHint);
      // boxes_ is 0-based while switch numbers start at 1; images_ owns the boxes and boxes_ only
      // points at them.
      boxes_[n - 1] = &image;
    }
    // SwitchPictures is built only here, because it is given boxes_, which is filled only by the
    // loop above.
    pictures_.emplace(boxes_, dialog_, paths_, unlocked_);
    // Set after construction; the filter test expects the dialog to turn this into one filter that
    // lists every spelling of the extensions.
    dialog_.filter = QStringLiteral("(*.JPG; *.BMP)|*.JPG;  *.BMP");
    // The chooser is static, so it outlives this fixture unless the destructor clears it. Each run
    // takes the front of answers_; an empty queue gives nullopt, the same as a cancelled dialog.
    ui::OpenDialog::setChooser([this](const ui::OpenDialog&) {
      ++dialogRuns_;
      std::optional<QString> answer;
      if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
      }
      return answer;
    });
  }
  // Clears the static chooser so a later test never calls into this destroyed fixture.
  ~SwitchPicturesTest() override { ui::OpenDialog::setChooser({}); }

  // A solid-colour baseline JPEG of kPhotoSize; tests pass different colours so that two pictures
  // can be told apart.
  static QByteArray photo(QRgb colour = qRgb(200, 40, 40)) {
    QImage image(kPhotoSize, QImage::Format_RGB32);
    image.fill(colour);
    return test_pictures::encodeJpeg(image, test_pictures::JpegKind::Baseline);
  }
  QString writePhoto(const QString& name, QRgb colour = qRgb(200, 40, 40)) {
    return writeFile(name, photo(colour));
  }
  // A photo in folders nested deep enough that its full path has exactly `length`
  // characters.
  QString writePhotoAtPathLength(qsizetype length) {
    QString folder = folder_.path();
    // Each name added costs one more character for its "/". For example, with room 500 and a
    // 20-character folder, the loop adds 200 (folder 221), then 200 (folder 422), then left is 78,
    // so it adds 77 and reaches 500.
    const qsizetype room = length - QStringLiteral("/p.jpg").size();
    while (folder.size() < room) {
      // Names of up to 200 characters, none left so short that no "/" and name fit.
      const qsizetype left = room - folder.size();
      // A remainder of 202 or 203 takes 150, so the last step still has at least 51 characters for
      // "/" and a name.
      const qsizetype name = left <= 201 ? left - 1 : left <= 203 ? 150 : 200;
      folder += u'/' + QString(name, u'd');
      EXPECT_TRUE(QDir().mkpath(folder));
    }
    // Guards the loop: any other size would make the path-length cases test the wrong length.
    EXPECT_EQ(folder.size(), room);
    const QString path = folder + QStringLiteral("/p.jpg");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(photo());
    return path;
  }
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // The next run of the dialog chooses path; std::nullopt cancels it.
  void answer(std::optional<QString> path) { answers_.push_back(std::move(path)); }

  // n is a switch number from 1, not an index.
  const QImage& picture(int n) const { return boxes_[n - 1]->picture(); }
  std::vector<QString> shownTexts() const {
    std::vector<QString> texts;
    for (const auto& shown : messages_.shown) texts.push_back(shown.text);
    return texts;
  }

  // Removed with its files when the fixture ends.
  QTemporaryDir folder_;
  ui::Form form_{QStringLiteral("pictures")};
  std::vector<std::unique_ptr<ui::Panel>> panels_;
  std::vector<std::unique_ptr<ui::Image>> images_;
  // Starts with null pointers and is filled by the constructor.
  std::array<ui::Image*, kSwitchCount> boxes_{};
  ui::OpenDialog dialog_{form_};
  // SwitchPictures writes the stored paths here; the tests read it back to see what would be
  // saved.
  std::array<QString, kSwitchCount> paths_;
  // The lock flag shared with SwitchPictures; toggleLock flips it.
  bool unlocked_ = true;
  ui_test::MessageRecorder messages_;
  std::deque<std::optional<QString>> answers_;
  int dialogRuns_ = 0;
  // Declared last, so it is destroyed before the boxes, dialog and paths it was given.
  std::optional<pictures::SwitchPictures> pictures_;  // once the boxes exist
};

TEST_F(SwitchPicturesTest, ChosenPictureIsShownInItsOwnBoxAndOnlyThenStored) {
  const QString path = writePhoto("photo.jpg");
  // Uses Image1, which has its own size, and two of the other boxes, so the sizes differ by box.
  for (int n : {1, 2, 8}) {
    answer(path);
    pictures_->choose(n);
    EXPECT_EQ(picture(n).size(), n == 1 ? kImage1Decoded : kOtherDecoded) << n;
    EXPECT_EQ(paths_[n - 1], path) << n;
  }
  EXPECT_EQ(dialogRuns_, 3);
  // Switches never chosen keep an empty picture and an empty path.
  for (int n : {3, 4, 5, 6, 7}) {
    EXPECT_TRUE(picture(n).isNull()) << n;
    EXPECT_TRUE(paths_[n - 1].isEmpty()) << n;
  }
  EXPECT_TRUE(messages_.shown.empty());
}

// The filter text stays as the window gives it; the dialog still has to list every
// spelling of the pictures' extensions that the loader reads.
TEST_F(SwitchPicturesTest, TheDialogListsJpegAndBitmapFilesInAnyCase) {
  const QStringList filters = dialog_.dialogNameFilters();
  ASSERT_EQ(filters.size(), 1);
  const QString& filter = filters[0];
  // Takes the globs between the last pair of parentheses, separated by spaces.
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const QStringList globs =
      filter.mid(open + 1, filter.lastIndexOf(QLatin1Char(')')) - open - 1).split(QLatin1Char(' '));
  const auto listed = [&](const QString& name) {
    for (const QString& glob : globs) {
      // The wildcard pattern is anchored and case-sensitive, so "a.jpg.txt" does not match "*.jpg"
      // and each case spelling needs a glob of its own.
      const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(glob));
      if (expression.match(name).hasMatch()) return true;
    }
    return false;
  };
  for (const char* name : {"a.jpg", "a.JPG", "a.Jpg", "a.jpeg", "a.JPEG", "a.bmp", "a.BMP"})
    EXPECT_TRUE(listed(QString::fromLatin1(name))) << name << " with " << filter.toStdString();
  for (const char* name : {"a.gif", "a.txt", "a.jpg.txt"})
    EXPECT_FALSE(listed(QString::fromLatin1(name))) << name << " with " << filter.toStdString();
}

TEST_F(SwitchPicturesTest, CancellingTheDialogChangesNothing) {
  const QString path = writePhoto("photo.jpg");
  answer(path);
  pictures_->choose(4);
  // Copy of the shown picture, for comparison after the cancelled run.
  const QImage before = picture(4);
  answer(std::nullopt);
  pictures_->choose(4);
  EXPECT_EQ(dialogRuns_, 2);
  EXPECT_EQ(picture(4), before);
  EXPECT_EQ(paths_[3], path);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(SwitchPicturesTest, FailedLoadKeepsTheOldPictureAndPath) {
  const QString good = writePhoto("good.jpg");
  // One file of bytes that are not a picture, one JPEG cut to half its size, and one GIF header
  // that the loader does not accept.
  const QString bad[] = {
      writeFile("garbage.jpg", QByteArray(4000, 'x')),
      writeFile("truncated.jpg", photo().chopped(photo().size() / 2)),
      writeFile("picture.gif", QByteArray("GIF89a")),
  };
  answer(good);
  pictures_->choose(3);
  const QImage shown = picture(3);
  ASSERT_FALSE(shown.isNull());
  for (const QString& path : bad) {
    answer(path);
    // Each failure throws and leaves both the picture and the stored path from the good load.
    EXPECT_THROW(pictures_->choose(3), pictures::PictureError) << path.toStdString();
    EXPECT_EQ(picture(3), shown);
    EXPECT_EQ(paths_[2], good);
  }
}

TEST_F(SwitchPicturesTest, DoubleClickOnTheBoxShowsTheLoadErrorThroughTheExceptionDisplay) {
  const QString bad = writeFile("garbage.jpg", QByteArray(4000, 'x'));
  // Goes through a real double-click, so the exception from choose is caught by the form's event
  // handling and shown as one message.
  images_[5]->onDblClick = [this] { pictures_->choose(6); };
  form_.show();
  answer(bad);
  QTest::mouseDClick(images_[5]->widget(), Qt::LeftButton);
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The message is the fixed prefix, the path, a newline, and the reason text for NotAPicture.
  EXPECT_EQ(messages_.shown[0].text,
            QStringLiteral("画像を読み込めません: ") + bad + u'\n' +
                pictures::reasonText(pictures::PictureProblem::NotAPicture));
  EXPECT_TRUE(picture(6).isNull());
  EXPECT_TRUE(paths_[5].isEmpty());
}

// Wired as the main window wires them: a double-click on Image1 is its own, and only one on
// the frame of Panel1 around it toggles the lock.
TEST_F(SwitchPicturesTest, DoubleClicksReachThePictureOrThePanelFrameNotBoth) {
  images_[0]->onDblClick = [this] { pictures_->choose(1); };
  panels_[0]->onDblClick = [this] { pictures_->toggleLock(); };
  form_.show();
  // The dialog is cancelled, so this check shows only whether it ran, not a load.
  answer(std::nullopt);
  QTest::mouseDClick(images_[0]->widget(), Qt::LeftButton);
  EXPECT_EQ(dialogRuns_, 1);
  EXPECT_TRUE(unlocked_);
  EXPECT_TRUE(messages_.shown.empty());

  // Image1 covers x 8 to 190 and y 8 to 130 inside the 200 × 140 panel, so the point (195, 135)
  // lands on the panel's frame and not on the picture.
  QTest::mouseDClick(panels_[0]->widget(), Qt::LeftButton, {}, QPoint(195, 135));
  EXPECT_EQ(dialogRuns_, 1);
  EXPECT_FALSE(unlocked_);
  EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("画像をロックしました！")});
}

TEST_F(SwitchPicturesTest, LockingStopsEveryPictureFromChangingUntilUnlocked) {
  const QString path = writePhoto("photo.jpg");
  pictures_->toggleLock();
  EXPECT_FALSE(unlocked_);
  EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("画像をロックしました！")});
  // While locked only Image1's hint is cleared; the others keep theirs.
  EXPECT_EQ(boxes_[0]->hint(), QString());
  for (int n = 2; n <= kSwitchCount; ++n) EXPECT_EQ(boxes_[n - 1]->hint(), kHint) << n;

  for (int n = 1; n <= kSwitchCount; ++n) {
    answer(path);
    pictures_->choose(n);
  }
  // No dialog opens for any switch while the pictures are locked.
  EXPECT_EQ(dialogRuns_, 0);
  for (int n = 1; n <= kSwitchCount; ++n) {
    EXPECT_TRUE(picture(n).isNull()) << n;
    EXPECT_TRUE(paths_[n - 1].isEmpty()) << n;
  }

  // Drops the answers the locked runs never used, so the next run gets the answer queued after the
  // unlock.
  answers_.clear();
  pictures_->toggleLock();
  EXPECT_TRUE(unlocked_);
  EXPECT_EQ(shownTexts(),
            (std::vector<QString>{QStringLiteral("画像をロックしました！"),
                                  QStringLiteral("画像をダブルクリックで変更できます。")}));
  EXPECT_EQ(boxes_[0]->hint(), kHint);
  answer(path);
  pictures_->choose(1);
  EXPECT_EQ(dialogRuns_, 1);
  EXPECT_EQ(paths_[0], path);
}

// A name without a CP932 form would come back as "?" and be lost at the next start, with
// the picture it replaced: it is shown for this run and the stored path stays.
TEST_F(SwitchPicturesTest, NameWithoutCp932FormIsShownForThisRunAndTheStoredPathStays) {
  // A Japanese name that has a CP932 form, so its path is stored.
  const QString japanese = writePhoto(QStringLiteral("スイッチの写真.jpg"));
  // The emoji and "é" have no CP932 form, so this path is shown for this run without being stored.
  const QString notCp932 =
      writePhoto(QStringLiteral("switch \U0001F600 café.jpg"), qRgb(20, 40, 220));
  answer(japanese);
  pictures_->choose(2);
  const QImage first = picture(2);
  ASSERT_FALSE(first.isNull());
  ASSERT_EQ(paths_[1], japanese);

  answer(notCp932);
  pictures_->choose(2);
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The one message is the notice the comment above describes.
  EXPECT_TRUE(messages_.shown[0].text.contains(QStringLiteral("設定ファイル")));
  EXPECT_TRUE(messages_.shown[0].text.contains(QStringLiteral("今回だけ")));
  EXPECT_NE(picture(2), first);
  // The new picture is shown at the box's size even though its path is not stored.
  EXPECT_EQ(picture(2).size(), kOtherDecoded);
  EXPECT_EQ(paths_[1], japanese);

  // A picture that does not load says only that.
  const QString broken = writeFile(QStringLiteral("壊れた \U0001F600.jpg"), QByteArray(300, 'x'));
  answer(broken);
  EXPECT_THROW(pictures_->choose(3), pictures::PictureError);
  EXPECT_EQ(messages_.shown.size(), 1u);
  EXPECT_TRUE(picture(3).isNull());
  EXPECT_TRUE(paths_[2].isEmpty());
}

// A path the settings file would cut or break is refused when chosen, with its reason; the
// picture and path it would replace stay. The longest path it keeps whole is taken.
TEST_F(SwitchPicturesTest, PathTheSettingsFileCannotHoldIsRefusedWithItsReason) {
  const QString kept = writePhoto("kept.jpg");
  answer(kept);
  pictures_->choose(5);
  const QImage shown = picture(5);
  ASSERT_FALSE(shown.isNull());

  const struct {
    const char* name;
    QString path;
    // nullptr marks the one case whose path must be taken.
    const char16_t* reason;  // in the message; empty: taken
  } cases[] = {
      {"line feed", writePhoto(QStringLiteral("two\nlines.jpg")), u"改行などの制御文字"},
      {"carriage return", writePhoto(QStringLiteral("return\r.jpg")), u"改行などの制御文字"},
      {"tab", writePhoto(QStringLiteral("tab\there.jpg")), u"改行などの制御文字"},
      {"escape", writePhoto(QStringLiteral("escape\x1b.jpg")), u"改行などの制御文字"},
      {"C1 control", writePhoto(QStringLiteral("next\u0085line.jpg")), u"改行などの制御文字"},
      {"longest kept", writePhotoAtPathLength(pictures::kLongestStoredPath), nullptr},
      {"one character too long", writePhotoAtPathLength(pictures::kLongestStoredPath + 1),
       u"2048 文字あり、設定ファイルに保存できる 2047 文字を超えて"},
  };
  // Messages are cleared each round, so the check of one message covers only this case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.shown.clear();
    answer(c.path);
    pictures_->choose(5);
    if (!c.reason) {
      EXPECT_TRUE(messages_.shown.empty());
      EXPECT_EQ(paths_[4], c.path);
      EXPECT_EQ(c.path.size(), pictures::kLongestStoredPath);
      // Puts the kept picture back, so the refused cases after this one compare against it.
      answer(kept);
      pictures_->choose(5);
      continue;
    }
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(messages_.shown[0].text.contains(QString::fromUtf16(c.reason)))
        << messages_.shown[0].text.toStdString();
    EXPECT_EQ(picture(5), shown);
    EXPECT_EQ(paths_[4], kept);
  }
}

TEST_F(SwitchPicturesTest, TheSameFileMayServeSeveralSwitches) {
  const QString path = writePhoto("shared.jpg", qRgb(30, 60, 220));
  for (int n : {2, 7}) {
    answer(path);
    pictures_->choose(n);
  }
  EXPECT_EQ(paths_[1], path);
  EXPECT_EQ(paths_[6], path);
  EXPECT_EQ(picture(2), picture(7));
  EXPECT_FALSE(picture(7).isNull());
}

TEST_F(SwitchPicturesTest, RestoreShowsSavedPicturesAndReportsWhatCannotBeShown) {
  const QString good = writePhoto("good.jpg");
  const QString other = writePhoto("other.jpg", qRgb(20, 200, 20));
  const QString bad = writeFile("bad.bmp", QByteArray(300, 'B'));
  const QString gone = folder_.filePath("gone.jpg");
  ASSERT_TRUE(QDir(folder_.path()).mkdir("folder.jpg"));
  const QString folderOfThatName = folder_.filePath("folder.jpg");
  // In order: a good photo, nothing, a file that does not decode, a missing file, another photo, a
  // folder named like a JPEG, nothing, and the first photo again.
  const std::array<QString, kSwitchCount> saved{good, {},  bad, gone, other, folderOfThatName,
                                                {},   good};

  pictures_->restore(saved);

  // A file that exists but does not decode keeps its path; a missing file or a folder is dropped.
  EXPECT_EQ(paths_, (std::array<QString, kSwitchCount>{good, {}, bad, {}, other, {}, {}, good}));
  EXPECT_EQ(picture(1).size(), kImage1Decoded);
  EXPECT_EQ(picture(5).size(), kOtherDecoded);
  EXPECT_EQ(picture(8).size(), kOtherDecoded);
  for (int n : {2, 3, 4, 6, 7}) EXPECT_TRUE(picture(n).isNull()) << n;
  // Red against green, so the two photos were not mixed up.
  EXPECT_NE(picture(1).pixel(10, 10), picture(5).pixel(10, 10));
  // Switch by switch, in order.
  EXPECT_EQ(shownTexts(),
            (std::vector<QString>{QStringLiteral("画像を読み込めません: ") + bad + u'\n' +
                                      pictures::reasonText(pictures::PictureProblem::NotAPicture),
                                  gone + QStringLiteral("存在していません"),
                                  folderOfThatName + QStringLiteral("存在していません")}));
  // Restoring never opens the dialog.
  EXPECT_EQ(dialogRuns_, 0);
}

}  // namespace
