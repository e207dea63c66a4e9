// Prediction (TfsGrammar::Predict).
//
// Only what a failing attempt does is predicted: with a lookahead outside an
// element's first set, every terminal that the attempt tries fails at once
// and every construct that may match empty matches empty, so the attempt
// consumes nothing and fails (unless the element itself may match empty).
// The elements such an attempt tries are its "descent": a sequence's
// children up to the first that cannot match empty, all of a switch's
// children, a reference's rule.
//
// Every property below flows from an element's descent to the element, so
// the elements are visited once in an order that puts each behind its
// descent; only a grammar with a cycle (a rule that reaches itself without
// consuming) needs further rounds until nothing changes.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/front/fs_iilparser_grammar.h"
#include "engine/front/fs_iparser.h"
#include "platform/text/ansi.h"

namespace kx {
namespace {

using Kind = TfsGrammarKind;

bool IsDigitByte(unsigned c) { return c >= '0' && c <= '9'; }

bool IsPunctByte(unsigned c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

bool ChildrenNullable(const TfsGrammarElement& e) {
  for (const TfsGrammarElement* child : e.children)
    if (!child->nullable) return false;
  return true;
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

// The lookaheads that terminals stand for under one set of tokenizer
// settings. Reserved words have classes of their own, so a byte that can
// begin a word stands for the unreserved words only; whatever else can
// begin with such a byte takes the reserved classes too.
class TerminalLookaheads {
 public:
  explicit TerminalLookaheads(const TfsParser& tokenizer) : tokenizer_(tokenizer) {
    const std::vector<std::string>& reserved = tokenizer.ReservedWords();
    const std::size_t classes = std::min<std::size_t>(reserved.size(), kMaxReservedClasses);
    lower_reserved_.resize(classes);
    for (std::size_t i = 0; i < classes; ++i) {
      reserved_.set(kReservedClass + i);
      if (IsAscii(reserved[i]))
        lower_reserved_[i] = LowerCase(reserved[i]);
      else
        non_ascii_reserved_.set(kReservedClass + i);
    }
    for (unsigned c = 0; c < 256; ++c) {
      if (WordStart(c)) word_bytes_.set(c);
      if (IsPunctByte(c)) any_punct_ |= Byte(c);
      if (c >= 0x80) high_bytes_.set(c);
    }
  }

  // The lookaheads at which a terminal of this kind and lower-case text
  // can match.
  TfsLookaheadSet Of(Kind kind, std::string_view text) const {
    TfsLookaheadSet set;
    switch (kind) {
      case Kind::kChar:
        if (text.empty() || !IsAscii(text)) return any_punct_;
        if (text.size() == 1 && IsPunctByte(static_cast<unsigned char>(text[0])))
          return Byte(static_cast<unsigned char>(text[0]));
        return set;
      case Kind::kIdent:
        return word_bytes_;
      case Kind::kKeyword:
        if (text.empty() || !IsAscii(text)) return word_bytes_ | reserved_;
        set = high_bytes_ | non_ascii_reserved_;
        set.set(static_cast<unsigned char>(AsciiLowerChar(text[0])));
        set.set(static_cast<unsigned char>(AsciiUpperChar(text[0])));
        for (std::size_t i = 0; i < lower_reserved_.size(); ++i)
          if (lower_reserved_[i] == text) set.set(kReservedClass + i);
        return set;
      case Kind::kNumber:
        for (unsigned c = '0'; c <= '9'; ++c) set |= Byte(c);
        if (!tokenizer_.hexsequence.empty()) set |= Byte(static_cast<unsigned char>(tokenizer_.hexsequence[0]));
        return set;
      case Kind::kString:
        if (!tokenizer_.stringquotes.empty()) set |= Byte(static_cast<unsigned char>(tokenizer_.stringquotes[0]));
        return set | Byte('#');
      case Kind::kEol:
        return Byte(13) | Byte(10);
      default:
        return set;
    }
  }

 private:
  bool WordStart(unsigned c) const { return tokenizer_.identchars.test(c) && !IsDigitByte(c); }
  TfsLookaheadSet Byte(unsigned c) const {
    TfsLookaheadSet set = WordStart(c) ? reserved_ : TfsLookaheadSet();
    set.set(c);
    return set;
  }

  const TfsParser& tokenizer_;
  TfsLookaheadSet reserved_;            // every reserved-word class
  TfsLookaheadSet non_ascii_reserved_;  // the classes of reserved words that are not ASCII
  TfsLookaheadSet word_bytes_;          // the bytes that can begin a word
  TfsLookaheadSet high_bytes_;          // 0x80 .. 0xFF
  TfsLookaheadSet any_punct_;           // any punctuation character
  std::vector<std::string> lower_reserved_;  // ASCII reserved words in lower case; others empty
};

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
  CollectDescents();
  bool cyclic = false;
  const std::vector<TfsGrammarElement*> order = OrderByDescent(cyclic);
  ComputeFirst(tokenizer, order, cyclic);
  for (TfsGrammarElement& e : elements_) {
    e.foreseeable_later = e.predictable && (!e.nullable || e.quiet_empty) && e.fail_depth < kUnbounded;
    e.foreseeable = e.foreseeable_later && !e.may_record;
    const bool plain = !e.wraps && !e.loads_units && e.add.empty() && e.error.empty();
    e.passes_to = nullptr;
    if (plain && e.kind == Kind::kReference && e.children.empty()) e.passes_to = e.rule;
    if (plain && (e.kind == Kind::kRule || e.kind == Kind::kSequence) && e.children.size() == 1)
      e.passes_to = e.children.front();
  }
}

// Whether an element may match without consuming: terminals never do; a
// switch without children, an optional part and an optional loop always do.
// Children stand behind their parents in the element list, so walking it
// backwards settles all but the references to rules further down in one
// round.
void TfsGrammar::ComputeNullable() {
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
      TfsGrammarElement& e = *it;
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

// Depends on nullable, so made once that is known.
void TfsGrammar::CollectDescents() {
  descents_.clear();
  descent_start_.clear();
  descent_start_.reserve(elements_.size() + 1);
  for (const TfsGrammarElement& e : elements_) {
    descent_start_.push_back(descents_.size());
    ForDescent(e, [this](const TfsGrammarElement& child) { descents_.push_back(&child); });
  }
  descent_start_.push_back(descents_.size());
}

// A depth-first walk with its own stack, so that no chain of rules in a
// grammar can exhaust the native one. An element is done when its whole
// descent is: that is the order. The fail depth is the deepest nesting that
// a failing attempt reaches below an element; kUnbounded on a cycle.
std::vector<TfsGrammarElement*> TfsGrammar::OrderByDescent(bool& cyclic) {
  enum : char { kNotSeen, kOpen, kDone };
  std::vector<char> state(elements_.size(), kNotSeen);
  struct Frame {
    TfsGrammarElement* element;
    std::size_t next = 0;
    int depth = 0;
  };
  const auto deeper = [](int below) { return below >= kUnbounded ? kUnbounded : below + 1; };
  std::vector<TfsGrammarElement*> order;
  order.reserve(elements_.size());
  std::vector<Frame> stack;
  const auto open = [&](TfsGrammarElement& e) {
    state[e.index] = kOpen;
    stack.push_back(Frame{&e});
  };
  cyclic = false;
  for (TfsGrammarElement& root : elements_) {
    if (state[root.index] != kNotSeen) continue;
    open(root);
    while (!stack.empty()) {
      Frame& top = stack.back();
      const std::span<const TfsGrammarElement* const> descent = Descent(*top.element);
      if (top.next < descent.size()) {
        // The elements are the grammar's own, only read through const here.
        auto& child = const_cast<TfsGrammarElement&>(*descent[top.next++]);
        if (state[child.index] == kDone) {
          top.depth = std::max(top.depth, deeper(child.fail_depth));
        } else if (state[child.index] == kOpen) {
          top.depth = kUnbounded;
          cyclic = true;
        } else {
          open(child);  // top is not used again before it is back on top
        }
        continue;
      }
      top.element->fail_depth = top.depth;
      state[top.element->index] = kDone;
      order.push_back(top.element);
      const int below = top.depth;
      stack.pop_back();
      if (!stack.empty()) stack.back().depth = std::max(stack.back().depth, deeper(below));
    }
  }
  return order;
}

// First sets, and whether a failing attempt may record an error or do
// anything that prediction could not repeat: raw characters and bracketed
// text (read without skipping blanks), uses clauses (they load units) and
// references to missing rules (they raise).
void TfsGrammar::ComputeFirst(const TfsParser& tokenizer, const std::vector<TfsGrammarElement*>& order,
                              bool cyclic) {
  const TerminalLookaheads terminals(tokenizer);
  for (TfsGrammarElement& e : elements_) {
    if (e.kind == Kind::kFrString || (e.kind == Kind::kChar && !e.skip_blanks) || e.loads_units ||
        (e.kind == Kind::kReference && e.rule == nullptr))
      e.predictable = false;
    if (e.IsTerminal() || e.kind == Kind::kEol) e.first = terminals.Of(e.kind, e.text);
    // A loop whose body matches empty goes on when its separator follows.
    if ((e.kind == Kind::kLoop || e.kind == Kind::kOptionalLoop) && !e.text.empty() && ChildrenNullable(e))
      e.first |= terminals.Of(Kind::kChar, e.text);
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
  for (bool changed = true; changed; changed = changed && cyclic) {
    changed = false;
    for (TfsGrammarElement* element : order) {
      TfsGrammarElement& e = *element;
      TfsLookaheadSet first = e.first;
      bool predictable = e.predictable;
      bool may_record = e.may_record;
      bool quiet_empty = e.quiet_empty;
      for (const TfsGrammarElement* child : Descent(e)) {
        first |= child->first;
        predictable = predictable && child->predictable;
        may_record = may_record || child->may_record;
        // A child that cannot match empty fails there and leaves nothing.
        quiet_empty = quiet_empty && (!child->nullable || child->quiet_empty);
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

}  // namespace kx
