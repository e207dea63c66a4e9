// Any bytes given to the XML reader either load or raise "Invalid file
// format"; what loaded can be written, read back and written again to the
// same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/front/fs_xml.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kx::TMemoryStream input(std::string(reinterpret_cast<const char*>(data), size));
  kx::TfsXMLDocument document;
  try {
    document.LoadFromStream(input);
  } catch (const kx::Exception&) {
    return 0;  // malformed input: the reader's one error
  }
  kx::TMemoryStream written;
  document.SaveToStream(written);
  written.SetPosition(0);
  kx::TfsXMLDocument again;
  again.LoadFromStream(written);  // the writer's output must read back
  kx::TMemoryStream rewritten;
  again.SaveToStream(rewritten);
  if (rewritten.Bytes() != written.Bytes()) __builtin_trap();
  return 0;
}
