/*
 * Tells what kind of syntax tree element a name stands for and reads attributes straight from an
 * element's text, without copying where it can. A name is hashed to one slot of a table built at
 * compile time, and the single candidate there is then compared in full, so a lookup needs no
 * search. Attribute values come back as views, either into the element or into a buffer of the
 * caller, and the caller has to keep that source alive and unchanged while it uses the view.
 */
#include "engine/front/fs_ilcompiler_tree.h"

#include <cstring>

#include "platform/text/ansi.h"

namespace kx {

namespace {

struct NamedElement {
  std::string_view name;  // lower case
  TfsElement kind;
};

// Entries may stand in any order, but must be lower case and not empty: SameAsciiText folds only
// the other side, and SlotOf reads the first letter.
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

// Folding case here sends "IfStmt" and "ifstmt" to the same slot. The unsigned result keeps bytes
// above 127 from entering the sum as negative numbers.
constexpr unsigned char Lower(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// The name must not be empty. Names shorter than three letters use their last letter as the third:
// "op" gives 2 + 2*111 + 11*112 + 112 = 1568, and 1568 % 128 is slot 32.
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
    // Two names in one slot would make the earlier one unreachable, so the clash is recorded for
    // the static_assert below.
    if (slot != 0) table.collides = true;
    slot = static_cast<std::uint8_t>(i + 1);
  }
  return table;
}

constexpr SlotTable kSlotTable = MakeSlotTable();
// A new element name that clashes stops the build here; the mix in SlotOf or kSlots then has to
// change.
static_assert(!kSlotTable.collides, "element names must have slots of their own");

// Both texts must have the same length, which ElementOf checks first; the second must already be
// lower case.
bool SameAsciiText(std::string_view text, std::string_view lower) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiLowerChar(text[i]) != lower[i]) return false;
  }
  return true;
}

// Where  name="  starts a value in an element's attribute text: at the
// start or behind a blank, ignoring case, the first match winning; npos
// when absent. The same rule as the XML model's own attribute search,
// written as one pass over the short text.
std::size_t ValueStart(std::string_view text, std::string_view name) {
  const std::size_t n = name.size();
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* from = begin;
  for (;;) {
    // The length test comes first so that from[n + 1] stays inside the text. In pos="3:1"
    // text="ab", the name text fails at 0, is tried again behind the blank at 10, and gives 10 + 4
    // + 2 = 16, the index of the a.
    if (static_cast<std::size_t>(end - from) >= n + 2 && from[n] == '=' && from[n + 1] == '"') {
      std::size_t i = 0;
      while (i < n && AsciiLowerChar(from[i]) == AsciiLowerChar(name[i])) ++i;
      if (i == n) return static_cast<std::size_t>(from - begin) + n + 2;
    }
    const void* blank = std::memchr(from, ' ', static_cast<std::size_t>(end - from));
    if (!blank) return std::string_view::npos;
    from = static_cast<const char*>(blank) + 1;
  }
}

}  // namespace

TfsElement ElementOf(const TfsXMLItem& e) {
  const std::string_view name = e.Name;
  // SlotOf reads the first letter, so an empty name has to leave before it.
  if (name.empty()) return TfsElement::kOther;
  const std::uint8_t slot = kSlotTable.entry[SlotOf(name)];
  if (slot == 0) return TfsElement::kOther;
  const NamedElement& known = kElements[slot - 1];
  // Unknown names can fall into an occupied slot, so the slot alone proves nothing and the whole
  // name is compared.
  return name.size() == known.name.size() && SameAsciiText(name, known.name) ? known.kind
                                                                             : TfsElement::kOther;
}

// The view points into e.Text, or into scratch when the value had to be unescaped, so using the
// same scratch for another call can invalidate an earlier result. A missing attribute and an empty
// one both give an empty view.
std::string_view AttrOf(const TfsXMLItem& e, std::string_view name, std::string& scratch) {
  const std::string_view text = e.Text;
  const std::size_t start = ValueStart(text, name);
  if (start == std::string_view::npos) return {};
  const void* quote = std::memchr(text.data() + start, '"', text.size() - start);
  // A value without a closing quote runs to the end of the text.
  const std::size_t end =
      quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - text.data()) : text.size();
  const std::string_view raw = text.substr(start, end - start);
  const bool escaped = std::memchr(raw.data(), '&', raw.size()) != nullptr;
  if (!escaped) return raw;
  scratch = UnescapeXmlText(raw);
  return scratch;
}

}  // namespace kx
