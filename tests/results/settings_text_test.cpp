// The settings and prompts a kept test names, in the main window's words.

#include <gtest/gtest.h>

#include "platform/event_keys.h"
#include "results/settings_text.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table: the reaction settings given to settingsText and the exact text expected
// back, one line per setting.
struct SettingsCase {
  engine::ReactionSettings settings;
  QString text;
};

TEST(SettingsText, NamesEachOptionAndItsPosition) {
  using R = engine::ReactionSettings::Reaction;
  // The braced values fill ReactionSettings' members in the order they are declared, so reordering
  // those members changes what every row means.
  const std::vector<SettingsCase> cases{
      {{R::OnPress, false, 1, false, 1, false, 0},
       u"反応: 押して反応\n手ぶれ対策: なし\nスイッチが放しにくい: なし\n反応時のイベント: なし"_s},
      {{R::OnPress, true, 3, false, 1, false, 0},
       u"反応: 押して反応\n手ぶれ対策: あり（3 段）\nスイッチが放しにくい: なし\n反応時のイベント: なし"_s},
      {{R::OnRelease, false, 1, true, 7, true, platform::VK_LBUTTON},
       u"反応: 放して反応\n手ぶれ対策: なし\nスイッチが放しにくい: あり（7 段）\n反応時のイベント: 左クリック"_s},
      {{R::None, false, 1, false, 1, true, platform::VK_RETURN},
       u"反応: なし\n手ぶれ対策: なし\nスイッチが放しにくい: なし\n反応時のイベント: ENTER"_s},
  };
  // Each row must match the whole text, line breaks and full-width brackets included.
  for (const SettingsCase& c : cases) EXPECT_EQ(results::settingsText(c.settings), c.text);
  // An absent value gives its own fixed text, not an empty one.
  EXPECT_EQ(results::settingsText(std::nullopt), u"記録なし"_s);
}

TEST(SettingsText, NamesThePromptsGiven) {
  using results::Prompts;
  // Both prompts come joined by "、", screen colour first; neither gives "なし".
  EXPECT_EQ(results::promptsText(Prompts{true, true}), u"画面の水色、音"_s);
  EXPECT_EQ(results::promptsText(Prompts{true, false}), u"画面の水色"_s);
  EXPECT_EQ(results::promptsText(Prompts{false, true}), u"音"_s);
  EXPECT_EQ(results::promptsText(Prompts{false, false}), u"なし"_s);
  EXPECT_EQ(results::promptsText(std::nullopt), u"記録なし"_s);
}

}  // namespace
