// Any bytes given to the XML reader either load or raise "Invalid file
// format". What loaded can be written and read back to the same elements
// with the same tag texts, except for leading blanks: the writer lets a
// text that begins with a blank stand for the separator after the name,
// and the reader takes that blank as the separator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/front/fs_xml.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"

namespace {

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// True when both trees have the same elements in the same shape.
bool SameTree(const kx::TfsXMLItem& a, const kx::TfsXMLItem& b) {
  std::vector<std::pair<const kx::TfsXMLItem*, const kx::TfsXMLItem*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (x->Name != y->Name || x->Count() != y->Count()) return false;
    if (WithoutLeadingBlanks(x->Text) != WithoutLeadingBlanks(y->Text)) return false;
    for (int i = 0; i < x->Count(); ++i) pending.emplace_back(x->Items(i), y->Items(i));
  }
  return true;
}

std::string Save(const kx::TfsXMLDocument& document) {
  kx::TMemoryStream stream;
  document.SaveToStream(stream);
  return stream.Bytes();
}

void Load(kx::TfsXMLDocument& document, const std::string& text) {
  kx::TMemoryStream stream(text);
  document.LoadFromStream(stream);  // the writer's output must read back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kx::TfsXMLDocument first;
  try {
    Load(first, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const kx::Exception&) {
    return 0;  // malformed input: the reader's one error
  }
  const std::string written = Save(first);
  kx::TfsXMLDocument second;
  Load(second, written);
  if (!SameTree(*first.Root(), *second.Root())) __builtin_trap();
  return 0;
}
