#pragma once

// The tester's settings in force and the prompts as a kept test names them, in the main
// window's own words.

#include <QString>
#include <optional>

#include "engine/switch_observer.h"
#include "results/session.h"

namespace results {

// One "name: value" a line; for settings that were not recorded, a line that says so.
QString settingsText(const std::optional<engine::ReactionSettings>& settings);
// "画面の水色、音", "画面の水色", "音" or "なし"; for prompts that were not recorded, that.
QString promptsText(const std::optional<Prompts>& prompts);

}  // namespace results
