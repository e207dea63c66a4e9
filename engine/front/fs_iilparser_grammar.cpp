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
  e.text = FoldCase(item.Prop("text"));
  e.node = FoldCase(item.Prop("node"));
  e.add = item.Prop("add");
  e.addtext = item.Prop("addtext");
  e.term = item.Prop("term") == "1";
  e.skip_blanks = item.Prop("skip") != "0";
  e.loop_forgives = item.Prop("skip") == "1";
  // switch, optional and the loops make no element of their own
  const bool control = e.kind > TfsGrammarKind::kSequence && e.kind <= TfsGrammarKind::kOptionalLoop;
  e.loads_units = !control && e.node == "uses";
  e.wraps = !control && !e.node.empty() && !e.loads_units;
  e.is_expr = e.node == "expr";
  e.plain_node = IsPlainName(e.node);
  e.plain_add = IsPlainName(e.add);
  const std::string err = item.Prop("err");
  if (!err.empty() && errors_ != nullptr) {
    const int found = errors_->Find(err);
    if (found >= 0) e.error = errors_->Items(found)->Prop("text");
  }
  if (e.kind == TfsGrammarKind::kReference) {
    references_.push_back(&e);
    reference_names_.push_back(item.Name.str());
  }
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

// --- prediction ---
//
// Only what a failing attempt does is predicted: with a lookahead outside an
// element's first set, every terminal that the attempt tries fails at once
// and every construct that may match empty matches empty, so the attempt
// consumes nothing and fails (unless the element itself may match empty).
// The elements such an attempt tries are its "descent": a sequence's
// children up to the first that cannot match empty, all of a switch's
// children, a reference's rule.

