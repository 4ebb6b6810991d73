#pragma once

// The proposals in words, one sentence or two each, as the window and the report show them
// (UTF-8).

#include <string>

#include "record/suggestion.h"

namespace record {

std::string tremorSuggestionText(const TremorSuggestion& tremor);
// The wait's proposal; a tremor filter proposed too takes the place of the wait.
std::string waitSuggestionText(const WaitSuggestion& wait, const TremorSuggestion& tremor);
std::string reactionSuggestionText(const ReactionSuggestion& reaction);

}  // namespace record
