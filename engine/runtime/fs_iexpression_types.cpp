// The compile-time type rules of expressions and assignments, and set
// constructors.
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iexpression.h"
#include "platform/text/ansi.h"

namespace kx {

// Decides which types may meet in an operator or an assignment, and evaluates set constructors as
// an array or as a membership test. TypesCompatible serves both uses, with the left operand or the
// target first; the order matters for classes, and a kind without a case is refused on the left.
// Sets mark a range by a null entry between its bounds, and both TfsSetExpression methods depend
// on that layout.
bool TypesCompatible(const TfsTypeRec& first, const TfsTypeRec& second, const TfsScript& script) {
  const TfsVarType b = second.type;
  switch (first.type) {
    case fvtInt: return b == fvtInt || b == fvtFloat || b == fvtVariant || b == fvtEnum;
    case fvtBool: return b == fvtBool || b == fvtVariant;
    case fvtFloat: return b == fvtInt || b == fvtFloat || b == fvtVariant;
    case fvtChar:
    case fvtString: return b == fvtChar || b == fvtString || b == fvtVariant;
    case fvtClass:
      return b == fvtVariant ||
             (b == fvtClass && ClassInheritsFrom(first.typeName, second.typeName, script));
    case fvtArray: return b == fvtArray || b == fvtVariant;
    case fvtVariant: return true;
    case fvtEnum:
      return b == fvtInt || b == fvtVariant ||
             (b == fvtEnum && AnsiSameText(first.typeName, second.typeName));
    default: return false;
  }
}

bool AssignmentCompatible(const TfsCustomVariable& target, const TfsCustomVariable& source,
                          const TfsScript& script) {
  // Stricter than for operands: Int and Float may be added, but a Float may not be stored in an
  // Int.
  if (target.Type() == fvtInt && source.Type() == fvtFloat) return false;
  return TypesCompatible({target.Type(), target.TypeName()}, {source.Type(), source.TypeName()},
                         script);
}

Variant TfsSetExpression::ReadValue() {
  std::vector<Variant> values;
  values.reserve(Count());
  for (std::size_t i = 0; i < Count(); ++i) {
    // Ranges are not expanded: [1, 5..9] gives the four elements 1, 5, Null, 9.
    values.push_back(Entry(i) ? Item(i)->ReadValue() : Variant::Null());
  }
  return Variant::ArrayOf(values);
}

bool TfsSetExpression::HasMember(const Variant& value) const {
  for (std::size_t i = 0; i < Count(); ++i) {
    if (!Entry(i)) continue;  // a stray range marker
    // For 7 in [1, 5..9] the entry 1 is compared alone, then 5, marker and 9 are taken together
    // and 5 <= 7 <= 9 holds.
    if (i + 2 < Count() && !Entry(i + 1) && Entry(i + 2)) {
      Variant low = Item(i)->ReadValue();
      Variant high = Item(i + 2)->ReadValue();
      if (low <= value && value <= high) return true;
      // With the loop's own step this passes the marker and the upper bound, so a reversed range
      // such as 9..5 matches nothing, not even its bounds.
      i += 2;
    } else if (value == Item(i)->ReadValue()) {
      return true;
    }
  }
  return false;
}

}  // namespace kx
