#include "engine/compiler/fs_ilcompiler_tree.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/text/ansi.h"

namespace kx {

namespace {

struct NamedElement {
  std::string_view name;  // lower case
  TfsElement kind;
};

constexpr NamedElement kElements[] = {
    {"op", TfsElement::kOp},
    {"dim", TfsElement::kDim},
    {"set", TfsElement::kSet},
    {"var", TfsElement::kVar},
    {"addr", TfsElement::kAddr},
    {"dsgn", TfsElement::kDsgn},
    {"exit", TfsElement::kExit},
    {"expr", TfsElement::kExpr},
    {"init", TfsElement::kInit},
    {"name", TfsElement::kName},
    {"node", TfsElement::kNode},
    {"type", TfsElement::kType},
    {"uses", TfsElement::kUses},
    {"with", TfsElement::kWith},
    {"array", TfsElement::kArray},
    {"break", TfsElement::kBreak},
    {"const", TfsElement::kConst},
    {"ident", TfsElement::kIdent},
    {"range", TfsElement::kRange},
    {"types", TfsElement::kTypes},
    {"downto", TfsElement::kDownto},
    {"ifstmt", TfsElement::kIfStmt},
    {"number", TfsElement::kNumber},
    {"string", TfsElement::kString},
    {"forstmt", TfsElement::kForStmt},
    {"trystmt", TfsElement::kTryStmt},
    {"callstmt", TfsElement::kCallStmt},
    {"casestmt", TfsElement::kCaseStmt},
    {"continue", TfsElement::kContinue},
    {"function", TfsElement::kFunction},
    {"procedure", TfsElement::kProcedure},
    {"varparams", TfsElement::kVarParams},
    {"whilestmt", TfsElement::kWhileStmt},
    {"assignstmt", TfsElement::kAssignStmt},
    {"exceptstmt", TfsElement::kExceptStmt},
    {"parameters", TfsElement::kParameters},
    {"repeatstmt", TfsElement::kRepeatStmt},
    {"finallystmt", TfsElement::kFinallyStmt},
    {"caseselector", TfsElement::kCaseSelector},
    {"compoundstmt", TfsElement::kCompoundStmt},
};
constexpr std::size_t kElementCount = sizeof(kElements) / sizeof(kElements[0]);

// A name is tried against the one table entry its slot names: the slot
// comes from the length and three letters, a mix under which the names
// above do not collide (checked below).
constexpr std::size_t kSlots = 128;

// The case bit set: a letter's lower-case form. Other bytes change too,
// but they only pick some slot, and the comparison then rejects them.
constexpr unsigned char Lower(char c) { return static_cast<unsigned char>(c | 0x20); }

constexpr std::size_t SlotOf(std::string_view name) {
  const std::size_t n = name.size();
  return (n + 2u * Lower(name[0]) + 11u * Lower(name[n < 3 ? n - 1 : 2]) + Lower(name[n - 1])) %
         kSlots;
}

struct SlotTable {
  std::uint8_t entry[kSlots] = {};  // 1 + index into kElements; 0 for none
  bool collides = false;
};

constexpr SlotTable MakeSlotTable() {
  SlotTable table;
  for (std::size_t i = 0; i < kElementCount; ++i) {
    std::uint8_t& slot = table.entry[SlotOf(kElements[i].name)];
    if (slot != 0) table.collides = true;
    slot = static_cast<std::uint8_t>(i + 1);
  }
  return table;
}

constexpr SlotTable kSlotTable = MakeSlotTable();
static_assert(!kSlotTable.collides, "element names must have slots of their own");

// The table's names are lower-case letters only, so setting the case bit
// of the other text's bytes is a case-insensitive comparison.
// Both texts have the same length. Four or more bytes are compared as two
// overlapping words, the first and the last, so that a name costs two
// loads instead of a loop.
template <class Word>
bool SameWords(const char* text, const char* lower, std::size_t n) {
  constexpr Word kCaseBits = static_cast<Word>(0x2020202020202020ull);
  Word a, b, c, d;
  std::memcpy(&a, text, sizeof(Word));
  std::memcpy(&b, lower, sizeof(Word));
  std::memcpy(&c, text + n - sizeof(Word), sizeof(Word));
  std::memcpy(&d, lower + n - sizeof(Word), sizeof(Word));
  return (a | kCaseBits) == b && (c | kCaseBits) == d;
}

bool SameAsciiText(std::string_view text, std::string_view lower) {
  const std::size_t n = text.size();
  if (n >= 8) return SameWords<std::uint64_t>(text.data(), lower.data(), n);
  if (n >= 4) return SameWords<std::uint32_t>(text.data(), lower.data(), n);
  for (std::size_t i = 0; i < n; ++i) {
    if ((text[i] | 0x20) != lower[i]) return false;
  }
  return true;
}

constexpr bool AllLowerLetters() {
  for (const NamedElement& known : kElements) {
    if (known.name.size() > 16) return false;  // two words cover the name
    for (char c : known.name) {
      if (c < 'a' || c > 'z') return false;
    }
  }
  return true;
}
static_assert(AllLowerLetters());

}  // namespace

TfsElement ElementOf(const TfsXMLItem& e) { return ElementOfName(e.Name); }

TfsElement ElementOfName(std::string_view name) {
  if (name.empty()) return TfsElement::kOther;
  const std::uint8_t slot = kSlotTable.entry[SlotOf(name)];
  if (slot == 0) return TfsElement::kOther;
  const NamedElement& known = kElements[slot - 1];
  return name.size() == known.name.size() && SameAsciiText(name, known.name) ? known.kind
                                                                             : TfsElement::kOther;
}

namespace {

// A raw attribute value, decoded into `scratch` only when it holds a
// character reference.
std::string_view Decoded(std::string_view raw, std::string& scratch) {
  if (raw.find('&') == std::string_view::npos) return raw;
  scratch = UnescapeXmlText(raw);
  return scratch;
}

// Where a raw value ends (its closing quote, or the end of the text) and
// whether it holds an "&", found in one pass: the values the compiler reads
// are a few bytes long, shorter than what two library searches cost to set
// up.
struct RawValue {
  std::size_t end;
  bool has_ampersand;
};

// The bytes of `word` equal to `c`, as the high bit of each: exact up to
// and including the first such byte (the borrow of the subtraction can
// only mark bytes behind it).
inline std::uint64_t BytesEqual(std::uint64_t word, char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return (x - kOnes) & ~x & (kOnes * 0x80);
}

inline RawValue ScanValue(std::string_view text, std::size_t start) {
  bool ampersand = false;
  std::size_t i = start;
  // Eight bytes at a time while eight are left, then byte by byte.
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    const std::uint64_t quotes = BytesEqual(word, '"');
    const std::uint64_t ampersands = BytesEqual(word, '&');
    if (quotes != 0) {
      const int quote = std::countr_zero(quotes);
      ampersand |= ampersands != 0 && std::countr_zero(ampersands) < quote;
      return RawValue{i + static_cast<std::size_t>(quote / 8), ampersand};
    }
    ampersand |= ampersands != 0;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') break;
    ampersand |= c == '&';
  }
  return RawValue{i, ampersand};
}

// The value that starts at `start`, up to its closing quote (or the end of
// the text), decoded into `scratch` when it holds a character reference.
[[gnu::always_inline]] inline std::string_view ValueAt(std::string_view text, std::size_t start, std::string& scratch) {
  const RawValue value = ScanValue(text, start);
  const std::string_view raw = text.substr(start, value.end - start);
  if (!value.has_ampersand) return raw;
  scratch = UnescapeXmlText(raw);
  return scratch;
}

// An attribute's name followed by  ="  as one word to compare with eight
// bytes of the text: a letter's case bit is ignored, every other byte must
// match, bytes behind the key are masked off.
struct AttrKey {
  std::uint64_t word = 0;  // lower-case name, '=', '"'
  std::uint64_t ignore = 0;  // the case bit of each letter
  std::uint64_t used = 0;  // the key's bytes
  std::size_t size = 0;  // of name="
  std::string_view name;
};

static_assert(std::endian::native == std::endian::little, "keys are built as little-endian words");

constexpr AttrKey KeyOf(std::string_view name) {
  AttrKey key;
  key.name = name;
  key.size = name.size() + 2;
  for (std::size_t i = 0; i < key.size; ++i) {
    const char c = i < name.size() ? name[i] : (i == name.size() ? '=' : '"');
    key.word |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * i);
    key.used |= std::uint64_t{0xFF} << (8 * i);
    if (c >= 'a' && c <= 'z') key.ignore |= std::uint64_t{0x20} << (8 * i);
  }
  return key;
}

