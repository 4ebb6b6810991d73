#pragma once

// The tester's settings in force as a test keeps them: one "name: value" a line, in the
// main window's own words.

#include <QString>

#include "engine/switch_observer.h"

namespace trialpages {

QString settingsText(const engine::ReactionSettings& settings);

}  // namespace trialpages