namespace kx {
namespace {

using Kind = TfsGrammarKind;

bool IsDigitByte(unsigned c) { return c >= '0' && c <= '9'; }

bool IsPunctByte(unsigned c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// The children in order, up to the first that cannot match empty.
template <class F>
void ForLeadingChildren(const TfsGrammarElement& e, F&& visit) {
  for (const TfsGrammarElement* child : e.children) {
    visit(*child);
    if (!child->nullable) return;
  }
}

// A reference matches its rule and then, like a sequence, its own children.
template <class F>
void ForDescent(const TfsGrammarElement& e, F&& visit) {
  switch (e.kind) {
    case Kind::kReference:
      if (e.rule == nullptr) return;
      visit(*e.rule);
      if (e.rule->nullable) ForLeadingChildren(e, visit);
      return;
    case Kind::kSwitch:
    case Kind::kOptionalSwitch:
      for (const TfsGrammarElement* child : e.children) visit(*child);
      return;
    case Kind::kRule:
    case Kind::kSequence:
    case Kind::kOptional:
    case Kind::kLoop:
    case Kind::kOptionalLoop:
      ForLeadingChildren(e, visit);
      return;
    default:  // terminals: their children are tried only after a match
      return;
  }
}

bool ChildrenNullable(const TfsGrammarElement& e) {
  for (const TfsGrammarElement* child : e.children)
    if (!child->nullable) return false;
  return true;
}

}  // namespace

void TfsGrammar::Predict(const TfsParser& tokenizer) {
  PredictedFor& last = predicted_for_;
  if (last.done && last.identchars == tokenizer.identchars && last.hexsequence == tokenizer.hexsequence &&
      last.stringquotes == tokenizer.stringquotes && last.reserved == tokenizer.ReservedWords())
    return;
  last.done = true;
  last.identchars = tokenizer.identchars;
  last.hexsequence = tokenizer.hexsequence;
  last.stringquotes = tokenizer.stringquotes;
  last.reserved = tokenizer.ReservedWords();
  for (TfsGrammarElement& e : elements_) {
    e.nullable = false;
    e.first.reset();
    e.predictable = true;
    e.may_record = false;
    e.quiet_empty = false;
    e.fail_depth = 0;
  }
  ComputeNullable();
  ComputeFirst(tokenizer);
  ComputeFailDepths();
  for (TfsGrammarElement& e : elements_) {
    e.foreseeable_later = e.predictable && (!e.nullable || e.quiet_empty) && e.fail_depth < kUnbounded;
    e.foreseeable = e.foreseeable_later && !e.may_record;
    e.transparent = e.kind == Kind::kReference && e.rule != nullptr && e.children.empty() && !e.wraps &&
                    !e.loads_units && e.add.empty() && e.error.empty();
  }
}

// Whether an element may match without consuming: terminals never do; a
// switch without children, an optional part and an optional loop always do.
void TfsGrammar::ComputeNullable() {
  for (bool changed = true; changed;) {
    changed = false;
    for (TfsGrammarElement& e : elements_) {
      if (e.nullable) continue;
      bool nullable = false;
      switch (e.kind) {
        case Kind::kReference:
          nullable = e.rule != nullptr && e.rule->nullable && ChildrenNullable(e);
          break;
        case Kind::kSwitch:
          nullable = e.children.empty();
          for (const TfsGrammarElement* child : e.children) nullable = nullable || child->nullable;
          break;
        case Kind::kOptionalSwitch:
        case Kind::kOptional:
        case Kind::kOptionalLoop:
          nullable = true;
          break;
        case Kind::kRule:
        case Kind::kSequence:
        case Kind::kLoop:
          nullable = ChildrenNullable(e);
          break;
        default:
          break;
      }
      if (nullable) {
        e.nullable = true;
        changed = true;
      }
    }
  }
}

// The lookaheads at which a terminal can match. Reserved words have classes
// of their own, so a byte that can begin a word stands for the unreserved
// words only; whatever else can begin with such a byte takes the reserved
// classes too.
TfsLookaheadSet TfsGrammar::TerminalFirst(const TfsGrammarElement& e, const TfsParser& tokenizer) const {
  TfsLookaheadSet set;
  const std::vector<std::string>& reserved = tokenizer.ReservedWords();
  const std::size_t classes = std::min<std::size_t>(reserved.size(), kMaxReservedClasses);
  auto word_start = [&tokenizer](unsigned c) { return tokenizer.identchars.test(c) && !IsDigitByte(c); };
  auto all_reserved = [&] {
    for (std::size_t i = 0; i < classes; ++i) set.set(kReservedClass + i);
  };
  auto add_byte = [&](unsigned c) {
    set.set(c);
    if (word_start(c)) all_reserved();
  };
  auto all_words = [&] {
    for (unsigned c = 0; c < 256; ++c)
      if (word_start(c)) set.set(c);
    all_reserved();
  };
  switch (e.kind) {
    case Kind::kChar:
      if (e.text.empty() || !IsAscii(e.text)) {
        for (unsigned c = 0; c < 256; ++c)
          if (IsPunctByte(c)) add_byte(c);
      } else if (e.text.size() == 1 && IsPunctByte(static_cast<unsigned char>(e.text[0]))) {
        add_byte(static_cast<unsigned char>(e.text[0]));
      }
      break;
    case Kind::kIdent:
      for (unsigned c = 0; c < 256; ++c)
        if (word_start(c)) set.set(c);
      break;
    case Kind::kKeyword:
      if (e.text.empty() || !IsAscii(e.text)) {
        all_words();
        break;
      }
      set.set(static_cast<unsigned char>(AsciiLowerChar(e.text[0])));
      set.set(static_cast<unsigned char>(AsciiUpperChar(e.text[0])));
      for (unsigned c = 0x80; c < 256; ++c) set.set(c);
      for (std::size_t i = 0; i < classes; ++i)
        if (!IsAscii(reserved[i]) || SameText(reserved[i], e.text)) set.set(kReservedClass + i);
      break;
    case Kind::kNumber:
      for (unsigned c = '0'; c <= '9'; ++c) add_byte(c);
      if (!tokenizer.hexsequence.empty()) add_byte(static_cast<unsigned char>(tokenizer.hexsequence[0]));
      break;
    case Kind::kString:
      if (!tokenizer.stringquotes.empty()) add_byte(static_cast<unsigned char>(tokenizer.stringquotes[0]));
      add_byte('#');
      break;
    case Kind::kEol:
      add_byte(13);
      add_byte(10);
      break;
    default:
      break;
  }
  return set;
}

// First sets, and whether a failing attempt may record an error or do
// anything that prediction could not repeat: raw characters and bracketed
// text (read without skipping blanks), uses clauses (they load units) and
// references to missing rules (they raise).
void TfsGrammar::ComputeFirst(const TfsParser& tokenizer) {
  for (TfsGrammarElement& e : elements_) {
    if (e.kind == Kind::kFrString || (e.kind == Kind::kChar && !e.skip_blanks) || e.loads_units ||
        (e.kind == Kind::kReference && e.rule == nullptr))
      e.predictable = false;
    if (e.IsTerminal() || e.kind == Kind::kEol) e.first = TerminalFirst(e, tokenizer);
    // Terminals, references and switches record their own err when they
    // fail; the other constructs fail only through their children.
    const bool records_own = e.IsTerminal() || e.kind == Kind::kEol || e.kind == Kind::kReference ||
                             e.kind == Kind::kSwitch;
    e.may_record = records_own && !e.error.empty();
    // Control elements write nothing of their own; the others write their
    // node, their add or their units even when they match empty.
    const bool control = e.kind >= Kind::kSwitch && e.kind <= Kind::kOptionalLoop;
    e.quiet_empty = control || !(e.wraps || e.loads_units || !e.add.empty());
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (TfsGrammarElement& e : elements_) {
      TfsLookaheadSet first = e.first;
      bool predictable = e.predictable;
      bool may_record = e.may_record;
      bool quiet_empty = e.quiet_empty;
      ForDescent(e, [&](const TfsGrammarElement& child) {
        first |= child.first;
        predictable = predictable && child.predictable;
        may_record = may_record || child.may_record;
        // A child that cannot match empty fails there and leaves nothing.
        quiet_empty = quiet_empty && (!child.nullable || child.quiet_empty);
      });
      // A loop whose body matches empty goes on when its separator follows.
      if ((e.kind == Kind::kLoop || e.kind == Kind::kOptionalLoop) && !e.text.empty() && ChildrenNullable(e)) {
        TfsGrammarElement separator;
        separator.kind = Kind::kChar;
        separator.text = e.text;
        first |= TerminalFirst(separator, tokenizer);
      }
      if (first != e.first || predictable != e.predictable || may_record != e.may_record ||
          quiet_empty != e.quiet_empty) {
        e.first = first;
        e.predictable = predictable;
        e.may_record = may_record;
        e.quiet_empty = quiet_empty;
        changed = true;
      }
    }
  }
}

// The deepest nesting that a failing attempt reaches below each element;
// kUnbounded on a cycle (a rule that can reach itself without consuming).
// A depth-first walk with its own stack, so that no chain of rules in a
// grammar can exhaust the native one.
void TfsGrammar::ComputeFailDepths() {
  enum : char { kNotSeen, kOpen, kDone };
  std::vector<char> state(elements_.size(), kNotSeen);
  struct Frame {
    TfsGrammarElement* element;
    std::vector<const TfsGrammarElement*> descent;
    std::size_t next = 0;
    int depth = 0;
  };
  const auto deeper = [](int below) { return below >= kUnbounded ? kUnbounded : below + 1; };
  const auto open = [&state](std::vector<Frame>& stack, TfsGrammarElement& e) {
    state[e.index] = kOpen;
    Frame& frame = stack.emplace_back();
    frame.element = &e;
    ForDescent(e, [&frame](const TfsGrammarElement& child) { frame.descent.push_back(&child); });
  };
  std::vector<Frame> stack;
  for (TfsGrammarElement& root : elements_) {
    if (state[root.index] != kNotSeen) continue;
    open(stack, root);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.descent.size()) {
        auto& child = const_cast<TfsGrammarElement&>(*top.descent[top.next++]);
        if (state[child.index] == kDone)
          top.depth = std::max(top.depth, deeper(child.fail_depth));
        else if (state[child.index] == kOpen)
          top.depth = kUnbounded;
        else
          open(stack, child);  // top is not used again before it is back on top
        continue;
      }
      top.element->fail_depth = top.depth;
      state[top.element->index] = kDone;
      const int below = top.depth;
      stack.pop_back();
      if (!stack.empty()) stack.back().depth = std::max(stack.back().depth, deeper(below));
    }
  }
}

}  // namespace kx
