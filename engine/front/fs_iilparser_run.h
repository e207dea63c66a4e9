// One run of TfsILParser::BuildSyntaxTree: the output list, the recorded
// error and the matching of grammar elements. Private to the parser's
// sources.
//
// The output is a list of entries, one per tag of the syntax tree, that
// hold positions and views instead of text: a tag's text is made only for
// the entries that survive to the finished tree. Every failed element leaves
// the list and the tokenizer as they were when it started, so backtracking
// is a truncation. An element that wraps its output in a node reserves the
// entry for its opening tag when it starts and fills it when it succeeds,
// so wrapping never moves the entries already written.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_iilparser_grammar.h"
#include "engine/front/fs_largeblock.h"

namespace kx {

// One tag of the output. Four words: a run keeps one per tag of the tree,
// failed attempts included, so the entries are packed (an opening tag has
// no value, a leaf no end).
struct TfsOutputEntry {
  enum class Kind : std::uint8_t {
    kOpen,   // <name pos="P"> (expr: also pos1="END")
    kClose,  // </name>
    kLeaf,   // <name text="VALUE" pos="P"/>
    kLine,   // value is a finished line of XML text (used units); empty:
             // an opening tag not yet filled in
  };

  // Points into the grammar or a literal.
  std::string_view name() const { return {name_data_, name_size_}; }
  void set_name(std::string_view name) {
    name_data_ = name.data();
    name_size_ = Narrow(name.size());
  }
  // kLeaf: unescaped; kLine: the line. Points into the source, the grammar
  // or text the run owns.
  std::string_view value() const {
    return kind == Kind::kOpen ? std::string_view() : std::string_view(value_data_, end_or_value_size_);
  }
  void set_value(std::string_view value) {
    value_data_ = value.data();
    end_or_value_size_ = Narrow(value.size());
  }
  // kOpen: where pos1 points.
  int end() const { return static_cast<int>(end_or_value_size_); }
  void set_end(int end) { end_or_value_size_ = static_cast<std::uint32_t>(end); }
  // kOpen, once the output is complete: the number of its children, counted
  // by the tree builder in the room of the value an opening tag has not.
  int children() const { return static_cast<int>(child_count_); }
  void set_children(int count) { child_count_ = static_cast<std::uint32_t>(count); }

  int pos = 0;
  Kind kind = Kind::kLine;
  // kOpen: pos is where the element began; its first token is looked up
  // when the tag is written, unless pos_is_token.
  bool pos_is_token = false;
  bool has_end = false;  // kOpen: pos1 from end
  bool plain = true;     // the name needs no care from the XML reader

 private:
  static std::uint32_t Narrow(std::size_t size);

  const char* name_data_ = nullptr;
  union {
    const char* value_data_ = nullptr;  // all but kOpen
    std::uint32_t child_count_;         // kOpen
  };
  std::uint32_t name_size_ = 0;
  std::uint32_t end_or_value_size_ = 0;
};

// The output entries of a run, in chunks: entries never move, so a
// reference to one stays good while more are added, and the tree builder
// gives back each chunk it has passed, so the list and the tree it becomes
// are never both whole in memory. The chunks double from kFirstChunk
// entries up to one large block each (a small text takes little, a big one
// few page faults). Shrinking (a failed element's output going) keeps the
// chunks for what comes next.
class TfsOutputList {
 public:
  TfsOutputList() = default;
  ~TfsOutputList();
  TfsOutputList(const TfsOutputList&) = delete;
  TfsOutputList& operator=(const TfsOutputList&) = delete;
  // Takes the chunks over: the entries stay where they are.
  TfsOutputList(TfsOutputList&& other) noexcept
      : chunks_(std::move(other.chunks_)),
        size_(other.size_),
        tail_(other.tail_),
        tail_first_(other.tail_first_),
        tail_size_(other.tail_size_),
        prepared_end_(other.prepared_end_),
        read_(other.read_),
        read_first_(other.read_first_),
        read_size_(other.read_size_) {
    other.read_ = nullptr;
    other.read_first_ = 0;
    other.read_size_ = 0;
    other.chunks_.clear();
    other.size_ = 0;
    other.tail_ = nullptr;
    other.tail_first_ = 0;
    other.tail_size_ = 0;
    other.prepared_end_ = 0;
  }

