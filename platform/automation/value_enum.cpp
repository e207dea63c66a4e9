/*
 * Walks a list of Variants through IEnumVARIANT: Next, Skip and Reset move one position over
 * values that the enumerator holds itself, and Clone starts a second enumerator at the same
 * position with its own vector.
 */
#include "platform/automation/value_enum.h"

#include "platform/com/object_base.h"

namespace kx::automation {
namespace {

class ValueEnum final : public ComObject<IEnumVARIANT> {
 public:
  explicit ValueEnum(std::vector<Variant> values, std::size_t at = 0) : values_(std::move(values)), at_(at) {}

  HRESULT Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) override {
    std::uint32_t n = 0;
    while (n < count && at_ < values_.size()) items[n++] = values_[at_++];
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(std::uint32_t count) override {
    // Comparing with what is left keeps at_ from passing the end: with 5 values and at_ at 3,
    // Skip(4) stops at 5 and answers S_FALSE, while Skip(2) reaches the same place with S_OK.
    const std::size_t left = values_.size() - at_;
    at_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** copy) override {
    if (!copy) return E_POINTER;
    *copy = new ValueEnum(values_, at_);
    (*copy)->AddRef();
    return S_OK;
  }

 protected:
  void* FindInterface(REFIID iid) override {
    return iid == IID_IEnumVARIANT ? static_cast<IEnumVARIANT*>(this) : nullptr;
  }

 private:
  std::vector<Variant> values_;
  std::size_t at_;
};

}  // namespace

Variant MakeValueEnum(std::vector<Variant> values) {
  ComPtr<IEnumVARIANT> enumerator(new ValueEnum(std::move(values)));
  return Variant::FromUnknown(enumerator.Get());
}

}  // namespace kx::automation
