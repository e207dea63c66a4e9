// Turning the output entries of a run into the syntax tree
// (TfsILParser::Run).
//
// The tree is what the XML reader would make of the output written as text:
//   <?xml version="1.0"?> <program> entry... </program>
// one tag per entry. Entries whose names the reader takes as they are become
// elements directly; anything else (the text of used units, odd names from
// a grammar) is written out and read back, so that every grammar gets the
// reader's answer, its errors included.
#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/front/fs_iilparser_run.h"
#include "engine/front/fs_xml.h"
#include "platform/classes/stream.h"

namespace kx {
namespace {

// EscapeXmlText written at out; at most five characters per character.
char* PutEscaped(char* out, std::string_view value) {
  for (const char c : value) {
    if (const char* reference = XmlEscapeOf(c)) {
      std::memcpy(out, reference, kXmlEscapeWidth);
      out += kXmlEscapeWidth;
    } else {
      *out++ = c;
    }
  }
  return out;
}

// How often (in entries) the tree builder gives back the output it has
// passed.
constexpr std::size_t kReleaseEvery = 1024;

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

// --- TfsOutputList ---

TfsOutputList::~TfsOutputList() { ReleaseBefore(std::numeric_limits<std::size_t>::max()); }

void TfsOutputList::AddChunk() {
  const std::size_t bytes = ChunkSize(chunks_.size()) * sizeof(TfsOutputEntry);
  chunks_.reserve(chunks_.size() + 1);  // so that the push cannot fail and lose the chunk
  chunks_.push_back(static_cast<TfsOutputEntry*>(AllocateLarge(bytes, TfsLargeFill::kSlowly)));
}

void TfsOutputList::PrepareAhead() {
  const std::size_t from = size_ - tail_first_;
  const std::size_t to = std::min(from + kPrepareEntries, tail_size_);
  PrepareLarge(tail_, from * sizeof(TfsOutputEntry), to * sizeof(TfsOutputEntry));
  prepared_end_ = tail_first_ + to;
}

void TfsOutputList::ReleaseBefore(std::size_t index) {
  std::size_t begin = 0;
  for (std::size_t j = 0; j < chunks_.size(); ++j) {
    const std::size_t end = begin + ChunkSize(j);
    if (end > index) {
      // The chunk the index lies in: its pages before the index go now.
      if (chunks_[j] != nullptr && index > begin) {
        DiscardLarge(chunks_[j], ChunkSize(j) * sizeof(TfsOutputEntry), 0, (index - begin) * sizeof(TfsOutputEntry));
      }
      return;
    }
    if (chunks_[j] != nullptr) {
      if (chunks_[j] == tail_) tail_size_ = 0;  // no longer a tail to add to
      if (chunks_[j] == read_) read_size_ = 0;
      FreeLarge(chunks_[j], ChunkSize(j) * sizeof(TfsOutputEntry));
      chunks_[j] = nullptr;
    }
    begin = end;
  }
}

void TfsOutputList::Discard(std::size_t from, std::size_t to) {
  std::size_t begin = 0;
  for (std::size_t j = 0; j < chunks_.size() && begin < to; ++j) {
    const std::size_t end = begin + ChunkSize(j);
    if (chunks_[j] != nullptr && end > from) {
      const std::size_t a = from > begin ? from - begin : 0;
      const std::size_t b = (to < end ? to : end) - begin;
      DiscardLarge(chunks_[j], ChunkSize(j) * sizeof(TfsOutputEntry), a * sizeof(TfsOutputEntry),
                   b * sizeof(TfsOutputEntry));
    }
    begin = end;
  }
}

namespace {

// pos="P" (pos1="E") for an opening tag; text="VALUE" pos="P" for a leaf,
// where P is `pos`. Written into `scratch`; the view is good until the
// next call.
std::string_view WriteAttributes(const TfsOutputEntry& entry, int pos, TfsParser& tokenizer,
                                 std::string& scratch) {
  using Kind = TfsOutputEntry::Kind;
  const std::size_t room = entry.value().size() * kXmlEscapeWidth + 2 * TfsParser::kMaxLineColumnText + 32;
  if (scratch.size() < room) scratch.resize(room);
  char* const start = scratch.data();
  char* at = start;
  if (entry.kind == Kind::kLeaf) {
    at = Put(at, "text=\"");
    at = PutEscaped(at, entry.value());
    at = Put(at, "\" ");
  }
  at = Put(at, "pos=\"");
  at = tokenizer.WriteLineColumn(at, pos);
  *at++ = '"';
  if (entry.kind == Kind::kOpen && entry.has_end) {
    at = Put(at, " pos1=\"");
    at = tokenizer.WriteLineColumn(at, entry.end());
    *at++ = '"';
  }
  return std::string_view(start, static_cast<std::size_t>(at - start));
}

// Makes the elements of entries whose opening tags hold the position of
// their first token (see BuildTreeDirectly), each with room for exactly
// its children.
class ElementMaker {
 public:
  ElementMaker(TfsParser& tokenizer, std::string& scratch) : tokenizer_(tokenizer), scratch_(scratch) {}

