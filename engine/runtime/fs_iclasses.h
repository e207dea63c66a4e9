// Registered native classes, the adapters that connect native events to
// script routines, and the registration modules.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/fs_itools.h"
#include "platform/objects/class_desc.h"

namespace kx {

class TfsClassVariable : public TfsCustomVariable {
 public:
  // Members start with one published-property member per published
  // property that is not an event, sorted by name.
  TfsClassVariable(const ClassDesc& cls, std::string_view ancestor, TfsScript* program);

  // The typecast argument unchanged when one was given, else the handle
  // of a new, not yet initialised instance.
  Variant ReadValue() override;

  TfsMethodHelper* AddClassMethod(std::string_view declaration, TfsMethodCallbackEx callback);
  TfsMethodHelper* AddClassConstructor(std::string_view declaration, TfsMethodCallbackEx callback);
  TfsPropertyHelper* AddClassProperty(std::string_view name, std::string_view typeName,
                                      TfsPropertyGetter getter, TfsPropertySetter setter = {});
  TfsMethodHelper* AddIndexedProperty(std::string_view name, std::string_view paramTypes,
                                      std::string_view typeName, TfsMethodCallbackEx callback,
                                      bool readOnly = false);
  TfsMethodHelper* AddDefaultIndexedProperty(std::string_view name, std::string_view paramTypes,
                                             std::string_view typeName,
                                             TfsMethodCallbackEx callback, bool readOnly = false);
  TfsEventHelper* AddClassEvent(std::string_view name, TfsEventHelper::EventFactory eventClass);
  TfsComponentHelper* AddComponentMember(TObject& component, std::string_view name);

  // In this class, then up the ancestors; names compare by ASCII case.
  TfsCustomHelper* FindMember(std::string_view name) const;

  const std::string& AncestorName() const { return ancestor_; }
  const ClassDesc& ClassRef() const { return *class_; }
  TfsCustomHelper* DefProperty() const { return defProperty_; }
  void SetDefProperty(TfsCustomHelper* member) { defProperty_ = member; }
  TfsScript* Program() const { return program_; }
  std::size_t MemberCount() const { return members_.Count(); }
  TfsCustomHelper* Member(std::size_t i) const {
    return static_cast<TfsCustomHelper*>(members_.Entry(i));
  }

 private:
  template <class T>
  T* AddMember(std::unique_ptr<T> member);

  std::string ancestor_;
  const ClassDesc* class_;
  TfsCustomHelper* defProperty_ = nullptr;  // one of the members
  TfsItemList members_;
  TfsScript* program_;  // not owned
};

// The bridge between one native event of an object and a script routine.
// Each native event signature has its own descendant, whose native
// handler packs the arguments and calls InvokeScriptHandler.
class TfsCustomEvent : public TfsObject {
 public:
  TfsCustomEvent(TObject* instance, TfsProcVariable* handler)
      : instance_(instance), handler_(handler) {}
  virtual MethodHandler NativeHandler() = 0;

  // Runs the routine with the arguments, unless it is running already (an
  // event raised while its handler runs is dropped).
  void InvokeScriptHandler(std::span<const TfsArgRecord> args);

  TfsProcVariable* Handler() const { return handler_; }
  TObject* Instance() const { return instance_; }

 private:
  TObject* instance_;         // not owned
  TfsProcVariable* handler_;  // not owned
};

// A module registers functions, types, constants and classes into a
// script, all in its constructor.
class TfsRTTIModule : public TfsObject {
 public:
  explicit TfsRTTIModule(TfsScript& script) : script_(&script) {}
  TfsScript& Script() const { return *script_; }

 private:
  TfsScript* script_;  // not owned: the script owns the module
};

// A module class: makes one instance for a script.
using TfsModuleClass = std::unique_ptr<TfsRTTIModule> (*)(TfsScript& script);

// The process-wide ordered list of module classes that RegisterModules
// instantiates; null once the runtime has shut down.
std::vector<TfsModuleClass>* ModuleClasses();
void AddModuleClass(TfsModuleClass moduleClass);
// Puts a module class in front of all others (the standard module, whose
// type names every later module's declarations use).
void AddModuleClassFirst(TfsModuleClass moduleClass);
void RemoveModuleClass(TfsModuleClass moduleClass);
// Drops the list for good (runtime shutdown).
void ShutdownModuleClasses();

// True when class `className`'s native class is `ancestorName`'s or descends
// from it; false when either is not a registered class.
bool ClassInheritsFrom(std::string_view ancestorName, std::string_view className,
                       const TfsScript& script);

}  // namespace kx
