/*
 * Both property walks and the ancestry test climb parent_ from the class itself, so the nearest
 * declaration of a property is met first.
 */
#include "platform/objects/class_desc.h"

#include "platform/text/ansi.h"

namespace kx {

ClassDesc::ClassDesc(std::string name, const ClassDesc* parent, Allocator allocate)
    : name_(std::move(name)), parent_(parent), allocate_(std::move(allocate)) {}

// Returns a reference to the same temporary, so the chain must be moved into a ClassDesc before
// the full expression ends.
ClassDesc&& ClassDesc::Property(PropDesc property) && {
  own_.push_back(std::move(property));
  return std::move(*this);
}

// Compares addresses, not names: a class must keep a single descriptor object.
bool ClassDesc::InheritsFrom(const ClassDesc& ancestor) const {
  for (const ClassDesc* c = this; c; c = c->parent_) {
    if (c == &ancestor) return true;
  }
  return false;
}

std::vector<const PropDesc*> ClassDesc::Properties() const {
  std::vector<const PropDesc*> all;
  for (const ClassDesc* c = this; c; c = c->parent_) {
    for (const PropDesc& p : c->own_) {
      bool hidden = false;  // a redeclared property hides the ancestor's
      for (const PropDesc* seen : all) hidden = hidden || SameText(seen->name, p.name);
      // Points into own_, so the result is valid only while the descriptors live unchanged.
      if (!hidden) all.push_back(&p);
    }
  }
  return all;
}

const PropDesc* ClassDesc::FindProperty(std::string_view name) const {
  for (const ClassDesc* c = this; c; c = c->parent_) {
    for (const PropDesc& p : c->own_) {
      if (SameText(p.name, name)) return &p;
    }
  }
  return nullptr;
}

}  // namespace kx
