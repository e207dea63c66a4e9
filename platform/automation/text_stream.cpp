/*
 * Implements text streams as automation objects and the checks made before one is opened. A stream
 * for reading loads and decodes the whole file in its constructor, and its members then move a
 * position through that text. A stream for writing encodes each text as it comes and passes it to
 * a buffered file. Both count lines and columns through Count, and both refuse reading or writing
 * after Close. OpenTextFileAt and CreateTextFileAt test the path first, since opening for writing
 * may create or empty the file.
 */
#include "platform/automation/text_stream.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/automation/automation_object.h"
#include "platform/automation/fso_paths.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

enum class Encoding { kCodePage, kUtf8, kUtf16Le, kUtf16Be };

constexpr std::string_view kUtf16LeMark = "\xFF\xFE", kUtf16BeMark = "\xFE\xFF", kUtf8Mark = "\xEF\xBB\xBF";

// The encoding a byte-order mark at the start of `bytes` gives, and its length.
std::pair<Encoding, std::size_t> Marked(std::string_view bytes, Encoding otherwise) {
  if (bytes.starts_with(kUtf16LeMark)) return {Encoding::kUtf16Le, 2};
  if (bytes.starts_with(kUtf16BeMark)) return {Encoding::kUtf16Be, 2};
  // When UTF-16 is the fallback, a UTF-8 mark is not recognized and the bytes are taken as UTF-16.
  if (bytes.starts_with(kUtf8Mark) && otherwise != Encoding::kUtf16Le) return {Encoding::kUtf8, 3};
  return {otherwise, 0};
}

std::u16string Decoded(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::kCodePage: return AnsiToWide(bytes);
    case Encoding::kUtf8: return Utf8ToWide(bytes);
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      const bool little = encoding == Encoding::kUtf16Le;
      std::u16string text;
      text.reserve(bytes.size() / 2 + 1);
      // Takes two bytes at a time: 41 00 is "A" in little-endian order, 00 41 in big-endian. The
      // bound i + 1 leaves out an odd last byte.
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b));
      }
      if (bytes.size() % 2 != 0) text.push_back(u'\uFFFD');  // half a character at the end
      return text;
    }
  }
  return {};
}

std::string Encoded(std::u16string_view text, Encoding encoding) {
  switch (encoding) {
    case Encoding::kCodePage: return WideToAnsi(text);
    case Encoding::kUtf8: return WideToUtf8(text);
    case Encoding::kUtf16Le:
    case Encoding::kUtf16Be: {
      const bool little = encoding == Encoding::kUtf16Le;
      std::string bytes;
      bytes.reserve(text.size() * 2);
      // Works on UTF-16 units, so a surrogate pair is written as its two halves in order.
      for (const char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
      }
      return bytes;
    }
  }
  return {};
}

