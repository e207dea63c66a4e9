// Variant arrays: creation with bounds, element access, bounds queries and
// redimensioning of the last dimension. Copies share one body until one of
// them writes, which then copies it: assignment behaves as a deep copy.
#include <limits>

#include "platform/variant/var_errors.h"
#include "platform/variant/var_internal.h"
#include "platform/variant/variant.h"

namespace kx {

namespace {

using detail::ArrayBound;
using detail::VarArrayBody;

// More elements than this is taken as a mistake, not as a request for
// gigabytes of memory.
constexpr std::size_t kMaxElements = std::size_t{1} << 26;

// The value a new element of kind `type` starts with.
Variant ZeroOf(VarType type) {
  // Only an array of varVariant starts with Empty; string elements start as '' and object elements
  // as null pointers.
  switch (type) {
    case varVariant: return Variant();
    case varString: return Variant(std::string_view());
    case varOleStr: return Variant(std::u16string_view());
    case varBoolean: return Variant(false);
    case varDispatch: return Variant::FromDispatch(nullptr);
    case varUnknown: return Variant::FromUnknown(nullptr);
    default: return VariantAccess::Raw(type);  // every numeric zero is all-zero bits
  }
}

const VarArrayBody& BodyOf(const Variant& v) {
  if (!v.IsArray()) ThrowVarInvalidArg();
  return *VariantAccess::ArrayBody(v);
}

// The body of `v` for writing: copied first when another Variant shares it.
VarArrayBody& WritableBody(Variant& v) {
  if (!v.IsArray()) ThrowVarInvalidArg();
  VarArrayBody* body = VariantAccess::ArrayBody(v);
  // A single reference means that no other Variant shares the body, so it can be written in place.
  if (body->refs.load(std::memory_order_acquire) == 1) return *body;
  auto* copy = new VarArrayBody();
  // `owner` takes the new body before the copying below, so if an allocation throws, the body is
  // freed and `v` keeps the shared one.
  Variant owner = VariantAccess::Array(copy);
  copy->elementType = body->elementType;
  copy->bounds = body->bounds;
  copy->elements = body->elements;
  v = std::move(owner);
  return *copy;
}

// Position of an element in the flat list. The first index varies fastest, since the stride starts
// at 1 and grows by the count of each dimension passed. With bounds 0..2 and 1..4, the indices (2,
// 3) give 2 * 1 + 2 * 3 = 8.
inline std::size_t Offset(const VarArrayBody& body, std::span<const std::int32_t> indices) {
  if (indices.size() != body.bounds.size()) ThrowVarArrayBounds();
  if (indices.size() == 1) {
    // The common one-dimensional case: one subtraction and one compare.
    const std::uint64_t i = static_cast<std::uint64_t>(static_cast<std::int64_t>(indices[0]) - body.bounds[0].low);
    // An index under `low` wraps to a huge unsigned number, so this compare rejects both ends:
    // with low 1, index 0 gives 2^64 - 1.
    if (i >= static_cast<std::uint64_t>(body.bounds[0].count)) ThrowVarArrayBounds();
    return static_cast<std::size_t>(i);
  }
  std::size_t offset = 0;
  std::size_t stride = 1;
  for (std::size_t d = 0; d < indices.size(); ++d) {
    const ArrayBound& b = body.bounds[d];
    const std::int64_t i = static_cast<std::int64_t>(indices[d]) - b.low;
    if (i < 0 || i >= b.count) ThrowVarArrayBounds();
    offset += static_cast<std::size_t>(i) * stride;
    stride *= static_cast<std::size_t>(b.count);
  }
  return offset;
}

const ArrayBound& BoundOf(const Variant& v, int dim) {
  const VarArrayBody& body = BodyOf(v);
  if (dim < 1 || static_cast<std::size_t>(dim) > body.bounds.size()) ThrowVarArrayBounds();
  return body.bounds[static_cast<std::size_t>(dim - 1)];
}

}  // namespace

Variant Variant::CreateArray(std::span<const std::pair<std::int32_t, std::int32_t>> bounds,
                             VarType elementType) {
  if (bounds.empty() || !IsValidArrayElementType(elementType)) ThrowVarArrayCreate();
  auto* body = new VarArrayBody();
  Variant result = VariantAccess::Array(body);  // owns body from here on
  body->elementType = elementType;
  VariantAccess::SetType(result, static_cast<VarType>(varArray | elementType));
  std::size_t total = 1;
  for (const auto& [low, high] : bounds) {
    // Both bounds are inclusive: 1..3 has three elements and 0..-1 none, while 0..-2 gives -1 and
    // throws. The sum needs 64 bits, as the full 32-bit range has 2^32 elements.
    const std::int64_t count = static_cast<std::int64_t>(high) - low + 1;
    if (count < 0 || count > static_cast<std::int64_t>(kMaxElements)) ThrowVarArrayCreate();
    total *= static_cast<std::size_t>(count);
    // Tested after each dimension, so both factors of the next product are at most 2^26 and it
    // stays within 2^52.
    if (total > kMaxElements) ThrowVarArrayCreate();
    body->bounds.push_back({low, static_cast<std::int32_t>(count)});
  }
  body->elements.assign(total, ZeroOf(elementType));
  return result;
}

Variant Variant::CreateArray(std::initializer_list<std::pair<std::int32_t, std::int32_t>> bounds,
                             VarType elementType) {
  return CreateArray(std::span(bounds.begin(), bounds.size()), elementType);
}

Variant Variant::ArrayOf(std::span<const Variant> elements) {
  if (elements.size() > kMaxElements) ThrowVarArrayCreate();
  // An empty list gives the bounds 0..-1, a valid array without elements. The size check above
  // keeps the cast in range.
  const std::pair<std::int32_t, std::int32_t> bounds[] = {{0, static_cast<std::int32_t>(elements.size()) - 1}};
  Variant result = CreateArray(bounds, varVariant);
  auto& stored = VariantAccess::ArrayBody(result)->elements;
  for (std::size_t i = 0; i < elements.size(); ++i) stored[i] = elements[i];
  return result;
}

Variant Variant::ArrayOf(std::initializer_list<Variant> elements) {
  return ArrayOf(std::span(elements.begin(), elements.size()));
}

int Variant::DimCount() const { return static_cast<int>(BodyOf(Deref()).bounds.size()); }

std::int32_t Variant::LowBound(int dim) const { return BoundOf(Deref(), dim).low; }

std::int32_t Variant::HighBound(int dim) const {
  const ArrayBound& b = BoundOf(Deref(), dim);
  // An empty dimension answers low - 1. The sum is 64-bit because low + count can pass the 32-bit
  // maximum before 1 is taken off.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(b.low) + b.count - 1);
}

std::size_t Variant::ElementCount() const { return BodyOf(Deref()).elements.size(); }

VarType Variant::ElementType() const { return BodyOf(Deref()).elementType; }

Variant Variant::GetElement(std::span<const std::int32_t> indices) const {
  const VarArrayBody& body = BodyOf(Deref());
  return body.elements[Offset(body, indices)];
}

Variant Variant::GetElement(std::initializer_list<std::int32_t> indices) const {
  return GetElement(std::span(indices.begin(), indices.size()));
}

void Variant::SetElement(std::span<const std::int32_t> indices, const Variant& value) {
  Variant& self = Deref();
  const VarType elementType = BodyOf(self).elementType;
  // Convert before touching the array, so a failed conversion changes nothing
  // (and `value` may be an element of this very array).
  Variant stored = elementType == varVariant ? value.Deref() : VarAsType(value, elementType);
  VarArrayBody& body = WritableBody(self);
  body.elements[Offset(body, indices)] = std::move(stored);
}

void Variant::SetElement(std::initializer_list<std::int32_t> indices, const Variant& value) {
  SetElement(std::span(indices.begin(), indices.size()), value);
}

// A write through the returned reference is not converted to the element type. It would also show
// in a Variant that came to share the body after this call, so use the reference before copying or
// redimensioning the array.
Variant& Variant::ElementRef(std::span<const std::int32_t> indices) {
  Variant& self = Deref();
  // Checked before copying anything; a copy has the same bounds.
  const std::size_t offset = Offset(BodyOf(self), indices);
  return WritableBody(self).elements[offset];
}

// Null means no array or another number of dimensions, and the caller decides what follows; an
// index outside the bounds still throws. The pointer leads into the body, so it is good only while
// that body lives and is not resized.
const Variant* Variant::FindElement(std::span<const std::int32_t> indices) const {
  const Variant& self = Deref();
  if (!self.IsArray()) return nullptr;
  const VarArrayBody& body = *VariantAccess::ArrayBody(self);
  if (body.bounds.size() != indices.size()) return nullptr;
  return &body.elements[Offset(body, indices)];
}

const Variant* Variant::FindElementGeneral(std::int32_t index) const {
  const Variant& self = Deref();
  if (!self.IsArray()) return nullptr;
  const VarArrayBody& body = *VariantAccess::ArrayBody(self);
  if (body.bounds.size() != 1) return nullptr;
  const auto i = static_cast<std::uint64_t>(static_cast<std::int64_t>(index) - body.bounds[0].low);
  if (i >= static_cast<std::uint64_t>(body.bounds[0].count)) ThrowVarArrayBounds();
  return &body.elements[static_cast<std::size_t>(i)];
}

bool Variant::StoreElementGeneral(std::int32_t index, const Variant& value) {
  Variant& self = Deref();
  if (!self.IsArray()) return false;
  VarArrayBody* body = VariantAccess::ArrayBody(self);
  if (body->bounds.size() != 1) return false;
  // Other element kinds need a conversion, which StoreElement does; only varVariant takes the
  // short path below.
  if (body->elementType != varVariant) return StoreElement(std::span<const std::int32_t>(&index, 1), value);
  const auto i = static_cast<std::uint64_t>(static_cast<std::int64_t>(index) - body->bounds[0].low);
  if (i >= static_cast<std::uint64_t>(body->bounds[0].count)) ThrowVarArrayBounds();
  // As below: a shared body is copied first.
  if (body->refs.load(std::memory_order_acquire) != 1) body = &WritableBody(self);
  body->elements[static_cast<std::size_t>(i)] = value.Deref();
  return true;
}

bool Variant::StoreElement(std::span<const std::int32_t> indices, const Variant& value) {
  Variant& self = Deref();
  if (!self.IsArray()) return false;
  VarArrayBody* current = VariantAccess::ArrayBody(self);
  if (current->bounds.size() != indices.size()) return false;
  const std::size_t offset = Offset(*current, indices);
  if (current->elementType == varVariant) {
    // `value` may be an element of this array: a shared body is copied
    // first, which leaves the old element alive in the other holder.
    if (current->refs.load(std::memory_order_acquire) != 1) current = &WritableBody(self);
    current->elements[offset] = value.Deref();
    return true;
  }
  // A failed conversion throws here, before WritableBody copies a shared body. `stored` also no
  // longer depends on `value`, which may lie in this array.
  Variant stored = VarAsType(value, current->elementType);
  WritableBody(self).elements[offset] = std::move(stored);
  return true;
}

Variant& Variant::ElementRef(std::initializer_list<std::int32_t> indices) {
  return ElementRef(std::span(indices.begin(), indices.size()));
}

// Only the last dimension can change without moving elements, because it has the largest stride.
// Growing a 3 x 2 array to 3 x 4 keeps its six elements at their offsets and adds six zero values
// behind them; shrinking drops elements from the end.
void Variant::Redim(std::int32_t newHigh) {
  Variant& self = Deref();
  const ArrayBound& last = BodyOf(self).bounds.back();
  const std::int64_t count = static_cast<std::int64_t>(newHigh) - last.low + 1;
  // A new high of low - 1 gives count 0 and empties the array; anything lower is an error.
  if (count < 0) ThrowVarArrayBounds();
  std::size_t stride = 1;
  const auto& bounds = BodyOf(self).bounds;
  for (std::size_t d = 0; d + 1 < bounds.size(); ++d) stride *= static_cast<std::size_t>(bounds[d].count);
  // Dividing the limit avoids a product that could overflow. An empty earlier dimension makes the
  // stride 0, which must not reach the division.
  if (count > static_cast<std::int64_t>(kMaxElements) ||
      (stride != 0 && static_cast<std::size_t>(count) > kMaxElements / stride)) {
    ThrowVarArrayCreate();
  }
  VarArrayBody& body = WritableBody(self);
  // Elements are resized before the count is stored, so the bounds never promise elements that a
  // failed allocation did not deliver.
  body.elements.resize(stride * static_cast<std::size_t>(count), ZeroOf(body.elementType));
  body.bounds.back().count = static_cast<std::int32_t>(count);
}

}  // namespace kx
