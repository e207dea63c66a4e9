// String routines. Positions count from 1; out-of-range positions and
// counts are clipped rather than raised, so scripts can be careless.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/runtime/lib/fs_isysrtti_groups.h"
#include "engine/runtime/lib/fs_isysrtti_messages.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"
#include "platform/variant/var_errors.h"

namespace kx::sysrtti {
namespace {

// SetLength refuses longer strings rather than let one call of a script
// take all the memory of the process.
constexpr auto kMaxStringLength = static_cast<std::int64_t>(kMaxTextLength);

std::string Text(const TfsMethodHelper& m, std::size_t i) { return m.GetArgument(i).ToString(); }
std::int64_t Int(const TfsMethodHelper& m, std::size_t i) { return m.GetArgument(i).ToInteger(); }

// Elements of the first dimension for an array, else characters of the
// text; Null has the text '' (as in VarToStr and concatenation): 0.
Variant Length(const TfsMethodHelper& m) {
  Variant v = m.GetArgument(0);
  const Variant& value = v.Deref();
  if (value.IsNull()) return Variant::FromInteger(0);
  if (value.IsArray()) return Variant::FromInteger(value.HighBound(1) - value.LowBound(1) + 1);
  return Variant::FromInteger(static_cast<std::int32_t>(value.ToString().size()));
}

std::string Copy(const std::string& s, std::int64_t from, std::int64_t count) {
  if (from < 1) from = 1;
  if (s.empty() || count <= 0 || from > static_cast<std::int64_t>(s.size())) return {};
  return s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
}

Variant Pos(const std::string& sub, const std::string& s) {
  if (sub.empty() || s.empty()) return Variant::FromInteger(0);
  std::size_t at = s.find(sub);
  return Variant::FromInteger(at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1));
}

std::string Delete(std::string s, std::int64_t from, std::int64_t count) {
  if (from < 1 || from > static_cast<std::int64_t>(s.size()) || count <= 0) return s;
  s.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count));
  return s;
}

std::string Insert(const std::string& s, std::string s2, std::int64_t pos) {
  if (s.empty()) return s2;
  std::int64_t at = std::clamp<std::int64_t>(pos - 1, 0, static_cast<std::int64_t>(s2.size()));
  s2.insert(static_cast<std::size_t>(at), s);
  return s2;
}

// The length in bytes of the character at text[pos]: a whole UTF-8
// sequence when the code page is UTF-8, else one byte.
std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  if (!ActiveCodePage().IsUtf8()) return 1;
  char32_t codePoint;
  std::size_t prefix;
  const std::size_t length = DecodeUtf8At(text, pos, codePoint, prefix);
  return length > 0 ? length : prefix;
}

// Lower case, then the first character and each one right after a space
// raised, whole characters of the code page. Other separators (tabs,
// hyphens) do not start a word.
std::string NameCase(const std::string& s) {
  const std::string lower = AnsiLowerCase(s);
  std::string out;
  out.reserve(lower.size());
  bool wordStart = true;
  for (std::size_t i = 0; i < lower.size();) {
    const std::size_t length = CharLengthAt(lower, i);
    const std::string_view character(lower.data() + i, length);
    out += wordStart ? AnsiUpperCase(character) : std::string(character);
    wordStart = character == " ";
    i += length;
  }
  return out;
}

// A string is resized, keeping its characters (new ones are blanks); any
// other value is taken as an array whose last dimension ends at L - 1,
// resized in place (an array no one else holds is not copied, and its
// growth is amortised). A failure leaves `s` as it was.
void SetLength(Variant& s, std::int64_t length) {
  if (length < 0) length = 0;
  Variant& value = s.Deref();
  if (value.IsString()) {
    if (length > kMaxStringLength) throw EOutOfMemory(variant::msg::kOutOfMemory);
    std::string text = value.ToString();
    text.resize(static_cast<std::size_t>(length), ' ');
    value = Variant(text);
    return;
  }
  value.Redim(static_cast<std::int32_t>(std::min<std::int64_t>(length, INT32_MAX) - 1));
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

Variant CallLength(TfsMethodHelper& m) { return Length(m); }
Variant CallCopy(TfsMethodHelper& m) { return Variant(Copy(Text(m, 0), Int(m, 1), Int(m, 2))); }
Variant CallPos(TfsMethodHelper& m) { return Pos(Text(m, 0), Text(m, 1)); }

// Delete and DeleteStr are two names of one routine.
Variant CallDelete(TfsMethodHelper& m) {
  m.SetArgument(0, Variant(Delete(Text(m, 0), Int(m, 1), Int(m, 2))));
  return {};
}

Variant CallInsert(TfsMethodHelper& m) {
  m.SetArgument(1, Variant(Insert(Text(m, 0), Text(m, 1), Int(m, 2))));
  return {};
}

Variant CallUppercase(TfsMethodHelper& m) { return Variant(AnsiUpperCase(Text(m, 0))); }
Variant CallLowercase(TfsMethodHelper& m) { return Variant(AnsiLowerCase(Text(m, 0))); }
Variant CallTrim(TfsMethodHelper& m) { return Variant(Trim(Text(m, 0))); }
Variant CallNameCase(TfsMethodHelper& m) { return Variant(NameCase(Text(m, 0))); }

Variant CallCompareText(TfsMethodHelper& m) {
  return Variant::FromInteger(Sign(AnsiCompareText(Text(m, 0), Text(m, 1))));
}

Variant CallChr(TfsMethodHelper& m) {
  return Variant(std::string(1, static_cast<char>(Int(m, 0) & 0xFF)));
}

Variant CallOrd(TfsMethodHelper& m) {
  std::string s = Text(m, 0);
  return Variant::FromByte(s.empty() ? 0 : static_cast<std::uint8_t>(s[0]));
}

Variant CallSetLength(TfsMethodHelper& m) {
  SetLength(m.ArgumentRef(0), Int(m, 1));
  return {};
}

}  // namespace kx::sysrtti