// Returns at most `limit` bytes, or the whole file for npos; a shorter file gives what it has.
std::string FileBytes(const fs::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(err::kPermissionDenied);
  std::string bytes;
  if (limit == std::string::npos) {
    std::ostringstream all;
    // For an empty file this sets the fail state of `all`, not of `in`, so the result is simply
    // empty.
    all << in.rdbuf();
    bytes = all.str();
  } else {
    bytes.resize(limit);
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A read that meets the end early sets only the fail and end flags; bad() singles out a real
  // device error.
  if (in.bad()) Fail(err::kDeviceIO);
  return bytes;
}

class TextStream final : public AutomationObject {
 public:
  TextStream(const fs::path& path, StreamMode mode, StreamFormat format) : mode_(mode) {
    const Encoding plain = format == StreamFormat::kUnicode ? Encoding::kUtf16Le : Encoding::kCodePage;
    if (mode == StreamMode::kReading) {
      const std::string bytes = FileBytes(path, std::string::npos);
      // With kCodePage a mark is not looked for, and its bytes are decoded as text. With other
      // formats a mark decides the encoding and is cut off.
      const auto [encoding, mark] = format == StreamFormat::kCodePage ? std::pair{plain, std::size_t{0}}
                                                                       : Marked(bytes, plain);
      text_ = Decoded(std::string_view(bytes).substr(mark), encoding);
    } else {
      // Appending goes on in the encoding the file has; a new text starts with its mark.
      const std::string start = mode == StreamMode::kAppending && IsFile(path) ? FileBytes(path, 3) : std::string();
      encoding_ = format == StreamFormat::kCodePage ? plain : Marked(start, plain).first;
      out_.open(path, std::ios::binary | (mode == StreamMode::kAppending ? std::ios::app : std::ios::trunc));
      if (!out_) Fail(err::kPermissionDenied);
      // `start` is empty for a new, emptied or zero-length file. One that already has content gets
      // no mark, which would end up in the middle of its text.
      if (start.empty() && format == StreamFormat::kUnicode) out_ << kUtf16LeMark;
    }
    DefineMembers();
  }

 private:
  void DefineMembers() {
    DefineReading();
    DefineWriting();
    Define(u"Line", [this](const CallArgs&) { return Variant::FromInteger(line_); });
    Define(u"Column", [this](const CallArgs&) { return Variant::FromInteger(column_); });
    Define(u"Close", [this](const CallArgs&) {
      // Set before the file is closed, so the stream counts as closed even if that fails. A second
      // Close finds no open file and does nothing.
      closed_ = true;
      if (!out_.is_open()) return Variant();
      out_.close();
      if (!out_) Fail(err::kDiskFull);  // what the buffer held did not reach the disk
      return Variant();
    });
  }

  void DefineReading() {
    Define(u"AtEndOfStream", [this](const CallArgs&) {
      Reading();
      return Variant::FromBoolean(at_ >= text_.size());
    });
    Define(u"AtEndOfLine", [this](const CallArgs&) {
      Reading();
      return Variant::FromBoolean(at_ >= text_.size() || text_[at_] == u'\n' || text_[at_] == u'\r');
    });
    Define(u"Read", [this](const CallArgs& a) {
      Reading();
      const std::int32_t count = a.At(0).ToInteger();
      if (count < 0) Fail(err::kInvalidCall);
      // Reading nothing is allowed at the end and gives an empty text; only a positive count
      // raises there.
      if (at_ >= text_.size() && count > 0) Fail(err::kPastEndOfFile);
      // A count beyond the end is cut to what is left: Read(10) with 4 characters remaining
      // returns 4.
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), text_.size() - at_);
      return Variant(std::u16string_view(Consume(n)));
    });
    Define(u"ReadLine", [this](const CallArgs&) {
      Reading();
      if (at_ >= text_.size()) Fail(err::kPastEndOfFile);
      return Variant(std::u16string_view(ConsumeLine()));
    });
    Define(u"ReadAll", [this](const CallArgs&) {
      Reading();
      // An empty file is at its end from the start, so ReadAll raises for it too.
      if (at_ >= text_.size()) Fail(err::kPastEndOfFile);
      return Variant(std::u16string_view(Consume(text_.size() - at_)));
    });
    Define(u"Skip", [this](const CallArgs& a) {
      Reading();
      const std::int32_t count = a.At(0).ToInteger();
      if (count < 0) Fail(err::kInvalidCall);
      if (at_ >= text_.size() && count > 0) Fail(err::kPastEndOfFile);
      Consume(std::min<std::size_t>(static_cast<std::size_t>(count), text_.size() - at_));
      return Variant();
    });
    Define(u"SkipLine", [this](const CallArgs&) {
      Reading();
      if (at_ >= text_.size()) Fail(err::kPastEndOfFile);
      ConsumeLine();
      return Variant();
    });
  }

  void DefineWriting() {
    Define(u"Write", [this](const CallArgs& a) {
      Put(a.Text(0));
      return Variant();
    });
    Define(u"WriteLine", [this](const CallArgs& a) {
      // The line end is a single LF, and without an argument only that is written.
      Put((a.Has(0) ? a.Text(0) : std::u16string()) + u"\n");
      return Variant();
    });
    Define(u"WriteBlankLines", [this](const CallArgs& a) {
      const std::int32_t count = a.At(0).ToInteger();
      if (count < 0) Fail(err::kInvalidCall);
      Put(std::u16string(static_cast<std::size_t>(count), u'\n'));
      return Variant();
    });
  }

  void Reading() const {
    if (closed_ || mode_ != StreamMode::kReading) Fail(err::kBadFileMode);
  }

  // Moves the position past `n` characters, counting lines and columns.
  std::u16string Consume(std::size_t n) {
    std::u16string taken = text_.substr(at_, n);
    // Count needs the following character to recognize CR LF, so this runs while `at_` still marks
    // the start. `n` must not exceed what is left; callers cut it first.
    for (std::size_t i = 0; i < n; ++i) Count(text_[at_ + i], at_ + i + 1 < text_.size() ? text_[at_ + i + 1] : u'\0');
    at_ += n;
    return taken;
  }

  // The rest of the line, without its end (LF, CR LF or CR), which is skipped.
  std::u16string ConsumeLine() {
    std::size_t end = at_;
    while (end < text_.size() && text_[end] != u'\n' && text_[end] != u'\r') ++end;
    std::u16string line = Consume(end - at_);
    if (at_ < text_.size()) Consume(text_[at_] == u'\r' && at_ + 1 < text_.size() && text_[at_ + 1] == u'\n' ? 2 : 1);
    return line;
  }

  // A CR before an LF changes nothing and the LF then starts the line, so CR LF counts once. A
  // lone CR starts a line itself.
  void Count(char16_t c, char16_t next) {
    if (c == u'\n' || (c == u'\r' && next != u'\n')) {
      ++line_;
      column_ = 1;
    } else if (c != u'\r') {
      ++column_;
    }
  }

  void Put(const std::u16string& text) {
    if (closed_ || mode_ == StreamMode::kReading) Fail(err::kBadFileMode);
    out_ << Encoded(text, encoding_);
    // Tested before counting, so a failed write leaves line and column as they were. The file is
    // buffered, so a full disk may show only at a later write or at Close.
    if (!out_) Fail(err::kDiskFull);
    for (std::size_t i = 0; i < text.size(); ++i) Count(text[i], i + 1 < text.size() ? text[i + 1] : u'\0');
  }

  StreamMode mode_;
  Encoding encoding_ = Encoding::kCodePage;  // of a stream for writing
  std::u16string text_;  // what a stream for reading holds
  // Index in `text_` of the next character to read; it never passes the text's size.
  std::size_t at_ = 0;
  std::ofstream out_;  // where a stream for writing goes
  // Line and column are those of the next character and start at 1.
  std::int32_t line_ = 1;
  std::int32_t column_ = 1;
  bool closed_ = false;
};

}  // namespace

