#include "engine/front/fs_iilparser_grammar.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/front/fs_iparser.h"
#include "engine/front/fs_xml.h"
#include "platform/text/ansi.h"

namespace kx {
namespace {

struct KindName {
  std::string_view name;
  TfsGrammarKind kind;
};

// Element names with a meaning of their own; every other name inside a rule
// refers to the rule of that name.
constexpr KindName kKinds[] = {
    {"char", TfsGrammarKind::kChar},         {"keyword", TfsGrammarKind::kKeyword},
    {"ident", TfsGrammarKind::kIdent},       {"number", TfsGrammarKind::kNumber},
    {"string", TfsGrammarKind::kString},     {"frstring", TfsGrammarKind::kFrString},
    {"eol", TfsGrammarKind::kEol},           {"sequence", TfsGrammarKind::kSequence},
    {"switch", TfsGrammarKind::kSwitch},     {"optionalswitch", TfsGrammarKind::kOptionalSwitch},
    {"optional", TfsGrammarKind::kOptional}, {"loop", TfsGrammarKind::kLoop},
    {"optionalloop", TfsGrammarKind::kOptionalLoop},
};

// Lower case as the grammar's names are compared: ASCII names (all of them
// in practice) without the code-page machinery.
std::string FoldCase(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return AnsiLowerCase(text);
  return LowerCase(text);
}

// A name the tree can carry as it is: the reader would take a tag with it
// apart exactly as the parser means it.
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                    u == '-' || u == '.' || u == ':' || u >= 0x80;
    if (!ok) return false;
  }
  return true;
}

TfsGrammarKind KindOf(std::string_view lower_name) {
  for (const KindName& entry : kKinds)
    if (entry.name == lower_name) return entry.kind;
  return TfsGrammarKind::kReference;
}

// The attributes a grammar element may carry, as written (undecoded).
// Found as TfsXMLItem::RawProp finds each of them, by its first place at
// the start of the attribute text or behind a blank, but in one pass.
struct ElementAttributes {
  std::string_view text, node, add, addtext, term, skip, err;

  explicit ElementAttributes(std::string_view raw) {
    struct Slot {
      std::string_view name;
      std::string_view* value;
      bool found = false;
    };
    Slot slots[] = {{"text", &text}, {"node", &node}, {"add", &add}, {"addtext", &addtext},
                    {"term", &term}, {"skip", &skip}, {"err", &err}};
    std::size_t from = 0;
    for (;;) {
      // None of the names holds "=", so the name at `from` runs to the first "=".
      const std::size_t equals = raw.find('=', from);
      if (equals == std::string_view::npos) return;
      if (equals + 1 < raw.size() && raw[equals + 1] == '"') {
        const std::string_view name = raw.substr(from, equals - from);
        for (Slot& slot : slots) {
          if (slot.found || !SameText(slot.name, name)) continue;
          slot.found = true;
          const std::size_t value = equals + 2;
          const std::size_t quote = raw.find('"', value);
          *slot.value = raw.substr(value, (quote == std::string_view::npos ? raw.size() : quote) - value);
          break;
        }
      }
      const std::size_t blank = raw.find(' ', from);
      if (blank == std::string_view::npos) return;
      from = blank + 1;
    }
  }
};

std::string Decoded(std::string_view raw) { return raw.empty() ? std::string() : UnescapeXmlText(raw); }

std::string DecodedFolded(std::string_view raw) { return raw.empty() ? std::string() : FoldCase(UnescapeXmlText(raw)); }

// What the elements of the subtree of item (item included) need: their
// number, and at most how many bytes their names and attribute values take
// decoded (decoding never makes a text longer).
struct SubtreeSize {
  std::size_t elements = 0;
  std::size_t text_bytes = 0;
};

void AddSubtreeSize(const TfsXMLItem& item, SubtreeSize& size) {
  std::vector<const TfsXMLItem*> pending{&item};
  while (!pending.empty()) {
    const TfsXMLItem* next = pending.back();
    pending.pop_back();
    ++size.elements;
    size.text_bytes += next->Name.size() + next->Text.size();
    for (int i = 0; i < next->Count(); ++i) pending.push_back(next->Items(i));
  }
}

}  // namespace