  std::size_t size() const { return size_; }
  TfsOutputEntry& operator[](std::size_t i) const {
    if (i - tail_first_ < tail_size_) return tail_[i - tail_first_];
    if (i - read_first_ < read_size_) return read_[i - read_first_];
    return Seek(i);
  }
  // A new entry at the end, as TfsOutputEntry{} makes it.
  TfsOutputEntry& emplace_back() {
    if (size_ - tail_first_ >= tail_size_) FindTail();
    if (size_ >= prepared_end_) PrepareAhead();
    return *new (&tail_[size_++ - tail_first_]) TfsOutputEntry();
  }
  // Keeps the first `size` entries (never more than there are).
  void resize(std::size_t size) { size_ = size < size_ ? size : size_; }
  // Gives back the memory of the entries before `index`, whole chunks and
  // the pages of the chunk it lies in: the caller reads none of them again
  // and adds no more entries.
  void ReleaseBefore(std::size_t index);
  // Gives back the whole pages that hold only entries in [from, to), which
  // the caller reads no more (the entries themselves stay counted).
  void Discard(std::size_t from, std::size_t to);
  // Gives back the pages faulted in ahead behind the last entry: once the
  // list is complete, nothing is added there.
  void DiscardAhead() {
    if (prepared_end_ > size_) Discard(size_, prepared_end_);
    prepared_end_ = size_;
  }

 private:
  static constexpr std::size_t kFirstShift = 11;  // kFirstChunk = 2048 entries
  static constexpr std::size_t kFirstChunk = std::size_t{1} << kFirstShift;
  static constexpr std::size_t kLastShift = 16;  // 65536 entries: one large block
  static_assert(sizeof(TfsOutputEntry) << kLastShift == kLargeBlockSize);
  struct Place {
    std::size_t chunk;
    std::size_t offset;
  };
  // Chunk 0 holds entries [0, kFirstChunk), chunk j up to the largest size
  // [kFirstChunk << (j - 1), kFirstChunk << j), every later one 1 << kLastShift.
  static Place PlaceOf(std::size_t i) {
    if (i >> kLastShift) return {(kLastShift - kFirstShift) + (i >> kLastShift), i & ((std::size_t{1} << kLastShift) - 1)};
    const std::size_t j = static_cast<std::size_t>(std::bit_width(i >> kFirstShift));
    return {j, j == 0 ? i : i - (kFirstChunk << (j - 1))};
  }
  static std::size_t ChunkSize(std::size_t j) {
    if (j == 0) return kFirstChunk;
    return j <= kLastShift - kFirstShift ? kFirstChunk << (j - 1) : std::size_t{1} << kLastShift;
  }
  void AddChunk();
  // Faults in the pages of the tail from entry size_ on, kPrepareEntries
  // at a time: the list fills page after page, and one call for many
  // pages costs less than a fault for each.
  static constexpr std::size_t kPrepareEntries = (std::size_t{64} << 10) / sizeof(TfsOutputEntry);
  void PrepareAhead();
  // The entry at i, through the chunk it lies in, which becomes the one
  // read from: the tree builder reads the list front to back.
  TfsOutputEntry& Seek(std::size_t i) const {
    const Place at = PlaceOf(i);
    read_ = chunks_[at.chunk];
    read_first_ = i - at.offset;
    read_size_ = ChunkSize(at.chunk);
    return read_[at.offset];
  }
  // Makes the chunk that entry size_ falls in the tail, adding it when new.
  void FindTail() {
    const Place at = PlaceOf(size_);
    if (at.chunk == chunks_.size()) AddChunk();
    tail_ = chunks_[at.chunk];
    tail_first_ = size_ - at.offset;
    tail_size_ = ChunkSize(at.chunk);
  }

