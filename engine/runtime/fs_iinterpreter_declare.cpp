// The declaration operations through which hosts and registration modules
// make types, constants, variables, objects, enumerations and classes
// known to a script.
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "platform/objects/handles.h"
#include "platform/text/ansi.h"

namespace kx {

namespace {

// Calls `each` with every comma-separated name, blanks trimmed.
template <class F>
void ForEachName(std::string_view names, F&& each) {
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t comma = names.find(',', start);
    if (comma == std::string_view::npos) comma = names.size();
    std::string name = Trim(names.substr(start, comma - start));
    if (!name.empty()) each(name);
    start = comma + 1;
  }
}

// The ancestor name under which the class of a host's designed component
// is declared: forms, data modules and frames; empty for anything else.
// Forms and frames belong to a later layer of the class library, so the
// ancestor chain is read by class name.
std::string_view DesignedAncestor(const ClassDesc& cls) {
  for (const ClassDesc* c = &cls; c; c = c->Parent()) {
    const std::string& name = c->Name();
    if (SameText(name, "TCustomForm") || SameText(name, "TForm")) return "TForm";
    if (SameText(name, "TDataModule")) return "TDataModule";
    if (SameText(name, "TCustomFrame") || SameText(name, "TFrame")) return "TFrame";
  }
  return {};
}

}  // namespace

TfsCustomVariable* TfsScript::DeclareType(std::string_view name, TfsVarType type) {
  if (TfsCustomVariable* found = FindItem(name)) return found;
  auto item = std::make_unique<TfsTypeVariable>(name, type, "");
  TfsCustomVariable* raw = item.get();
  AddItem(name, std::move(item));
  return raw;
}

TfsCustomVariable* TfsScript::DeclareConstant(std::string_view name, std::string_view typeName,
                                              const Variant& value) {
  if (TfsCustomVariable* found = FindItem(name)) return found;
  auto item = std::make_unique<TfsVariable>(name, TypeOfName(typeName, *this), typeName);
  item->WriteValue(value);
  item->SetReadOnly(true);
  TfsCustomVariable* raw = item.get();
  AddItem(name, std::move(item));
  return raw;
}

TfsCustomVariable* TfsScript::DeclareVariable(std::string_view name, std::string_view typeName,
                                              const Variant& value) {
  if (TfsCustomVariable* found = FindItem(name)) return found;
  auto item = std::make_unique<TfsVariable>(name, TypeOfName(typeName, *this), typeName);
  item->WriteValue(value);
  item->SetOnGetVarValue(OnGetVarValue);
  TfsCustomVariable* raw = item.get();
  AddItem(name, std::move(item));
  return raw;
}

void TfsScript::DeclareObject(std::string_view name, TObject* object) {
  DeclareVariable(name, object ? object->ClassName() : "TObject", Variant(HandleOf(object)));
}

void TfsScript::DeclareEnum(std::string_view typeName, std::string_view names) {
  AddItem(typeName, std::make_unique<TfsVariable>(typeName, fvtEnum, typeName));
  int value = 0;
  ForEachName(names, [&](const std::string& name) {
    auto item = std::make_unique<TfsVariable>(name, fvtEnum, typeName);
    item->Value() = Variant(value++);
    item->SetReadOnly(true);
    AddItem(name, std::move(item));
  });
}

void TfsScript::DeclareEnumSet(std::string_view typeName, std::string_view names) {
  AddItem(typeName, std::make_unique<TfsVariable>(typeName, fvtEnum, typeName));
  std::int64_t bit = 1;
  ForEachName(names, [&](const std::string& name) {
    auto item = std::make_unique<TfsVariable>(name, fvtEnum, typeName);
    item->Value() = bit <= INT32_MAX ? Variant(static_cast<std::int32_t>(bit))
                                     : Variant::FromInt64(bit);
    bit <<= 1;
    item->SetReadOnly(true);
    AddItem(name, std::move(item));
  });
}

TfsClassVariable* TfsScript::DeclareClass(const ClassDesc& cls, std::string_view ancestor) {
  if (FindItem(cls.Name())) return nullptr;
  auto item = std::make_unique<TfsClassVariable>(cls, ancestor, this);
  TfsClassVariable* raw = item.get();
  AddItem(cls.Name(), std::move(item));
  if (TfsClassVariable* parent = FindClassItem(ancestor); parent && parent != raw) {
    raw->SetDefProperty(parent->DefProperty());
  }
  return raw;
}

void TfsScript::DeclareComponent(TComponent& component) {
  const ClassDesc& cls = component.ClassType();
  std::string_view ancestor = DesignedAncestor(cls);
  if (!ancestor.empty()) {
    // Members go to a class declared here only: a class that is already
    // known may be shared by other components (every plain TForm).
    if (TfsClassVariable* declared = DeclareClass(cls, ancestor)) {
      for (int i = 0; i < component.ComponentCount(); ++i) {
        TComponent* owned = component.Components(i);
        if (!owned->Name().empty()) declared->AddComponentMember(*owned, owned->Name());
      }
    }
  }
  DeclareObject(component.Name(), &component);
}

}  // namespace kx
