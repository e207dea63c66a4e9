// A native class for tests, described through the reflection layer the
// way the platform's classes describe themselves, with one event.
#pragma once

#include <string>

#include "engine/runtime/fs_iclasses.h"
#include "platform/objects/class_desc.h"

namespace kx::testing {

// Each value property pairs a getter and a setter over a public field, so a test can change the
// field natively and look at it through the description, or the reverse. OnChange has neither
// accessor; its last slot takes a MethodHandler instead.
class TThing : public TObject {
 public:
  static const ClassDesc& StaticClass() {
    // Built on the first call and kept for the rest of the process, so references to the
    // description stay valid. The parent's description is fetched as an argument and therefore
    // exists first.
    static const ClassDesc desc =
        ClassDesc::Build<TThing>("TThing", &TObject::StaticClass())
            .Property({"Count", PropKind::Integer, "Integer",
                       [](TObject& o) { return Variant(Self(o).count); },
                       [](TObject& o, const Variant& v) { Self(o).count = v.ToInteger(); }, {}})
            .Property({"Enabled", PropKind::Enumeration, "Boolean",
                       [](TObject& o) { return Variant(Self(o).enabled); },
                       [](TObject& o, const Variant& v) { Self(o).enabled = v.ToInteger(); }, {}})
            .Property({"Caption", PropKind::LString, "String",
                       [](TObject& o) { return Variant(Self(o).caption); },
                       [](TObject& o, const Variant& v) { Self(o).caption = v.ToString(); }, {}})
            .Property({"Ratio", PropKind::Float, "Double",
                       [](TObject& o) { return Variant(Self(o).ratio); },
                       [](TObject& o, const Variant& v) { Self(o).ratio = v.ToDouble(); }, {}})
            .Property({"Letter", PropKind::Char, "Char",
                       [](TObject& o) { return Variant(static_cast<int>(Self(o).letter)); },
                       [](TObject& o, const Variant& v) {
                         Self(o).letter = static_cast<char>(v.ToInteger());
                       },
                       {}})
            .Property({"OnChange", PropKind::Method, "TNotifyEvent", {}, {},
                       [](TObject& o, const MethodHandler& h) { Self(o).onChange = h; }})
            .Done();
    return desc;
  }
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // Raises OnChange with this object as the sender.
  void Change() {
    // The code pointer must come from a function of exactly this signature, as
    // TNotifyEventAdapter::Thunk is; calling through any other type is undefined. An unset handler
    // is skipped.
    if (onChange) reinterpret_cast<void (*)(void*, TObject*)>(onChange.code)(onChange.data, this);
  }

  int count = 0;
  int enabled = 0;  // stored as the ordinal of a Boolean enumeration
  std::string caption;
  double ratio = 0;
  char letter = 'a';
  MethodHandler onChange;

 private:
  // The cast is unchecked: o must be a TThing or a descendant such as TSubThing.
  static TThing& Self(TObject& o) { return static_cast<TThing&>(o); }
};

class TSubThing : public TThing {
 public:
  static const ClassDesc& StaticClass() {
    static const ClassDesc desc = ClassDesc::Build<TSubThing>("TSubThing", &TThing::StaticClass()).Done();
    return desc;
  }
  // Without this override an instance would describe itself as a TThing.
  const ClassDesc& ClassType() const override { return StaticClass(); }
};

// The adapter of events shaped (Sender: TObject).
class TNotifyEventAdapter : public TfsCustomEvent {
 public:
  using TfsCustomEvent::TfsCustomEvent;
  MethodHandler NativeHandler() override {
    // The handler carries this adapter as its data pointer, so the adapter must outlive every copy
    // of the handler that may still be raised.
    return {this, reinterpret_cast<MethodHandler::Code>(&Thunk)};
  }

 private:
  // Static because a plain code pointer has no object of its own; the adapter comes back through
  // self. The record lives on the stack and is valid only during the call.
  static void Thunk(void* self, TObject* sender) {
    TfsArgRecord r;
    r.kind = TfsArgRecord::vtObject;
    r.object = sender;
    static_cast<TNotifyEventAdapter*>(self)->InvokeScriptHandler({&r, 1});
  }
};

inline std::unique_ptr<TfsCustomEvent> MakeNotifyAdapter(TObject* instance, TfsProcVariable* handler) {
  return std::make_unique<TNotifyEventAdapter>(instance, handler);
}

}  // namespace kx::testing
