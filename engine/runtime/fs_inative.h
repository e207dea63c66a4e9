// Calls into native code (call-backs of registered routines, getters,
// setters): whatever a native routine throws reaches the script as a
// platform exception that try/except can take, and a stop request passes
// through untouched.
#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "platform/exceptions.h"
#include "platform/variant/var_errors.h"

namespace kx {

// An allocation that failed (std::bad_alloc, or a std::string past its
// maximum size) is the platform's EOutOfMemory "Out of memory", wherever
// in a statement it happened.
template <class F>
decltype(auto) WithOutOfMemoryAsException(F&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(variant::msg::kOutOfMemory);
  } catch (const std::length_error&) {
    throw EOutOfMemory(variant::msg::kOutOfMemory);
  }
}

template <class F>
decltype(auto) CallNative(F&& call) {
  try {
    return WithOutOfMemoryAsException(call);
  } catch (const Exception&) {
    throw;
  } catch (const EScriptStopped&) {
    throw;
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

}  // namespace kx
