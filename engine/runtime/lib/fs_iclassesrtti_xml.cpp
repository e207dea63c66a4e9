#include "engine/runtime/lib/fs_iclassesrtti_xml.h"

#include <vector>

#include "engine/runtime/lib/fs_iclassesrtti_messages.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "platform/text/message_format.h"

namespace kx::classes_rtti {

const ClassDesc& TfsScriptXMLItem::StaticClass() {
  // Built on the first call and shared afterwards. Scripts know the class by the name given here,
  // which differs from the C++ class name.
  static const ClassDesc desc =
      ClassDesc::Build<TfsScriptXMLItem>("TfsXMLItem", &TObject::StaticClass()).Done();
  return desc;
}

TfsXMLItem& TfsScriptXMLItem::Item() const {
  if (!item_) throw Exception(FormatMessage(msg::kNotConstructed, {ClassName()}));
  return *item_;
}

const ClassDesc& TfsScriptXMLDocument::StaticClass() {
  static const ClassDesc desc =
      ClassDesc::Build<TfsScriptXMLDocument>("TfsXMLDocument", &TObject::StaticClass()).Done();
  return desc;
}

TfsXMLDocument& TfsScriptXMLDocument::Document() const {
  if (!document_) throw Exception(FormatMessage(msg::kNotConstructed, {ClassName()}));
  return *document_;
}

TXMLBindings::~TXMLBindings() {
  // Stand-ins hold no pointers they follow when destroyed; detached
  // elements and documents go with their stand-ins.
  stand_ins_.clear();
  owned_.clear();
}

// The check must come before the unique_ptr is made: a second owner for an address already in the
// map would be dropped by emplace and would delete the live object.
void TXMLBindings::Own(TObject& object) {
  if (!owned_.contains(&object)) owned_.emplace(&object, std::unique_ptr<TObject>(&object));
}

std::unique_ptr<TObject> TXMLBindings::Disown(TObject& object) {
  auto it = owned_.find(&object);
  if (it == owned_.end()) return std::unique_ptr<TObject>(&object);  // never constructed
  // Moved out before the erase, which would otherwise destroy the object together with its map
  // entry.
  std::unique_ptr<TObject> result = std::move(it->second);
  owned_.erase(it);
  return result;
}

void TXMLBindings::ConstructItem(TfsScriptXMLItem& object) {
  if (object.item_) {
    // A second constructor call on a live element (X.Create on an
    // existing object) makes nothing new.
    return;
  }
  object.detached_ = std::make_unique<TfsXMLItem>();
  // item_ is a plain alias, so it stays valid when detached_ later releases the element to a tree.
  object.item_ = object.detached_.get();
  stand_ins_[object.item_] = &object;
  Own(object);
}

void TXMLBindings::ConstructDocument(TfsScriptXMLDocument& object) {
  if (!object.document_) object.document_ = std::make_unique<TfsXMLDocument>();
  Own(object);
}

ObjectHandle TXMLBindings::Wrap(TfsXMLItem* item) {
  if (!item) return 0;
  auto it = stand_ins_.find(item);
  if (it != stand_ins_.end()) return it->second->Handle();
  auto object = std::make_unique<TfsScriptXMLItem>();
  object->item_ = item;
  TfsScriptXMLItem* raw = object.get();
  stand_ins_[item] = raw;
  owned_.emplace(raw, std::move(object));
  return raw->Handle();
}

void TXMLBindings::AddItem(TfsScriptXMLItem& parent, TfsScriptXMLItem& child) {
  // The model checks for cycles and document roots before it changes
  // anything, so a refused element stays where it was.
  parent.Item().AddItem(&child.Item());
  (void)child.detached_.release();  // the tree owns it now
}

void TXMLBindings::InsertItem(TfsScriptXMLItem& parent, int index, TfsScriptXMLItem& child) {
  // Released only after the insert has succeeded; if it throws, detached_ still owns the child.
  // For a child taken from another tree detached_ is already empty and this does nothing.
  parent.Item().InsertItem(index, &child.Item());
  (void)child.detached_.release();
}

void TXMLBindings::ClearItem(TfsScriptXMLItem& object) {
  TfsXMLItem& item = object.Item();
  Forget(item, false);
  item.Clear();
}

void TXMLBindings::LoadDocument(TfsScriptXMLDocument& object, TStream& stream) {
  TfsXMLDocument& document = object.Document();
  Forget(*document.Root(), false);
  document.LoadFromStream(stream);
}

void TXMLBindings::LoadDocumentFile(TfsScriptXMLDocument& object, const std::string& fileName) {
  TfsXMLDocument& document = object.Document();
  Forget(*document.Root(), false);
  document.LoadFromFile(fileName);
}

void TXMLBindings::FreeItem(TfsScriptXMLItem& object) {
  TfsXMLItem* item = object.item_;
  if (!item) {
    Disown(object).reset();
    return;
  }
  // Only a document's root has neither a parent nor a stand-in that owns it.
  if (!object.detached_ && !item->Parent()) throw Exception(msg::kFreeDocumentRoot);
  std::unique_ptr<TfsXMLItem> detached = std::move(object.detached_);
  Forget(*item, true);  // the stand-in `object` is gone from here on
  if (detached) {
    detached.reset();
  } else {
    delete item;  // leaves its parent
  }
}

void TXMLBindings::FreeDocument(TfsScriptXMLDocument& object) {
  if (object.document_) Forget(*object.document_->Root(), true);
  Disown(object).reset();
}

// Walks the subtree with its own stack instead of recursion, so deep documents do not use up the
// call stack.
void TXMLBindings::Forget(TfsXMLItem& item, bool self) {
  if (stand_ins_.empty()) return;
  std::vector<TfsXMLItem*> pending;
  if (self) {
    pending.push_back(&item);
  } else {
    for (int i = 0; i < item.Count(); ++i) pending.push_back(item.Items(i));
  }
  while (!pending.empty()) {
    TfsXMLItem* next = pending.back();
    pending.pop_back();
    for (int i = 0; i < next->Count(); ++i) pending.push_back(next->Items(i));
    auto it = stand_ins_.find(next);
    if (it == stand_ins_.end()) continue;
    TObject* stand_in = it->second;
    stand_ins_.erase(it);
    Disown(*stand_in).reset();
  }
}

}  // namespace kx::classes_rtti
