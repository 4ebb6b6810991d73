// Loading at start: what a missing or empty file gives, and the files whose keys work
// against each other through the controls' own handlers.

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "tests/settings/option_state.h"
#include "tests/settings/settings_window_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The fixture adds nothing; the class only gives these tests their own name.
class SettingsLoad : public SettingsWindowTest {};

TEST_F(SettingsLoad, NoFileAndAnEmptyFileGiveTheDefaults) {
  // Each pass removes the file first so the pass before leaves nothing behind.
  for (const bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "empty file" : "no file");
    QFile::remove(settingsPath());
    // An empty byte array writes a zero-byte file, which must load exactly as no file does.
    if (emptyFile) putSettings({});
    TKoroSwitch& w = start();
    EXPECT_EQ(optionStateOf(w), OptionState{});
    // engine::kSwitchCount bounds both the path array and images(); no picture is named, so every
    // path is empty and every picture null.
    for (int n = 0; n < engine::kSwitchCount; ++n) {
      EXPECT_TRUE(w.SwitchState.PicturePath[n].isEmpty()) << "switch " << n + 1;
      EXPECT_TRUE(w.images()[n]->picture().isNull()) << "switch " << n + 1;
    }
    EXPECT_TRUE(messages.shown.empty());
    // The window is dropped so the next pass's start() loads anew.
    window.reset();
  }
}

// A case is a file text and a function that edits a default OptionState into the expected one, so
// each case lists only what differs.
struct EdgeCase {
  const char* name;
  QString file;
  std::function<void(OptionState&)> expected;  // changes from the defaults
};

// A hard-to-release mode entered from the press radio button: Timer1 runs at 10 ms
// beside Timer2 until Timer2 sees the first press.
void pressInsideHardToRelease(OptionState& s) {
  // timer1On stays at its default true while timer2On turns on: both timers run, unlike a file
  // that enters hard-to-release directly.
  s.tremor = false;
  s.tremorBarEnabled = false;
  s.tremorFilterOn = false;
  s.hardToRelease = true;
  s.hardToReleaseBarEnabled = true;
  s.timer2On = true;
}

// Release reaction: both filter boxes unchecked and disabled.
void releaseReaction(OptionState& s) {
  // Used by two cases and again inside the bare-CR case.
  s.press = false;
  s.release = true;
  s.tremor = false;
  s.tremorBoxEnabled = false;
  s.tremorBarEnabled = false;
  s.tremorFilterOn = false;
  s.hardToReleaseBoxEnabled = false;
}

