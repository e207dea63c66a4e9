// Filling the "%s" slots of a message pattern, the one way every component
// turns its message tables into texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kx {

// Replaces each "%s" of `pattern` with the next of `args`, in order. Slots
// beyond the arguments stay as written; arguments beyond the slots are
// ignored. An argument's own "%s" is not filled again.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

// Replaces the first "%d" of `pattern` with `number` in decimal; a pattern
// without one stays as written.
std::string FormatNumberMessage(std::string_view pattern, std::int64_t number);

}  // namespace kx