TfsGrammar::TfsGrammar(const TfsXMLItem& root) {
  const int parser = root.Find("parser");
  if (parser >= 0) {
    const TfsXMLItem* settings = root.Items(parser);
    const int errors = settings->Find("errors");
    if (errors >= 0) errors_ = settings->Items(errors);
  }
  SubtreeSize size;
  for (int i = 0; i < root.Count(); ++i) AddSubtreeSize(*root.Items(i), size);
  elements_.reserve(size.elements);
  child_links_.reserve(size.elements);
  texts_.reserve(size.text_bytes);
  for (int i = 0; i < root.Count(); ++i) rules_.push_back(&Build(*root.Items(i), true));
  ResolveReferences();
  error_names_.clear();
  error_messages_.clear();
  const int program = root.Find("program");
  if (program >= 0) program_ = rules_[static_cast<std::size_t>(program)];
}

TfsGrammarElement& TfsGrammar::Build(const TfsXMLItem& item, bool is_rule) {
  TfsGrammarElement& e = elements_.emplace_back();
  e.index = elements_.size() - 1;
  e.name = Keep(FoldCase(item.Name));
  e.kind = is_rule ? TfsGrammarKind::kRule : KindOf(e.name);
  const ElementAttributes attributes(item.Text);
  e.text = Keep(DecodedFolded(attributes.text));
  e.node = Keep(DecodedFolded(attributes.node));
  e.add = Keep(Decoded(attributes.add));
  e.addtext = Keep(Decoded(attributes.addtext));
  e.term = Decoded(attributes.term) == "1";
  const std::string skip = Decoded(attributes.skip);
  e.skip_blanks = skip != "0";
  e.loop_forgives = skip == "1";
  // switch, optional and the loops make no element of their own
  const bool control = e.kind > TfsGrammarKind::kSequence && e.kind <= TfsGrammarKind::kOptionalLoop;
  e.loads_units = !control && e.node == "uses";
  e.wraps = !control && !e.node.empty() && !e.loads_units;
  e.is_expr = e.node == "expr";
  e.plain_node = IsPlainName(e.node);
  e.plain_add = IsPlainName(e.add);
  e.error = ErrorText(Decoded(attributes.err));
  if (e.kind == TfsGrammarKind::kReference) references_.push_back(&e);
  // The children's places are taken before they are built, as theirs
  // come behind.
  const auto count = static_cast<std::size_t>(item.Count());
  const std::size_t first_child = child_links_.size();
  child_links_.resize(first_child + count);
  for (std::size_t i = 0; i < count; ++i)
    child_links_[first_child + i] = &Build(*item.Items(static_cast<int>(i)), false);
  e.children = TfsGrammarChildren(child_links_.data() + first_child, child_links_.data() + first_child + count);
  return e;
}

// Keeps a text for the elements to view.
std::string_view TfsGrammar::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (texts_.size() + text.size() > texts_.capacity()) return overflow_.emplace_back(text);
  const std::size_t at = texts_.size();
  texts_.append(text);
  return std::string_view(texts_).substr(at, text.size());
}

// The message of the errors entry named err (the first of that name,
// ignoring case); empty when there is none. Elements share a few names,
// so each is looked up once, and each message kept once.
std::string_view TfsGrammar::ErrorText(const std::string& err) {
  if (err.empty() || errors_ == nullptr) return {};
  int found = -2;
  for (const auto& [name, index] : error_names_) {
    if (name == err) {
      found = index;
      break;
    }
  }
  if (found == -2) {
    found = errors_->Find(err);
    error_names_.emplace_back(err, found);
  }
  if (found < 0) return {};
  if (error_messages_.size() <= static_cast<std::size_t>(found)) error_messages_.resize(static_cast<std::size_t>(found) + 1);
  std::string_view& message = error_messages_[static_cast<std::size_t>(found)];
  if (message.data() == nullptr) message = Keep(errors_->Items(found)->Prop("text"));
  return message;
}

// A reference names the first rule of that name, ignoring case.
void TfsGrammar::ResolveReferences() {
  std::unordered_map<std::string_view, const TfsGrammarElement*> first_rule;
  for (const TfsGrammarElement* rule : rules_) first_rule.emplace(rule->name, rule);
  for (TfsGrammarElement* reference : references_) {
    const auto found = first_rule.find(reference->name);
    if (found != first_rule.end()) reference->rule = found->second;
  }
  references_.clear();
}

}  // namespace kx
