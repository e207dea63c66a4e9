// Registered native classes: members, typecasts, ancestor lookup.
#include "engine/runtime/fs_iclasses.h"

#include <algorithm>

#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iproc.h"
#include "platform/objects/handles.h"
#include "platform/text/ansi.h"

namespace kx {

namespace {

// The kind under which a published property is seen by scripts.
TfsVarType KindOfProperty(const PropDesc& prop, std::string& typeName) {
  typeName = prop.typeName;
  switch (prop.kind) {
    case PropKind::Char:
    case PropKind::WChar: return fvtChar;
    case PropKind::Enumeration:
      // Booleans arrive as enumerations too, so only the type name, compared without regard to
      // case, tells them apart.
      return SameText(prop.typeName, "Boolean") || SameText(prop.typeName, "bool") ? fvtBool
                                                                                   : fvtEnum;
    case PropKind::Float: return fvtFloat;
    case PropKind::ShortString:
    case PropKind::LString:
    case PropKind::WString: return fvtString;
    case PropKind::Set: return fvtEnum;
    case PropKind::Class: return fvtClass;
    case PropKind::Variant: return fvtVariant;
    // Kinds not listed above are seen as integers. Method would land here too, but the constructor
    // skips it before asking.
    default: return fvtInt;
  }
}

}  // namespace

TfsClassVariable::TfsClassVariable(const ClassDesc& cls, std::string_view ancestor,
                                   TfsScript* program)
    : TfsCustomVariable(cls.Name(), fvtClass, cls.Name()),
      ancestor_(ancestor),
      class_(&cls),
      program_(program) {
  // The list is copied so that sorting leaves the class description's own order alone. The sort is
  // stable: names that differ only in case keep their relative order, and FindMember returns the
  // first match.
  std::vector<const PropDesc*> props = cls.Properties();
  std::stable_sort(props.begin(), props.end(), [](const PropDesc* a, const PropDesc* b) {
    return CompareText(a->name, b->name) < 0;
  });
  for (const PropDesc* prop : props) {
    if (prop->kind == PropKind::Method) continue;
    std::string typeName;
    TfsVarType type = KindOfProperty(*prop, typeName);
    auto member = std::make_unique<TfsPropertyHelper>(prop->name, type, typeName);
    member->classRef = class_;
    member->isPublished = true;
    AddMember(std::move(member));
  }
  // The optional typecast argument. ReadValue takes it as Item(0), so it must be the first
  // parameter.
  Append(std::make_unique<TfsParamItem>("", false, true, "", fvtVariant));
}

// Hands the member to members_, which owns it from then on. The returned pointer is for further
// setup by the caller and must not be deleted.
template <class T>
T* TfsClassVariable::AddMember(std::unique_ptr<T> member) {
  T* raw = member.get();
  raw->SetProg(program_);
  members_.Append(std::move(member));
  return raw;
}

Variant TfsClassVariable::ReadValue() {
  TfsCustomVariable* typecast = Item(0);
  Variant result = typecast->Value();
  // The argument is cleared once taken. Otherwise the next call without an argument would return
  // this old value instead of making an instance, since Null is what stands for "no argument".
  typecast->Value() = Variant::Null();
  if (!result.IsNull()) return result;
  TObject* instance = class_->Allocate();
  return Variant(HandleOf(instance));
}

TfsMethodHelper* TfsClassVariable::AddClassMethod(std::string_view declaration,
                                                  TfsMethodCallbackEx callback) {
  auto member = std::make_unique<TfsMethodHelper>(declaration, program_);
  member->classRef = class_;
  member->onCallEx = std::move(callback);
  return AddMember(std::move(member));
}

TfsMethodHelper* TfsClassVariable::AddClassConstructor(std::string_view declaration,
                                                       TfsMethodCallbackEx callback) {
  // "constructor Create(...)" becomes "function Create(...): Constructor".
  std::size_t blank = declaration.find(' ');
  // The blank stays at the front of rest, which is why "function" is joined to it without one.
  std::string_view rest = blank == std::string_view::npos ? "" : declaration.substr(blank);
  return AddClassMethod("function" + std::string(rest) + ": Constructor", std::move(callback));
}

TfsPropertyHelper* TfsClassVariable::AddClassProperty(std::string_view name,
                                                      std::string_view typeName,
                                                      TfsPropertyGetter getter,
                                                      TfsPropertySetter setter) {
  auto member = std::make_unique<TfsPropertyHelper>(name, TypeOfName(typeName, *program_), typeName);
  member->classRef = class_;
  // A property without a setter is read-only. The test has to come before setter is moved from
  // below.
  member->SetReadOnly(!setter);
  member->onGetValue = std::move(getter);
  member->onSetValue = std::move(setter);
  return AddMember(std::move(member));
}

// Builds a function declaration with made-up parameter names and registers it as a method. Name
// "Cells", types "Integer, String" and result "Variant" give "function Cells(p0: Integer; p1:
// String): Variant".
TfsMethodHelper* TfsClassVariable::AddIndexedProperty(std::string_view name,
                                                      std::string_view paramTypes,
                                                      std::string_view typeName,
                                                      TfsMethodCallbackEx callback, bool readOnly) {
  std::string params;
  int index = 0;
  std::size_t start = 0;
  // The last type has no comma behind it, so the end of the text serves as one; start then becomes
  // size + 1 and ends the loop. For "Integer,String" (14 characters) start runs 0, 8, 15.
  while (start <= paramTypes.size()) {
    std::size_t comma = paramTypes.find(',', start);
    if (comma == std::string_view::npos) comma = paramTypes.size();
    if (!params.empty()) params += "; ";
    params += "p" + std::to_string(index++) + ": " + Trim(paramTypes.substr(start, comma - start));
    start = comma + 1;
  }
  std::string declaration =
      "function " + std::string(name) + "(" + params + "): " + std::string(typeName);
  TfsMethodHelper* member = AddClassMethod(declaration, std::move(callback));
  member->SetReadOnly(readOnly);
  member->indexProp = true;
  return member;
}

TfsMethodHelper* TfsClassVariable::AddDefaultIndexedProperty(std::string_view name,
                                                             std::string_view paramTypes,
                                                             std::string_view typeName,
                                                             TfsMethodCallbackEx callback,
                                                             bool readOnly) {
  TfsMethodHelper* member =
      AddIndexedProperty(name, paramTypes, typeName, std::move(callback), readOnly);
  // Only a reference: the member stays owned by members_. A later call replaces the default, and
  // the earlier property remains as an ordinary indexed one.
  defProperty_ = member;
  return member;
}

TfsEventHelper* TfsClassVariable::AddClassEvent(std::string_view name,
                                                TfsEventHelper::EventFactory eventClass) {
  auto member = std::make_unique<TfsEventHelper>(name, std::move(eventClass));
  member->classRef = class_;
  return AddMember(std::move(member));
}

TfsComponentHelper* TfsClassVariable::AddComponentMember(TObject& component,
                                                         std::string_view name) {
  return AddMember(std::make_unique<TfsComponentHelper>(&component, name));
}

// A class's own members are searched before its ancestor's, so a member hides an inherited one of
// the same name.
TfsCustomHelper* TfsClassVariable::FindMember(std::string_view name) const {
  // A class whose ancestor names itself (or a loop of them) ends the walk.
  const TfsClassVariable* cls = this;
  for (int depth = 0; cls && depth < 256; ++depth) {
    for (std::size_t i = 0; i < cls->members_.Count(); ++i) {
      TfsCustomHelper* member = cls->Member(i);
      if (SameText(member->Name(), name)) return member;
    }
    // The ancestor is kept as a name and looked up at each step, so it need not be registered
    // before its descendants. A name that is not registered ends the walk.
    const TfsClassVariable* next = cls->program_->FindClassItem(cls->ancestor_);
    cls = next == cls ? nullptr : next;
  }
  return nullptr;
}

// ---- events -----------------------------------------------------------------------

void TfsCustomEvent::InvokeScriptHandler(std::span<const TfsArgRecord> args) {
  // Arguments are written into the routine's own parameters, so a second run from inside the first
  // would overwrite values still in use.
  if (handler_->Executing()) return;
  // Surplus arguments are ignored, and surplus parameters keep the values they had. With three
  // arguments and two parameters, the third argument is dropped.
  std::size_t n = std::min(args.size(), handler_->Count());
  for (std::size_t i = 0; i < n; ++i) handler_->Item(i)->WriteValue(ArgRecordToVariant(args[i]));
  // Reading the routine's value is what runs it; the result is discarded.
  handler_->ReadValue();
}

// ---- modules ------------------------------------------------------------------------

namespace {

// A null list alone is ambiguous: shutDown tells "not created yet" from "dropped for good".
struct ModuleRegistry {
  std::vector<TfsModuleClass>* list = nullptr;
  bool shutDown = false;
};

// Made on first use, so static initialisers in other source files can register modules whatever
// order they run in.
ModuleRegistry& Registry() {
  static ModuleRegistry registry;
  return registry;
}

}  // namespace

std::vector<TfsModuleClass>* ModuleClasses() {
  ModuleRegistry& r = Registry();
  // After shutdown the list is not made again, which turns the add and remove functions below into
  // no-ops.
  if (!r.list && !r.shutDown) r.list = new std::vector<TfsModuleClass>();
  return r.list;
}

void AddModuleClass(TfsModuleClass moduleClass) {
  if (auto* list = ModuleClasses()) list->push_back(moduleClass);
}

void AddModuleClassFirst(TfsModuleClass moduleClass) {
  // The latest caller comes first: adding A and then B this way leaves B, A.
  if (auto* list = ModuleClasses()) list->insert(list->begin(), moduleClass);
}

void RemoveModuleClass(TfsModuleClass moduleClass) {
  // Removes every entry equal to moduleClass, so a class registered twice is gone after one call.
  if (auto* list = ModuleClasses()) std::erase(*list, moduleClass);
}

// Pointers obtained from ModuleClasses earlier dangle after this. A second call does no harm, as
// it deletes null.
void ShutdownModuleClasses() {
  ModuleRegistry& r = Registry();
  delete r.list;
  r.list = nullptr;
  r.shutDown = true;
}

bool ClassInheritsFrom(std::string_view ancestorName, std::string_view className,
                       const TfsScript& script) {
  const TfsClassVariable* ancestor = script.FindClassItem(ancestorName);
  const TfsClassVariable* cls = script.FindClassItem(className);
  // The answer comes from the native class descriptions, not from the registered ancestor names
  // that FindMember follows. A class counts as inheriting from itself.
  return ancestor && cls && cls->ClassRef().InheritsFrom(ancestor->ClassRef());
}

}  // namespace kx