  std::vector<TfsOutputEntry*> chunks_;  // owned; null once given back
  std::size_t size_ = 0;
  // The chunk entries are added to, most of the time: entries
  // [tail_first_, tail_first_ + tail_size_) are tail_[0 ..).
  TfsOutputEntry* tail_ = nullptr;
  std::size_t tail_first_ = 0;
  std::size_t tail_size_ = 0;
  // Entries below it have their pages faulted in (PrepareAhead).
  std::size_t prepared_end_ = 0;
  // The chunk read from last, away from the tail (Seek), as the tail:
  // entries [read_first_, read_first_ + read_size_) are read_[0 ..).
  mutable TfsOutputEntry* read_ = nullptr;
  mutable std::size_t read_first_ = 0;
  mutable std::size_t read_size_ = 0;
};

class TfsILParser::Run {
 public:
  explicit Run(TfsILParser& parser);

  // Matches the start rule at the tokenizer's position. True when it matched
  // and no error was recorded.
  bool MatchProgram(const TfsGrammarElement& program);

  // The tree that the output stands for: <program> holding the output.
  // With a deferral, the parts it lets wait are left out and handed, with
  // the output they need, to `deferred` (null when nothing was left out).
  std::unique_ptr<TfsXMLDocument> BuildTree(const TfsTreeDeferral* deferral,
                                            std::unique_ptr<DeferredTree>& deferred);

  // The first recorded error, its line:column and, for an error in a used
  // unit, the unit's name. All empty when none was recorded.
  const std::string& Message() const { return message_; }
  const std::string& Position() const { return position_; }
  const std::string& ErrorUnit() const { return error_unit_; }
  bool TooDeep() const { return too_deep_; }

 private:
  using Entry = TfsOutputEntry;

  // Every attempt at an element goes through Match: answered by Foresee
  // when it can, else made by MatchElement.
  bool Match(const TfsGrammarElement& e) {
    if (predict_) {
      const Foresight foresight = Foresee(e);
      if (foresight != Foresight::kAttempt) return foresight == Foresight::kMatchesEmpty;
    }
    return MatchElement(e);
  }
  bool MatchElement(const TfsGrammarElement& e);
  // Parts of MatchElement, in its frame: each level of nesting costs one.
  [[gnu::always_inline]] bool MatchBody(const TfsGrammarElement& e, int start, std::size_t start_line);
  // Out of line (noinline) so that the frames of the recursion stay small.
  [[gnu::noinline]] bool MatchTerminal(const TfsGrammarElement& e, int start, std::size_t start_line);
  [[gnu::always_inline]] bool MatchChildren(const TfsGrammarElement& e);
  bool MatchSwitch(const TfsGrammarElement& e, int start);
  bool MatchOptional(const TfsGrammarElement& e, int start);
  bool MatchLoop(const TfsGrammarElement& e, int start);
  std::string_view TakeToken(const TfsGrammarElement& e);
  std::string_view TakeWordAt(int first);
  bool TokenFits(const TfsGrammarElement& e, std::string_view token) const;
  // What an attempt at e would come to when nothing of its first set
  // stands here (see TfsGrammarElement::first): failing, or matching empty
  // without output. Asked before the attempt's own level of nesting is
  // counted.
  enum class Foresight { kAttempt, kFails, kMatchesEmpty };
  Foresight Foresee(const TfsGrammarElement& e) {
    if (!(message_.empty() ? e.foreseeable : e.foreseeable_later) || too_deep_) return Foresight::kAttempt;
    if (depth_ + 1 + e.fail_depth > kMaxNesting) return Foresight::kAttempt;
    // A lookahead is below kReservedClass + kMaxReservedClasses, the size of the set.
    if (e.first[static_cast<std::size_t>(LookaheadAt(tokenizer_.Position()))]) return Foresight::kAttempt;
    return e.nullable ? Foresight::kMatchesEmpty : Foresight::kFails;
  }
  TfsLookahead LookaheadAt(int position) {
    const std::int16_t known = lookahead_[static_cast<std::size_t>(position)];
    return known >= 0 ? known : ReadLookahead(position);
  }
  [[gnu::noinline]] TfsLookahead ReadLookahead(int position);

