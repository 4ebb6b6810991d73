// The main window as designed: every control's parent, place, size, text and font, its
// initial state, the tab order and the window's own frame.

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <functional>

#include "tests/mainwindow/window_fixture.h"
#include "ui/designed_fonts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// As the program does at start, before any window.
class FontSubstitutes : public ::testing::Environment {
 public:
  // This runs once, before any test fixture builds a window, so every test sees the substituted
  // fonts.
  void SetUp() override { ui::substituteDesignedFonts(); }
};
// Registration happens during static initialisation. Google Test takes ownership of the
// environment and calls its SetUp before the first test.
const auto* const kFontSubstitutes = ::testing::AddGlobalTestEnvironment(new FontSubstitutes);

// What a label, button, check box, radio button or group box shows as its text.
QString shownText(const QWidget* widget) {
  // Casts are tried in order. Check boxes and radio buttons are caught as QAbstractButton. Any
  // other widget records a failure and yields an empty string.
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
  ADD_FAILURE() << "no text on " << widget->metaObject()->className();
  return {};
}

// control is checked against parent's widget, against bounds and against the font pixel size and
// weight. text is read only when the text test calls it.
struct Row {
  const char* name;
  ui::Control* control;
  ui::Control* parent;
  QRect bounds;
  std::function<QString()> text;
  int fontPixels;
  bool bold;
};

class Layout : public MainWindowTest {
 protected:
  std::vector<Row> rows() {
    TKoroSwitch& w = *window;
    // The closure holds the control by reference and reads its text at call time, so it shows the
    // window's current state rather than a copy.
    auto shown = [](ui::Control& c) { return [&c] { return shownText(c.widget()); }; };
    auto none = [] { return QString(); };
    std::vector<Row> rows = {
        // Its text in IPA P Gothic runs wider than the designed 107, and the label grows.
        {"Label1", &w.Label1, &w, {712, 72, 118, 16}, shown(w.Label1), 16, true},
        {"Label6", &w.Label6, &w, {760, 0, 54, 15}, shown(w.Label6), 15, true},
        {"Label4", &w.Label4, &w, {723, 88, 84, 16}, shown(w.Label4), 16, true},
        {"Image9", &w.Image9, &w, {16, 8, 169, 25}, none, 12, false},
        {"Panel13",
         &w.Panel13,
         &w,
         {8, 112, 497, 33},
         [&w] { return w.Panel13.caption(); },
         12,
         false},
        {"JikkouBtn", &w.JikkouBtn, &w.Panel13, {416, 0, 65, 33}, shown(w.JikkouBtn), 16, true},
        {"GroupBox1", &w.GroupBox1, &w, {8, 32, 177, 73}, shown(w.GroupBox1), 19, true},
        {"OshiteHannouRadioButton",
         &w.OshiteHannouRadioButton,
         &w.GroupBox1,
         {16, 24, 129, 17},
         shown(w.OshiteHannouRadioButton),
         19,
         true},
        {"HanasiteHannouRadioButton",
         &w.HanasiteHannouRadioButton,
         &w.GroupBox1,
         {16, 48, 121, 17},
         shown(w.HanasiteHannouRadioButton),
         19,
         true},
        {"GroupBox3", &w.GroupBox3, &w, {200, 8, 241, 97}, shown(w.GroupBox3), 12, false},
        {"Label3", &w.Label3, &w.GroupBox3, {8, 32, 208, 16}, shown(w.Label3), 16, false},
        {"GroupBox2", &w.GroupBox2, &w, {440, 8, 241, 97}, shown(w.GroupBox2), 12, false},
        {"Label2", &w.Label2, &w.GroupBox2, {8, 32, 222, 16}, shown(w.Label2), 16, false},
        {"HanasenaiChkBox",
         &w.HanasenaiChkBox,
         &w,
         {456, 8, 209, 17},
         shown(w.HanasenaiChkBox),
         19,
         true},
        {"TebureChkBox", &w.TebureChkBox, &w, {216, 8, 193, 17}, shown(w.TebureChkBox), 19, true},
        {"HanasenaiBar", &w.HanasenaiBar, &w, {448, 64, 217, 25}, none, 12, false},
        {"TebureBar", &w.TebureBar, &w, {208, 64, 217, 25}, none, 12, false},
        {"Button1", &w.Button1, &w, {696, 24, 57, 25}, shown(w.Button1), 19, true},
        {"Button4", &w.Button4, &w, {768, 24, 41, 25}, shown(w.Button4), 19, true},
        {"EventSelect", &w.EventSelect, &w, {16, 120, 145, 17}, shown(w.EventSelect), 16, true},
        {"Event_Tab", &w.Event_Tab, &w, {160, 120, 49, 17}, shown(w.Event_Tab), 12, false},
        {"Event_Enter", &w.Event_Enter, &w, {216, 120, 57, 17}, shown(w.Event_Enter), 12, false},
        {"Event_Space", &w.Event_Space, &w, {280, 120, 57, 17}, shown(w.Event_Space), 12, false},
        {"Event_LClick", &w.Event_LClick, &w, {344, 120, 73, 17}, shown(w.Event_LClick), 12, false},
        {"SoundChkBox", &w.SoundChkBox, &w, {512, 120, 153, 17}, shown(w.SoundChkBox), 16, true},
        {"Panel15",
         &w.Panel15,
         &w,
         {688, 112, 145, 33},
         [&w] { return w.Panel15.caption(); },
         12,
         false},
        {"Label7", &w.Label7, &w.Panel15, {16, 8, 76, 16}, shown(w.Label7), 16, true},
        {"SW_Kazu",
         &w.SW_Kazu,
         &w.Panel15,
         {98, 0, 49, 27},
         [&w] { return w.SW_Kazu.text(); },
         19,
         true},
    };
    // The names are indexed by n alongside panels() and images(), so those two must list the
    // switches in order 1 to 8.
    const char* panelNames[] = {"Panel1", "Panel2", "Panel3", "Panel4",
                                "Panel5", "Panel6", "Panel7", "Panel8"};
    const char* imageNames[] = {"Image1", "Image2", "Image3", "Image4",
                                "Image5", "Image6", "Image7", "Image8"};
    const int lefts[] = {8, 219, 429, 640};
    for (int n = 0; n < 8; ++n) {
      ui::Panel* panel = w.panels()[n];
      // n % 4 picks the column and n < 4 picks the row. For example, n = 5 gives Panel6 at left
      // 219, top 304.
      rows.push_back({panelNames[n],
                      panel,
                      &w,
                      {lefts[n % 4], n < 4 ? 152 : 304, 200, 140},
                      [panel] { return panel->caption(); },
                      16,
                      true});
      // Each picture sits inside its own panel. Only the first one is 183 by 123, and the rest are
      // 177 by 121.
      rows.push_back({imageNames[n], w.images()[n], panel,
                      n == 0 ? QRect(8, 8, 183, 123) : QRect(8, 8, 177, 121), none, 16, true});
    }
    return rows;
  }
};

