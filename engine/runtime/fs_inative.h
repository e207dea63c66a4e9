// Calls into native code (call-backs of registered routines, getters,
// setters): whatever a native routine throws reaches the script as a
// platform exception that try/except can take, and a stop request passes
// through untouched.
#pragma once

#include <exception>
#include <string>

#include "engine/runtime/fs_iinterpreter.h"
#include "platform/exceptions.h"

namespace kx {

template <class F>
decltype(auto) CallNative(F&& call) {
  try {
    return call();
  } catch (const Exception&) {
    throw;
  } catch (const EScriptStopped&) {
    throw;
  } catch (const std::exception& e) {
    throw Exception(e.what());
  }
}

}  // namespace kx
