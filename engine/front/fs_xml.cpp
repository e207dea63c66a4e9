#include "engine/front/fs_xml.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "engine/front/fs_iilparser_messages.h"
#include "engine/front/fs_largeblock.h"
#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

constexpr std::size_t kBufferSize = 4096;

[[noreturn]] void ThrowFormatError() { throw Exception(front::msg::kInvalidFileFormat); }

[[noreturn]] void ThrowIndexError(int index) {
  throw EListError(FormatMessage(classes::msg::kListIndex, {index}));
}


// Where an attribute stands in an element's raw attribute text.
struct AttributeSpan {
  std::size_t name = std::string::npos;  // first character of the name
  std::size_t value = 0;                 // first character of the raw value
  std::size_t end = 0;                   // the closing quote (or the text's end)
  bool found() const { return name != std::string::npos; }
};

// Looks for  name="  in " " + text, ignoring case; the first match wins.
// The attribute must be written exactly as name="value".
AttributeSpan FindAttribute(std::string_view text, std::string_view name) {
  AttributeSpan span;
  const std::size_t n = name.size();
  // The name starts the text or follows a blank; only the places behind a
  // blank are tried.
  auto matches_at = [&](std::size_t from) {
    if (from + n + 2 > text.size()) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (AsciiLowerChar(text[from + i]) != AsciiLowerChar(name[i])) return false;
    return text[from + n] == '=' && text[from + n + 1] == '"';
  };
  std::size_t from = 0;
  while (!matches_at(from)) {
    const std::size_t blank = text.find(' ', from);
    if (blank == std::string_view::npos) return span;
    from = blank + 1;
  }
  span.name = from;  // the virtual space before text[from]
  span.value = from + n + 2;
  const std::size_t quote = text.find('"', span.value);
  span.end = quote == std::string_view::npos ? text.size() : quote;
  return span;
}

bool EndsWithSlash(std::string_view s) { return !s.empty() && s.back() == '/'; }

// An end tag "/name" closes the element of that name, ignoring case; the
// usual exact spelling is settled without the case machinery.
bool ClosesElement(std::string_view end_tag, std::string_view name) {
  if (end_tag.size() != name.size() + 1) return false;
  const std::string_view closed = end_tag.substr(1);
  return closed == name || AnsiSameText(closed, name);
}

}  // namespace

// --- EscapeXmlText / UnescapeXmlText ---

std::string EscapeXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (const char* reference = XmlEscapeOf(c)) {
      out.append(reference, kXmlEscapeWidth);
    } else {
      out += c;
    }
  }
  return out;
}

