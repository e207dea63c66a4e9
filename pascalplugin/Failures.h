// How morvane shows a failure: one of its four message-box texts, and on a
// second line the reason when the engine knows it (an error position and
// text, or an exception's message).
#pragma once

#include <string>
#include <string_view>

namespace kx::morvane {

// Shows `title` (UTF-8, one of msg::k...Error) with the reason (8-bit, in
// the active code page) through the message-box service.
void ShowFailure(std::string_view title, const std::string& reason);

// Runs `body`, showing any failure that leaves it under `title`; never
// throws.
template <class Body>
void Guarded(std::string_view title, Body&& body) noexcept;

}  // namespace kx::morvane

#include "pascalplugin/Failures_impl.h"
