// A small element-tree model of XML with its own reader and writer. It
// carries the language grammars and the syntax trees, and scripts see it as
// TfsXMLItem / TfsXMLDocument.
//
// Narrower than XML on purpose: an element keeps its name and the raw,
// still escaped text of its attributes; text between tags is dropped;
// attribute values are found by a text search when asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/front/fs_xml_text.h"
#include "platform/classes/stream.h"

namespace kx {

class TfsXMLDocument;
class TfsXMLBlock;

class TfsXMLItem {
 public:
  TfsXMLItem();
  // Destroys the children first, then leaves the parent's child list.
  ~TfsXMLItem();
  // delete gives the memory back where it came from: to the heap, or to the
  // block of a TfsXMLBulkBuilder that holds it.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(TfsXMLItem* item, std::destroying_delete_t);
  TfsXMLItem(const TfsXMLItem&) = delete;
  TfsXMLItem& operator=(const TfsXMLItem&) = delete;

  // Both read like a constant std::string (see TfsXMLText); an element built
  // in bulk borrows them from its block, where a name is kept once for all
  // the elements in the block that carry it.
  TfsXMLText Name;         // element name as read (any case)
  TfsXMLText Text;         // raw attribute text, e.g.  text="x" pos="1:5"
  std::int32_t Data = 0;   // free tag for the user; never written to files

 private:
  // Declared here to fill the space behind Data: a syntax tree has an
  // element per token, so every word of an element counts.
  int count_ = 0;  // children used of capacity_ (see children_)

 public:

  TfsXMLItem* Parent() const { return parent_; }
  // The topmost ancestor (this element when it has no parent).
  TfsXMLItem* Root();

  int Count() const { return count_; }
  // Child at a 0-based index; a bad index raises EListError.
  TfsXMLItem* Items(int index) const;

  void Clear();
  // Appends a new empty child and returns it.
  TfsXMLItem* Add();
  // Appends item as the last child, taking it from its former parent. An
  // item without a parent is adopted: it must come from new, and this
  // element owns it from now on. Adding this element itself, an ancestor of
  // it or a document's root raises EListError.
  TfsXMLItem* AddItem(TfsXMLItem* item);
  TfsXMLItem* AddItem(std::unique_ptr<TfsXMLItem> item);
  // As AddItem, then moves the item to index (0..Count()-1 after adding).
  TfsXMLItem* InsertItem(int index, TfsXMLItem* item);
  TfsXMLItem* InsertItem(int index, std::unique_ptr<TfsXMLItem> item);

  // Destroys the child at a 0-based index (a bad index raises EListError);
  // the children behind it move up by one.
  void DeleteItem(int index);

  // Index of the first child named name (ignoring case), or -1.
  int Find(std::string_view name) const;
  // That child; created and appended when there is none (never null).
  TfsXMLItem* FindItem(std::string_view name);

  // Decoded value of attribute name, or "" when absent.
  std::string Prop(std::string_view name) const;
  // The same value as written in Text, character references undecoded; a
  // view into Text, valid while Text stays unchanged.
  std::string_view RawProp(std::string_view name) const;
  // Replaces the attribute in place or appends it.
  void SetProp(std::string_view name, std::string_view value);

  // Clear, then a deep copy of source's Name, Text, Data and children.
  // Copying from this element's own subtree is safe.
  void CopyFrom(const TfsXMLItem& source);

 private:
  friend class TfsXMLDocument;
  friend class TfsXMLBulkBuilder;
  std::unique_ptr<TfsXMLItem> Detach(TfsXMLItem* child);
  void CheckAdoptable(const TfsXMLItem* item) const;
  void Append(TfsXMLItem* child);  // takes ownership; parent_ already set
  void Grow();
  void DropChildList();
  static void Destroy(TfsXMLItem* item);

  TfsXMLItem* parent_ = nullptr;  // not owning
  // The children, owned: count_ used of capacity_ entries. The array comes
  // from the heap, or from block_ while pooled_children_ is set.
  TfsXMLItem** children_ = nullptr;
  TfsXMLBlock* block_ = nullptr;  // where this element's memory lives; none: new
  int capacity_ = 0;
  bool pooled_children_ = false;
  bool is_document_root_ = false;
};

// Builds many elements at once, for a producer that knows each element's
// number of children when it creates it (the parser's syntax trees). An
// element, its child list and its text are one piece of a large block;
// a block is given back when the last element in it is destroyed, so a
// large tree costs few allocations to build and to free, and a tree
// destroyed part by part (as the compiler consumes it, routine by
// routine) gives its memory back as it goes. The elements behave as any
// other: they can be moved to other trees, get more children, or be
// destroyed one at a time.
class TfsXMLBulkBuilder {
 public:
  TfsXMLBulkBuilder();
  ~TfsXMLBulkBuilder();
  TfsXMLBulkBuilder(const TfsXMLBulkBuilder&) = delete;
  TfsXMLBulkBuilder& operator=(const TfsXMLBulkBuilder&) = delete;

