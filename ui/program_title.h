#pragma once

#include <QStringView>

namespace ui {

// The program's title: the main window's caption, the caption of every message box after
// start, and the key the settings file records the version under.
inline constexpr QStringView kProgramTitle = u"「ぽちぽちテスター。」";

}  // namespace ui
