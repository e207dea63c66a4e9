// DukHeapState: what the native functions of one JScript heap share. The
// heap carries it as its user pointer, so a native function finds it from
// its context alone, and so does the interrupt hook that asks the clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "duktape.h"
#include "platform/com/unknown.h"
#include "platform/scriptcontrol/duk_memory.h"
#include "platform/scriptcontrol/jscript_layer/preprocess.h"
#include "platform/scriptcontrol/script_clock.h"

namespace kx {

// A method value of a host object that a script has read (obj.Name): the
// object and, once the object has resolved the name as written, its
// member id. An object's names cannot change while it is added, so the
// name is looked up on the first successful call only; a name the object
// does not know is asked again on every call and fails each time.
struct HostMethod {
  // Borrowed: the method's function keeps the proxy target alive, and the
  // target holds the reference, so the object outlives every call.
  IDispatch* object = nullptr;
  DISPID member = DISPID_UNKNOWN;
  bool resolved = false;
};

struct DukHeapState {
  ScriptClock clock;
  MemoryBudget memory;
  // Line of the last thrown value that is no Error (Errors carry their
  // own); 0 when unknown.
  std::int32_t thrownLine = 0;
  // Every method made so far; a method function's magic is its index + 1
  // (0 when the table was full and it carries its object as a property).
  // A deque, so an entry stays put while a host call adds more.
  std::deque<HostMethod> methods;
  // The base object of the property lookup that the executor is making for
  // a call (`o.m(...)`), for that one lookup; null otherwise.
  const void* propertyCallBase = nullptr;
  // Conditional compilation of this heap's code: added code and eval alike.
  jscript::ConditionalState conditional;
  // Set once the JScript layer is installed: from then on code is users'
  // JScript, compiled to JScript's rules (named function expressions
  // declare their names); the layer's own files follow ECMAScript's.
  bool jscriptSource = false;
};

DukHeapState& HeapState(duk_context* ctx);

// Duktape's fatal error: an error raised outside every protected call, or
// a broken internal assumption. Every use of a heap goes through a
// protected call, so it is unreachable by design; should it be reached,
// it must not end the host's process (Duktape aborts when the handler
// returns). The handler throws DukFatal instead, through Duktape's C
// frames (built with -fexceptions), to the engine member that entered the
// heap, which gives the heap up.
struct DukFatal {
  std::string message;
};
[[noreturn]] void ThrowDukFatal(void* udata, const char* message);

}  // namespace kx
