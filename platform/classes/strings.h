// TStrings: the interface of every list of text lines, each line with an
// attached object (not owned). Descendants supply the storage (Count, Get,
// Put, DoInsert, Delete, Clear and the object slots); everything else here
// is built on those: name=value access, the Text, CommaText and
// DelimitedText views, files and streams, Assign.
//
// Lines compare through CompareStrings, which ignores letter case the way
// the platform's AnsiCompareText does unless a descendant says otherwise.
// Text joins lines with LF, the platform's line break on this system;
// reading text accepts CR LF, LF and CR.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/classes/object_ref.h"
#include "platform/classes/persistent.h"

namespace kx {

class TStream;

class TStrings : public TPersistent {
 public:
  static constexpr std::string_view kLineBreak = "\n";

  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // --- storage, supplied by descendants ---
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  // Replaces a line, keeping its object.
  virtual void Put(int index, const std::string& text);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  // --- lines ---
  virtual int Add(const std::string& text) { return DoAdd(text, ObjectRef()); }
  virtual int AddObject(const std::string& text, TObject* object) { return DoAdd(text, ObjectRef(object)); }
  virtual void Insert(int index, const std::string& text) { DoInsert(index, text, ObjectRef()); }
  virtual void InsertObject(int index, const std::string& text, TObject* object) {
    DoInsert(index, text, ObjectRef(object));
  }
  // Appends every line of `other` with its object.
  void AddStrings(const TStrings& other);
  // Moves a line with its object so that it ends up at `target`.
  virtual void Move(int cur, int target);
  virtual void Exchange(int a, int b);

  // Index of the first line equal to `text` (CompareStrings), -1 if none.
  virtual int IndexOf(std::string_view text) const;
  // Index of the first line "name=..." with that name, -1 if none.
  virtual int IndexOfName(std::string_view name) const;
  virtual int IndexOfObject(TObject* object) const;

  std::string Strings(int index) const { return Get(index); }
  void SetStrings(int index, const std::string& text) { Put(index, text); }
  // The line's object; EAccessViolation when it was freed meanwhile.
  TObject* Objects(int index) const { return GetObjectRef(index).Get(); }
  // The line's object handle as stored, live or not.
  ObjectHandle ObjectHandleAt(int index) const { return GetObjectRef(index).Handle(); }
  void SetObjects(int index, TObject* object) { PutObjectRef(index, ObjectRef(object)); }

  // --- name=value lines ---
  // The part before the first '=' ('' when the line has none).
  std::string Names(int index) const;
  // The part after the first '=' of the line at the index.
  std::string ValueFromIndex(int index) const;
  // The value of the line named `name`, '' when there is none.
  std::string Values(std::string_view name) const;
  // Replaces or appends name=value; an empty value deletes the line.
  void SetValues(std::string_view name, std::string_view value);

  // --- whole-list views ---
  // Every line followed by a line break.
  virtual std::string Text() const;
  // Replaces the lines by those of `text`; a final line break ends the
  // last line and adds none.
  virtual void SetText(std::string_view text);
  // Lines separated by ',', quoted with '"' where needed.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  // As CommaText with this list's Delimiter and QuoteChar.
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
  char QuoteChar() const { return quote_; }
  void SetQuoteChar(char quote) { quote_ = quote; }

  // --- files and streams (bytes as they are, no code-page conversion) ---
  virtual void LoadFromFile(const std::string& file_name);
  // Replaces the lines by the text from the stream's position to its end.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToFile(const std::string& file_name) const;
  // Writes Text at the stream's position.
  virtual void SaveToStream(TStream& stream) const;

  // Copies lines and objects from another string list; any other source
  // goes the TPersistent way. Assigning a list to itself changes nothing.
  void Assign(const TPersistent& source) override;

  // Changes between BeginUpdate and the matching EndUpdate are told as one.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return update_count_; }

 protected:
  // The object slots; a list without objects keeps the defaults.
  virtual ObjectRef GetObjectRef(int index) const;
  virtual void PutObjectRef(int index, ObjectRef object);
  // Adds a line; returns its index (Count's previous value by default).
  virtual int DoAdd(const std::string& text, ObjectRef object);
  virtual void DoInsert(int index, const std::string& text, ObjectRef object) = 0;
  // Tells a descendant that updating starts (true) or ends (false).
  virtual void SetUpdateState(bool updating);
  // How two lines compare: negative, zero or positive.
  virtual int CompareStrings(std::string_view a, std::string_view b) const;

 private:
  std::string Delimited(char delimiter, char quote) const;
  void SetDelimited(std::string_view text, char delimiter, char quote);

  char delimiter_ = ',';
  char quote_ = '"';
  int update_count_ = 0;
};

// Holds a list's update open for a scope (BeginUpdate ... EndUpdate).
// EndUpdate tells the change, and a change handler may raise: that error
// passes on, unless the scope is already being left by an error, which
// then stays the one reported.
class TStringsUpdate {
 public:
  explicit TStringsUpdate(TStrings& list) : list_(list), errors_(std::uncaught_exceptions()) {
    list_.BeginUpdate();
  }
  ~TStringsUpdate() noexcept(false);
  TStringsUpdate(const TStringsUpdate&) = delete;
  TStringsUpdate& operator=(const TStringsUpdate&) = delete;

 private:
  TStrings& list_;
  int errors_;  // errors in flight when the scope began
};

}  // namespace kx
