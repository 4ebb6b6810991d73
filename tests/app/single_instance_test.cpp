// The refusal of a second start, in this process: the guard name is this program's file
// name, and the message comes before any title is set.

#include <gtest/gtest.h>
#include <QApplication>
#include <vector>

#include "app/program.h"
#include "platform/instance_guard.h"
#include "platform/program_folder.h"
#include "tests/support/message_recorder.h"
#include "ui/application.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(SingleInstance, SecondClaimIsRefusedWithTheMessageUnderTheDefaultTitle) {
  const ui_test::MessageRecorder messages;
  const std::vector<ui_test::ShownMessage>& shown = messages.shown;

  ASSERT_TRUE(app::claimSingleInstance());
  EXPECT_TRUE(shown.empty());

  EXPECT_FALSE(app::claimSingleInstance());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            u"二重起動は出来ません。「ぽちぽちテスター。」 はすでに実行されています！"_s);
  // The default title: the file name cut at its first dot, the letters after the first
  // in lower case.
  EXPECT_EQ(shown[0].caption, ui::defaultTitleFor(platform::programFileName()));
  EXPECT_EQ(shown[0].caption, u"app_single_instance_test"_s);

  // The name stays held for the life of the process.
  EXPECT_EQ(platform::InstanceGuard::acquire(platform::programFileName().toStdString()),
            platform::GuardResult::AlreadyExists);
}

TEST(SingleInstance, MessageJoinsItsThreePiecesWithoutSeparators) {
  EXPECT_EQ(app::secondStartMessage(), u"二重起動は出来ません。"_s + u"「ぽちぽちテスター。」"_s +
                                           u" はすでに実行されています！"_s);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
