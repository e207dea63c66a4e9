// Appending to a string Variant in place: what keeps a script's repeated
// `s := s + x` linear instead of quadratic.
#include <algorithm>

#include "platform/variant/var_internal.h"
#include "platform/variant/variant.h"

namespace kx {

namespace {

// Room for a body that must hold `needed` characters after growing from
// `capacity`: at least double, so a run of appends copies each character
// a bounded number of times.
std::size_t GrownCapacity(std::size_t capacity, std::size_t needed) {
  constexpr std::size_t kMinimum = 16;
  return std::max({needed, capacity * 2, kMinimum});
}

// Appends `text` to the body in `slot` (null is ''), replacing the body
// when it is shared or full. `text` may point into the old body.
template <class Body, class Ch>
void AppendToBody(Body*& slot, std::basic_string_view<Ch> text) {
  if (text.empty()) return;
  Body* body = slot;
  const std::size_t size = body ? body->size : 0;
  const std::size_t needed = size + text.size();
  Body::CheckLength(needed);
  if (body && body->IsUnshared() && needed <= body->capacity) {
    std::char_traits<Ch>::copy(body->Data() + size, text.data(), text.size());
    body->size = needed;
    body->Data()[needed] = Ch();
    return;
  }
  // Growth only pays off for a body that stays ours; a copy of a shared
  // body gets just the room it needs, until it is appended to again.
  const bool grow = !body || body->IsUnshared();
  const std::basic_string_view<Ch> old = body ? body->View() : std::basic_string_view<Ch>();
  Body* fresh = Body::template MakeWithRoom<Body>(
      old, grow ? GrownCapacity(body ? body->capacity : 0, needed) : needed);
  std::char_traits<Ch>::copy(fresh->Data() + size, text.data(), text.size());
  fresh->size = needed;
  fresh->Data()[needed] = Ch();
  slot = fresh;
  Body::Release(body);  // after the copy: `text` may have viewed it
}

}  // namespace

void Variant::AppendString(std::string_view text) {
  Variant& self = Deref();
  if (self.type_ == varEmpty) {
    self = Variant(text);
    return;
  }
  if (self.type_ != varString) {
    std::string joined = self.ToString();
    joined.append(text);
    self = Variant(joined);
    return;
  }
  AppendToBody(self.payload_.str, text);
}

void Variant::AppendOleStr(std::u16string_view text) {
  Variant& self = Deref();
  if (self.type_ == varEmpty) {
    self = Variant(text);
    return;
  }
  if (self.type_ != varOleStr) {
    std::u16string joined = self.ToOleStr();
    joined.append(text);
    self = Variant(std::u16string_view(joined));
    return;
  }
  AppendToBody(self.payload_.ole, text);
}

}  // namespace kx
