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

void TStrings::LoadFromStream(TStream& stream) { SetText(stream.ReadToEnd()); }

void TStrings::SaveToFile(const std::string& file_name) const {
  TFileStream file(file_name, fmCreate);
  SaveToStream(file);
}

void TStrings::SaveToStream(TStream& stream) const {
  const std::string text = Text();
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

}  // namespace kx
