// The classes module's three call-backs. Each picks the class that declared
// the member by identity, then the member by its upper-case name; a pair
// that matches nothing answers 0 and does nothing. Overridable operations
// are called virtually, so the object's own class decides.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/lib/fs_iclassesrtti.h"
#include "engine/runtime/lib/fs_iclassesrtti_messages.h"
#include "engine/runtime/lib/fs_iclassesrtti_xml.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/list.h"
#include "platform/classes/stream.h"
#include "platform/classes/string_list.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "platform/text/message_format.h"

namespace kx::classes_rtti {
namespace {

// ---- argument readers -----------------------------------------------------

std::int32_t IntArg(const TfsMethodHelper& m, std::size_t i) { return m.GetArgument(i).ToInteger(); }
// Offsets and counts are read as 64-bit although the script declarations say Longint, so a
// position above 2147483647 is not cut.
std::int64_t Int64Arg(const TfsMethodHelper& m, std::size_t i) { return m.GetArgument(i).ToInt64(); }
std::string TextArg(const TfsMethodHelper& m, std::size_t i) { return VarToStr(m.GetArgument(i)); }

// An object argument of class T (nil allowed): a handle of no live object,
// or of one of another class, raises.
template <class T>
T* ObjectArg(const Variant& value) {
  // Null and empty values mean nil and are tested first, before the value is read as a handle
  // number. Callers must be ready for a null result, or use RequiredArg.
  if (value.IsNull() || value.IsEmpty()) return nullptr;
  // The unchecked cast is correct only because Find is given the expected class and raises on a
  // mismatch.
  return static_cast<T*>(ObjectTable::Instance().Find(value.ToInteger(), T::StaticClass()));
}
template <class T>
T* ObjectArg(const TfsMethodHelper& m, std::size_t i) {
  return ObjectArg<T>(m.GetArgument(i));
}
// As ObjectArg, for arguments that must name an object.
template <class T>
T& RequiredArg(const TfsMethodHelper& m, std::size_t i, const std::string& member) {
  // The null test comes before the dereference, so callers can bind the result to a reference. The
  // message names the member the script called.
  T* object = ObjectArg<T>(m, i);
  if (!object) throw EAccessViolation(FormatMessage(msg::kNilObject, {member}));
  return *object;
}

// The instance as the declaring class; the engine has checked its class.
template <class T>
T& Self(TObject* instance, const std::string& member) {
  // A call on nil ends here with the member's name in the message. The cast below does not check
  // the class, so T must be the class that the caller matched against `cls`.
  if (!instance) throw EAccessViolation(FormatMessage(msg::kNilObject, {member}));
  return static_cast<T&>(*instance);
}

// Scripts hold objects as handle numbers, so a pointer must pass through here before it is
// returned.
Variant HandleResult(TObject* object) { return Variant(HandleOf(object)); }

// Maps the values of soFromBeginning, soFromCurrent and soFromEnd one by one. A plain cast would
// let a number such as 3 reach the stream as an origin.
TSeekOrigin SeekOrigin(std::int32_t origin) {
  switch (origin) {
    case 0: return TSeekOrigin::soBeginning;
    case 1: return TSeekOrigin::soCurrent;
    case 2: return TSeekOrigin::soEnd;
    default: throw EStreamError(FormatMessage(msg::kBadSeekOrigin, {origin}));
  }
}

// ---- TObject, TPersistent, collections, lists --------------------------------

Variant CallPersistent(TObject* o, const std::string& name, TfsMethodHelper& m) {
  // A nil source is passed on as null, and the object's own AssignFrom decides what that means.
  if (name == "ASSIGN") Self<TPersistent>(o, name).AssignFrom(ObjectArg<TPersistent>(m, 0));
  return Variant(0);
}

// Only methods and indexed access arrive here; Count is a plain property and is answered by
// GetProperty.
Variant CallCollection(TObject* o, const std::string& name, TfsMethodHelper& m) {
  TCollection& c = Self<TCollection>(o, name);
  if (name == "CLEAR") c.Clear();
  else if (name == "ITEMS.GET") return HandleResult(c.Items(IntArg(m, 0)));
  return Variant(0);
}

// Items may be nil, so ObjectArg is used throughout and not RequiredArg. Reading an item returns
// the list's handle directly, without going through an object pointer here.
Variant CallList(TObject* o, const std::string& name, TfsMethodHelper& m) {
  TList& l = Self<TList>(o, name);
  if (name == "ADD") return Variant(l.Add(ObjectArg<TObject>(m, 0)));
  if (name == "CLEAR") l.Clear();
  else if (name == "DELETE") l.Delete(IntArg(m, 0));
  else if (name == "INDEXOF") return Variant(l.IndexOf(ObjectArg<TObject>(m, 0)));
  else if (name == "INSERT") l.Insert(IntArg(m, 0), ObjectArg<TObject>(m, 1));
  else if (name == "REMOVE") return Variant(l.Remove(ObjectArg<TObject>(m, 0)));
  else if (name == "ITEMS.GET") return Variant(l.ItemHandle(IntArg(m, 0)));
  else if (name == "ITEMS.SET") l.SetItems(IntArg(m, 0), ObjectArg<TObject>(m, 1));
  return Variant(0);
}

// ---- string lists --------------------------------------------------------------

Variant CallStrings(TObject* o, const std::string& name, TfsMethodHelper& m) {
  TStrings& s = Self<TStrings>(o, name);
  // The most frequent first: scripts read and add lines in loops.
  if (name == "STRINGS.GET") return Variant(s.Get(IntArg(m, 0)));
  if (name == "ADD") return Variant(s.Add(TextArg(m, 0)));
  // For indexed writes the index comes first and the new value second: Strings[2] := 'x' arrives
  // as STRINGS.SET with the arguments 2 and 'x', and Values has its name in the index's place.
  // Object arguments may be nil, as a line need not carry an object, but a nil stream raises
  // because it is passed by reference.
  if (name == "STRINGS.SET") s.Put(IntArg(m, 0), TextArg(m, 1));
  else if (name == "ADDOBJECT") return Variant(s.AddObject(TextArg(m, 0), ObjectArg<TObject>(m, 1)));
  else if (name == "CLEAR") s.Clear();
  else if (name == "DELETE") s.Delete(IntArg(m, 0));
  else if (name == "INDEXOF") return Variant(s.IndexOf(TextArg(m, 0)));
  else if (name == "INDEXOFNAME") return Variant(s.IndexOfName(TextArg(m, 0)));
  else if (name == "INDEXOFOBJECT") return Variant(s.IndexOfObject(ObjectArg<TObject>(m, 0)));
  else if (name == "INSERT") s.Insert(IntArg(m, 0), TextArg(m, 1));
  else if (name == "INSERTOBJECT") s.InsertObject(IntArg(m, 0), TextArg(m, 1), ObjectArg<TObject>(m, 2));
  else if (name == "LOADFROMFILE") s.LoadFromFile(TextArg(m, 0));
  else if (name == "LOADFROMSTREAM") s.LoadFromStream(RequiredArg<TStream>(m, 0, name));
  else if (name == "SAVETOFILE") s.SaveToFile(TextArg(m, 0));
  else if (name == "MOVE") s.Move(IntArg(m, 0), IntArg(m, 1));
  else if (name == "SAVETOSTREAM") s.SaveToStream(RequiredArg<TStream>(m, 0, name));
  else if (name == "NAMES.GET") return Variant(s.Names(IntArg(m, 0)));
  else if (name == "OBJECTS.GET") return Variant(s.ObjectHandleAt(IntArg(m, 0)));
  else if (name == "OBJECTS.SET") s.SetObjects(IntArg(m, 0), ObjectArg<TObject>(m, 1));
  else if (name == "VALUES.GET") return Variant(s.Values(TextArg(m, 0)));
  else if (name == "VALUES.SET") s.SetValues(TextArg(m, 0), TextArg(m, 1));
  return Variant(0);
}

Variant CallStringList(TObject* o, const std::string& name, TfsMethodHelper& m) {
  TStringList& s = Self<TStringList>(o, name);
  if (name == "FIND") {
    int index = 0;
    const bool found = s.Find(TextArg(m, 0), index);
    // Writes the position back into the script's var parameter, whether or not the text was found.
    // If Find leaves `index` alone, the script receives 0.
    m.SetArgument(1, Variant(index));
    return Variant(found);
  }
  if (name == "SORT") s.Sort();
  return Variant(0);
}

// ---- streams ----------------------------------------------------------------------

Variant CallStream(TObject* o, const std::string& name, TfsMethodHelper& m) {
  TStream& s = Self<TStream>(o, name);
  if (name == "READ") {
    // A negative count reads nothing.
    const std::int32_t count = std::max(IntArg(m, 1), 0);
    // A fresh buffer of the requested size; the length of the script's own string plays no part,
    // as that string is replaced afterwards.
    std::string buffer(static_cast<std::size_t>(count), '\0');
    const std::int64_t read = s.Read(buffer.data(), count);
    // Cuts the buffer to what was really read: with a count of 100 and 30 bytes left in the
    // stream, the script gets a 30-character text and the result 30. A negative answer from the
    // stream counts as 0.
    buffer.resize(static_cast<std::size_t>(std::max<std::int64_t>(read, 0)));
    m.SetArgument(0, Variant(buffer));
    return Variant(static_cast<std::int32_t>(buffer.size()));
  }
  if (name == "WRITE") {
    // The count is clipped to the text: bytes beyond it do not exist.
    const std::string buffer = TextArg(m, 0);
    // For the text 'abc', a count of 10 becomes 3 and a count of -1 becomes 0, so the pointer
    // below is never read past the text's end.
    const std::int64_t count =
        std::clamp<std::int64_t>(IntArg(m, 1), 0, static_cast<std::int64_t>(buffer.size()));
    return Variant(static_cast<std::int32_t>(s.Write(buffer.data(), count)));
  }
  // The origin is converted before Seek is entered, so a bad one raises and leaves the position as
  // it was.
  if (name == "SEEK") return Variant::FromInt64(s.Seek(Int64Arg(m, 0), SeekOrigin(IntArg(m, 1))));
  if (name == "COPYFROM") {
    TStream& source = RequiredArg<TStream>(m, 0, name);
    // A negative count is turned into 0 and so behaves just as 0 does, which LoadMemory uses to
    // ask for the whole source.
    return Variant::FromInt64(s.CopyFrom(source, std::max<std::int64_t>(Int64Arg(m, 1), 0)));
  }
  return Variant(0);
}

// Runs a constructor's own work on the object the class item allocated; a
// constructor that fails frees the object again, as nothing can hold it.
template <class T, class F>
T& Construct(TObject* o, F&& body) {
  // Null means that the class item had no object to give. It must be caught before the body runs,
  // because the body receives a reference.
  if (!o) throw Exception(msg::kAbstractClass);
  try {
    body(static_cast<T&>(*o));
  } catch (...) {
    // The object has not been adopted yet at this point, so deleting it leaves no entry behind in
    // created_. The error then goes on to the script.
    delete o;
    throw;
  }
  return static_cast<T&>(*o);
}

// Replaces the memory stream's bytes by all of `source`'s.
void LoadMemory(TMemoryStream& target, TStream& source) {
  // Without this test, loading a stream from itself would clear the bytes before they could be
  // copied.
  if (&source == &target) return;  // already its own content
  target.Clear();
  // The count 0 asks for all of the source, not for nothing.
  target.CopyFrom(source, 0);
  // Copying leaves the position behind the last byte; going back to 0 lets the script's next Read
  // start at the beginning.
  target.SetPosition(0);
}

Variant CallMemoryStream(TObject* o, const std::string& name, TfsMethodHelper& m) {
  TMemoryStream& s = Self<TMemoryStream>(o, name);
  if (name == "CLEAR") {
    s.Clear();
  } else if (name == "LOADFROMSTREAM") {
    LoadMemory(s, RequiredArg<TStream>(m, 0, name));
  } else if (name == "LOADFROMFILE") {
    // The file is opened before LoadMemory clears the target, so a file that cannot be opened
    // leaves the old bytes in place. The local stream closes the file when the branch ends, also
    // on an exception.
    TFileStream file(TextArg(m, 0), fmOpenRead | fmShareDenyWrite);
    LoadMemory(s, file);
  } else if (name == "SAVETOSTREAM") {
    const std::string bytes = s.Bytes();  // a copy: the target may be this stream
    // Writes at the target's current position, which is not reset first. Were the target this same
    // stream, writing could grow the very buffer being read, hence the copy.
    RequiredArg<TStream>(m, 0, name).WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  } else if (name == "SAVETOFILE") {
    // No copy is needed in this branch, since a file stream cannot be the memory stream itself.
    TFileStream file(TextArg(m, 0), fmCreate);
    file.WriteBuffer(s.Bytes().data(), static_cast<std::int64_t>(s.Bytes().size()));
  }
  return Variant(0);
}

// ---- XML --------------------------------------------------------------------------

Variant CallXMLItem(TXMLBindings& xml, TObject* o, const std::string& name, TfsMethodHelper& m) {
  // `self` is the script's wrapper and Item() the element behind it. An element that goes back to
  // the script passes through Wrap, which gives the value a script can hold; FIND returns a plain
  // index and needs no wrapping.
  auto& self = Self<TfsScriptXMLItem>(o, name);
  if (name == "ITEMS.GET") return Variant(xml.Wrap(self.Item().Items(IntArg(m, 0))));
  if (name == "PROP.GET") return Variant(self.Item().Prop(TextArg(m, 0)));
  // Setting a property touches only the element. AddItem, Clear and InsertItem move or drop whole
  // elements and go through the bindings, which connect elements with their wrappers.
  if (name == "PROP.SET") self.Item().SetProp(TextArg(m, 0), TextArg(m, 1));
  else if (name == "ADDITEM") xml.AddItem(self, RequiredArg<TfsScriptXMLItem>(m, 0, name));
  else if (name == "CLEAR") xml.ClearItem(self);
  else if (name == "INSERTITEM")
    xml.InsertItem(self, IntArg(m, 0), RequiredArg<TfsScriptXMLItem>(m, 1, name));
  else if (name == "ADD") return Variant(xml.Wrap(self.Item().Add()));
  else if (name == "FIND") return Variant(self.Item().Find(TextArg(m, 0)));
  else if (name == "FINDITEM") return Variant(xml.Wrap(self.Item().FindItem(TextArg(m, 0))));
  else if (name == "ROOT") return Variant(xml.Wrap(self.Item().Root()));
  return Variant(0);
}

Variant CallXMLDocument(TXMLBindings& xml, TObject* o, const std::string& name, TfsMethodHelper& m) {
  // Saving only reads the tree and goes to the document directly. Loading changes the tree and
  // therefore goes through the bindings.
  auto& self = Self<TfsScriptXMLDocument>(o, name);
  if (name == "SAVETOSTREAM") self.Document().SaveToStream(RequiredArg<TStream>(m, 0, name));
  else if (name == "LOADFROMSTREAM") xml.LoadDocument(self, RequiredArg<TStream>(m, 0, name));
  else if (name == "SAVETOFILE") self.Document().SaveToFile(TextArg(m, 0));
  else if (name == "LOADFROMFILE") xml.LoadDocumentFile(self, TextArg(m, 0));
  return Variant(0);
}

}  // namespace

// ---- the method call-back ------------------------------------------------------------

Variant TFunctions::CallMethod(TObject* o, const ClassDesc* cls, const std::string& name,
                               TfsMethodHelper& m) {
  // `cls` is the declaring class, not the object's own: Add on a TStringList arrives with the
  // descriptor of TStrings. Each descriptor has a single branch, so the order of these tests
  // affects speed but not the result.
  if (cls == &TStrings::StaticClass()) return CallStrings(o, name, m);
  if (cls == &TStringList::StaticClass()) return CallStringList(o, name, m);
  if (cls == &TObject::StaticClass()) {
    // Also serves classes that declare no constructor of their own, such as TList, TStringList and
    // TMemoryStream.
    if (name == "CREATE") {
      // The class item allocated the object; the constructor only makes
      // it the script's.
      if (!o) throw Exception(msg::kAbstractClass);
      Adopt(*o);
      return HandleResult(o);
    }
    if (name == "FREE") {
      // XML objects are freed through the bindings and must not reach the plain delete. Free on
      // nil does nothing: both casts give null, and deleting null has no effect. A freed object's
      // handle may stay in created_, where a later lookup finds it dead.
      if (auto* item = dynamic_cast<TfsScriptXMLItem*>(o)) xml_->FreeItem(*item);
      else if (auto* document = dynamic_cast<TfsScriptXMLDocument*>(o)) xml_->FreeDocument(*document);
      else delete o;
    } else if (name == "CLASSNAME") {
      // Unlike Free, this needs an object, so nil raises.
      return Variant(Self<TObject>(o, name).ClassName());
    }
    return Variant(0);
  }
  if (cls == &TPersistent::StaticClass()) return CallPersistent(o, name, m);
  if (cls == &TCollection::StaticClass()) return CallCollection(o, name, m);
  if (cls == &TList::StaticClass()) return CallList(o, name, m);
  if (cls == &TStream::StaticClass()) return CallStream(o, name, m);
  if (cls == &TFileStream::StaticClass()) {
    if (name != "CREATE") return Variant(0);
    // Construct runs first and Adopt sees only its result, so a file that fails to open is deleted
    // and never recorded.
    Adopt(Construct<TFileStream>(o, [&](TFileStream& file) {
      // The mode is cut to 16 bits. The script's fmCreate, 0xFFFF, passes unchanged, and
      // fmOpenRead with fmShareDenyWrite arrives as 32.
      file.Open(TextArg(m, 0), static_cast<std::uint16_t>(IntArg(m, 1)));
    }));
    return HandleResult(o);
  }
  if (cls == &TMemoryStream::StaticClass()) return CallMemoryStream(o, name, m);
  if (cls == &TComponent::StaticClass()) {
    if (name != "CREATE") return Variant(0);
    // The component is adopted even when it has an owner; HasOwner later keeps ReleaseLeftovers
    // from freeing it. An owner argument that names no live component raises inside the body, and
    // Construct then deletes the new component.
    Adopt(Construct<TComponent>(o, [&](TComponent& component) {
      if (TComponent* owner = ObjectArg<TComponent>(m, 0)) owner->InsertComponent(&component);
    }));
    return HandleResult(o);
  }
  if (cls == &TfsScriptXMLItem::StaticClass()) {
    if (name != "CREATE") return CallXMLItem(*xml_, o, name, m);
    if (!o) throw Exception(msg::kAbstractClass);
    // XML objects are registered with the bindings and not with Adopt, so created_ does not
    // receive them here and ReleaseLeftovers does not free them.
    xml_->ConstructItem(static_cast<TfsScriptXMLItem&>(*o));
    return HandleResult(o);
  }
  if (cls == &TfsScriptXMLDocument::StaticClass()) {
    if (name != "CREATE") return CallXMLDocument(*xml_, o, name, m);
    if (!o) throw Exception(msg::kAbstractClass);
    // As with elements, the bindings take the new document in place of Adopt.
    xml_->ConstructDocument(static_cast<TfsScriptXMLDocument&>(*o));
    return HandleResult(o);
  }
  return Variant(0);
}

// ---- the property getter and setter ----------------------------------------------------

Variant TFunctions::GetProperty(TObject* o, const ClassDesc* cls, const std::string& name) {
  // Branches follow the declaring class here too, so Size of a memory stream is answered under
  // TStream. A name that matches nothing inside its branch falls through to the final 0.
  if (cls == &TStrings::StaticClass()) {
    TStrings& s = Self<TStrings>(o, name);
    if (name == "COUNT") return Variant(s.Count());
    if (name == "TEXT") return Variant(s.Text());
    if (name == "COMMATEXT") return Variant(s.CommaText());
  } else if (cls == &TStringList::StaticClass()) {
    TStringList& s = Self<TStringList>(o, name);
    // Enumerations travel as their ordinal number; SetProperty makes the reverse cast.
    if (name == "DUPLICATES") return Variant(static_cast<int>(s.Duplicates()));
    if (name == "SORTED") return Variant(s.Sorted());
  } else if (cls == &TList::StaticClass()) {
    if (name == "COUNT") return Variant(Self<TList>(o, name).Count());
  } else if (cls == &TCollection::StaticClass()) {
    if (name == "COUNT") return Variant(Self<TCollection>(o, name).Count());
  } else if (cls == &TStream::StaticClass()) {
    TStream& s = Self<TStream>(o, name);
    // Position and size are returned as 64-bit values, so streams beyond 2147483647 bytes report
    // correctly.
    if (name == "POSITION") return Variant::FromInt64(s.Position());
    if (name == "SIZE") return Variant::FromInt64(s.Size());
  } else if (cls == &TComponent::StaticClass()) {
    if (name == "OWNER") return HandleResult(Self<TComponent>(o, name).Owner());
  } else if (cls == &TfsScriptXMLItem::StaticClass()) {
    TfsXMLItem& item = Self<TfsScriptXMLItem>(o, name).Item();
    if (name == "DATA") return Variant(item.Data);
    if (name == "COUNT") return Variant(item.Count());
    if (name == "NAME") return Variant(item.Name);
    // The parent is an element inside the tree, so the script gets it through Wrap, as it does the
    // items and the root.
    if (name == "PARENT") return Variant(xml_->Wrap(item.Parent()));
    if (name == "TEXT") return Variant(item.Text.view());
  } else if (cls == &TfsScriptXMLDocument::StaticClass()) {
    if (name == "ROOT") return Variant(xml_->Wrap(Self<TfsScriptXMLDocument>(o, name).Document().Root()));
  }
  return Variant(0);
}

// Has branches only for classes with a writable plain property. Indexed writes such as Objects and
// Prop do not come here but reach CallMethod with the suffix .SET.
void TFunctions::SetProperty(TObject* o, const ClassDesc* cls, const std::string& name,
                             const Variant& value) {
  if (cls == &TStrings::StaticClass()) {
    TStrings& s = Self<TStrings>(o, name);
    if (name == "TEXT") s.SetText(VarToStr(value));
    else if (name == "COMMATEXT") s.SetCommaText(VarToStr(value));
  } else if (cls == &TStringList::StaticClass()) {
    TStringList& s = Self<TStringList>(o, name);
    if (name == "DUPLICATES") s.SetDuplicates(static_cast<TDuplicates>(value.ToInteger()));
    else if (name == "SORTED") s.SetSorted(value.ToBoolean());
  } else if (cls == &TStream::StaticClass()) {
    if (name == "POSITION") Self<TStream>(o, name).SetPosition(value.ToInt64());
  } else if (cls == &TfsScriptXMLItem::StaticClass()) {
    // These writes go straight to the element and bypass the bindings, because changing Data, Name
    // or Text leaves the shape of the tree as it is.
    TfsXMLItem& item = Self<TfsScriptXMLItem>(o, name).Item();
    if (name == "DATA") item.Data = value.ToInteger();
    else if (name == "NAME") item.Name = VarToStr(value);
    else if (name == "TEXT") item.Text = VarToStr(value);
  }
}

}  // namespace kx::classes_rtti
