#pragma once

// The tester's settings in force as a row of sessions keeps them: a column for each
// control of the main window, with stable keys for the reaction and the event key.

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "engine/switch_observer.h"

namespace results {

inline constexpr std::array<const char16_t*, 7> kSettingsColumns{
    u"reaction",
    u"tremor_filter",
    u"tremor_filter_position",
    u"hard_to_release",
    u"hard_to_release_position",
    u"event_mode",
    u"event_key",
};

// The values in the order of kSettingsColumns; all NULL for settings not recorded.
std::array<QVariant, kSettingsColumns.size()> settingsColumns(
    const std::optional<engine::ReactionSettings>& settings);
// Reads them back through `column`; false for a value this version does not know.
bool settingsOfColumns(const std::function<QVariant(const QString& name)>& column,
                       std::optional<engine::ReactionSettings>& settings);

}  // namespace results
