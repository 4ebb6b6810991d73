#pragma once

#include <QColor>

namespace engine {

// clWhite for an idle switch panel, clAqua for a lit one.
inline constexpr QColor kIdlePanelColor{255, 255, 255};
inline constexpr QColor kLitPanelColor{0, 255, 255};

}  // namespace engine
