// Internals shared by the Variant's source files: the reference-counted
// bodies behind strings and arrays, and raw access to a Variant's payload.
// Nothing outside platform/variant/ includes this.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "platform/variant/var_errors.h"
#include "platform/variant/variant.h"

namespace kx {
namespace detail {

// Text: a header followed by the characters and a terminating zero.
// Copies share the body, which is then immutable; the last Release frees
// it. A body that only one Variant holds may be appended to in place
// (Variant::AppendString), so it may have room beyond its size.
template <class Ch>
struct TextBody {
  std::atomic<std::uint32_t> refs{1};
  std::size_t size = 0;
  std::size_t capacity = 0;  // characters that fit, without the terminating zero

  Ch* Data() noexcept { return reinterpret_cast<Ch*>(this + 1); }
  const Ch* Data() const noexcept { return reinterpret_cast<const Ch*>(this + 1); }
  std::basic_string_view<Ch> View() const noexcept { return {Data(), size}; }

  // Every body is made through the three functions below, which refuse a
  // text longer than kMaxTextLength before anything is allocated.
  static void CheckLength(std::size_t size) {
    if (size > kMaxTextLength) ThrowTextTooLong();
  }
  template <class Body>
  static Body* Make(std::basic_string_view<Ch> text) {
    CheckLength(text.size());
    void* raw = ::operator new(sizeof(Body) + (text.size() + 1) * sizeof(Ch));
    Body* body = new (raw) Body();
    body->size = text.size();
    body->capacity = text.size();
    if (!text.empty()) std::char_traits<Ch>::copy(body->Data(), text.data(), text.size());
    body->Data()[text.size()] = Ch();
    return body;
  }
  // One body holding `first` followed by `second`: concatenation without
  // an intermediate string.
  template <class Body>
  static Body* MakeJoined(std::basic_string_view<Ch> first, std::basic_string_view<Ch> second) {
    const std::size_t size = first.size() + second.size();
    CheckLength(size);
    void* raw = ::operator new(sizeof(Body) + (size + 1) * sizeof(Ch));
    Body* body = new (raw) Body();
    body->size = size;
    body->capacity = size;
    if (!first.empty()) std::char_traits<Ch>::copy(body->Data(), first.data(), first.size());
    if (!second.empty()) std::char_traits<Ch>::copy(body->Data() + first.size(), second.data(), second.size());
    body->Data()[size] = Ch();
    return body;
  }
  // A body holding `text` with room for `capacity` characters in all.
  template <class Body>
  static Body* MakeWithRoom(std::basic_string_view<Ch> text, std::size_t capacity) {
    CheckLength(text.size());
    capacity = std::min(std::max(capacity, text.size()), kMaxTextLength);
    void* raw = ::operator new(sizeof(Body) + (capacity + 1) * sizeof(Ch));
    Body* body = new (raw) Body();
    body->size = text.size();
    body->capacity = capacity;
    if (!text.empty()) std::char_traits<Ch>::copy(body->Data(), text.data(), text.size());
    body->Data()[text.size()] = Ch();
    return body;
  }
  // Only one holder: no other thread can take a reference meanwhile.
  bool IsUnshared() const noexcept { return refs.load(std::memory_order_acquire) == 1; }
  template <class Body>
  static void Release(Body* body) noexcept {
    if (body && body->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      body->~Body();
      ::operator delete(body);
    }
  }
  void Retain() noexcept { refs.fetch_add(1, std::memory_order_relaxed); }
};

struct VarStringBody : TextBody<char> {};
struct VarOleStrBody : TextBody<char16_t> {};
static_assert(sizeof(VarStringBody) % alignof(char16_t) == 0);

// ArrayBound and VarArrayBody are in variant.h, where the one-index
// element access is inline.

}  // namespace detail

// Raw payload access for the Variant's own source files.
struct VariantAccess {
  static Variant::Payload& Payload(Variant& v) noexcept { return v.payload_; }
  static const Variant::Payload& Payload(const Variant& v) noexcept { return v.payload_; }
  static void SetType(Variant& v, VarType type) noexcept { v.type_ = type; }

  // A Variant of `type` whose payload the caller fills in; the Variant
  // then owns what the payload points to.
  static Variant Raw(VarType type, std::int64_t bits = 0) noexcept {
    Variant v;
    v.type_ = type;
    v.payload_.i64 = bits;
    return v;
  }
  static Variant Array(detail::VarArrayBody* body) noexcept {
    Variant v;
    v.type_ = static_cast<VarType>(varArray | body->elementType);
    v.payload_.arr = body;
    return v;
  }
  static detail::VarArrayBody* ArrayBody(const Variant& v) noexcept { return v.payload_.arr; }
  // A varString Variant owning `body` (null is the empty string).
  static Variant String(detail::VarStringBody* body) noexcept {
    Variant v;
    v.type_ = varString;
    v.payload_.str = body;
    return v;
  }
};

// The element kinds an array may have, and the kinds a Variant may hold.
bool IsValidArrayElementType(VarType type) noexcept;
bool IsValidBaseType(VarType type) noexcept;

}  // namespace kx
