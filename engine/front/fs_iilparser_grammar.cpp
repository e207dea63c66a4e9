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

}  // namespace

TfsGrammar::TfsGrammar(const TfsXMLItem& root) {
  const int parser = root.Find("parser");
  if (parser >= 0) {
    const TfsXMLItem* settings = root.Items(parser);
    const int errors = settings->Find("errors");
    if (errors >= 0) errors_ = settings->Items(errors);
  }
  for (int i = 0; i < root.Count(); ++i) rules_.push_back(&Build(*root.Items(i), true));
  ResolveReferences(root);
  const int program = root.Find("program");
  if (program >= 0) program_ = rules_[static_cast<std::size_t>(program)];
}

TfsGrammarElement& TfsGrammar::Build(const TfsXMLItem& item, bool is_rule) {
  TfsGrammarElement& e = elements_.emplace_back();
  e.index = elements_.size() - 1;
  e.name = FoldCase(item.Name);
  e.kind = is_rule ? TfsGrammarKind::kRule : KindOf(e.name);
  // Most elements of a grammar (sequences, switches, references) carry no
  // attribute at all.
  const bool has_attributes = !item.Text.empty();
  const auto prop = [&item, has_attributes](std::string_view name) {
    return has_attributes ? item.Prop(name) : std::string();
  };
  e.text = FoldCase(prop("text"));
  e.node = FoldCase(prop("node"));
  e.add = prop("add");
  e.addtext = prop("addtext");
  e.term = prop("term") == "1";
  const std::string skip = prop("skip");
  e.skip_blanks = skip != "0";
  e.loop_forgives = skip == "1";
  // switch, optional and the loops make no element of their own
  const bool control = e.kind > TfsGrammarKind::kSequence && e.kind <= TfsGrammarKind::kOptionalLoop;
  e.loads_units = !control && e.node == "uses";
  e.wraps = !control && !e.node.empty() && !e.loads_units;
  e.is_expr = e.node == "expr";
  e.plain_node = IsPlainName(e.node);
  e.plain_add = IsPlainName(e.add);
  const std::string err = prop("err");
  if (!err.empty() && errors_ != nullptr) {
    const int found = errors_->Find(err);
    if (found >= 0) e.error = errors_->Items(found)->Prop("text");
  }
  if (e.kind == TfsGrammarKind::kReference) {
    references_.push_back(&e);
    reference_names_.push_back(item.Name.str());
  }
  e.children.reserve(static_cast<std::size_t>(item.Count()));
  for (int i = 0; i < item.Count(); ++i) e.children.push_back(&Build(*item.Items(i), false));
  return e;
}

// A reference names the first rule of that name, ignoring case.
void TfsGrammar::ResolveReferences(const TfsXMLItem& root) {
  std::unordered_map<std::string, std::size_t> first_rule;
  for (int i = 0; i < root.Count(); ++i) first_rule.emplace(FoldCase(root.Items(i)->Name), static_cast<std::size_t>(i));
  for (std::size_t i = 0; i < references_.size(); ++i) {
    const auto found = first_rule.find(FoldCase(reference_names_[i]));
    if (found != first_rule.end()) references_[i]->rule = rules_[found->second];
  }
  references_.clear();
  reference_names_.clear();
}

}  // namespace kx
