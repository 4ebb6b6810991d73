#pragma once

#include <QStringView>

namespace ui {

// The fonts the windows are designed in, asked for by name; at start the program maps them
// to the installed fonts with the same metrics.
inline constexpr QStringView kDesignedProportionalFont = u"ＭＳ Ｐゴシック";
inline constexpr QStringView kDesignedFixedFont = u"ＭＳ ゴシック";

// This desktop has the designed fonts' metrics under other names: maps the designed names
// to them. Called once, before any window.
void substituteDesignedFonts();

}  // namespace ui
