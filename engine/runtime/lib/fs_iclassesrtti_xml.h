// How scripts hold the engine's XML elements and documents. The XML model's
// elements are no class-library objects, so each element a script touches
// gets one stand-in object (TfsScriptXMLItem) that carries a handle; the
// same element always yields the same stand-in. The bindings own every
// stand-in: before an element is destroyed (Free, Clear, a document that is
// loaded again or freed) the stand-ins of it and its descendants are
// withdrawn, so a script that still holds one gets a clear error, never a
// destroyed element.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/front/fs_xml.h"
#include "platform/objects/class_desc.h"

namespace kx::classes_rtti {

class TXMLBindings;

// What a script sees as a TfsXMLItem.
class TfsScriptXMLItem : public TObject {
 public:
  TfsScriptXMLItem() = default;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // The element; raises when the constructor has not run.
  TfsXMLItem& Item() const;

 private:
  friend class TXMLBindings;
  TfsXMLItem* item_ = nullptr;              // the element, owned by its tree
  std::unique_ptr<TfsXMLItem> detached_;    // an element no tree has taken yet
};

// What a script sees as a TfsXMLDocument.
class TfsScriptXMLDocument : public TObject {
 public:
  TfsScriptXMLDocument() = default;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  TfsXMLDocument& Document() const;

 private:
  friend class TXMLBindings;
  std::unique_ptr<TfsXMLDocument> document_;
};

class TXMLBindings {
 public:
  TXMLBindings() = default;
  TXMLBindings(const TXMLBindings&) = delete;
  TXMLBindings& operator=(const TXMLBindings&) = delete;
  ~TXMLBindings();

  // Constructors: a new, parentless element (or document) in the object
  // the class item allocated; the bindings own the object from now on.
  void ConstructItem(TfsScriptXMLItem& object);
  void ConstructDocument(TfsScriptXMLDocument& object);

  // The stand-in of an element, made on first use; 0 for none.
  ObjectHandle Wrap(TfsXMLItem* item);

  // Appends (or inserts) an element, which leaves its former tree.
  void AddItem(TfsScriptXMLItem& parent, TfsScriptXMLItem& child);
  void InsertItem(TfsScriptXMLItem& parent, int index, TfsScriptXMLItem& child);
  // Destroys the children with their stand-ins.
  void ClearItem(TfsScriptXMLItem& object);
  void LoadDocument(TfsScriptXMLDocument& object, TStream& stream);
  void LoadDocumentFile(TfsScriptXMLDocument& object, const std::string& fileName);

  // Script's Free on a stand-in: the element (with its subtree) or the
  // document goes, and so do the stand-ins that named them. Freeing the
  // root element of a document raises.
  void FreeItem(TfsScriptXMLItem& object);
  void FreeDocument(TfsScriptXMLDocument& object);

 private:
  // Withdraws the stand-ins of `item`'s descendants (and of `item` itself
  // when `self` is set).
  void Forget(TfsXMLItem& item, bool self);
  void Own(TObject& object);
  std::unique_ptr<TObject> Disown(TObject& object);

  std::unordered_map<const TfsXMLItem*, TfsScriptXMLItem*> stand_ins_;
  std::unordered_map<const TObject*, std::unique_ptr<TObject>> owned_;
};

}  // namespace kx::classes_rtti
