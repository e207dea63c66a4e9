// Guarded's body (included by Failures.h).
#pragma once

#include <exception>

namespace kx::morvane {

template <class Body>
void Guarded(std::string_view title, Body&& body) noexcept {
  try {
    try {
      body();
    } catch (const std::exception& error) {
      ShowFailure(title, error.what());
    } catch (...) {
      ShowFailure(title, "");
    }
  } catch (...) {
    // Showing failed as well (out of memory): nothing is left to tell.
  }
}

}  // namespace kx::morvane
