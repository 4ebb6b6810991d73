/*
 * These tests cover loadPictures, which takes a list of path-and-box requests and returns one
 * LoadedPicture per request, in the order asked. Each result holds either an image or an
 * exception_ptr to a PictureError carrying that request's own path. writeBatch makes 13 requests:
 * twelve files of distinct size and colour, three of them not JPEG, then one missing file. The
 * death test runs the same check in a child process where no thread can start, so the calling
 * thread must do all the work.
 */
#include "pictures/picture_batch.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

#include "pictures/picture_error.h"
#include "tests/support/jpeg_writer.h"

namespace {

// colours has one entry per written file; the missing file has none, and it is never read because
// isBad skips that index.
struct Batch {
  std::vector<pictures::PictureRequest> requests;
  std::vector<QRgb> colours;
};

// Matches writeBatch: indices 3, 7 and 11 hold "no JPEG", and 12 is the missing file.
bool isBad(std::size_t index) { return index % 4 == 3 || index == 12; }

// More pictures than any machine here has cores, good and bad mixed, each JPEG of its own
// colour and size: a result in the wrong place or one picture's error on another shows.
Batch writeBatch(const QTemporaryDir& folder) {
  Batch batch;
  for (int i = 0; i < 12; ++i) {
    const QString path = folder.filePath(QStringLiteral("%1.jpg").arg(i));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // For i below 12, 20*i reaches 220 and 255-20*i falls to 35, so the channels stay in range and
    // red differs for every picture.
    const QRgb colour = qRgb(20 * i, 255 - 20 * i, 128);
    if (i % 4 == 3) {
      file.write("no JPEG");
    } else {
      QImage picture(80 + 8 * i, 60, QImage::Format_RGB32);
      picture.fill(colour);
      file.write(test_pictures::encodeJpeg(picture, test_pictures::JpegKind::Baseline));
    }
    batch.colours.push_back(colour);
    // The box equals the picture's size, so a good result must have exactly that size.
    batch.requests.push_back({path, QSize(80 + 8 * i, 60)});
  }
  batch.requests.push_back({folder.filePath(QStringLiteral("missing.jpg")), QSize(10, 10)});
  return batch;
}

void expectEachResultIsItsOwn(const Batch& batch,
                              const std::vector<pictures::LoadedPicture>& results) {
  ASSERT_EQ(results.size(), batch.requests.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    if (isBad(i)) {
      ASSERT_TRUE(results[i].error);
      try {
        // Rethrown only to read the path; an exception of another type escapes and fails the test.
        std::rethrow_exception(results[i].error);
      } catch (const pictures::PictureError& error) {
        EXPECT_EQ(error.path(), batch.requests[i].path);
      }
      EXPECT_TRUE(results[i].image.isNull());
      continue;
    }
    ASSERT_FALSE(results[i].error);
    EXPECT_EQ(results[i].image.size(), batch.requests[i].box);
    // The centre is compared with a tolerance for JPEG loss; blue is 128 in every picture, so it
    // is not checked.
    const QColor centre = results[i].image.pixelColor(results[i].image.rect().center());
    EXPECT_NEAR(centre.red(), qRed(batch.colours[i]), 4);
    EXPECT_NEAR(centre.green(), qGreen(batch.colours[i]), 4);
  }
}

TEST(PictureBatch, EveryResultIsItsOwnRequestsPictureOrErrorInTheOrderAsked) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Batch batch = writeBatch(folder);
  expectEachResultIsItsOwn(batch, pictures::loadPictures(batch.requests));
  EXPECT_TRUE(pictures::loadPictures({}).empty());
}

// Room for the calling thread's decoding but none for a helper's stack.
void limitAddressSpaceToAlmostWhatIsInUse() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  // The first field of /proc/self/statm is the program's total size in pages.
  statm >> pages;
  // For example, 10000 pages of 4096 bytes plus 4 MiB gives a limit of 45154304 bytes.
  const rlim_t limit = rlim_t(pages) * sysconf(_SC_PAGESIZE) + 4 * 1024 * 1024;
  const rlimit address_space{limit, limit};
  setrlimit(RLIMIT_AS, &address_space);
}

bool aThreadCanStart() {
  try {
    // std::thread throws std::system_error when the thread cannot be created.
    std::thread([] {}).join();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// In a child process whose address space leaves no room for another thread's stack.
TEST(PictureBatchDeathTest, HelpersThatCannotStartLeaveTheWorkToTheCallingThread) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Batch batch = writeBatch(folder);
  EXPECT_EXIT(
      {
        limitAddressSpaceToAlmostWhatIsInUse();
        if (aThreadCanStart()) {
          std::fputs("the address-space limit did not stop a thread from starting\n", stderr);
          // Exit code 2 fails the expectation with this message, instead of letting the test pass
          // without testing anything.
          std::_Exit(2);
        }
        expectEachResultIsItsOwn(batch, pictures::loadPictures(batch.requests));
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
