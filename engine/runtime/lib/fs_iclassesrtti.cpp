// Registration of the classes module: constants, enumerations, then each
// class followed by its members, in the order scripts may rely on.
#include "engine/runtime/lib/fs_iclassesrtti.h"

#include <algorithm>

#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/lib/fs_iclassesrtti_xml.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/list.h"
#include "platform/classes/stream.h"
#include "platform/classes/string_list.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"

namespace kx::classes_rtti {
namespace {

// Feeds static tables of constants, enumerations and classes into a script object, then keeps
// track of the objects that the script constructs. The table rows hold only text and flags; every
// member is bound to one of three lambdas that forward to CallMethod, GetProperty and SetProperty,
// so a new row also needs a branch there. Constructors that succeed reach Adopt, which records a
// handle and now and then thins out dead ones. The destructor hands what is left in that list to
// ReleaseLeftovers, which frees objects without an owner.
struct Constant {
  const char* name;
  int value;
};

// fmCreate is the script library's 0xFFFF; the stream class creates for
// any mode that has all of its own fmCreate bits.
constexpr Constant kConstants[] = {
    {"fmCreate", 0xFFFF},        {"fmOpenRead", 0},         {"fmOpenWrite", 1},
    {"fmOpenReadWrite", 2},      {"fmShareExclusive", 16},  {"fmShareDenyWrite", 32},
    {"fmShareDenyNone", 64},     {"soFromBeginning", 0},    {"soFromCurrent", 1},
    {"soFromEnd", 2},
};

// The kind decides the call-back: constructors, methods and both indexed kinds arrive at
// CallMethod, while a plain Property arrives at GetProperty or SetProperty. Indexed access is told
// apart there by a suffix, as in ITEMS.GET and ITEMS.SET.
enum class Kind { Constructor, Method, Property, Indexed, DefaultIndexed };

// One member of a class. Properties without `writable` are read-only;
// indexed properties name their index types in `params`.
struct Member {
  Kind kind;
  const char* text;  // declaration, or the property's name
  const char* params = "";
  // Used by the property kinds only; a method or constructor has its types inside `text`.
  const char* type = "";
  bool writable = false;
};

// One class with its ancestor's script name, which is empty for the root TObject.
struct ClassEntry {
  // A function, not a descriptor, so building the table calls nothing; the descriptor is fetched
  // when DeclareClasses runs.
  const ClassDesc& (*cls)();
  const char* ancestor;
  // An initializer_list does not own its elements. The arrays behind these lists last as long as
  // kClasses because the table is brace-initialized at namespace scope.
  std::initializer_list<Member> members;
};

// Gives every class a function of the one pointer type that ClassEntry stores.
template <class T>
const ClassDesc& Desc() {
  return T::StaticClass();
}

constexpr bool RW = true;

// An ancestor stands before its descendants, since DeclareClasses walks the table once from the
// top and names the ancestor by text. Members are listed only at the class that declares them:
// TStringList has no Add row, and its Add is the one of TStrings.
const ClassEntry kClasses[] = {
    {Desc<TObject>, "",
     {{Kind::Constructor, "constructor Create"},
      {Kind::Method, "procedure Free"},
      {Kind::Method, "function ClassName: String"}}},
    {Desc<TPersistent>, "TObject", {{Kind::Method, "procedure Assign(Source: TPersistent)"}}},
    {Desc<TCollectionItem>, "TPersistent", {}},
    {Desc<TCollection>, "TPersistent",
     {{Kind::Method, "procedure Clear"},
      {Kind::Property, "Count", "", "Integer"},
      {Kind::DefaultIndexed, "Items", "Integer", "TCollectionItem"}}},
    {Desc<TList>, "TObject",
     {{Kind::Method, "function Add(Item: TObject): Integer"},
      {Kind::Method, "procedure Clear"},
      {Kind::Method, "procedure Delete(Index: Integer)"},
      {Kind::Method, "function IndexOf(Item: TObject): Integer"},
      {Kind::Method, "procedure Insert(Index: Integer; Item: TObject)"},
      {Kind::Method, "function Remove(Item: TObject): Integer"},
      {Kind::Property, "Count", "", "Integer"},
      {Kind::DefaultIndexed, "Items", "Integer", "TObject", RW}}},
    {Desc<TStrings>, "TPersistent",
     {{Kind::Method, "function Add(const S: string): Integer"},
      {Kind::Method, "function AddObject(const S: string; AObject: TObject): Integer"},
      {Kind::Method, "procedure Clear"},
      {Kind::Method, "procedure Delete(Index: Integer)"},
      {Kind::Method, "function IndexOf(const S: string): Integer"},
      {Kind::Method, "function IndexOfName(const Name: string): Integer"},
      {Kind::Method, "function IndexOfObject(AObject: TObject): Integer"},
      {Kind::Method, "procedure Insert(Index: Integer; const S: string)"},
      {Kind::Method, "procedure InsertObject(Index: Integer; const S: string; AObject: TObject)"},
      {Kind::Method, "procedure LoadFromFile(const FileName: string)"},
      {Kind::Method, "procedure LoadFromStream(Stream: TStream)"},
      {Kind::Method, "procedure SaveToFile(const FileName: string)"},
      {Kind::Method, "procedure Move(CurIndex, NewIndex: Integer)"},
      {Kind::Method, "procedure SaveToStream(Stream: TStream)"},
      {Kind::Property, "CommaText", "", "string", RW},
      {Kind::Property, "Count", "", "Integer"},
      {Kind::Indexed, "Names", "Integer", "string"},
      {Kind::Indexed, "Objects", "Integer", "TObject", RW},
      {Kind::Indexed, "Values", "String", "string", RW},
      {Kind::DefaultIndexed, "Strings", "Integer", "string", RW},
      {Kind::Property, "Text", "", "string", RW}}},
    {Desc<TStringList>, "TStrings",
     {{Kind::Method, "function Find(s: String; var Index: Integer): Boolean"},
      {Kind::Method, "procedure Sort"},
      {Kind::Property, "Duplicates", "", "TDuplicates", RW},
      {Kind::Property, "Sorted", "", "Boolean", RW}}},
    {Desc<TStream>, "TObject",
     {{Kind::Method, "function Read(var Buffer: string; Count: Longint): Longint"},
      {Kind::Method, "function Write(Buffer: string; Count: Longint): Longint"},
      {Kind::Method, "function Seek(Offset: Longint; Origin: Word): Longint"},
      {Kind::Method, "function CopyFrom(Source: TStream; Count: Longint): Longint"},
      {Kind::Property, "Position", "", "Longint", RW},
      {Kind::Property, "Size", "", "Longint"}}},
    {Desc<TFileStream>, "TStream",
     {{Kind::Constructor, "constructor Create(Filename: String; Mode: Word)"}}},
    {Desc<TMemoryStream>, "TStream",
     {{Kind::Method, "procedure Clear"},
      {Kind::Method, "procedure LoadFromStream(Stream: TStream)"},
      {Kind::Method, "procedure LoadFromFile(Filename: String)"},
      {Kind::Method, "procedure SaveToStream(Stream: TStream)"},
      {Kind::Method, "procedure SaveToFile(Filename: String)"}}},
    {Desc<TComponent>, "TPersistent",
     {{Kind::Constructor, "constructor Create(AOwner: TComponent)"},
      {Kind::Property, "Owner", "", "TComponent"}}},
    {Desc<TfsScriptXMLItem>, "TObject",
     {{Kind::Constructor, "constructor Create"},
      {Kind::Method, "procedure AddItem(Item: TfsXMLItem)"},
      {Kind::Method, "procedure Clear"},
      {Kind::Method, "procedure InsertItem(Index: Integer; Item: TfsXMLItem)"},
      {Kind::Method, "function Add: TfsXMLItem"},
      {Kind::Method, "function Find(const Name: String): Integer"},
      {Kind::Method, "function FindItem(const Name: String): TfsXMLItem"},
      {Kind::Method, "function Root: TfsXMLItem"},
      {Kind::Property, "Data", "", "Integer", RW},
      {Kind::Property, "Count", "", "Integer"},
      {Kind::DefaultIndexed, "Items", "Integer", "TfsXMLItem"},
      {Kind::Indexed, "Prop", "String", "String", RW},
      {Kind::Property, "Name", "", "String", RW},
      {Kind::Property, "Parent", "", "TfsXMLItem"},
      {Kind::Property, "Text", "", "String", RW}}},
    {Desc<TfsScriptXMLDocument>, "TObject",
     {{Kind::Constructor, "constructor Create"},
      {Kind::Method, "procedure SaveToStream(Stream: TStream)"},
      {Kind::Method, "procedure LoadFromStream(Stream: TStream)"},
      {Kind::Method, "procedure SaveToFile(const FileName: String)"},
      {Kind::Method, "procedure LoadFromFile(const FileName: String)"},
      {Kind::Property, "Root", "", "TfsXMLItem"}}},
};

// The object of `handle`, or null when it is gone.
TObject* LiveObject(ObjectHandle handle) {
  // This Find reports a dead handle by throwing, so the exception is turned into a null that
  // callers can test. Other exceptions pass through.
  try {
    return ObjectTable::Instance().Find(handle);
  } catch (const EAccessViolation&) {
    return nullptr;
  }
}

// Whether freeing `object` is someone else's job.
bool HasOwner(TObject& object) {
  // Ownership is asked at the moment of release, because an object may have gained or lost its
  // owner since it was adopted.
  if (auto* component = dynamic_cast<TComponent*>(&object)) return component->Owner() != nullptr;
  if (auto* item = dynamic_cast<TCollectionItem*>(&object)) return item->Collection() != nullptr;
  return false;
}

// Dead handles are dropped from the list of created objects whenever it
// has doubled, so a script that makes and frees objects in a loop keeps
// it short.
constexpr std::size_t kFirstCompaction = 64;

}  // namespace

// Make's address identifies the module in the list, so a repeated call finds it and adds nothing.
// Without a list the call does nothing.
void TFunctions::Register() {
  std::vector<TfsModuleClass>* classes = ModuleClasses();
  if (!classes) return;
  if (std::find(classes->begin(), classes->end(), &TFunctions::Make) == classes->end())
    AddModuleClass(&TFunctions::Make);
}

// Each call builds a separate module, so the list of created objects and the XML bindings belong
// to one script object.
std::unique_ptr<TfsRTTIModule> TFunctions::Make(TfsScript& script) {
  return std::make_unique<TFunctions>(script);
}

// The bindings exist before anything is declared, as the call-backs use them. Enumerations precede
// classes, so TDuplicates is known when the Duplicates property names it.
TFunctions::TFunctions(TfsScript& script)
    : TfsRTTIModule(script), xml_(std::make_unique<TXMLBindings>()) {
  DeclareConstants();
  DeclareEnums();
  DeclareClasses();
}

// Runs in the destructor's body, while created_ and xml_ still exist; members are destroyed only
// afterwards.
TFunctions::~TFunctions() { ReleaseLeftovers(); }

void TFunctions::DeclareConstants() {
  for (const Constant& c : kConstants) Script().DeclareConstant(c.name, "Integer", Variant(c.value));
}

// The order of the TDuplicates names matters: the property call-backs pass the value as a number
// and cast it straight to and from the C++ enumeration.
void TFunctions::DeclareEnums() {
  Script().DeclareEnum("TDuplicates", "dupIgnore, dupAccept, dupError");
  Script().DeclareEnum("TPrinterOrientation", "poPortrait, poLandscape");
}

void TFunctions::DeclareClasses() {
  // The three lambdas capture this, so the declared members can be called only while this module
  // exists.
  auto method = [this](TObject* o, const ClassDesc* c, const std::string& n, TfsMethodHelper& m) {
    return CallMethod(o, c, n, m);
  };
  auto getter = [this](TObject* o, const ClassDesc* c, const std::string& n) {
    return GetProperty(o, c, n);
  };
  auto setter = [this](TObject* o, const ClassDesc* c, const std::string& n, const Variant& v) {
    SetProperty(o, c, n, v);
  };
  for (const ClassEntry& entry : kClasses) {
    TfsClassVariable* cls = Script().DeclareClass(entry.cls(), entry.ancestor);
    // The class's rows are skipped as a whole, so none of this module's members are mixed into the
    // host's class.
    if (!cls) continue;  // a host declared a class of that name first
    for (const Member& m : entry.members) {
      switch (m.kind) {
        case Kind::Constructor: cls->AddClassConstructor(m.text, method); break;
        case Kind::Method: cls->AddClassMethod(m.text, method); break;
        case Kind::Property:
          // A read-only property, such as Count, gets an empty setter instead of one that ignores
          // the value.
          cls->AddClassProperty(m.text, m.type, getter, m.writable ? TfsPropertySetter(setter)
                                                                   : TfsPropertySetter());
          break;
        case Kind::Indexed:
          // The last argument means read-only, hence the negation: Names passes true, Objects
          // passes false. Reads and writes both go to `method`.
          cls->AddIndexedProperty(m.text, m.params, m.type, method, !m.writable);
          break;
        case Kind::DefaultIndexed:
          cls->AddDefaultIndexedProperty(m.text, m.params, m.type, method, !m.writable);
          break;
      }
    }
  }
}

// Takes note of the object by handle. It must be called only after construction has succeeded,
// since a failed constructor deletes its object itself.
void TFunctions::Adopt(TObject& object) {
  if (created_.size() >= compactAt_) {
    std::erase_if(created_, [](ObjectHandle h) { return LiveObject(h) == nullptr; });
    // The next limit is twice the survivors but at least 64: with 50 live handles it becomes 100,
    // with 10 it stays 64. Scans thus stay rare even when most objects live on.
    compactAt_ = std::max(kFirstCompaction, created_.size() * 2);
  }
  // A handle and not a pointer, because the script may free the object at any time and a stored
  // pointer would then dangle.
  created_.push_back(object.Handle());
}

void TFunctions::ReleaseLeftovers() {
  // Newest first; an owner frees what it owns, so each handle is looked up
  // again right before its object would be freed.
  while (!created_.empty()) {
    const ObjectHandle handle = created_.back();
    // Removed before the object is looked at, so the list shrinks on every pass, whether the
    // object is freed, owned or already gone.
    created_.pop_back();
    TObject* object = LiveObject(handle);
    if (object && !HasOwner(*object)) delete object;
  }
}

}  // namespace kx::classes_rtti