// Every case is loaded into a fresh window, so no case depends on the one before.
const EdgeCase kEdgeCases[] = {
    {"both reaction keys 0 with both filters off leave no reaction chosen",
     u"[反応]\r\n押して=0\r\n放して=0\r\n[手ぶれ]\r\n使用する=0\r\n[放す]\r\n使用する=0\r\n"_s,
     [](OptionState& s) {
       // Only press changes among the reaction fields; release stays false, so neither radio
       // button is checked.
       s.press = false;
       s.tremor = false;
       s.tremorBarEnabled = false;
       s.tremorFilterOn = false;
     }},
    {"both reaction keys 0 with the tremor key missing: the tremor filter chooses press",
     u"[反応]\r\n押して=0\r\n放して=0\r\n"_s, [](OptionState&) {}},
    {"both reaction keys 0 with hard-to-release on: press is chosen inside that mode",
     u"[反応]\r\n押して=0\r\n放して=0\r\n[手ぶれ]\r\n使用する=0\r\n[放す]\r\n使用する=1\r\n"_s,
     pressInsideHardToRelease},
    {"release 1 with hard-to-release on and tremor off: press is chosen inside that mode",
     u"[反応]\r\n放して=1\r\n[手ぶれ]\r\n使用する=0\r\n[放す]\r\n使用する=1\r\n"_s,
     pressInsideHardToRelease},
    {"release 1 with tremor 1 ends in press reaction with the tremor filter",
     u"[反応]\r\n押して=1\r\n放して=1\r\n[手ぶれ]\r\n使用する=1\r\n無視する時間=4\r\n"_s,
     [](OptionState& s) {
       // Timer1's interval is ten times the tremor position: 4 gives 40 ms, 5 gives 50, 6 gives
       // 60, 11 gives 110.
       s.tremorPosition = 4;
       s.timer1Ms = 40;
     }},
    {"both reaction keys 1 with both filters off: release, set second, wins",
     u"[反応]\r\n押して=1\r\n放して=1\r\n[手ぶれ]\r\n使用する=0\r\n"_s, releaseReaction},
    {"release 1 alone is release reaction with both filter boxes disabled",
     u"[反応]\r\n押して=0\r\n放して=1\r\n[手ぶれ]\r\n使用する=0\r\n"_s, releaseReaction},
    {"a tremor time of 5 with the filter off still sets Timer1 to 50 ms",
     u"[手ぶれ]\r\n使用する=0\r\n無視する時間=5\r\n"_s,
     [](OptionState& s) {
       s.tremor = false;
       s.tremorBarEnabled = false;
       s.tremorFilterOn = false;
       s.tremorPosition = 5;
       s.timer1Ms = 50;
     }},
    {"hard-to-release from a file that leaves the tremor key at its default",
     u"[放す]\r\n使用する=-1\r\n放すまでの時間=6\r\n"_s,
     [](OptionState& s) {
       s.tremor = false;
       s.tremorBarEnabled = false;
       s.tremorFilterOn = false;
       s.hardToRelease = true;
       s.hardToReleaseBarEnabled = true;
       s.hardToReleasePosition = 6;
       // Timer1 is off here, while pressInsideHardToRelease keeps it on; both end with Timer2
       // running.
       s.timer1On = false;
       s.timer2On = true;
     }},
    {"a count of 4 shows one row", u"[スイッチ]\r\n数=4\r\n"_s,
     [](OptionState& s) {
       s.switchCount = "4";
       // A count of 4 brings the height down from the default 476 to 324.
       s.height = 324;
     }},
    {"a count of \" 4\" comes back without its blank and shows one row",
     u"[スイッチ]\r\n数= 4\r\n"_s,
     [](OptionState& s) {
       s.switchCount = "4";
       s.height = 324;
     }},
    {"a count of \" 4\" in quotes keeps its blank and shows one row",
     u"[スイッチ]\r\n数=\" 4\"\r\n"_s,
     [](OptionState& s) {
       // Quotes keep the leading blank, while the unquoted " 4" above comes back trimmed; both
       // give the one-row height.
       s.switchCount = " 4";
       s.height = 324;
     }},
    {"a quoted 0 turns the tremor filter off", u"[手ぶれ]\r\n使用する=\"0\"\r\n"_s,
     [](OptionState& s) {
       s.tremor = false;
       s.tremorBarEnabled = false;
       s.tremorFilterOn = false;
     }},
    {"a file with bare CR line breaks is read line by line",
     u"[反応]\r放して=1\r[手ぶれ]\r使用する=0\r[スイッチ]\r数=4\r"_s,
     [](OptionState& s) {
       releaseReaction(s);
       s.switchCount = "4";
       s.height = 324;
     }},
    {"a count that is no number shows both rows", u"[スイッチ]\r\n数=four\r\n"_s,
     [](OptionState& s) { s.switchCount = "four"; }},
    {"a count of 4 with the event option ends at the event option's height",
     u"[イベント]\r\n使用する=1\r\n[スイッチ]\r\n数=4\r\n"_s,
     [](OptionState& s) {
       s.eventOption = true;
       s.switchCount = "4";
       // With the event option on, the height is 172 whatever the count: the next case keeps the
       // default count of 8 and also ends at 172.
       s.height = 172;
     }},
    {"TAB and SPACE both set: SPACE, the later one, is chosen and decides the key",
     u"[イベント]\r\n使用する=1\r\nVK_TAB=1\r\nVK_SPACE=1\r\n"_s,
     [](OptionState& s) {
       s.eventOption = true;
       // eventChosen holds a single name, so after loading only one button stays checked even when
       // several keys are 1.
       s.eventChosen = "SPACE";
       s.eventKey = 32;
       s.height = 172;
     }},
    {"all four event keys set: the left click is chosen",
     u"[イベント]\r\nVK_LClick=1\r\nVK_SPACE=1\r\nVK_ENTER=1\r\nVK_TAB=1\r\n"_s,
     [](OptionState& s) {
       // The event option stays off here, yet a button is still checked and eventKey set; the
       // height keeps its default.
       s.eventChosen = "LClick";
       s.eventKey = 1;
     }},
    {"TAB and ENTER set: ENTER", u"[イベント]\r\nVK_TAB=1\r\nVK_ENTER=1\r\n"_s,
     [](OptionState& s) {
       s.eventChosen = "ENTER";
       s.eventKey = 13;
     }},
    {"values that are no numbers give the defaults",
     u"[反応]\r\n押して=no\r\n放して=yes\r\n[手ぶれ]\r\n使用する=off\r\n無視する時間=3x\r\n"
     u"[放す]\r\n使用する=on\r\n放すまでの時間=二\r\n[イベント]\r\n使用する=true\r\n"
     u"VK_TAB=0x\r\n[サウンド]\r\n使用する=1.0\r\n"_s,
     [](OptionState&) {}},
    {"a hexadecimal time is a number", u"[手ぶれ]\r\n無視する時間=0x6\r\n"_s,
     [](OptionState& s) {
       // The 0x prefix is read as hexadecimal, so 0x6 gives position 6, while "3x" in the case
       // above gives the default.
       s.tremorPosition = 6;
       s.timer1Ms = 60;
     }},
    {"the sound key checks the hidden sound box", u"[サウンド]\r\n使用する=1\r\n"_s,
     [](OptionState& s) { s.sound = true; }},
    {"positions below the range are clamped to 1, above it to 11",
     u"[手ぶれ]\r\n無視する時間=0\r\n[放す]\r\n放すまでの時間=99\r\n"_s,
     [](OptionState& s) { s.hardToReleasePosition = 11; }},
    {"positions above the range are clamped to 11, negative ones to 1",
     u"[手ぶれ]\r\n無視する時間=12\r\n[放す]\r\n放すまでの時間=-3\r\n"_s,
     [](OptionState& s) {
       // 12 clamps to 11; -3 clamps to 1, the default, so only the tremor fields change.
       s.tremorPosition = 11;
       s.timer1Ms = 110;
     }},
};