constexpr AttrKey kPosKey = KeyOf("pos");
constexpr AttrKey kPos1Key = KeyOf("pos1");
constexpr AttrKey kTextKey = KeyOf("text");
static_assert(kPos1Key.size <= 8 && kTextKey.size <= 8);

// Whether  name="  starts at `from`, ignoring the case of the name's
// letters.
[[gnu::always_inline]] inline bool NameAt(std::string_view text, std::size_t from, const AttrKey& key) {
  const std::size_t rest = text.size() - from;
  if (rest < key.size) return false;
  if (rest >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + from, 8);
    return ((word | key.ignore) & key.used) == key.word;
  }
  // Near the end of the text: byte by byte.
  for (std::size_t i = 0; i < key.size; ++i) {
    const auto got = static_cast<unsigned char>(text[from + i]);
    const auto shift = 8 * i;
    if (((got | (key.ignore >> shift)) & 0xFF) != ((key.word >> shift) & 0xFF)) return false;
  }
  return true;
}

}  // namespace

std::string_view AttrOf(const TfsXMLItem& e, std::string_view name, std::string& scratch) {
  return Decoded(e.RawProp(name), scratch);
}

namespace {

// Two attributes in one walk over the places where an attribute may
// start, each name taking its first match, as two separate searches would.
// Inlined into each caller, so that the names are constants there.
[[gnu::always_inline]] inline TfsTwoAttrs ReadTwo(const TfsXMLItem& e, const AttrKey& first,
                                                  const AttrKey& second,
                                                  std::string& firstScratch,
                                                  std::string& secondScratch) {
  const std::string_view text = e.Text;
  std::size_t one = std::string_view::npos;
  std::size_t two = std::string_view::npos;
  for (std::size_t from = 0;;) {
    if (one == std::string_view::npos && NameAt(text, from, first)) {
      one = from + first.size;
    } else if (two == std::string_view::npos && NameAt(text, from, second)) {
      two = from + second.size;
    }
    if (one != std::string_view::npos && two != std::string_view::npos) break;
    const void* blank = std::memchr(text.data() + from, ' ', text.size() - from);
    if (!blank) break;
    from = static_cast<std::size_t>(static_cast<const char*>(blank) - text.data()) + 1;
  }
  TfsTwoAttrs result;
  if (one != std::string_view::npos) result.first = ValueAt(text, one, firstScratch);
  if (two != std::string_view::npos) result.second = ValueAt(text, two, secondScratch);
  return result;
}

}  // namespace

