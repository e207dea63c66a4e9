#include "platform/automation/text_stream.h"

#include <fstream>
#include <sstream>

#include "platform/automation/automation_object.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

class TextStream final : public AutomationObject {
 public:
  TextStream(const std::filesystem::path& path, StreamMode mode) : mode_(mode) {
    if (mode == StreamMode::kReading) {
      std::ifstream in(path, std::ios::binary);
      if (!in) Fail(err::kPermissionDenied);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      text_ = AnsiToWide(bytes.str());
    } else {
      out_.open(path, std::ios::binary | (mode == StreamMode::kAppending ? std::ios::app : std::ios::trunc));
      if (!out_) Fail(err::kPermissionDenied);
    }
    DefineReading();
    DefineWriting();
    Define(u"Line", [this](const CallArgs&) { return Variant::FromInteger(line_); });
    Define(u"Column", [this](const CallArgs&) { return Variant::FromInteger(column_); });
    Define(u"Close", [this](const CallArgs&) {
      if (out_.is_open()) out_.close();
      closed_ = true;
      return Variant();
    });
  }

 private:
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
      if (at_ >= text_.size() && count > 0) Fail(err::kPastEndOfFile);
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
    out_ << WideToAnsi(text);
    if (!out_) Fail(err::kPermissionDenied);
    for (std::size_t i = 0; i < text.size(); ++i) Count(text[i], i + 1 < text.size() ? text[i + 1] : u'\0');
  }

  StreamMode mode_;
  std::u16string text_;  // what a stream for reading holds
  std::size_t at_ = 0;
  std::ofstream out_;  // where a stream for writing goes
  std::int32_t line_ = 1;
  std::int32_t column_ = 1;
  bool closed_ = false;
};

}  // namespace

ComPtr<IDispatch> OpenTextStream(const std::filesystem::path& path, StreamMode mode) {
  return ComPtr<IDispatch>(new TextStream(path, mode));
}

}  // namespace kx::automation