TEST_F(Layout, EveryControlHasItsParentPlaceSizeAndFont) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    QWidget* widget = row.control->widget();
    EXPECT_EQ(widget->parentWidget(), row.parent->widget());
    EXPECT_EQ(widget->geometry(), row.bounds);
    // The control's own left, top, width and height must agree with the Qt geometry, not only the
    // widget.
    EXPECT_EQ(
        QRect(row.control->left(), row.control->top(), row.control->width(), row.control->height()),
        row.bounds);
    EXPECT_EQ(widget->font().pixelSize(), row.fontPixels);
    EXPECT_EQ(widget->font().bold(), row.bold);
  }
}

TEST_F(Layout, EveryControlShowsItsText) {
  const std::map<std::string, QString> texts = {
      {"Label1", u"「ころりんパッド。」"_s},
      {"Label6", u"Ver 1.0"_s},
      {"Label4", u"プロジェクト"_s},
      {"Image9", u""_s},
      {"Panel13", u""_s},
      {"JikkouBtn", u"実行"_s},
      {"GroupBox1", u"スイッチを"_s},
      {"OshiteHannouRadioButton", u"押して反応"_s},
      {"HanasiteHannouRadioButton", u"放して反応"_s},
      {"GroupBox3", u""_s},
      {"Label3", u"無視する時間を調整して下さい"_s},
      {"GroupBox2", u""_s},
      {"Label2", u"放すまでの時間を調整して下さい"_s},
      {"Panel1", u"スイッチ１"_s},
      {"Panel2", u"スイッチ２"_s},
      {"Panel3", u"スイッチ３"_s},
      {"Panel4", u"スイッチ４"_s},
      {"Panel5", u"スイッチ５"_s},
      {"Panel6", u"スイッチ６"_s},
      {"Panel7", u"スイッチ７"_s},
      {"Panel8", u"スイッチ８"_s},
      {"Image1", u""_s},
      {"Image2", u""_s},
      {"Image3", u""_s},
      {"Image4", u""_s},
      {"Image5", u""_s},
      {"Image6", u""_s},
      {"Image7", u""_s},
      {"Image8", u""_s},
      {"HanasenaiChkBox", u"スイッチが放しにくい"_s},
      {"TebureChkBox", u"手ぶれ対策"_s},
      {"HanasenaiBar", u""_s},
      {"TebureBar", u""_s},
      {"Button1", u"HELP"_s},
      {"Button4", u"終了"_s},
      {"EventSelect", u"反応時のイベント"_s},
      {"Event_Tab", u"TAB"_s},
      {"Event_Enter", u"ENTER"_s},
      {"Event_Space", u"SPACE"_s},
      {"Event_LClick", u"左クリック"_s},
      {"SoundChkBox", u"反応時に音を出す"_s},
      {"Panel15", u""_s},
      {"Label7", u"スイッチ数"_s},
      // The settings file's value with its blanks dropped, as every start shows it.
      {"SW_Kazu", u"8"_s},
  };
  const std::vector<Row> all = rows();
  // The size check together with contains catches both a row without text and a stray text entry.
  ASSERT_EQ(all.size(), texts.size());
  for (const Row& row : all) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(texts.contains(row.name));
    EXPECT_EQ(row.text(), texts.at(row.name));
  }
}

