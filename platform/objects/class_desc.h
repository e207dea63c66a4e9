// ClassDesc: what a native class tells the script engine about itself: its
// name, its ancestor, how to allocate an instance, and its published
// properties, each with a kind, a type name and access by name. Event
// properties take a MethodHandler, a function bound to an object.
//
// A class describes itself once, in a function-local static:
//
//   const ClassDesc& TThing::StaticClass() {
//     static const ClassDesc desc = ClassDesc::Build<TThing>("TThing", &TObject::StaticClass())
//         .Property("Count", PropKind::Integer, "Integer", getCount, setCount)
//         .Done();
//     return desc;
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/object.h"
#include "platform/variant/variant.h"

namespace kx {

// Kinds of published properties.
enum class PropKind : std::uint8_t {
  Integer,
  Int64,
  Char,
  WChar,
  Enumeration,
  Float,
  ShortString,
  LString,
  WString,
  Set,
  Class,
  Method,  // an event
  Variant,
  Array,
  Record,
  Interface,
  DynArray,
};

// A function bound to an object: the shape of every native event handler.
// `code` is cast back to the event's own signature by the class that fires
// the event; its first argument is always `data`.
struct MethodHandler {
  using Code = void (*)();
  void* data = nullptr;
  Code code = nullptr;
  explicit operator bool() const { return code != nullptr; }
};

// One published property. Values cross as Variants in the natural form of
// the kind: integers (a class-typed property gives the object's handle),
// floats, 8-bit text, or any Variant for PropKind::Variant.
struct PropDesc {
  std::string name;
  PropKind kind = PropKind::Integer;
  std::string typeName;  // enumeration, set or class name; the type otherwise
  std::function<Variant(TObject&)> get;
  std::function<void(TObject&, const Variant&)> set;         // null: read-only
  std::function<void(TObject&, const MethodHandler&)> setHandler;  // events
};

class ClassDesc {
 public:
  using Allocator = std::function<TObject*()>;

  ClassDesc(std::string name, const ClassDesc* parent, Allocator allocate);

  // Starts a descriptor for T, allocated with `new T()`.
  template <class T>
  static ClassDesc Build(std::string name, const ClassDesc* parent) {
    return ClassDesc(std::move(name), parent, [] { return static_cast<TObject*>(new T()); });
  }
  ClassDesc&& Property(PropDesc property) &&;
  ClassDesc&& Done() && { return std::move(*this); }

  const std::string& Name() const { return name_; }
  const ClassDesc* Parent() const { return parent_; }
  // True when this is `ancestor` or descends from it.
  bool InheritsFrom(const ClassDesc& ancestor) const;

  // A new instance in its default state, owned by the caller; its own
  // initialisation (the script's constructor call) comes after. Null for
  // classes that cannot be made from a script.
  TObject* Allocate() const { return allocate_ ? allocate_() : nullptr; }

  // The published properties of this class and its ancestors, the class's
  // own first; a name is found case-insensitively (ASCII letters).
  std::vector<const PropDesc*> Properties() const;
  const PropDesc* FindProperty(std::string_view name) const;

 private:
  std::string name_;
  const ClassDesc* parent_;
  Allocator allocate_;
  std::vector<PropDesc> own_;
};

}  // namespace kx
