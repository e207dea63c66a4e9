// Helpers: items that act on the value a designator produced before them,
// such as an object's handle (properties, methods, events), an array
// (element access) or a string (character access). The designator fills
// parent item, parent value and program right before each read or write.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/runtime/fs_iitems.h"
#include "platform/objects/object.h"

namespace kx {

class ClassDesc;

// The call-backs through which registered routines, methods and
// properties reach native code. `instance` is the object the member acts
// on or null; `cls` the member's registered class or null; names arrive in
// upper case.
using TfsMethodCallback = std::function<Variant(TObject* instance, const ClassDesc* cls,
                                                const std::string& methodName, Variant& args)>;
using TfsMethodCallbackEx = std::function<Variant(TObject* instance, const ClassDesc* cls,
                                                  const std::string& methodName,
                                                  TfsMethodHelper& method)>;
using TfsPropertyGetter =
    std::function<Variant(TObject* instance, const ClassDesc* cls, const std::string& propName)>;
using TfsPropertySetter = std::function<void(TObject* instance, const ClassDesc* cls,
                                             const std::string& propName, const Variant& value)>;

class TfsCustomHelper : public TfsCustomVariable {
 public:
  using TfsCustomVariable::TfsCustomVariable;

  TfsCustomVariable* ParentRef() const { return parentRef_; }
  const Variant& ParentValue() const { return parentValue_; }
  TfsScript* Prog() const { return prog_; }
  void Bind(TfsCustomVariable* parentRef, const Variant& parentValue, TfsScript* prog) {
    parentRef_ = parentRef;
    parentValue_ = parentValue;
    prog_ = prog;
  }
  void SetProg(TfsScript* prog) { prog_ = prog; }
  // False for helpers that work on the parent item itself (ParentRef),
  // never on a copy of its value: a path then binds them without one, so
  // an array element written through them finds the array unshared.
  virtual bool UsesParentValue() const { return true; }

 protected:
  // The object the parent value names: null for Null, Empty and 0; raises
  // for a handle of no live object or of a class other than `expected`.
  TObject* Instance(const ClassDesc* expected) const;

 private:
  TfsCustomVariable* parentRef_ = nullptr;  // not owned
  Variant parentValue_;
  TfsScript* prog_ = nullptr;  // not owned
};

// A property of a registered class: published (read through the class
// descriptor) or registered with a getter and a setter.
class TfsPropertyHelper : public TfsCustomHelper {
 public:
  using TfsCustomHelper::TfsCustomHelper;
  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;

  const ClassDesc* classRef = nullptr;
  bool isPublished = false;
  TfsPropertyGetter onGetValue;
  TfsPropertySetter onSetValue;
};

// A registered native routine, method, constructor or indexed property.
class TfsMethodHelper : public TfsCustomHelper {
 public:
  // Parses `declaration` (type names resolved in `script`) and takes the
  // parameters it declares.
  TfsMethodHelper(std::string_view declaration, TfsScript* script);
  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;

  // How a TfsMethodCallbackEx reads its arguments and writes var ones.
  // While an indexed property is written, GetArgument(ParamCount) is the
  // value being assigned.
  Variant GetArgument(std::size_t index) const;
  void SetArgument(std::size_t index, const Variant& value);
  // A var argument's stored value, to change in place: an array or string
  // its caller's variable handed over unshared stays unshared.
  Variant& ArgumentRef(std::size_t index) { return Item(index)->Value(); }

  std::string category;
  const ClassDesc* classRef = nullptr;
  std::string description;
  bool indexProp = false;
  TfsMethodCallback onCall;
  TfsMethodCallbackEx onCallEx;
  // +1 for the standard module's Inc, -1 for its Dec, else 0: calls of
  // those compile to a statement of their own (TfsStepStmt).
  std::int8_t stepSign = 0;
  const std::string& Declaration() const { return declaration_; }

 private:
  // The name a read is called with: the upper-case name itself, or for an
  // indexed property its getter's (the name + ".GET"), made in `buffer`.
  const std::string& ReadName(std::string& buffer) const;

  Variant setValue_ = Variant::Null();
  std::string declaration_;
  Variant args_;  // one Variant element per parameter, made once
};

// A component owned by a registered form.
class TfsComponentHelper : public TfsCustomHelper {
 public:
  explicit TfsComponentHelper(TObject* component, std::string_view name);
  Variant ReadValue() override;

 private:
  // The component's handle, taken when it is declared: once the component
  // is freed, scripts get a handle that fails cleanly instead of a
  // dangling object.
  ObjectHandle handle_;
};

// An event property of a registered class.
class TfsEventHelper : public TfsCustomHelper {
 public:
  using EventFactory = std::function<std::unique_ptr<TfsCustomEvent>(TObject*, TfsProcVariable*)>;
  TfsEventHelper(std::string_view name, EventFactory eventClass);
  Variant ReadValue() override;
  // Binds the script routine named by the value's text to the event, or
  // clears the event for nil ("0").
  void WriteValue(const Variant& value) override;

  const ClassDesc* classRef = nullptr;

 private:
  EventFactory eventClass_;
};

// Element access of an array; the entries are the index parameters. The
// array is used in place in the parent item's stored value.
class TfsArrayHelper : public TfsCustomHelper {
 public:
  using TfsCustomHelper::TfsCustomHelper;
  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;
  bool UsesParentValue() const override { return false; }

 private:
  // The element the index parameters name, or null for arrays of more
  // than three dimensions.
  Variant* Element();
  // The index parameters' values for `array`, in `index`; empty for
  // arrays of more than three dimensions.
  std::span<const std::int32_t> Indices(const Variant& array, std::int32_t (&index)[3]) const;
};

// Character access of a string value that is not a plain string variable.
class TfsStringHelper : public TfsCustomHelper {
 public:
  using TfsCustomHelper::TfsCustomHelper;
  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;
};

}  // namespace kx
