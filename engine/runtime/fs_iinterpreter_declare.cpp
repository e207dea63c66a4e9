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

}  // namespace kx
