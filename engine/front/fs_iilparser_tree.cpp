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

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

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
  const bool direct = std::all_of(out_.begin(), out_.end(),
                                  [](const Entry& entry) { return entry.plain && entry.kind != Entry::Kind::kLine; });
  return direct ? BuildTreeDirectly() : BuildTreeFromText();
}

// Every entry a tag with a plain name, opening and closing tags paired as
// the matching made them: the elements are made in one pass, each with
// room for exactly its children, counted beforehand.
std::unique_ptr<TfsXMLDocument> TfsILParser::Run::BuildTreeDirectly() {
  std::vector<int> child_count(out_.size(), 0);
  {
    std::vector<std::size_t> open;
    int top_count = 0;
    for (std::size_t i = 0; i < out_.size(); ++i) {
      const Entry& entry = out_[i];
      if (entry.kind == Entry::Kind::kClose) {
        open.pop_back();
        continue;
      }
      ++(open.empty() ? top_count : child_count[open.back()]);
      if (entry.kind == Entry::Kind::kOpen) open.push_back(i);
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
    TfsXMLItem* item = builder.AddChild(*parents.back(), entry.name(), AttributeText(entry), child_count[i]);
    if (entry.kind == Entry::Kind::kOpen) parents.push_back(item);
  }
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
  for (const Entry& entry : out_) put(TagText(entry));
  put("</program>");
  stream.SetPosition(0);
  auto tree = std::make_unique<TfsXMLDocument>();
  tree->LoadFromStream(stream);
  return tree;
}

}  // namespace kx
