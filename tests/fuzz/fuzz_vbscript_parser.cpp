// libFuzzer target: any bytes, read as UTF-8 (invalid sequences become
// replacement characters), through the VBScript tokenizer and parser. A
// syntax error is an answer; a crash, hang or sanitizer report is a find.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scriptcontrol/vbscript/vbs_errors.h"
#include "platform/scriptcontrol/vbscript/vbs_parser.h"
#include "platform/text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = kx::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    kx::vbs::ParseCode(text);
  } catch (const kx::vbs::VbsError&) {
  }
  return 0;
}
