#pragma once

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "settings/settings_values.h"

namespace settings {

// The kinds of value a key holds, each with the field of Settings it stands for and
// the value a missing or unreadable key gives.
struct BoolKey {
  bool Settings::* field;
  bool fallback;
};
struct IntegerKey {
  int Settings::* field;
  int fallback;
};
struct StringKey {
  QString Settings::* field;
  std::optional<QString> fallback;  // none: written only, never read back
};
struct EventChoiceKey {
  std::size_t index;  // into Settings::eventKeys; a missing key is not chosen
};
struct PictureKey {
  int index;  // into Settings::picturePaths; a missing key is no picture
};

struct Row {
  QString section;
  QString key;
  std::variant<BoolKey, IntegerKey, StringKey, EventChoiceKey, PictureKey> value;
};

// One handler per kind of key, for std::visit over a row's value.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Every key of the settings file in the order it is written; a new file gets its
// sections in this order.
const std::vector<Row>& settingsTable();

}  // namespace settings
