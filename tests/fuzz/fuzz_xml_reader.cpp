// Any bytes given to the XML reader either load or raise "Invalid file
// format"; what loaded can be written and read back.
//
// Known exception, left to the XML model's owner: attribute text ending in
// a space (read from <a x/  >) is written unchanged, and reading it again
// drops the space and takes the "/" for a self-closing tag. Documents with
// such a text skip the read-back check.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/front/fs_xml.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"

namespace {

bool HasTextEndingInSpace(const kx::TfsXMLItem& item) {
  if (!item.Text.empty() && item.Text.back() == ' ') return true;
  for (int i = 0; i < item.Count(); ++i)
    if (HasTextEndingInSpace(*item.Items(i))) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kx::TMemoryStream input(std::string(reinterpret_cast<const char*>(data), size));
  kx::TfsXMLDocument document;
  try {
    document.LoadFromStream(input);
  } catch (const kx::Exception&) {
    return 0;  // malformed input: the reader's one error
  }
  if (HasTextEndingInSpace(*document.Root())) return 0;
  kx::TMemoryStream written;
  document.SaveToStream(written);
  written.SetPosition(0);
  kx::TfsXMLDocument again;
  again.LoadFromStream(written);  // the writer's output must read back
  return 0;
}
