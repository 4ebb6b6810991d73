#pragma once

// What event mode can send, one row each, in the order of the main window's buttons:
// ROW(name, virtual-key code, X keysym, Linux input event code, key in the settings
// file's [イベント] section, caption of the radio button). The keysym and the event code
// are names from the X and Linux headers; only the injectors, which include those,
// expand them. Adding a choice is one row here and its radio button on the main window.
#define POCHI_EVENT_KEYS(ROW)                                     \
  ROW(VK_TAB, 9, XK_Tab, KEY_TAB, u"VK_TAB", u"TAB")              \
  ROW(VK_RETURN, 13, XK_Return, KEY_ENTER, u"VK_ENTER", u"ENTER") \
  ROW(VK_SPACE, 32, XK_space, KEY_SPACE, u"VK_SPACE", u"SPACE")   \
  ROW(VK_LBUTTON, 1, NoSymbol, BTN_LEFT, u"VK_LClick", u"左クリック")

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

// The Windows virtual-key codes event mode sends; VK_LBUTTON stands for a left click at
// the pointer rather than a key.
#define POCHI_VIRTUAL_KEY(name, virtualKey, xKeysym, evdevCode, iniKey, caption) \
  inline constexpr std::uint8_t name = virtualKey;
POCHI_EVENT_KEYS(POCHI_VIRTUAL_KEY)
#undef POCHI_VIRTUAL_KEY

// The part of a row that the settings and the main window use. No Qt here: the injectors'
// tests include this beside GLib, whose headers Qt's keywords break.
struct EventKey {
  std::uint8_t virtualKey;
  std::u16string_view iniKey;
  std::u16string_view caption;
};

#define POCHI_EVENT_KEY(name, virtualKey, xKeysym, evdevCode, iniKey, caption) \
  EventKey{virtualKey, iniKey, caption},
inline constexpr std::array kEventKeys{POCHI_EVENT_KEYS(POCHI_EVENT_KEY)};
#undef POCHI_EVENT_KEY

inline constexpr std::size_t kEventKeyCount = kEventKeys.size();

}  // namespace platform