// "&#N;" with N one or more decimal digits gives the character with N's low
// 8 bits, "&quot;" a double quote. Any other "&" stays as it is: also "&#"
// without a ";" behind it and "&#...;" whose code is not all digits.
std::string UnescapeXmlText(std::string_view text) {
  // Most attribute values hold no reference at all: one scan, one copy.
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '&' && i + 1 < n) {
      if (i + 3 < n && text[i + 1] == '#') {
        std::size_t j = i + 2;
        unsigned code = 0;
        while (j < n && text[j] >= '0' && text[j] <= '9') code = (code * 10 + unsigned(text[j++] - '0')) & 0xFF;
        if (j > i + 2 && j < n && text[j] == ';') {
          out += static_cast<char>(code);
          i = j + 1;
          continue;
        }
      } else if (text.substr(i + 1, 5) == "quot;") {
        out += '"';
        i += 6;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

// --- TfsXMLBlock ---

// Memory of a TfsXMLBulkBuilder: a header, then the pieces cut from it
// front to back, each an element with its child list and its text. Counts
// its users (every element in it, and the builder while it fills it) and
// frees itself with the last of them. Elements moved to other documents
// keep their block alive, so the count is atomic: two documents may live
// on two threads.
class TfsXMLBlock {
 public:
  // Every piece is rounded up to kAlign, so the next one starts aligned.
  static constexpr std::size_t kAlign = alignof(TfsXMLItem);
  static std::size_t Rounded(std::size_t size) { return (size + kAlign - 1) & ~(kAlign - 1); }

  // A block of `size` bytes, header included, with one user: the caller.
  static TfsXMLBlock* Create(std::size_t size) {
    void* memory = size >= kLargeBlockSize ? AllocateLarge(size) : ::operator new(size);
    return new (memory) TfsXMLBlock(size);
  }

  bool Fits(std::size_t size) const { return size <= left_; }
  // A piece of `size` bytes (a multiple of kAlign) that Fits.
  char* Take(std::size_t size) {
    char* at = next_;
    next_ += size;
    left_ -= size;
    return at;
  }
  void Acquire() { users_.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (users_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const std::size_t size = size_;
    this->~TfsXMLBlock();
    if (size >= kLargeBlockSize) {
      FreeLarge(this, size);
    } else {
      ::operator delete(static_cast<void*>(this));
    }
  }

 private:
  explicit TfsXMLBlock(std::size_t size)
      : size_(size), next_(reinterpret_cast<char*>(this) + kHeader), left_(size - kHeader) {}

  std::atomic<std::size_t> users_{1};
  std::size_t size_;
  char* next_;
  std::size_t left_;

 public:
  static constexpr std::size_t kHeader = (sizeof(std::atomic<std::size_t>) + 3 * sizeof(std::size_t) + kAlign - 1) & ~(kAlign - 1);
};

// Elements and child lists hold nothing wider than a pointer: packing them
// at that alignment keeps an element at its own size.
static_assert(alignof(TfsXMLItem*) <= TfsXMLBlock::kAlign);
static_assert(sizeof(TfsXMLBlock) <= TfsXMLBlock::kHeader);

namespace {

// Blocks double in size up to kLargeBlockSize, which come as large blocks
// (fs_largeblock.h): a big tree then costs a few page faults instead of
// one per 4 KiB, while a small one still takes only a small block.
constexpr std::size_t kFirstBlock = 64 * 1024;

}  // namespace

// --- TfsXMLItem ---

// The name, the text, three pointers and the narrow members packed in two
// words.
static_assert(sizeof(TfsXMLItem) <= sizeof(std::string) + sizeof(TfsXMLText) + 5 * sizeof(void*));

TfsXMLItem::TfsXMLItem() = default;


TfsXMLItem::~TfsXMLItem() {
  if (children_ != nullptr) Clear();
  if (parent_ != nullptr) (void)parent_->Detach(this).release();
}

void* TfsXMLItem::operator new(std::size_t size) { return ::operator new(size); }

void TfsXMLItem::operator delete(TfsXMLItem* item, std::destroying_delete_t) { Destroy(item); }

// Runs the destructor, then gives the memory back where it came from: the
// element's block or the heap.
void TfsXMLItem::Destroy(TfsXMLItem* item) {
  TfsXMLBlock* block = item->block_;
  item->~TfsXMLItem();
  if (block != nullptr)
    block->Release();
  else
    ::operator delete(static_cast<void*>(item));
}

TfsXMLItem* TfsXMLItem::Root() {
  TfsXMLItem* item = this;
  while (item->parent_ != nullptr) item = item->parent_;
  return item;
}

TfsXMLItem* TfsXMLItem::Items(int index) const {
  if (index < 0 || index >= count_) ThrowIndexError(index);
  return children_[index];
}

void TfsXMLItem::DropChildList() {
  if (children_ == nullptr) return;
  if (!pooled_children_) delete[] children_;
  children_ = nullptr;
  count_ = 0;
  capacity_ = 0;
  pooled_children_ = false;
}

// A full list moves to the heap at twice its size (a pooled list too: a
// block never takes memory back).
void TfsXMLItem::Grow() {
  const int capacity = capacity_ < 4 ? 4 : capacity_ * 2;
  auto* list = new TfsXMLItem*[static_cast<std::size_t>(capacity)];
  std::copy(children_, children_ + count_, list);
  const int count = count_;
  DropChildList();
  children_ = list;
  count_ = count;
  capacity_ = capacity;
}

void TfsXMLItem::Append(TfsXMLItem* child) {
  if (count_ == capacity_) Grow();
  children_[count_++] = child;
}

// Destroys the subtree without recursion, so that no depth of nesting can
// exhaust the stack: every element is emptied and unlinked before it is
// destroyed, so its own destructor has nothing left to walk. The elements
// go in document order, the order a tree built in bulk lies in memory: a
// large tree is then read front to back instead of jumping about.
void TfsXMLItem::Clear() {
  if (children_ == nullptr) return;
  std::vector<TfsXMLItem*> doomed(std::make_reverse_iterator(children_ + count_), std::make_reverse_iterator(children_));
  DropChildList();
  while (!doomed.empty()) {
    TfsXMLItem* item = doomed.back();
    doomed.pop_back();
    if (item->children_ != nullptr) {
      doomed.insert(doomed.end(), std::make_reverse_iterator(item->children_ + item->count_),
                    std::make_reverse_iterator(item->children_));
      item->DropChildList();
    }
    item->parent_ = nullptr;
    Destroy(item);
  }
}

std::unique_ptr<TfsXMLItem> TfsXMLItem::Detach(TfsXMLItem* child) {
  // Searched from the end: Clear and moves mostly take the last children.
  for (int i = count_ - 1; i >= 0; --i) {
    if (children_[i] != child) continue;
    std::copy(children_ + i + 1, children_ + count_, children_ + i);
    --count_;
    child->parent_ = nullptr;
    return std::unique_ptr<TfsXMLItem>(child);
  }
  return nullptr;
}

// The child leaves the list at its known place before it goes, so its
// destructor has no search to make.
void TfsXMLItem::DeleteItem(int index) {
  TfsXMLItem* child = Items(index);
  std::copy(children_ + index + 1, children_ + count_, children_ + index);
  --count_;
  child->parent_ = nullptr;
  delete child;
}

void TfsXMLItem::CheckAdoptable(const TfsXMLItem* item) const {
  if (item == nullptr || item->is_document_root_ || item == this) throw EListError(front::msg::kCannotAdopt);
  // Only an element with children can be an ancestor; fresh elements skip
  // the walk, so building deep trees stays linear.
  if (item->count_ == 0) return;
  for (const TfsXMLItem* a = parent_; a != nullptr; a = a->parent_)
    if (a == item) throw EListError(front::msg::kCannotAdopt);
}

TfsXMLItem* TfsXMLItem::Add() { return AddItem(std::make_unique<TfsXMLItem>()); }

TfsXMLItem* TfsXMLItem::AddItem(TfsXMLItem* item) {
  CheckAdoptable(item);
  if (item->parent_ != nullptr) return AddItem(item->parent_->Detach(item));
  return AddItem(std::unique_ptr<TfsXMLItem>(item));
}

TfsXMLItem* TfsXMLItem::AddItem(std::unique_ptr<TfsXMLItem> item) {
  CheckAdoptable(item.get());
  if (item->parent_ != nullptr) {
    // Already owned by a tree: the tree's owner stays the only owner.
    TfsXMLItem* raw = item.release();
    return AddItem(raw);
  }
  item->parent_ = this;
  Append(item.get());
  return item.release();
}

TfsXMLItem* TfsXMLItem::InsertItem(int index, TfsXMLItem* item) {
  CheckAdoptable(item);
  const int count_after = count_ + (item->parent_ == this ? 0 : 1);
  if (index < 0 || index >= count_after) ThrowIndexError(index);
  AddItem(item);
  std::rotate(children_ + index, children_ + count_ - 1, children_ + count_);
  return item;
}

TfsXMLItem* TfsXMLItem::InsertItem(int index, std::unique_ptr<TfsXMLItem> item) {
  CheckAdoptable(item.get());
  if (item->parent_ != nullptr) return InsertItem(index, item.release());
  if (index < 0 || index > count_) ThrowIndexError(index);
  TfsXMLItem* raw = AddItem(std::move(item));
  std::rotate(children_ + index, children_ + count_ - 1, children_ + count_);
  return raw;
}

int TfsXMLItem::Find(std::string_view name) const {
  for (int i = 0; i < count_; ++i)
    if (children_[i]->Name == name || AnsiSameText(children_[i]->Name, name)) return i;
  return -1;
}

TfsXMLItem* TfsXMLItem::FindItem(std::string_view name) {
  const int index = Find(name);
  if (index >= 0) return children_[index];
  TfsXMLItem* item = Add();
  item->Name = name;
  return item;
}

std::string TfsXMLItem::Prop(std::string_view name) const { return UnescapeXmlText(RawProp(name)); }

std::string_view TfsXMLItem::RawProp(std::string_view name) const {
  const std::string_view text = Text;
  const AttributeSpan span = FindAttribute(text, name);
  if (!span.found()) return {};
  return text.substr(span.value, span.end - span.value);
}

void TfsXMLItem::SetProp(std::string_view name, std::string_view value) {
  std::string text = Text.str();
  const AttributeSpan span = FindAttribute(text, name);
  std::size_t at = text.size();
  if (span.found()) {
    at = span.name;
    text.erase(at, std::min(span.end + 1, text.size()) - at);
  }
  std::string attribute;
  if (at > 0 && text[at - 1] != ' ') attribute += ' ';
  attribute.append(name).append("=\"").append(EscapeXmlText(value)).append("\"");
  text.insert(at, attribute);
  Text = text;
}

// The copy is built apart first and then moved in, so a source inside this
// element's own subtree is still intact while it is read.
void TfsXMLItem::CopyFrom(const TfsXMLItem& source) {
  auto copy = std::make_unique<TfsXMLItem>();
  std::vector<std::pair<const TfsXMLItem*, TfsXMLItem*>> work{{&source, copy.get()}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    to->Name = from->Name;
    to->Text = from->Text;
    to->Data = from->Data;
    for (int i = 0; i < from->count_; ++i) work.emplace_back(from->children_[i], to->Add());
  }
  Clear();
  Name = std::move(copy->Name);
  Text = std::move(copy->Text);
  Data = copy->Data;
  // The copy's child list becomes this element's.
  std::swap(children_, copy->children_);
  std::swap(count_, copy->count_);
  std::swap(capacity_, copy->capacity_);
  std::swap(pooled_children_, copy->pooled_children_);
  for (int i = 0; i < count_; ++i) children_[i]->parent_ = this;
}

// --- TfsXMLBulkBuilder ---

TfsXMLBulkBuilder::TfsXMLBulkBuilder() : next_block_size_(kFirstBlock) {}

TfsXMLBulkBuilder::~TfsXMLBulkBuilder() {
  if (block_ != nullptr) block_->Release();
}

// The slot for `name` in the table of kept names: the one that holds it,
// else a free one (null when the table is full).
TfsXMLBulkBuilder::KeptName* TfsXMLBulkBuilder::FindKept(std::string_view name) {
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name.data()));
  // Fibonacci hashing: the top bits of the product spread nearby addresses.
  std::size_t slot = static_cast<std::size_t>(((address + name.size()) * 0x9E3779B97F4A7C15ull) >> 58);
  static_assert(kKeptNames == 64);
  for (std::size_t tries = 0; tries < kKeptNames; ++tries, slot = (slot + 1) % kKeptNames) {
    KeptName& kept = kept_[slot];
    if (kept.source == nullptr || (kept.source == name.data() && kept.size == name.size())) return &kept;
  }
  return nullptr;
}

TfsXMLItem* TfsXMLBulkBuilder::AddChild(TfsXMLItem& parent, std::string_view name, std::string_view text,
                                        int child_count) {
  // A text too long for the element's 32-bit size is refused by Text
  // itself, with the reason; it never comes into the block.
  const auto fits_block = [](std::string_view s) {
    return !s.empty() && s.size() <= std::numeric_limits<std::uint32_t>::max();
  };
  const bool text_in_block = fits_block(text);
  const std::size_t item_bytes = TfsXMLBlock::Rounded(sizeof(TfsXMLItem));
  const std::size_t list_bytes =
      TfsXMLBlock::Rounded(sizeof(TfsXMLItem*) * static_cast<std::size_t>(std::max(child_count, 0)));
  const std::size_t text_bytes = text_in_block ? TfsXMLBlock::Rounded(text.size() + 1) : 0;
  const std::size_t name_bytes = fits_block(name) ? TfsXMLBlock::Rounded(name.size() + 1) : 0;
  // The name comes into this piece unless the block keeps it already; a new
  // block keeps nothing yet.
  KeptName* kept = name_bytes != 0 && block_ != nullptr ? FindKept(name) : nullptr;
  bool name_kept = kept != nullptr && kept->copy != nullptr;
  std::size_t piece = item_bytes + list_bytes + text_bytes + (name_kept ? 0 : name_bytes);
  if (block_ == nullptr || !block_->Fits(piece)) {
    const std::size_t full_piece = item_bytes + list_bytes + text_bytes + name_bytes;
    const std::size_t size = std::max(next_block_size_, full_piece + TfsXMLBlock::kHeader);
    next_block_size_ = std::min(next_block_size_ * 2, kLargeBlockSize);
    TfsXMLBlock* block = TfsXMLBlock::Create(size);
    if (block_ != nullptr) block_->Release();
    block_ = block;
    std::fill(std::begin(kept_), std::end(kept_), KeptName{});
    kept = name_bytes != 0 ? FindKept(name) : nullptr;
    name_kept = false;
    piece = full_piece;
  }
  char* at = block_->Take(piece);
  auto* item = new (at) TfsXMLItem();
  char* free_room = at + item_bytes + list_bytes;
  if (name_bytes != 0) {
    const char* copy = nullptr;
    if (name_kept) {
      copy = kept->copy;
    } else {
      std::memcpy(free_room, name.data(), name.size());
      free_room[name.size()] = '\0';
      copy = free_room;
      free_room += name_bytes;
      if (kept != nullptr) *kept = KeptName{name.data(), name.size(), copy};
    }
    item->Name.Borrow(copy, name.size());
  }
  if (text_in_block) {
    std::memcpy(free_room, text.data(), text.size());
    free_room[text.size()] = '\0';
    item->Text.Borrow(free_room, text.size());
  }
  try {
    if (!name.empty() && name_bytes == 0) item->Name = name;
    if (!text.empty() && !text_in_block) item->Text = text;
  } catch (...) {
    item->~TfsXMLItem();  // the piece stays unused in the block
    throw;
  }
  block_->Acquire();
  item->block_ = block_;
  if (child_count > 0) {
    item->children_ = reinterpret_cast<TfsXMLItem**>(at + item_bytes);
    item->capacity_ = child_count;
    item->pooled_children_ = true;
  }
  item->parent_ = &parent;
  parent.Append(item);
  return item;
}

// --- TfsXMLReader ---

TfsXMLReader::TfsXMLReader(TStream& stream)
    : stream_(stream), stream_start_(stream.Position()), stream_size_(stream.Size()) {}

TfsXMLReader::~TfsXMLReader() { stream_.SetPosition(stream_start_ + consumed_); }

bool TfsXMLReader::Refill() {
  const std::int64_t left = stream_size_ - stream_start_ - consumed_;
  if (left <= 0) return false;
  buffer_.resize(static_cast<std::size_t>(std::min<std::int64_t>(left, kBufferSize)));
  const std::int64_t got = stream_.Read(buffer_.data(), static_cast<std::int64_t>(buffer_.size()));
  buffer_.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  buffer_pos_ = 0;
  return !buffer_.empty();
}

bool TfsXMLReader::NextByte(char& c) {
  if (buffer_pos_ == buffer_.size() && !Refill()) return false;
  c = buffer_[buffer_pos_++];
  ++consumed_;
  return true;
}

void TfsXMLReader::Consume(std::size_t count) {
  buffer_pos_ += count;
  consumed_ += static_cast<std::int64_t>(count);
}

// Skips to and past the next "<"; false at the end of the stream.
bool TfsXMLReader::SkipToTagStart() {
  for (;;) {
    const std::string_view rest = std::string_view(buffer_).substr(buffer_pos_);
    const std::size_t at = rest.find('<');
    if (at != std::string_view::npos) {
      Consume(at + 1);
      return true;
    }
    Consume(rest.size());
    if (!Refill()) return false;
  }
}

// The common case: the rest of a tag, up to its ">", lies in the buffer and
// is no comment and holds no "<". Anything else is left to the byte loop,
// which raises the errors.
bool TfsXMLReader::TakeWholeTag(std::string_view& tag) {
  const std::string_view rest = std::string_view(buffer_).substr(buffer_pos_);
  const std::size_t end = rest.find('>');
  if (end == std::string_view::npos) return false;
  const std::string_view body = rest.substr(0, end);
  if (body.find('<') != std::string_view::npos || body.substr(0, 3) == "!--") return false;
  Consume(end + 1);
  tag = body;
  return true;
}

void SplitXmlTag(std::string_view tag, std::string& name, std::string& text) {
  if (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
  const std::size_t space = tag.find(' ');
  if (space == std::string_view::npos) {
    name.assign(tag);
    text.clear();
  } else {
    name.assign(tag.substr(0, space));
    text.assign(tag.substr(space + 1));
  }
}

// tag:     "<" name [" " attributes] [" "] ">"
// comment: "<!--" ... "-->"   (a third dash in a row does not close it)
// Text outside tags is skipped; quotes are not looked at.
void TfsXMLReader::ReadTag(std::string& name, std::string& text) {
  name.clear();
  text.clear();
  std::string tag;
  char c = 0;
  for (;;) {
    if (!SkipToTagStart()) return;
    std::string_view whole;
    if (TakeWholeTag(whole)) {
      SplitXmlTag(whole, name, text);
      return;
    }
    tag.clear();
    bool comment = false;
    int dashes = 0;
    for (;;) {
      if (!NextByte(c)) ThrowFormatError();
      if (comment) {
        if (c == '>' && dashes == 2) break;
        dashes = c == '-' ? (dashes == 2 ? 0 : dashes + 1) : 0;
        continue;
      }
      if (c == '>') break;
      if (c == '<') ThrowFormatError();
      tag += c;
      if (tag.size() == 3 && tag == "!--") comment = true;
    }
    if (!comment) break;
  }
  SplitXmlTag(tag, name, text);
}

void TfsXMLReader::ReadHeader() {
  std::string name;
  std::string text;
  ReadTag(name, text);
  if (name.rfind("?xml", 0) != 0) ThrowFormatError();
}

// element: "<" name attributes "/>"
//        | "<" name attributes ">" {element} "</" name ">"
// Read with an explicit stack of open elements, so that deep nesting in a
// damaged file cannot exhaust the stack. A child joins its parent as soon
// as its tag is read, so after an error everything read so far is in the
// tree. Missing end tags at the end of the stream are accepted.
bool TfsXMLReader::ReadElement(TfsXMLItem& element) {
  TfsXMLTreeBuilder builder(element);
  std::string name;
  std::string text;
  do {
    ReadTag(name, text);
  } while (builder.Feed(name, text));
  return builder.Ended();
}

// --- TfsXMLTreeBuilder ---

TfsXMLTreeBuilder::TfsXMLTreeBuilder(TfsXMLItem& element) : element_(element) {}

namespace {

bool IsEndTag(std::string_view name) { return name.empty() || name.front() == '/'; }

// True when the element can have children; takes the closing slash off.
bool Opens(TfsXMLItem& item) {
  if (EndsWithSlash(item.Name)) {
    // "<a/>" closes itself; a slash between the name and attribute text
    // ("<a/ x>") is no shape the writer can give back.
    if (!item.Text.empty()) ThrowFormatError();
    item.Name.pop_back();
    return false;
  }
  if (EndsWithSlash(item.Text)) {
    item.Text.pop_back();
    return false;
  }
  return true;
}

}  // namespace

bool TfsXMLTreeBuilder::Feed(std::string& name, std::string& text) {
  if (!started_) {
    started_ = true;
    element_.Name = std::move(name);
    element_.Text = std::move(text);
    if (IsEndTag(element_.Name)) {
      ended_ = true;
      return false;
    }
    if (!Opens(element_)) return false;
    open_.push_back(&element_);
    return true;
  }
  if (open_.empty()) return false;
  TfsXMLItem* parent = open_.back();
  if (IsEndTag(name)) {
    if (!name.empty() && !ClosesElement(name, parent->Name)) ThrowFormatError();
    open_.pop_back();
    return !open_.empty();
  }
  TfsXMLItem* child = parent->Add();
  child->Name = std::move(name);
  child->Text = std::move(text);
  if (Opens(*child)) open_.push_back(child);
  return true;
}

// --- TfsXMLWriter ---

TfsXMLWriter::TfsXMLWriter(TStream& stream) : stream_(stream) {}

TfsXMLWriter::~TfsXMLWriter() = default;

void TfsXMLWriter::Put(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() > kBufferSize) Flush();
}

void TfsXMLWriter::Flush() {
  stream_.WriteBuffer(buffer_.data(), static_cast<std::int64_t>(buffer_.size()));
  buffer_.clear();
}

void TfsXMLWriter::WriteHeader() { Put("<?xml version=\"1.0\"?>"); }

// Everything on one line, no whitespace between tags; Text goes out as it
// is, still escaped. Walked with an explicit stack like the reader.
void TfsXMLWriter::WriteElement(const TfsXMLItem& element) {
  auto open_tag = [this](const TfsXMLItem& item) {
    Put("<");
    Put(item.Name);
    if (!item.Text.empty()) {
      if (item.Text.front() != ' ') Put(" ");
      Put(item.Text);
      // The reader drops one blank before ">", and would then take a text
      // such as "x/ " for a self-closing tag: a second blank keeps it whole.
      if (item.Count() > 0 && item.Text.back() == ' ') Put(" ");
    }
    Put(item.Count() > 0 ? ">" : "/>");
  };
  struct Frame {
    const TfsXMLItem* item;
    int next_child;
  };
  open_tag(element);
  if (element.Count() == 0) return;
  std::vector<Frame> stack{{&element, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next_child == top.item->Count()) {
      Put("</");
      Put(top.item->Name);
      Put(">");
      stack.pop_back();
      continue;
    }
    const TfsXMLItem* child = top.item->Items(top.next_child++);
    open_tag(*child);
    if (child->Count() > 0) stack.push_back({child, 0});
  }
}

// --- TfsXMLDocument ---

TfsXMLDocument::TfsXMLDocument() : root_(std::make_unique<TfsXMLItem>()) { root_->is_document_root_ = true; }

TfsXMLDocument::~TfsXMLDocument() = default;

void TfsXMLDocument::LoadFromStream(TStream& stream) {
  root_->Clear();
  TfsXMLReader reader(stream);
  reader.ReadHeader();
  // Where the document's element belongs, only the end of the stream may end
  // the list: an end tag there matches nothing, and a tag without a name
  // would come back as an element that no reader can read again.
  const bool ended = reader.ReadElement(*root_);
  if (ended && !(root_->Name.empty() && root_->Text.empty())) ThrowFormatError();
}

void TfsXMLDocument::SaveToStream(TStream& stream) const {
  TfsXMLWriter writer(stream);
  writer.WriteHeader();
  // A document without an element (as read from a lone header) is written
  // as the lone header again.
  const bool empty = root_->Name.empty() && root_->Text.empty() && root_->Count() == 0;
  if (!empty) writer.WriteElement(*root_);
  writer.Flush();
}

void TfsXMLDocument::LoadFromFile(const std::string& file_name) {
  TFileStream stream(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TfsXMLDocument::SaveToFile(const std::string& file_name) const {
  TFileStream stream(file_name, fmCreate);
  SaveToStream(stream);
}

}  // namespace kx