// Qt draws later children above earlier ones, so a smaller index in children() means lower in the
// stacking order.
TEST_F(Layout, LaterSiblingsLieAboveEarlierOnes) {
  // The option check boxes and track bars sit on top of the group boxes they overlap.
  const QObjectList& children = window->widget()->children();
  auto place = [&](ui::Control& c) { return children.indexOf(c.widget()); };
  EXPECT_LT(place(window->GroupBox3), place(window->TebureChkBox));
  EXPECT_LT(place(window->GroupBox3), place(window->TebureBar));
  EXPECT_LT(place(window->GroupBox2), place(window->HanasenaiChkBox));
  EXPECT_LT(place(window->GroupBox2), place(window->HanasenaiBar));
  EXPECT_LT(place(window->Panel13), place(window->EventSelect));
  EXPECT_LT(place(window->Panel13), place(window->Event_LClick));
}

TEST_F(Layout, InitialStates) {
  TKoroSwitch& w = *window;
  struct State {
    const char* name;
    ui::Control* control;
    bool enabled;
    bool visible;
  };
  const State states[] = {
      {"JikkouBtn", &w.JikkouBtn, false, true},
      {"TebureBar", &w.TebureBar, false, true},
      {"HanasenaiBar", &w.HanasenaiBar, false, true},
      {"Event_Tab", &w.Event_Tab, false, true},
      {"Event_Enter", &w.Event_Enter, false, true},
      {"Event_Space", &w.Event_Space, false, true},
      {"Event_LClick", &w.Event_LClick, false, true},
      {"SoundChkBox", &w.SoundChkBox, false, false},
      {"TebureChkBox", &w.TebureChkBox, true, true},
      {"HanasenaiChkBox", &w.HanasenaiChkBox, true, true},
      {"EventSelect", &w.EventSelect, true, true},
      {"SW_Kazu", &w.SW_Kazu, true, true},
      {"Label2", &w.Label2, true, true},
      {"Label3", &w.Label3, true, true},
      {"Button1", &w.Button1, true, true},
      {"Button4", &w.Button4, true, true},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.control->enabled(), s.enabled);
    EXPECT_EQ(s.control->visible(), s.visible);
  }

  EXPECT_TRUE(w.OshiteHannouRadioButton.checked());
  EXPECT_FALSE(w.HanasiteHannouRadioButton.checked());
  // EventSelect and SoundChkBox are checked as check boxes too, and all four start unchecked.
  for (ui::CheckBox* box : {&w.TebureChkBox, &w.HanasenaiChkBox, &w.EventSelect, &w.SoundChkBox})
    EXPECT_FALSE(box->checked());
  for (ui::RadioButton* event : {&w.Event_Tab, &w.Event_Enter, &w.Event_Space, &w.Event_LClick})
    EXPECT_FALSE(event->checked());

  for (ui::TrackBar* bar : {&w.TebureBar, &w.HanasenaiBar}) {
    EXPECT_EQ(bar->min(), 1);
    EXPECT_EQ(bar->max(), 11);
    EXPECT_EQ(bar->position(), 1);
  }

  auto* combo = qobject_cast<QComboBox*>(w.SW_Kazu.widget());
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  ASSERT_EQ(combo->count(), 2);
  // The list items keep their leading blank, while the shown text is 8 without it.
  EXPECT_EQ(combo->itemText(0), u" 8"_s);
  EXPECT_EQ(combo->itemText(1), u" 4"_s);

  // The filter is compared as the stored string, with its doubled blank kept.
  EXPECT_EQ(w.OpenDialog1.filter, u"(*.JPG; *.BMP)|*.JPG;  *.BMP"_s);
  EXPECT_EQ(w.OpenDialog1.filterIndex, 2);
  EXPECT_TRUE(w.OpenDialog1.fileMustExist);

  EXPECT_TRUE(w.Timer1.enabled());
  EXPECT_EQ(w.Timer1.interval(), 10);
  EXPECT_FALSE(w.Timer2.enabled());
  EXPECT_EQ(w.Timer2.interval(), 100);
}

