/*
 * Converts a tester's reaction settings to the database's settings columns and back. A NULL
 * reaction column stands for a session without settings, and the event key is stored under its
 * settings-file name rather than as a virtual-key code. The values settingsColumns returns are
 * bound in the order of the columns, and settingsOfColumns reads them back by column name through
 * the caller's lookup.
 */
#include "results/settings_columns.h"

#include "platform/event_keys.h"
#include "results/session.h"

namespace results {

namespace {

// A virtual key missing from kEventKeys gives a null variant, stored as NULL and read back as key
// 0.
QVariant eventKeyName(std::uint8_t virtualKey) {
  for (const platform::EventKey& key : platform::kEventKeys)
    if (key.virtualKey == virtualKey)
      return QString::fromUtf16(key.iniKey.data(), qsizetype(key.iniKey.size()));
  return {};
}

bool eventKeyOfName(const QVariant& name, std::uint8_t& virtualKey) {
  if (name.isNull()) {
    virtualKey = 0;
    return true;
  }
  for (const platform::EventKey& key : platform::kEventKeys) {
    if (name.toString() == QStringView(key.iniKey.data(), qsizetype(key.iniKey.size()))) {
      virtualKey = key.virtualKey;
      return true;
    }
  }
  return false;
}

// Writes the truncated number even when it is out of range, but returns true only for an integer
// from 0 to 255, so 300 fails.
bool positionOf(const QVariant& value, std::uint8_t& position) {
  bool number = false;
  const int read = value.toInt(&number);
  position = std::uint8_t(read);
  return number && read >= 0 && read <= 255;
}

}  // namespace

std::array<QVariant, kSettingsColumns.size()> settingsColumns(
    const std::optional<engine::ReactionSettings>& settings) {
  // All values null, so the reaction column is NULL and the row reads back as having no settings.
  if (!settings) return {};
  const engine::ReactionSettings& s = *settings;
  return {reactionKey(s.reaction),      s.tremorFilter, int(s.tremorPosition),   s.hardToRelease,
          int(s.hardToReleasePosition), s.eventMode,    eventKeyName(s.eventKey)};
}

bool settingsOfColumns(const std::function<QVariant(const QString& name)>& column,
                       std::optional<engine::ReactionSettings>& settings) {
  // Cleared first, so a false return or a NULL reaction both leave no settings.
  settings.reset();
  const auto value = [&](const char16_t* name) { return column(QString::fromUtf16(name)); };
  if (value(u"reaction").isNull()) return true;
  engine::ReactionSettings s;
  s.tremorFilter = value(u"tremor_filter").toBool();
  s.hardToRelease = value(u"hard_to_release").toBool();
  s.eventMode = value(u"event_mode").toBool();
  // Any unknown reaction key, bad position or unknown event-key name fails the whole row rather
  // than keeping partial settings.
  if (!reactionFromKey(value(u"reaction").toString(), s.reaction) ||
      !positionOf(value(u"tremor_filter_position"), s.tremorPosition) ||
      !positionOf(value(u"hard_to_release_position"), s.hardToReleasePosition) ||
      !eventKeyOfName(value(u"event_key"), s.eventKey))
    return false;
  settings = s;
  return true;
}

}  // namespace results