  TfsXMLItem* Make(TfsXMLItem& parent, const TfsOutputEntry& entry) {
    const bool open = entry.kind == TfsOutputEntry::Kind::kOpen;
    return builder_.AddChild(parent, entry.name(), WriteAttributes(entry, entry.pos, tokenizer_, scratch_),
                             open ? entry.children() : 0);
  }

 private:
  TfsParser& tokenizer_;
  std::string& scratch_;
  TfsXMLBulkBuilder builder_;
};

// The index of the entry that closes the element whose children begin at
// `from`, when none of those children at its own level is a name `leads`
// accepts; else 0 (an index no closing entry has: entry 0 opens or is a leaf).
std::size_t DeferrableUntil(const TfsOutputList& out, std::size_t from, const TfsTreeDeferral& deferral) {
  int depth = 0;
  for (std::size_t i = from; i < out.size(); ++i) {
    const TfsOutputEntry& entry = out[i];
    if (entry.kind == TfsOutputEntry::Kind::kClose) {
      if (depth == 0) return i;
      --depth;
      continue;
    }
    if (depth == 0 && deferral.leads(entry.name())) return 0;
    if (entry.kind == TfsOutputEntry::Kind::kOpen) ++depth;
  }
  return 0;
}

}  // namespace

std::string_view TfsILParser::Run::AttributeText(const Entry& entry) {
  const bool find_token = entry.kind == Entry::Kind::kOpen && !entry.pos_is_token;
  return WriteAttributes(entry, find_token ? FirstTokenStart(entry.pos) : entry.pos, tokenizer_, scratch_);
}

std::string TfsILParser::Run::TagText(const Entry& entry) {
  switch (entry.kind) {
    case Entry::Kind::kLine:
      return std::string(entry.value());
    case Entry::Kind::kClose:
      return "</" + std::string(entry.name()) + ">";
    case Entry::Kind::kLeaf:
      return "<" + std::string(entry.name()) + " " + std::string(AttributeText(entry)) + "/>";
    case Entry::Kind::kOpen:
      break;
  }
  return "<" + std::string(entry.name()) + " " + std::string(AttributeText(entry)) + ">";
}

std::unique_ptr<TfsXMLDocument> TfsILParser::Run::BuildTree(const TfsTreeDeferral* deferral,
                                                            std::unique_ptr<DeferredTree>& deferred) {
  // Matching is over: the lookahead table is not asked again, and the
  // output gets no more entries.
  decltype(lookahead_)().swap(lookahead_);
  out_.DiscardAhead();
  bool direct = true;
  for (std::size_t i = 0; i < out_.size() && direct; ++i) {
    direct = out_[i].plain && out_[i].kind != Entry::Kind::kLine;
  }
  return direct ? BuildTreeDirectly(deferral, deferred) : BuildTreeFromText();
}

// Every entry a tag with a plain name, opening and closing tags paired as
// the matching made them: the elements are made in one pass, each with
// room for exactly its children, counted beforehand (and the opening tags'
// positions moved to their first tokens, so that what a deferred part
// needs later is in its entries alone). The entries are given back chunk
// by chunk as the pass leaves them behind, except those that deferred
// parts still need.
std::unique_ptr<TfsXMLDocument> TfsILParser::Run::BuildTreeDirectly(const TfsTreeDeferral* deferral,
                                                                    std::unique_ptr<DeferredTree>& deferred) {
  {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < out_.size(); ++i) {
      Entry& entry = out_[i];
      if (entry.kind == Entry::Kind::kClose) {
        open.pop_back();
        continue;
      }
      if (!open.empty()) {
        Entry& parent = out_[open.back()];
        parent.set_children(parent.children() + 1);
      }
      if (entry.kind == Entry::Kind::kOpen) {
        entry.set_children(0);
        if (!entry.pos_is_token) entry.pos = FirstTokenStart(entry.pos);
        entry.pos_is_token = true;
        open.push_back(i);
      }
    }
  }
  auto tree = std::make_unique<TfsXMLDocument>();
  TfsXMLItem* root = tree->Root();
  root->Name = "program";
  struct Waiting {
    TfsXMLItem* element;
    std::size_t from;
    std::size_t close;
  };
  std::vector<Waiting> waiting;
  std::size_t first_needed = out_.size();
  {
    ElementMaker maker(tokenizer_, scratch_);
    std::vector<TfsXMLItem*> parents{root};
    // A child of the root that may wait, until its first child that is not
    // a leading one decides.
    TfsXMLItem* candidate = nullptr;
    std::size_t next_release = 0;
    for (std::size_t i = 0; i < out_.size(); ++i) {
      const Entry& entry = out_[i];
      if (entry.kind == Entry::Kind::kClose) {
        parents.pop_back();
        continue;
      }
      if (candidate != nullptr && parents.back() == candidate && !deferral->leads(entry.name())) {
        candidate = nullptr;
        if (const std::size_t close = DeferrableUntil(out_, i, *deferral)) {
          waiting.push_back({parents.back(), i, close});
          if (first_needed == out_.size()) first_needed = i;
          i = close - 1;  // the closing entry comes next
          continue;
        }
      }
      TfsXMLItem* item = maker.Make(*parents.back(), entry);
      if (entry.kind == Entry::Kind::kOpen) {
        if (deferral != nullptr && parents.size() == 1 && deferral->defers(entry.name())) candidate = item;
        parents.push_back(item);
      }
      if (i >= next_release) {
        out_.ReleaseBefore(std::min(i, first_needed));
        next_release = i + kReleaseEvery;
      }
    }
  }
  if (waiting.empty()) {
    out_.ReleaseBefore(out_.size());
    return tree;
  }
  deferred = std::make_unique<DeferredTree>(tokenizer_, std::move(out_), std::move(owned_));
  for (const Waiting& part : waiting) deferred->Defer(*part.element, part.from, part.close);
  deferred->ReleaseUnneeded();
  deferred->DiscardBetweenParts();
  return tree;
}

// --- TfsILParser::DeferredTree ---

TfsILParser::DeferredTree::DeferredTree(TfsParser& tokenizer, TfsOutputList entries, std::deque<std::string> texts)
    : tokenizer_(tokenizer), entries_(std::move(entries)), texts_(std::move(texts)) {}

void TfsILParser::DeferredTree::Defer(TfsXMLItem& element, std::size_t from, std::size_t close) {
  parts_.push_back({&element, from, close, false});
}

std::size_t TfsILParser::DeferredTree::FirstNeeded() const {
  for (std::size_t i = first_; i < parts_.size(); ++i) {
    if (!parts_[i].built) return parts_[i].from;
  }
  return std::numeric_limits<std::size_t>::max();
}

// The parts are asked for in document order, as a reader walks the tree:
// the search starts at the first part not built.
void TfsILParser::DeferredTree::Complete(const TfsXMLItem& element) {
  for (std::size_t i = first_; i < parts_.size(); ++i) {
    Part& part = parts_[i];
    if (part.element != &element) continue;
    if (!part.built) Build(part);
    while (first_ < parts_.size() && parts_[first_].built) ++first_;
    ReleaseUnneeded();
    return;
  }
}

void TfsILParser::DeferredTree::DiscardBetweenParts() {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const std::size_t next = i + 1 < parts_.size() ? parts_[i + 1].from : entries_.size();
    entries_.Discard(parts_[i].close, next);
  }
}