  void CloseElement(const TfsGrammarElement& e, int start, std::size_t start_line);
  void EmitAdd(const TfsGrammarElement& e, std::string_view token);
  [[gnu::noinline]] void EmitBracketCall(std::string_view raw_text);
  std::string_view Keep(std::string text);  // owned until the run ends
  [[gnu::noinline]] void RecordSyntaxError(const TfsGrammarElement& e, int start);
  [[gnu::noinline]] void RecordTooDeep();
  void ForgiveError();
  void RecordLoopError(const TfsGrammarElement& e, int position);
  std::string FirstTokenPosition(int start);
  int FirstTokenStart(int start);  // where the first token at or behind start begins

  // Writing the output (fs_iilparser_tree.cpp).
  std::string TagText(const Entry& entry);  // the entry as a line of XML
  std::string_view AttributeText(const Entry& entry);  // good until the next call
  std::unique_ptr<TfsXMLDocument> BuildTreeDirectly(const TfsTreeDeferral* deferral,
                                                    std::unique_ptr<DeferredTree>& deferred);
  std::unique_ptr<TfsXMLDocument> BuildTreeFromText();

  // Units (fs_iilparser_units.cpp).
  [[gnu::noinline]] void LoadUsedUnits(std::size_t start_line);
  void LoadUnit(const std::string& name);
  std::string UnitSource(const std::string& name);

  TfsILParser& parser_;
  TfsParser& tokenizer_;
  const bool predict_;
  int depth_;
  TfsOutputList out_;
  std::deque<std::string> owned_;  // texts that entries point to (deque: they stay put)
  std::string token_;  // the last number or string taken
  std::string scratch_;  // AttributeText's buffer
  std::string message_;
  std::string position_;
  std::string error_unit_;
  bool term_ = false;
  bool too_deep_ = false;
  // Per position of the text (1 .. size + 1), once known: where the next
  // token begins and its lookahead; -1 while unknown.
  std::vector<int, TfsLargeAllocator<int>> token_start_;
  std::vector<std::int16_t, TfsLargeAllocator<std::int16_t>> lookahead_;
  // The word whose lookahead was read last: where it begins and ends.
  int word_start_ = -1;
  int word_end_ = -1;
};

// The parts of a syntax tree that BuildTree left for later: for each, the
// element they belong to and the run's output entries that stand for its
// missing children, with the texts the entries point to. Entries are given
// back as the parts before them are built. The elements are not owned: a
// deferred element stays in its tree until it is complete.
class TfsILParser::DeferredTree {
 public:
  DeferredTree(TfsParser& tokenizer, TfsOutputList entries, std::deque<std::string> texts);

  // Entries [from, close) are the children element still lacks; close is
  // the index of its closing entry.
  void Defer(TfsXMLItem& element, std::size_t from, std::size_t close);
  // Builds what element lacks, when it is deferred.
  void Complete(const TfsXMLItem& element);
  void CompleteAll();
  bool Done() const { return first_ == parts_.size(); }
  // The first entry that a part still waiting needs (all: none is).
  std::size_t FirstNeeded() const;
  void ReleaseUnneeded() { entries_.ReleaseBefore(FirstNeeded()); }
  // Gives back the entries between the parts (and behind the last), which
  // only the first pass read.
  void DiscardBetweenParts();

 private:
  struct Part {
    TfsXMLItem* element;  // not owned
    std::size_t from;
    std::size_t close;
    bool built;
  };
  void Build(Part& part);

  TfsParser& tokenizer_;
  TfsOutputList entries_;
  std::deque<std::string> texts_;  // entries point into them
  std::vector<Part> parts_;        // in document order
  std::size_t first_ = 0;          // parts_ before it are built
  std::string scratch_;            // attribute texts
};

}  // namespace kx
