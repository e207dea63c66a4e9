// TStrings to and from files and streams. The bytes pass unchanged: lines
// are 8-bit text in the active code page, as everywhere in the plug-ins.
#include <string>

#include "platform/classes/stream.h"
#include "platform/classes/strings.h"

namespace kx {

void TStrings::LoadFromFile(const std::string& file_name) {
  TFileStream file(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

// Reads until the stream has no more rather than trusting its Size: a
// stream may not know its size, or report one it cannot deliver.
void TStrings::LoadFromStream(TStream& stream) {
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const std::int64_t n = stream.Read(chunk, sizeof chunk);
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  SetText(bytes);
}

void TStrings::SaveToFile(const std::string& file_name) const {
  TFileStream file(file_name, fmCreate);
  SaveToStream(file);
}

void TStrings::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

}  // namespace kx
