/*
 * Tests ui::OpenDialog: the glob patterns it takes from a '|'-separated filter string at the
 * filter index, the name filters it hands to QFileDialog, a static chooser that answers in place
 * of the dialog, and the real QFileDialog run modally. The fixture fills a temporary folder with
 * seven empty files whose extensions differ in case and form. execute() blocks in the dialog's own
 * loop, so whenDialogShown polls every 10 ms for the active modal QFileDialog and runs the test's
 * answer on it. The destructor clears the chooser, since it is static and would otherwise answer
 * for later tests.
 */
#include "ui/open_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "test_host.h"

namespace {

// A description and patterns separated by '|', the patterns by ';' with stray spaces that must be
// dropped.
const QString kPictureFilter = QStringLiteral("(*.JPG; *.BMP)|*.JPG;  *.BMP");

// Takes the text between the last '(' and the final character, which is taken to be ')', split at
// spaces: for "x (*.a *.b)", size 11 and '(' at 2, mid(3, 7) gives "*.a *.b".
QStringList patternsOf(const QString& nameFilter) {
  const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
  return nameFilter.mid(open + 1, nameFilter.size() - open - 2).split(QLatin1Char(' '));
}

class OpenDialogTest : public testing::Test {
 protected:
  OpenDialogTest() {
    for (const char* name : {"a.jpg", "b.JPG", "c.jpeg", "d.Bmp", "e.png", "f.jpg.txt", "g.BMP"}) {
      QFile file(folder.filePath(QString::fromLatin1(name)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  ~OpenDialogTest() override { ui::OpenDialog::setChooser({}); }

  // Runs `answer` on the file dialog once it is up and modal.
  void whenDialogShown(std::function<void(QFileDialog&)> answer) {
    answer_ = std::move(answer);
    // Polling stops at the first visible modal file dialog, so the answer runs once.
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!shown || !shown->isVisible()) return;
      poll_.stop();
      answer_(*shown);
      // If the answer returned early, rejecting still ends the dialog, so execute() returns rather
      // than waiting.
      if (shown->isVisible())  // an answer cut short by a failed assertion
        shown->reject();
    });
    poll_.start(10);
  }

  QTemporaryDir folder;
  ui_test::Host host;
  ui::OpenDialog dialog{host};

 private:
  QTimer poll_;
  std::function<void(QFileDialog&)> answer_;
};

TEST_F(OpenDialogTest, PatternsComeFromTheEntryAtTheFilterIndex) {
  const struct {
    const char* filter;
    int index;
    QStringList patterns;
  } cases[] = {
      {"(*.JPG; *.BMP)|*.JPG;  *.BMP", 1, {"*.JPG", "*.BMP"}},
      {"(*.JPG; *.BMP)|*.JPG;  *.BMP", 2, {"*.JPG", "*.BMP"}},  // past the end: the first
      {"Text|*.txt|All| *.* ", 2, {"*.*"}},
      {"Text|*.txt|All|*.*", 0, {"*.txt"}},
      {"Odd|;; *.a ;|Dangling", 1, {"*.a"}},
      {"", 1, {}},
  };
  for (const auto& c : cases) {
    dialog.filter = QString::fromUtf8(c.filter);
    dialog.filterIndex = c.index;
    EXPECT_EQ(dialog.patterns(), c.patterns) << c.filter << " #" << c.index;
  }
}

TEST_F(OpenDialogTest, TheDialogsFilterMatchesWithoutRegardToCase) {
  dialog.filter = kPictureFilter;
  const QStringList filters = dialog.dialogNameFilters();
  ASSERT_EQ(filters.size(), 1);
  // The name filter begins with the description and then a parenthesised list of patterns.
  EXPECT_TRUE(filters[0].startsWith(QStringLiteral("(*.JPG; *.BMP) (")));
  // Matched case-sensitively, so that only the patterns themselves can make it case-blind,
  // whatever the dialog's model does.
  const QStringList shown =
      QDir(folder.path()).entryList(patternsOf(filters[0]), QDir::Files | QDir::CaseSensitive);
  // Listed case-sensitively, a.jpg, d.Bmp and g.BMP match only if the patterns spell out those
  // cases themselves; e.png and f.jpg.txt stay out.
  EXPECT_EQ(shown, (QStringList{"a.jpg", "b.JPG", "c.jpeg", "d.Bmp", "g.BMP"}));
}

TEST_F(OpenDialogTest, AChooserAnswersInPlaceOfTheDialog) {
  dialog.filter = kPictureFilter;
  QStringList seenPatterns;
  ui::OpenDialog::setChooser([&](const ui::OpenDialog& asked) -> std::optional<QString> {
    seenPatterns = asked.patterns();
    return folder.filePath(QStringLiteral("a.jpg"));
  });
  ASSERT_TRUE(dialog.execute());
  EXPECT_EQ(dialog.fileName(), folder.filePath(QStringLiteral("a.jpg")));
  EXPECT_EQ(seenPatterns, (QStringList{"*.JPG", "*.BMP"}));

  // A chooser answering nullopt makes execute() false and leaves the last file name in place.
  ui::OpenDialog::setChooser([](const ui::OpenDialog&) { return std::nullopt; });
  EXPECT_FALSE(dialog.execute());
  EXPECT_EQ(dialog.fileName(), folder.filePath(QStringLiteral("a.jpg")));  // kept
}

// The real dialog: what it lists, and the file it hands back.
TEST_F(OpenDialogTest, TheRealDialogListsThePicturesInAnyCaseAndReturnsTheChoice) {
  dialog.filter = kPictureFilter;
  // One entry only, so index 2 is past the end and falls back to the first.
  dialog.filterIndex = 2;
  QStringList listed;
  QFileDialog::FileMode mode{};
  QString chosen = folder.filePath(QStringLiteral("c.jpeg"));
  whenDialogShown([&](QFileDialog& dialogShown) {
    QFileDialog* shown = &dialogShown;
    mode = shown->fileMode();
    auto* view = shown->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_NE(files, nullptr);
    // Rows come in batches as the folder is read; once it has been read whole, a file
    // listed wrongly is among them too.
    bool loaded = false;
    // Destroyed at the end of the answer, which breaks the connection before the captured `loaded`
    // goes out of scope.
    const QObject listening;  // ends the connection with this answer
    QObject::connect(
        files, &QFileSystemModel::directoryLoaded, &listening,
        [&](const QString& path) { loaded = loaded || QDir(path) == QDir(folder.path()); });
    shown->setDirectory(folder.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return loaded; }, 10000)) << "the folder was never read";
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
      const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
      // Rows that are not enabled are left out, so only files the filter admits count as listed.
      if (index.flags().testFlag(Qt::ItemIsEnabled)) listed << index.data().toString();
    }
    // Typed as a user would, then Enter.
    auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, QStringLiteral("c.jpeg"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  ASSERT_TRUE(dialog.execute());
  EXPECT_EQ(dialog.fileName(), chosen);
  // The dialog must ask for one file that already exists.
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"a.jpg", "b.JPG", "c.jpeg", "d.Bmp", "g.BMP"}));
}

TEST_F(OpenDialogTest, CancellingTheRealDialogChoosesNothing) {
  dialog.filter = kPictureFilter;
  whenDialogShown([](QFileDialog& shown) { shown.reject(); });
  EXPECT_FALSE(dialog.execute());
  // A fresh dialog has no file name, and cancelling leaves it empty.
  EXPECT_TRUE(dialog.fileName().isEmpty());
}

}  // namespace
