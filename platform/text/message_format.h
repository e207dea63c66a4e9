// Filling the "%s" slots of a message pattern, the one way every component
// turns its message tables into texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kx {

// Replaces each "%s" of `pattern` with the next of `args`, in order. Slots
// beyond the arguments stay as written; arguments beyond the slots are
// ignored. An argument's own "%s" is not filled again.
std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace kx