void TfsILParser::DeferredTree::CompleteAll() {
  for (std::size_t i = first_; i < parts_.size(); ++i) {
    if (!parts_[i].built) Build(parts_[i]);
  }
  first_ = parts_.size();
  ReleaseUnneeded();
}

void TfsILParser::DeferredTree::Build(Part& part) {
  part.built = true;  // also when building fails: its entries may be gone
  ElementMaker maker(tokenizer_, scratch_);
  std::vector<TfsXMLItem*> parents{part.element};
  for (std::size_t i = part.from; i < part.close; ++i) {
    const TfsOutputEntry& entry = entries_[i];
    if (entry.kind == TfsOutputEntry::Kind::kClose) {
      parents.pop_back();
      continue;
    }
    TfsXMLItem* item = maker.Make(*parents.back(), entry);
    if (entry.kind == TfsOutputEntry::Kind::kOpen) parents.push_back(item);
  }
}

// --- TfsILParser: deferred parts ---

TfsXMLDocument& TfsILParser::SyntaxTree() {
  CompleteAll();
  return *syntax_tree_;
}

void TfsILParser::CompleteElement(const TfsXMLItem& element) {
  // Only children of the root wait.
  if (deferred_ == nullptr || element.Parent() != syntax_tree_->Root()) return;
  deferred_->Complete(element);
  if (deferred_->Done()) deferred_.reset();
}

void TfsILParser::CompleteAll() {
  if (deferred_ == nullptr) return;
  deferred_->CompleteAll();
  deferred_.reset();
}

// The output written as text, one tag per line, and read back.
std::unique_ptr<TfsXMLDocument> TfsILParser::Run::BuildTreeFromText() {
  TMemoryStream stream;
  const auto put = [&stream](std::string_view text) {
    stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    stream.WriteBuffer("\r\n", 2);
  };
  put("<?xml version=\"1.0\"?>");
  put("<program>");
  for (std::size_t i = 0; i < out_.size(); ++i) put(TagText(out_[i]));
  put("</program>");
  stream.SetPosition(0);
  auto tree = std::make_unique<TfsXMLDocument>();
  tree->LoadFromStream(stream);
  return tree;
}

}  // namespace kx