// Checks before the cast, which would accept other numbers and yield a mode that no enumerator
// names.
StreamMode ModeOf(std::int32_t value) {
  if (value != 1 && value != 2 && value != 8) Fail(err::kInvalidCall);
  return static_cast<StreamMode>(value);
}

StreamFormat FormatOf(std::int32_t value) {
  if (value != 0 && value != -1 && value != -2) Fail(err::kInvalidCall);
  return static_cast<StreamFormat>(value);
}

ComPtr<IDispatch> OpenTextFileAt(const fs::path& path, StreamMode mode, bool create, StreamFormat format) {
  if (IsFolder(path)) Fail(err::kPermissionDenied);
  if (!IsFile(path)) {
    // `create` has no effect on reading: a missing file is an error there either way.
    if (mode == StreamMode::kReading || !create) Fail(err::kFileNotFound);
    NeedParent(path);
  }
  return ComPtr<IDispatch>(new TextStream(path, mode, format));
}

ComPtr<IDispatch> CreateTextFileAt(const fs::path& path, bool overwrite, bool unicode) {
  if (IsFolder(path)) Fail(err::kPermissionDenied);
  // Checked before the stream is made, because its constructor empties an existing file.
  if (IsFile(path) && !overwrite) Fail(err::kFileExists);
  NeedParent(path);
  return ComPtr<IDispatch>(
      new TextStream(path, StreamMode::kWriting, unicode ? StreamFormat::kUnicode : StreamFormat::kCodePage));
}

}  // namespace kx::automation
