// The simplest native event: "something changed", told to a handler with
// the object as the sender. Handlers are MethodHandlers (platform/objects/
// class_desc.h) whose code has the shape void(void* data, TObject* sender),
// the shape the script engine's event adapters provide.
#pragma once

#include "platform/objects/class_desc.h"

namespace kx {

using TNotifyEvent = MethodHandler;

// Calls the handler when one is set.
inline void CallNotify(const TNotifyEvent& event, TObject* sender) {
  if (!event) return;
  reinterpret_cast<void (*)(void*, TObject*)>(event.code)(event.data, sender);
}

}  // namespace kx
