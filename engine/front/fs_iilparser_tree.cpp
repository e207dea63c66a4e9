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

// How often (a mask of entry indices) the tree builder gives back the
// output it has passed.
constexpr std::size_t kReleaseEvery = 1023;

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
  chunks_.push_back(static_cast<TfsOutputEntry*>(AllocateLarge(bytes)));
}

void TfsOutputList::ReleaseBefore(std::size_t index) {
  std::size_t end = 0;
  for (std::size_t j = 0; j < chunks_.size(); ++j) {
    end += ChunkSize(j);
    if (end > index) return;
    if (chunks_[j] != nullptr) {
      FreeLarge(chunks_[j], ChunkSize(j) * sizeof(TfsOutputEntry));
      chunks_[j] = nullptr;
    }
  }
}

// pos="P" (pos1="E") for an opening tag; text="VALUE" pos="P" for a leaf.
// Written into a buffer kept from one tag to the next; the view is good
// until the next call.
std::string_view TfsILParser::Run::AttributeText(const Entry& entry) {
  const std::size_t room = entry.value().size() * kXmlEscapeWidth + 2 * TfsParser::kMaxLineColumnText + 32;
  if (scratch_.size() < room) scratch_.resize(room);
  char* const start = scratch_.data();
  char* at = start;
  if (entry.kind == Entry::Kind::kLeaf) {
    at = Put(at, "text=\"");
    at = PutEscaped(at, entry.value());
    at = Put(at, "\" ");
  }
  at = Put(at, "pos=\"");
  const bool find_token = entry.kind == Entry::Kind::kOpen && !entry.pos_is_token;
  at = tokenizer_.WriteLineColumn(at, find_token ? FirstTokenStart(entry.pos) : entry.pos);
  *at++ = '"';
  if (entry.kind == Entry::Kind::kOpen && entry.has_end) {
    at = Put(at, " pos1=\"");
    at = tokenizer_.WriteLineColumn(at, entry.end());
    *at++ = '"';
  }
  return std::string_view(start, static_cast<std::size_t>(at - start));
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

std::unique_ptr<TfsXMLDocument> TfsILParser::Run::BuildTree() {
  // Matching is over: the lookahead table is not asked again.
  decltype(lookahead_)().swap(lookahead_);
  bool direct = true;
  for (std::size_t i = 0; i < out_.size() && direct; ++i) {
    direct = out_[i].plain && out_[i].kind != Entry::Kind::kLine;
  }
  return direct ? BuildTreeDirectly() : BuildTreeFromText();
}

// Every entry a tag with a plain name, opening and closing tags paired as
// the matching made them: the elements are made in one pass, each with
// room for exactly its children, counted beforehand. The entries are given
// back chunk by chunk as the pass leaves them behind.
std::unique_ptr<TfsXMLDocument> TfsILParser::Run::BuildTreeDirectly() {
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
        open.push_back(i);
      }
    }
  }
  auto tree = std::make_unique<TfsXMLDocument>();
  TfsXMLItem* root = tree->Root();
  root->Name = "program";
  TfsXMLBulkBuilder builder;
  std::vector<TfsXMLItem*> parents{root};
  for (std::size_t i = 0; i < out_.size(); ++i) {
    const Entry& entry = out_[i];
    if (entry.kind == Entry::Kind::kClose) {
      parents.pop_back();
      continue;
    }
    const int children = entry.kind == Entry::Kind::kOpen ? entry.children() : 0;
    TfsXMLItem* item = builder.AddChild(*parents.back(), entry.name(), AttributeText(entry), children);
    if (entry.kind == Entry::Kind::kOpen) parents.push_back(item);
    if ((i & kReleaseEvery) == 0) out_.ReleaseBefore(i);
  }
  out_.ReleaseBefore(out_.size());
  return tree;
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