TEST_F(SettingsLoad, KeysThatWorkAgainstEachOther) {
  for (const EdgeCase& edge : kEdgeCases) {
    SCOPED_TRACE(edge.name);
    // Each case overwrites the file, so no case sees the keys of another.
    putSettingsText(edge.file);
    OptionState expected;
    edge.expected(expected);
    EXPECT_EQ(optionStateOf(start()), expected);
    // None of these files, however odd, is reported.
    EXPECT_TRUE(messages.shown.empty());
    window.reset();
  }
}

// A settings file that is there but is not read is named at start, the defaults
// apply, and the close leaves it as it was, saying so.
TEST_F(SettingsLoad, AFileThatCannotBeReadIsReportedAndLeftAlone) {
  // The base message; the size case appends a note to it.
  const QString cannotOpen = u"ファイル "_s + settingsPath() + u" は開けません"_s;
  // Each case makes something at the settings path that exists but cannot be read as a settings
  // file.
  const struct {
    const char* name;
    std::function<bool(const QString& path)> make;
    QString message;
  } cases[] = {
      {"fifo",
       [](const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0644) == 0; },
       cannotOpen},
      {"link to /dev/zero",
       [](const QString& path) {
         // /dev/zero gives zero bytes without end; the expected message is the same as for the
         // fifo.
         return symlink("/dev/zero", QFile::encodeName(path).constData()) == 0;
       },
       cannotOpen},
      {"over 15 MB",
       [](const QString& path) {
         QFile file(path);
         return file.open(QIODevice::WriteOnly) &&
                file.write("[反応]\r\n放して=1\r\n" + QByteArray(15 * 1024 * 1024, ';')) > 0;
       },
       cannotOpen + u"（15 MB より大きいファイルは読みません）"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(settingsPath());
    messages.shown.clear();
    // ASSERT ends the test if the path cannot be made, such as where mkfifo or symlink is refused.
    ASSERT_TRUE(c.make(settingsPath()));
    // Kept before the start so that the close can be checked for replacing the link or changing
    // the size.
    const QFileInfo before(settingsPath());
    EXPECT_EQ(optionStateOf(start()), OptionState{});
    EXPECT_EQ(messages.texts(), std::vector<QString>{c.message});
    closeWindow();
    // back() is used because the message from the start is still there; the close must add its
    // write failure last.
    EXPECT_EQ(messages.shown.back().text, settingsPath() + u" に書き込めません"_s);
    const QFileInfo after(settingsPath());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_EQ(after.size(), before.size());
    window.reset();
  }
}

}  // namespace
