#include "engine/front/fs_xml_text.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace kx {

// The new copy is made before the old text goes: text may be a part of it.
TfsXMLText& TfsXMLText::Assign(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("TfsXMLText: text too long");
  if (text.empty()) {
    Release();
    return *this;
  }
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  Release();
  data_ = copy;
  size_ = static_cast<std::uint32_t>(text.size());
  owned_ = true;
  return *this;
}

void TfsXMLText::Take(TfsXMLText& other) {
  if (!other.owned_) {
    Assign(other.view());
    return;
  }
  Release();
  data_ = other.data_;
  size_ = other.size_;
  owned_ = true;
  other.data_ = "";
  other.size_ = 0;
  other.owned_ = false;
}

TfsXMLText& TfsXMLText::operator=(TfsXMLText&& other) {
  if (&other != this) Take(other);
  return *this;
}

// A borrowed text is not this object's to write: shortening it takes a
// copy, so that c_str() still ends at the new end.
void TfsXMLText::pop_back() {
  if (!owned_) {
    Assign(view().substr(0, size_ - 1));
    return;
  }
  --size_;
  const_cast<char*>(data_)[size_] = '\0';
}

}  // namespace kx
