// Saving at close: the bytes of a first save, a file of the user's own kept as it is
// apart from the values, and every option, the count and the pictures coming back at
// the next start.

#include <gmock/gmock.h>
#include <QImage>

#include "tests/settings/settings_window_fixture.h"
#include "tests/support/cp932_text.h"

using namespace Qt::Literals::StringLiterals;
using ::testing::HasSubstr;

namespace {

// Uses the shared fixture unchanged; each test only differs in what it writes and checks.
class SettingsSave : public SettingsWindowTest {};

using test_support::toCp932;

// With no settings file in the folder, the close writes every section and key, defaults included,
// in a fixed order with CRLF line ends.
TEST_F(SettingsSave, FirstSaveWritesEveryKeyInOrderInCp932) {
  start();
  closeWindow();
  const QByteArray saved = settingsBytes();
  EXPECT_EQ(saved, toCp932(u"[バージョン]\r\n"
                           u"「ぽちぽちテスター。」=Ver 1.0\r\n"
                           u"[反応]\r\n"
                           u"押して=1\r\n"
                           u"放して=0\r\n"
                           u"[手ぶれ]\r\n"
                           u"使用する=1\r\n"
                           u"無視する時間=1\r\n"
                           u"[放す]\r\n"
                           u"使用する=0\r\n"
                           u"放すまでの時間=1\r\n"
                           u"[イベント]\r\n"
                           u"使用する=0\r\n"
                           u"VK_TAB=0\r\n"
                           u"VK_ENTER=0\r\n"
                           u"VK_SPACE=0\r\n"
                           u"VK_LClick=0\r\n"
                           u"[サウンド]\r\n"
                           u"使用する=0\r\n"
                           u"[スイッチ]\r\n"
                           u"数=8\r\n"
                           u"[挿入絵]\r\n"
                           u"スイッチ１=\r\n"
                           u"スイッチ２=\r\n"
                           u"スイッチ３=\r\n"
                           u"スイッチ４=\r\n"
                           u"スイッチ５=\r\n"
                           u"スイッチ６=\r\n"
                           u"スイッチ７=\r\n"
                           u"スイッチ８=\r\n"_s));
  // The same text spelled in CP932 bytes, so that the codec itself is pinned too:
  // "[挿入絵]" and the keys with full-width digits, "スイッチ１=" and "スイッチ８=".
  EXPECT_THAT(saved.toHex().toStdString(),
              HasSubstr("5b917d93fc8a475d0d0a835883438362836082503d0d0a"));
  // The eighth switch's key is checked in bytes too, and the check below that requires the file to
  // end right after its CRLF.
  EXPECT_THAT(saved.toHex().toStdString(), HasSubstr("835883438362836082573d0d0a"));
  EXPECT_TRUE(saved.endsWith("\x83\x58\x83\x43\x83\x62\x83\x60\x82\x57=\r\n"));
  // A save that succeeds shows no message.
  EXPECT_TRUE(messages.shown.empty());
}

// A user's file keeps its comments, unknown sections, blank and LF-only lines and key order.
// Values are rewritten after '=' ("数 = 4" becomes "数 =4"), and keys match without regard to case
// ("vk_tab"). Missing keys are added with CRLF at the end of their section, and missing sections
// at the end of the file in first-save order; the unterminated last line also gains CRLF.
TEST_F(SettingsSave, FileOfTheUsersOwnKeepsItsOtherContentAndOrder) {
  putSettings(
      toCp932(u"; 設定のメモ\r\n"
              u"[スイッチ]\r\n"
              u"数 = 4\r\n"
              u"[メモ]\r\n"
              u"色=赤\r\n"
              u"\r\n"
              u"[反応]\r\n"
              u"放して=0\r\n"
              u"; 押すと光る\r\n"
              u"押して=1\r\n"
              u"[イベント]\n"
              u"vk_tab=1\n"
              u"[挿入絵]\r\n"
              u"スイッチ２=\r\n"
              u"[最後]\r\n"
              u"終わり"_s));
  // Loading at start and saving at close are the only steps; no option is changed in between.
  start();
  closeWindow();
  EXPECT_EQ(settingsBytes(), toCp932(u"; 設定のメモ\r\n"
                                     u"[スイッチ]\r\n"
                                     u"数 =4\r\n"
                                     u"[メモ]\r\n"
                                     u"色=赤\r\n"
                                     u"\r\n"
                                     u"[反応]\r\n"
                                     u"放して=0\r\n"
                                     u"; 押すと光る\r\n"
                                     u"押して=1\r\n"
                                     u"[イベント]\n"
                                     u"vk_tab=1\n"
                                     u"使用する=0\r\n"
                                     u"VK_ENTER=0\r\n"
                                     u"VK_SPACE=0\r\n"
                                     u"VK_LClick=0\r\n"
                                     u"[挿入絵]\r\n"
                                     u"スイッチ２=\r\n"
                                     u"スイッチ１=\r\n"
                                     u"スイッチ３=\r\n"
                                     u"スイッチ４=\r\n"
                                     u"スイッチ５=\r\n"
                                     u"スイッチ６=\r\n"
                                     u"スイッチ７=\r\n"
                                     u"スイッチ８=\r\n"
                                     u"[最後]\r\n"
                                     u"終わり\r\n"
                                     u"[バージョン]\r\n"
                                     u"「ぽちぽちテスター。」=Ver 1.0\r\n"
                                     u"[手ぶれ]\r\n"
                                     u"使用する=1\r\n"
                                     u"無視する時間=1\r\n"
                                     u"[放す]\r\n"
                                     u"使用する=0\r\n"
                                     u"放すまでの時間=1\r\n"
                                     u"[サウンド]\r\n"
                                     u"使用する=0\r\n"_s));
}

// What the file holds of a window, read from its controls.
struct Saved {
  // Reaction radio buttons and the tremor check box as checked.
  bool press, release, tremor;
  // The tremor slider's position.
  int tremorPosition;
  bool hardToRelease;
  int hardToReleasePosition;
  // Event option, its four keys, and the sound check box.
  bool eventOption, tab, enter, space, leftClick, sound;
  // The count as the edit's text, untrimmed; the test trims its expected copy.
  QString count;
  // The paths held in the switch state, not the pictures shown.
  std::array<QString, engine::kSwitchCount> pictures;
  // Member-by-member equality, so EXPECT_EQ compares the whole window state at once.
  bool operator==(const Saved&) const = default;
};

// Reads each control in field order; the brace list must follow Saved's member order.
Saved savedOf(const TKoroSwitch& w) {
  return {w.OshiteHannouRadioButton.checked(),
          w.HanasiteHannouRadioButton.checked(),
          w.TebureChkBox.checked(),
          w.TebureBar.position(),
          w.HanasenaiChkBox.checked(),
          w.HanasenaiBar.position(),
          w.EventSelect.checked(),
          w.Event_Tab.checked(),
          w.Event_Enter.checked(),
          w.Event_Space.checked(),
          w.Event_LClick.checked(),
          w.SoundChkBox.checked(),
          w.SW_Kazu.text(),
          w.SwitchState.PicturePath};
}

// GoogleTest finds this by argument lookup and prints a Saved as readable fields on failure
// instead of raw bytes.
void PrintTo(const Saved& s, std::ostream* out) {
  *out << "{press " << s.press << " release " << s.release << " tremor " << s.tremor << "@"
       << s.tremorPosition << " hard " << s.hardToRelease << "@" << s.hardToReleasePosition
       << " event " << s.eventOption << " tab " << s.tab << " enter " << s.enter << " space "
       << s.space << " click " << s.leftClick << " sound " << s.sound << " count \""
       << s.count.toStdString() << "\" pictures";
  // The brackets make empty paths visible.
  for (const QString& path : s.pictures) *out << " [" << path.toStdString() << "]";
  *out << "}";
}

// One round of the round-trip test: a label, the control changes, and the picture files per
// switch.
struct Choice {
  const char* name;
  std::function<void(TKoroSwitch&)> set;                   // as a user would set the controls
  std::array<QString, engine::kSwitchCount> pictureNames;  // files in the program folder
};

// Three rounds. The first two give the count with a leading blank; the third leaves the count at
// the default of the settings file that the first save makes.
const Choice kChoices[] = {
    {"press, tremor filter, event option with SPACE, sound, four switches",
     [](TKoroSwitch& w) {
       w.TebureChkBox.setChecked(true);
       w.TebureBar.setPosition(7);
       w.HanasenaiBar.setPosition(9);
       w.EventSelect.setChecked(true);
       w.Event_Space.setChecked(true);
       w.SoundChkBox.setChecked(true);
       w.SW_Kazu.setText(u" 4"_s);
     },
     {{u"red.bmp"_s, {}, {}, {}, u"red.bmp"_s, {}, {}, u"青い スイッチ.png"_s}}},
    {"release reaction, left click chosen with the event option off",
     [](TKoroSwitch& w) {
       w.HanasiteHannouRadioButton.setChecked(true);
       w.TebureBar.setPosition(3);
       w.HanasenaiBar.setPosition(11);
       // A key is checked while the event option stays off; the two are saved independently.
       w.Event_LClick.setChecked(true);
       w.SW_Kazu.setText(u" 8"_s);
     },
     {}},
    {"hard-to-release, event option with ENTER, eight switches",
     [](TKoroSwitch& w) {
       // Tremor is on in the first-save defaults, so this turns it off.
       w.TebureChkBox.setChecked(false);
       w.HanasenaiChkBox.setChecked(true);
       w.HanasenaiBar.setPosition(4);
       w.EventSelect.setChecked(true);
       w.Event_Tab.setChecked(true);
       w.Event_Enter.setChecked(true);
     },
     {{{}, {}, u"red.bmp"_s, u"red.bmp"_s, {}, {}, {}, {}}}},
};

TEST_F(SettingsSave, EveryOptionTheCountAndThePicturesComeBack) {
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  // Each picture is one solid colour, so its centre pixel tells which file was loaded.
  ASSERT_TRUE(red.save(folder + u"red.bmp"_s, "BMP"));
  QImage blue(40, 30, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(folder + u"青い スイッチ.png"_s, "PNG"));

  for (const Choice& choice : kChoices) {
    SCOPED_TRACE(choice.name);
    // Removing the last round's file makes every round start from the defaults.
    QFile::remove(settingsPath());
    TKoroSwitch& first = start();
    choice.set(first);
    for (int n = 0; n < engine::kSwitchCount; ++n) {
      if (choice.pictureNames[n].isEmpty()) continue;
      // Paths are set in the switch state directly, not through the chooser; switches with an
      // empty name keep what the start loaded.
      first.SwitchState.PicturePath[n] = folder + choice.pictureNames[n];
    }
    // Taken from the controls after the changes, so it holds what the window made of them.
    Saved expected = savedOf(first);
    expected.count = expected.count.trimmed();  // the profile service drops the blanks

    // The restart's close saves; the new window then loads that file.
    TKoroSwitch& next = restart();
    EXPECT_EQ(savedOf(next), expected);
    for (int n = 0; n < engine::kSwitchCount; ++n) {
      // images()[n] is switch n+1's picture control, in the same order as the paths.
      const QImage& shown = next.images()[n]->picture();
      if (choice.pictureNames[n].isEmpty()) {
        EXPECT_TRUE(shown.isNull()) << "switch " << n + 1;
        continue;
      }
      ASSERT_FALSE(shown.isNull()) << "switch " << n + 1;
      const QColor colour = choice.pictureNames[n] == u"red.bmp"_s ? Qt::red : Qt::blue;
      // Comparing the centre pixel checks the right file was loaded for this switch, not just any
      // picture.
      EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), colour)
          << "switch " << n + 1;
    }
    EXPECT_TRUE(messages.shown.empty());
    window.reset();
  }
}

}  // namespace