TEST_F(Layout, PanelsAreWhiteAndPicturesNumberedWithOnlyTheFirstHint) {
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(window->panels()[n]->color(), QColor(Qt::white));
    ui::Image& image = *window->images()[n];
    EXPECT_EQ(image.tag, n + 1);
    EXPECT_EQ(image.hint(), u"クリックして画像を選択できます。"_s);
    // Every picture carries the hint, but only the first one shows it as a tool tip. When n is 0,
    // the tool tip is not empty.
    EXPECT_EQ(image.widget()->toolTip().isEmpty(), n != 0);
  }
}

TEST_F(Layout, TitlePictureIsTheStored256ColourBitmap) {
  const QImage& title = window->Image9.picture();
  // The stored bitmap is 168 by 22, one pixel narrower and three lower than its 169 by 25 box.
  EXPECT_EQ(title.size(), QSize(168, 22));
  EXPECT_EQ(title.format(), QImage::Format_Indexed8);
  EXPECT_LE(title.colorCount(), 256);
}

// Only the switch pictures stretch: the title is drawn pixel for pixel from the top left
// of its box, which is a pixel wider and three taller.
TEST_F(Layout, TitlePictureIsDrawnAtItsOwnSizeAndSwitchPicturesStretch) {
  EXPECT_FALSE(window->Image9.stretch());
  for (int n = 0; n < 8; ++n) EXPECT_TRUE(window->images()[n]->stretch()) << "Image" << n + 1;

  // Both images are converted to RGB32, so that the indexed palette and the grabbed pixels compare
  // as colours.
  const QImage title = window->Image9.picture().convertToFormat(QImage::Format_RGB32);
  const QImage drawn =
      window->Image9.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), QSize(169, 25));
  int differing = 0;
  // Only the bitmap's own area is compared, which also proves it starts at the top left. The extra
  // column and rows of the box are not checked.
  for (int y = 0; y < title.height(); ++y)
    for (int x = 0; x < title.width(); ++x)
      if (drawn.pixel(x, y) != title.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << "pixels of the title not drawn as they are";
}

TEST_F(Layout, EngineStateIsPreparedAtConstruction) {
  const engine::SwitchState& s = window->SwitchState;
  // The joystick record and mask must already hold these values after construction, before any
  // timer tick.
  EXPECT_EQ(s.JoyInfo.dwSize, 52u);
  EXPECT_EQ(s.JoyInfo.dwFlags, 0x83u);
  EXPECT_EQ(s.JoyInfo.dwButtons, 0u);
  EXPECT_EQ(s.ButtonMask, 255u);
  EXPECT_FALSE(s.TremorFilterOn);
  EXPECT_FALSE(s.EventMode);
  EXPECT_EQ(s.EventKey, 0);
  EXPECT_TRUE(s.PicturesUnlocked);
}

TEST_F(Layout, WindowFrameAndFont) {
  EXPECT_EQ(window->caption(), u"「ぽちぽちテスター。」"_s);
  EXPECT_EQ(window->clientWidth(), 846);
  EXPECT_EQ(window->clientHeight(), 451);
  EXPECT_EQ(window->widget()->font().pixelSize(), 12);
  EXPECT_FALSE(window->widget()->font().bold());

  EXPECT_EQ(window->widget()->font().family(), u"ＭＳ Ｐゴシック"_s);
  // The designed family name is kept on the font, while the font actually resolved is the
  // substitute.
  EXPECT_EQ(QFontInfo(window->widget()->font()).family(), u"IPAPGothic"_s);
}

