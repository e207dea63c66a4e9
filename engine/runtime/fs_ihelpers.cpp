// Members and helpers of designators: published and registered properties,
// native routines and methods, components, events, array elements and
// characters of strings.
#include "engine/runtime/fs_ihelpers.h"

#include <algorithm>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_inative.h"
#include "engine/runtime/fs_iproc.h"
#include "platform/objects/handles.h"
#include "platform/objects/class_desc.h"

namespace kx {

// Carries out reads and writes of designator parts on native objects, call-backs, arrays and
// strings. A helper works on what Bind gave it last, so binding has to come before each access.
// Properties, methods and events look their object up from the parent's handle each time through
// Instance and keep no pointer to it, whereas arrays and strings change the parent item through
// ParentRef. Getters, setters and registered call-backs run inside CallNative.
TObject* TfsCustomHelper::Instance(const ClassDesc* expected) const {
  if (parentValue_.IsNull() || parentValue_.IsEmpty()) return nullptr;
  ObjectHandle handle = parentValue_.ToInteger();
  ObjectTable& table = ObjectTable::Instance();
  return expected ? table.Find(handle, *expected) : table.Find(handle);
}

// ---- properties -------------------------------------------------------------

namespace {

// The descriptor's kind, not the type of the raw value, decides what the script receives. Booleans
// have no kind of their own here and leave as integers; TfsPropertyHelper::ReadValue turns them
// into Bool.
Variant ReadPublished(TObject& object, const PropDesc& prop) {
  Variant raw = CallNative([&] { return prop.get ? prop.get(object) : Variant::Null(); });
  switch (prop.kind) {
    case PropKind::Char:
    case PropKind::WChar: {
      char c = static_cast<char>(raw.ToInteger());
      return Variant(std::string_view(&c, 1));
    }
    case PropKind::Float: return Variant(raw.ToDouble());
    case PropKind::ShortString:
    case PropKind::LString:
    case PropKind::WString: return Variant(raw.ToString());
    case PropKind::Variant: return raw;
    case PropKind::Integer:
    case PropKind::Enumeration:
    case PropKind::Set:
    case PropKind::Class: return Variant(raw.ToInteger());
    case PropKind::Int64: return Variant::FromInt64(raw.ToInt64());
    default: return Variant::Null();
  }
}

void WritePublished(TObject& object, const PropDesc& prop, const Variant& value, bool isBool) {
  Variant stored;
  switch (prop.kind) {
    case PropKind::Char:
    case PropKind::WChar: {
      std::string text = VarToStr(value);
      // A character is stored as its code, and empty text as 0. Without the cast to unsigned char,
      // a byte such as 200 would become -56 where char is signed.
      stored = Variant(text.empty() ? 0 : static_cast<int>(static_cast<unsigned char>(text[0])));
      break;
    }
    case PropKind::Float: stored = Variant(value.ToDouble()); break;
    case PropKind::ShortString:
    case PropKind::LString:
    case PropKind::WString: stored = Variant(VarToStr(value)); break;
    case PropKind::Variant: stored = value; break;
    case PropKind::Integer:
    case PropKind::Enumeration:
    case PropKind::Set:
    case PropKind::Class:
      // For a Boolean property, whatever does not compare equal to True is stored as 0.
      stored = isBool ? Variant(value == Variant(true) ? 1 : 0) : Variant(value.ToInteger());
      break;
    case PropKind::Int64: stored = Variant::FromInt64(value.ToInt64()); break;
    default: return;  // events and kinds without a value
  }
  if (prop.set) CallNative([&] { prop.set(object, stored); });
}

}  // namespace

Variant TfsPropertyHelper::ReadValue() {
  Variant result = Variant::Null();
  TObject* instance = Instance(classRef);
  // Without an object a published property has nothing to read from, so control passes to the
  // getter if there is one, and otherwise the result stays Null.
  if (isPublished && instance) {
    if (const PropDesc* prop = instance->ClassType().FindProperty(Name())) {
      result = ReadPublished(*instance, *prop);
    }
  } else if (onGetValue) {
    result = CallNative([&] { return onGetValue(instance, classRef, UpperName()); });
  }
  // Applies to both ways of reading, so a getter may answer with a number: 0 becomes False and 5
  // becomes True.
  if (Type() == fvtBool) result = Variant(result != Variant(0));
  return result;
}

void TfsPropertyHelper::WriteValue(const Variant& value) {
  if (IsReadOnly()) return;
  TObject* instance = Instance(classRef);
  // A published property needs an object and ignores the write without one; a registered setter is
  // called even with a null instance.
  if (isPublished) {
    if (!instance) return;
    if (const PropDesc* prop = instance->ClassType().FindProperty(Name())) {
      WritePublished(*instance, *prop, value, Type() == fvtBool);
    }
  } else if (onSetValue) {
    CallNative([&] { onSetValue(instance, classRef, UpperName(), value); });
  }
}

// ---- methods ----------------------------------------------------------------

TfsMethodHelper::TfsMethodHelper(std::string_view declaration, TfsScript* script)
    : TfsCustomHelper("", fvtVariant, ""), declaration_(declaration) {
  // Has to come first: the parameters it adds are what Count() measures below.
  ParseDeclarationInto(declaration, *script, *this);
  SetReadOnly(true);
  SetProg(script);
  // The array runs from 0 to Count() - 1, so a routine of two parameters gets elements 0 and 1.
  // Without parameters args_ stays a plain Variant, as the upper bound would be -1.
  if (Count() > 0) {
    args_ = Variant::CreateArray({{0, static_cast<std::int32_t>(Count()) - 1}}, varVariant);
  }
}

// The result refers either to the item's own name or to `buffer`, so the caller must keep `buffer`
// alive while using it.
const std::string& TfsMethodHelper::ReadName(std::string& buffer) const {
  if (!indexProp) return UpperName();
  buffer = UpperName() + ".GET";
  return buffer;
}

// onCall takes precedence over onCallEx. It gets its arguments copied into args_, while onCallEx
// receives this helper and reaches the parameter items directly. With neither set the result is 0.
Variant TfsMethodHelper::ReadValue() {
  TObject* instance = Instance(classRef);
  std::string buffer;
  const std::string& name = ReadName(buffer);
  if (onCall) {
    for (std::size_t i = 0; i < Count(); ++i) {
      args_.ElementRef({static_cast<std::int32_t>(i)}) = Item(i)->Value();
    }
    Variant result = CallNative([&] { return onCall(instance, classRef, name, args_); });
    for (std::size_t i = 0; i < Count(); ++i) {
      TfsParamItem* p = Param(i);
      Variant& arg = args_.ElementRef({static_cast<std::int32_t>(i)});
      // Var parameters are copied back only after the call has returned, so an exception leaves
      // the parameter items as they were.
      if (p && p->IsVarParam()) p->Value() = arg;
      arg.Clear();  // kept, it would leave the caller's array shared
    }
    return result;
  }
  if (onCallEx) {
    return CallNative([&] { return onCallEx(instance, classRef, name, *this); });
  }
  return Variant(0);
}

void TfsMethodHelper::WriteValue(const Variant& value) {
  if (!indexProp) return;
  TObject* instance = Instance(classRef);
  std::string name = UpperName() + ".SET";
  if (onCall) {
    auto count = static_cast<std::int32_t>(Count());
    // One element longer than the index list, with the assigned value last: for two indices,
    // elements 0 and 1 hold them and element 2 the value. args_ has no room for it, so a separate
    // array is made.
    Variant args = Variant::CreateArray({{0, count}}, varVariant);
    for (std::int32_t i = 0; i < count; ++i) args.ElementRef({i}) = Item(i)->Value();
    args.ElementRef({count}) = value;
    CallNative([&] { return onCall(instance, classRef, name, args); });
  } else if (onCallEx) {
    setValue_ = value;
    // The destructor resets setValue_ even if the call-back throws, so the assigned value is not
    // held beyond this write.
    struct Reset {
      Variant& v;
      ~Reset() { v = Variant::Null(); }
    } reset{setValue_};
    CallNative([&] { return onCallEx(instance, classRef, name, *this); });
  }
}

// Valid indices run from 0 to Count(), the last one giving setValue_, which is Null outside a
// write. SetArgument and ArgumentRef accept parameters only, so their index must stay below
// Count().
Variant TfsMethodHelper::GetArgument(std::size_t index) const {
  if (index == Count()) return setValue_;
  return Item(index)->Value();
}

void TfsMethodHelper::SetArgument(std::size_t index, const Variant& value) {
  Item(index)->Value() = value;
}

// ---- components and events ------------------------------------------------------

TfsComponentHelper::TfsComponentHelper(TObject* component, std::string_view name)
    : TfsCustomHelper(name, fvtClass, component->ClassName()), handle_(HandleOf(component)) {}

Variant TfsComponentHelper::ReadValue() { return Variant(handle_); }

TfsEventHelper::TfsEventHelper(std::string_view name, EventFactory eventClass)
    : TfsCustomHelper(name, fvtString, ""), eventClass_(std::move(eventClass)) {}

Variant TfsEventHelper::ReadValue() { return Variant(std::string_view()); }

void TfsEventHelper::WriteValue(const Variant& value) {
  TObject* instance = Instance(classRef);
  if (!instance) return;
  const PropDesc* prop = instance->ClassType().FindProperty(Name());
  std::string text = VarToStr(value);
  MethodHandler handler;
  if (text != "0") {
    auto* routine = dynamic_cast<TfsProcVariable*>(Prog()->FindItem(text));
    // The cast gives null both for a name that is not found and for an item that is no routine, so
    // both raise the same exception.
    if (!routine) throw Exception(runtime::msg::kEventHandlerNotProc);
    std::unique_ptr<TfsCustomEvent> adapter = eventClass_(instance, routine);
    // The handler is taken before the adapter moves away, since the pointer is null afterwards.
    // The script then owns the adapter, which has to live on for as long as the event may call it.
    handler = adapter->NativeHandler();
    Prog()->AddItem("", std::move(adapter));
  }
  // For "0" the handler is still default-constructed, and storing it clears the event.
  if (prop && prop->setHandler) CallNative([&] { prop->setHandler(*instance, handler); });
}

// ---- arrays and strings ----------------------------------------------------------

std::span<const std::int32_t> TfsArrayHelper::Indices(const Variant& array, std::int32_t (&index)[3]) const {
  const int dims = array.DimCount();
  // A value that is no array ends here as well, having no dimensions. The returned span points
  // into the caller's `index`, which must outlive it.
  if (dims < 1 || dims > 3) return {};
  // An array of more dimensions than there are index parameters (a
  // variable that now holds another shape) gets fewer indices, which its
  // bounds check refuses.
  const std::size_t n = std::min(static_cast<std::size_t>(dims), Count());
  for (std::size_t i = 0; i < n; ++i) index[i] = Item(i)->Value().ToInteger();
  return {index, n};
}

Variant* TfsArrayHelper::Element() {
  // The reference goes to the parent's stored value rather than a copy, so a change through the
  // returned pointer reaches the variable itself.
  Variant& array = ParentRef()->Value();
  std::int32_t index[3];
  const std::span<const std::int32_t> at = Indices(array, index);
  if (at.empty()) return nullptr;
  return &array.ElementRef(at);
}

Variant TfsArrayHelper::ReadValue() {
  const Variant& array = ParentRef()->Value();
  std::int32_t index[3];
  const std::span<const std::int32_t> at = Indices(array, index);
  if (at.empty()) return Variant::Null();
  return array.GetElement(at);
}

void TfsArrayHelper::WriteValue(const Variant& value) {
  Variant& array = ParentRef()->Value();
  // Element() hands out a Variant reference, which exists only where the elements are Variants;
  // arrays of other element types are written through SetElement.
  if (array.ElementType() != varVariant) {
    std::int32_t index[3];
    const std::span<const std::int32_t> at = Indices(array, index);
    if (!at.empty()) array.SetElement(at, value);
    return;
  }
  if (Variant* element = Element()) *element = value;
}

Variant TfsStringHelper::ReadValue() {
  std::int32_t index = Item(0)->Value().ToInteger();
  std::string text = VarToStr(ParentValue());
  // Positions count from 1: for 'abc', index 2 gives 'b', while 0 and 4 give an empty string
  // instead of an error.
  if (index < 1 || static_cast<std::size_t>(index) > text.size()) return Variant(std::string_view());
  return Variant(std::string_view(text).substr(static_cast<std::size_t>(index) - 1, 1));
}

void TfsStringHelper::WriteValue(const Variant& value) {
  std::int32_t index = Item(0)->Value().ToInteger();
  std::string text = VarToStr(ParentValue());
  std::string replacement = VarToStr(value);
  if (index < 1 || static_cast<std::size_t>(index) > text.size() || replacement.empty()) return;
  text[static_cast<std::size_t>(index) - 1] = replacement[0];
  // `text` is a copy, so the whole string has to be written back through the parent item, which
  // for a property runs its setter. Only the first character of the new value is used: writing
  // 'xy' at index 2 of 'abc' gives 'axc'.
  ParentRef()->WriteValue(Variant(text));
}

}  // namespace kx