std::string_view PosOf(const TfsXMLItem& e, std::string& scratch) {
  const std::string_view text = e.Text;
  for (std::size_t from = 0;;) {
    if (NameAt(text, from, kPosKey)) return ValueAt(text, from + 5, scratch);
    const void* blank = std::memchr(text.data() + from, ' ', text.size() - from);
    if (!blank) return {};
    from = static_cast<std::size_t>(static_cast<const char*>(blank) - text.data()) + 1;
  }
}

namespace {

// The text of a leaf as the parser writes it,  text="VALUE" pos="P" : both
// values in one pass, with ReadTwo's answer. False for any other layout,
// and for a value with a blank behind which  pos="  stands, where ReadTwo
// takes that one.
bool ReadLeaf(std::string_view text, TfsPosText& read, std::string& posScratch, std::string& textScratch) {
  constexpr std::size_t kValue = 6;  // behind  text="
  if (!NameAt(text, 0, kTextKey)) return false;
  bool ampersand = false;
  std::size_t quote = kValue;
  for (; quote < text.size(); ++quote) {
    const char c = text[quote];
    if (c == '"') break;
    if (c == ' ' && NameAt(text, quote + 1, kPosKey)) return false;
    ampersand |= c == '&';
  }
  if (quote + 1 >= text.size() || text[quote + 1] != ' ' || !NameAt(text, quote + 2, kPosKey)) return false;
  read.pos = ValueAt(text, quote + 7, posScratch);
  read.text = text.substr(kValue, quote - kValue);
  if (ampersand) {
    textScratch = UnescapeXmlText(read.text);
    read.text = textScratch;
  }
  return true;
}

}  // namespace

TfsPosText PosAndTextOf(const TfsXMLItem& e, std::string& posScratch, std::string& textScratch) {
  TfsPosText read;
  if (ReadLeaf(e.Text, read, posScratch, textScratch)) return read;
  const TfsTwoAttrs two = ReadTwo(e, kPosKey, kTextKey, posScratch, textScratch);
  return TfsPosText{two.first, two.second};
}

TfsTwoAttrs PosSpanOf(const TfsXMLItem& e, std::string& posScratch, std::string& pos1Scratch) {
  return ReadTwo(e, kPosKey, kPos1Key, posScratch, pos1Scratch);
}

}  // namespace kx