// The frame of スイッチを has its top line through the middle of the caption: the line
// runs between the caption's ink rows and above both reaction buttons, not through them.
TEST_F(Layout, TheReactionFrameRunsThroughItsCaptionAboveTheButtons) {
  showWindow();
  QWidget* box = window->GroupBox1.widget();
  const QImage picture = box->grab().toImage();
  const QRgb shadow = box->palette().color(QPalette::Dark).rgb();
  int line = -1;
  // The scan goes down column 2 and stops at the first row in the palette's dark colour. That row
  // is taken as the frame's top line.
  for (int y = 0; y < picture.height() && line < 0; ++y)
    if (picture.pixel(2, y) == shadow) line = y;
  ASSERT_GE(line, 0) << "no frame drawn";

  int inkTop = -1, inkBottom = -1;
  for (int y = 0; y < window->OshiteHannouRadioButton.top(); ++y)
    for (int x = 8; x < 100; ++x)
      if (picture.pixelColor(x, y).lightness() < 96) {
        if (inkTop < 0) inkTop = y;
        inkBottom = y;
      }
  // The ink must start above the line and end below it, so the line crosses the caption.
  EXPECT_LT(inkTop, line);
  EXPECT_GT(inkBottom, line);
  // The row below the line must also lie above each reaction button's top.
  EXPECT_LT(line + 1, window->OshiteHannouRadioButton.top());
  EXPECT_LT(line + 1, window->HanasiteHannouRadioButton.top());
}

TEST_F(Layout, WindowStaysAtItsSizeWhenShown) {
  showWindow();
  EXPECT_EQ(window->clientWidth(), 846);
  EXPECT_EQ(window->clientHeight(), 451);
  // Equal minimum and maximum sizes keep the window from being resized.
  EXPECT_EQ(window->widget()->window()->minimumSize(), window->widget()->window()->maximumSize());
  EXPECT_FALSE(window->minimized());
}

TEST_F(Layout, StartWithTheEventOptionSavedOnEndsAtTheEventHeight) {
  struct Case {
    const char* count;
    int countHeight;
  };
  // Each count starts a new window from its own settings. Both counts are saved with the event
  // option on.
  for (const Case c : {Case{"4", 324}, Case{"8", 476}}) {
    SCOPED_TRACE(c.count);
    window.reset();
    writeSettings(programFolder(),
                  u"[手ぶれ]\r\n使用する=0\r\n[イベント]\r\n使用する=1\r\n"
                  u"VK_TAB=1\r\n[スイッチ]\r\n数=%1\r\n"_s.arg(QLatin1String(c.count)));
    window = std::make_unique<TKoroSwitch>(fake->services(), programFolder());
    // Loading the switch count set the count's height on the way.
    EXPECT_EQ(window->height(), 172);
    EXPECT_TRUE(window->JikkouBtn.enabled());
    EXPECT_FALSE(window->SW_Kazu.enabled());
    EXPECT_EQ(window->SwitchState.EventKey, 9);
    EXPECT_FALSE(window->SwitchState.EventMode);
    // Clearing the event option sets the height that belongs to the count: 324 for 4 switches and
    // 476 for 8.
    window->EventSelect.setChecked(false);
    EXPECT_EQ(window->height(), c.countHeight);
  }
}

TEST_F(Layout, TabOrderFollowsTheDesign) {
  TKoroSwitch& w = *window;
  // Inside GroupBox1 the release button comes first; JikkouBtn stands for Panel13 and
  // SW_Kazu for Panel15.
  const std::vector<ui::Control*> expected = {&w.HanasiteHannouRadioButton,
                                              &w.OshiteHannouRadioButton,
                                              &w.TebureBar,
                                              &w.HanasenaiBar,
                                              &w.TebureChkBox,
                                              &w.HanasenaiChkBox,
                                              &w.EventSelect,
                                              &w.Event_Tab,
                                              &w.Event_Enter,
                                              &w.Event_Space,
                                              &w.Event_LClick,
                                              &w.JikkouBtn,
                                              &w.SoundChkBox,
                                              &w.Button4,
                                              &w.Button1,
                                              &w.SW_Kazu};
  std::vector<QWidget*> focusable;
  for (ui::Control* c : expected) focusable.push_back(c->widget());

  // Order in which these widgets appear in the window's focus chain.
  std::vector<QWidget*> seen;
  QWidget* start = w.widget();
  // The walk follows the focus chain from the window until it returns to the window. Widgets not
  // in the list are skipped, but a listed widget that is missing or out of order fails the
  // comparison.
  for (QWidget* next = start->nextInFocusChain(); next != start; next = next->nextInFocusChain()) {
    if (std::find(focusable.begin(), focusable.end(), next) != focusable.end())
      seen.push_back(next);
  }
  EXPECT_EQ(seen, focusable);
}

}  // namespace