  // Appends a new element to parent, with Name and Text copied from the
  // arguments (Text into the pool) and room for child_count children.
  TfsXMLItem* AddChild(TfsXMLItem& parent, std::string_view name, std::string_view text, int child_count);

 private:
  // A name already kept in block_: where its copy is, by the address of
  // the text it was copied from (the producer's names are few and stay put).
  struct KeptName {
    const char* source = nullptr;
    std::size_t size = 0;
    const char* copy = nullptr;
  };
  static constexpr std::size_t kKeptNames = 64;
  KeptName* FindKept(std::string_view name);

  TfsXMLBlock* block_ = nullptr;  // being filled; the builder holds one reference to it
  std::size_t next_block_size_;
  KeptName kept_[kKeptNames];  // for block_; emptied with each new block
};

// Reads the tags of a document from a stream through a 4096-byte buffer.
// On destruction the stream is left just behind the last byte consumed, so
// a stream can carry further data behind the document.
class TfsXMLReader {
 public:
  explicit TfsXMLReader(TStream& stream);
  ~TfsXMLReader();
  TfsXMLReader(const TfsXMLReader&) = delete;
  TfsXMLReader& operator=(const TfsXMLReader&) = delete;

  // The next tag's name and attribute text; empty name at the end.
  void ReadTag(std::string& name, std::string& text);
  void ReadHeader();
  // Fills element; true when what was read ended the caller's element list
  // (an end tag or the end of the stream).
  bool ReadElement(TfsXMLItem& element);

 private:
  bool Refill();
  bool NextByte(char& c);
  void Consume(std::size_t count);
  bool SkipToTagStart();
  bool TakeWholeTag(std::string_view& tag);

  TStream& stream_;
  std::int64_t stream_start_;
  std::int64_t stream_size_;
  std::int64_t consumed_ = 0;  // bytes taken from the stream so far
  std::string buffer_;
  std::size_t buffer_pos_ = 0;
};

// Builds an element from a sequence of tags, as the reader reads them: the
// first tag fills the element, the others its descendants, until its end
// tag. Lets a producer of tags build a tree without writing text first.
class TfsXMLTreeBuilder {
 public:
  explicit TfsXMLTreeBuilder(TfsXMLItem& element);  // not owned
  TfsXMLTreeBuilder(const TfsXMLTreeBuilder&) = delete;
  TfsXMLTreeBuilder& operator=(const TfsXMLTreeBuilder&) = delete;

  // Takes the next tag's name and attribute text (moved from; an empty name
  // stands for the end of the input). False once the element is complete.
  // Malformed nesting raises "Invalid file format".
  bool Feed(std::string& name, std::string& text);
  // The first tag was an end tag (or the input was empty).
  bool Ended() const { return ended_; }

 private:
  TfsXMLItem& element_;
  std::vector<TfsXMLItem*> open_;
  bool started_ = false;
  bool ended_ = false;
};

// Splits the text between "<" and ">" into the name and the attribute text,
// dropping one blank at the end.
void SplitXmlTag(std::string_view tag, std::string& name, std::string& text);

// Collects output in a buffer and writes it to the stream whenever it holds
// more than 4096 characters, and at Flush.
class TfsXMLWriter {
 public:
  explicit TfsXMLWriter(TStream& stream);
  ~TfsXMLWriter();
  TfsXMLWriter(const TfsXMLWriter&) = delete;
  TfsXMLWriter& operator=(const TfsXMLWriter&) = delete;

  void WriteHeader();
  void WriteElement(const TfsXMLItem& element);
  void Flush();

 private:
  void Put(std::string_view text);

  TStream& stream_;
  std::string buffer_;
};

class TfsXMLDocument {
 public:
  TfsXMLDocument();
  ~TfsXMLDocument();
  TfsXMLDocument(const TfsXMLDocument&) = delete;
  TfsXMLDocument& operator=(const TfsXMLDocument&) = delete;

  TfsXMLItem* Root() const { return root_.get(); }

  // Malformed input raises kx::Exception "Invalid file format"; the
  // elements read so far stay in the tree.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& file_name);
  void SaveToFile(const std::string& file_name) const;

 private:
  std::unique_ptr<TfsXMLItem> root_;
};

// Attribute values: LF, CR, '"', '<', '>' and '&' become decimal character
// references, so that every text survives a round trip. The one table of
// them: the reference of a byte that is escaped (kXmlEscapeWidth bytes), or
// null for a byte written as itself. The document writer and the parser's
// direct tree both escape through it, so the two never disagree.
inline constexpr std::size_t kXmlEscapeWidth = 5;
constexpr const char* XmlEscapeOf(char c) {
  switch (c) {
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    case '"': return "&#34;";
    case '&': return "&#38;";
    case '<': return "&#60;";
    case '>': return "&#62;";
    default: return nullptr;
  }
}
std::string EscapeXmlText(std::string_view text);
// Decodes "&#N;" (low 8 bits of the decimal N) and "&quot;"; any other "&"
// is kept as it is.
std::string UnescapeXmlText(std::string_view text);

}  // namespace kx
