// Readable descriptions of Variants for logs and test failure messages.
#include <cstdio>
#include <ostream>

#include "platform/text/codepage.h"
#include "platform/variant/var_internal.h"
#include "platform/variant/variant.h"

namespace kx {

// The text is the kind name followed by a form of the payload that fits it, so two Variants that
// print alike but differ in kind stay distinct.
std::string DebugString(const Variant& value) {
  const Variant& v = value.Deref();
  // The prefix must come from value: v is already dereferenced, so its kind and payload describe
  // the target.
  std::string out = value.IsByRef() ? "Ref to " : "";
  if (v.IsArray()) {
    out += VarTypeName(v.Type()) + " [";
    // Dimensions count from 1, and an array prints its bounds but no elements, as in "[0..9,
    // 1..3]".
    for (int d = 1; d <= v.DimCount(); ++d) {
      if (d > 1) out += ", ";
      out += std::to_string(v.LowBound(d)) + ".." + std::to_string(v.HighBound(d));
    }
    return out + "]";
  }
  out += VarTypeName(v.Type());
  switch (v.Type()) {
    case varEmpty: case varNull: return out;
    case varString: return out + " '" + std::string(v.AsString()) + "'";
    case varOleStr: return out + " '" + WideToUtf8(v.AsOleStr()) + "'";
    case varDispatch: return out + (v.AsDispatch() ? " (object)" : " (nil)");
    case varUnknown: return out + (v.AsUnknown() ? " (object)" : " (nil)");
    case varError: return out + " " + std::to_string(v.AsError());
    // AsCurrency gives the scaled integer, so 1.2345 prints as 12345/10000 without rounding.
    case varCurrency: return out + " " + std::to_string(v.AsCurrency()) + "/10000";
    case varDate: case varDouble: {
      char buf[40];
      // 17 significant digits identify a double exactly. A date shows its raw number.
      std::snprintf(buf, sizeof buf, " %.17g", VariantAccess::Payload(v).f64);
      return out + buf;
    }
    case varSingle: {
      char buf[40];
      // Nine digits are enough to identify a float exactly.
      std::snprintf(buf, sizeof buf, " %.9g", static_cast<double>(v.AsSingle()));
      return out + buf;
    }
    default: return out + " " + v.ToString();
  }
}

std::ostream& operator<<(std::ostream& out, const Variant& value) { return out << DebugString(value); }

}  // namespace kx
