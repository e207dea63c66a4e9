// The Err object and RegExp with its Matches, Match and SubMatches: the
// library's objects, each a table of members over NativeObject.
#include <regex>
#include <string>

#include "platform/automation/value_enum.h"
#include "platform/scriptcontrol/vbscript/vbs_objects.h"
#include "platform/scriptcontrol/vbscript/vbs_value.h"
#include "platform/text/codepage.h"

namespace kx::vbs {

namespace {

// An argument counts as omitted either when the list is too short or when its slot holds an error
// value, which is how Automation marks a skipped position. So Raise 5, , "text" still takes the
// default source while its third argument is used.
bool Missing(std::span<Variant> args, std::size_t i) {
  return i >= args.size() || (args[i].Deref().Type() == varError);
}

// Keeps no error state of its own: members read and write the interpreter's state directly, so
// script and interpreter see the same values. The interpreter must therefore outlive this object.
class ErrObject final : public NativeObject {
 public:
  explicit ErrObject(Interpreter& interp) : interp_(interp) {
    // The lambdas below capture the state this reference names, not the local name, so they stay
    // usable after the constructor returns.
    auto& e = interp_.Err();
    members_ = {
        {u"number", [&e](std::span<Variant> a, bool put) {
           // On a put the new value is the last argument. The read that follows then returns the
           // value just stored.
           if (put) e.number = ToLong(a.back());
           return Variant::FromInteger(e.number);
         }, true},
        {u"description", [&e](std::span<Variant> a, bool put) {
           if (put) e.description = ToText(a.back());
           return Variant(std::u16string_view(e.description));
         }},
        {u"source", [&e](std::span<Variant> a, bool put) {
           if (put) e.source = ToText(a.back());
           return Variant(std::u16string_view(e.source));
         }},
        {u"helpfile", [&e](std::span<Variant> a, bool put) {
           if (put) e.helpFile = ToText(a.back());
           return Variant(std::u16string_view(e.helpFile));
         }},
        {u"helpcontext", [&e](std::span<Variant> a, bool put) {
           if (put) e.helpContext = ToLong(a.back());
           return Variant::FromInteger(e.helpContext);
         }},
        {u"clear", [&e](std::span<Variant>, bool) {
           // Assigns a fresh state over the existing one instead of replacing the object, so the
           // references held by the other members remain valid.
           e = Interpreter::ErrState();
           return Variant();
         }},
        {u"raise", [](std::span<Variant> a, bool) -> Variant {
           if (a.empty()) Throw(err::kArgNotOptional);
           VbsError error;
           error.number = ToLong(a[0]);
           // Zero is refused because it stands for no error. Anything else leaves as a C++
           // exception; this member does not write the Err state itself.
           if (error.number == 0) Throw(err::kInvalidCall);
           error.source = Missing(a, 1) ? Utf8ToWide(msg::kRuntimeSource) : ToText(a[1]);
           error.description = Missing(a, 2) ? Utf8ToWide(ErrorText(error.number)) : ToText(a[2]);
           throw error;
         }},
    };
  }
  std::u16string TypeName() const override { return u"ErrObject"; }

 private:
  Interpreter& interp_;
};

// Maps each UTF-16 unit to one wchar_t without joining surrogate pairs, so positions and lengths
// found by the regex are also valid offsets in the script's string.
std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }
std::u16string Narrow(const std::wstring& s) {
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t c : s) out.push_back(static_cast<char16_t>(c));
  return out;
}

// A list of values as a read-only collection (Matches, SubMatches).
class ValueList final : public NativeObject {
 public:
  ValueList(std::vector<Variant> items, std::u16string typeName) : items_(std::move(items)), typeName_(std::move(typeName)) {
    members_ = {
        {u"item", [this](std::span<Variant> a, bool) {
           if (a.empty()) Throw(err::kArgNotOptional);
           std::int32_t i = ToLong(a[0]);
           // Indexes are zero-based: with three items 0 to 2 are accepted, and 3 or -1 raises an
           // error. The sign is tested before the conversion to unsigned.
           if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) Throw(err::kInvalidCall);
           return items_[static_cast<std::size_t>(i)];
         }, true},
        {u"count", [this](std::span<Variant>, bool) { return Variant::FromInteger(static_cast<std::int32_t>(items_.size())); }},
        {u"_newenum", [this](std::span<Variant>, bool) {
           return automation::MakeValueEnum(items_);
         }},
    };
  }
  std::u16string TypeName() const override { return typeName_; }

 private:
  std::vector<Variant> items_;
  std::u16string typeName_;
};

// Holds its own copies of the matched text and groups, so a match stays readable after the
// searched string is gone or the RegExp has changed.
class MatchObject final : public NativeObject {
 public:
  MatchObject(std::u16string value, std::int32_t index, std::vector<Variant> subs)
      : value_(std::move(value)), index_(index), subs_(std::move(subs)) {
    members_ = {
        {u"value", [this](std::span<Variant>, bool) { return Variant(std::u16string_view(value_)); }, true},
        {u"firstindex", [this](std::span<Variant>, bool) { return Variant::FromInteger(index_); }},
        {u"length", [this](std::span<Variant>, bool) { return Variant::FromInteger(static_cast<std::int32_t>(value_.size())); }},
        {u"submatches", [this](std::span<Variant>, bool) {
           // Builds a new list from a copy of the groups on each read, so two reads give separate
           // objects with equal contents.
           ComPtr<IDispatch> list(new ValueList(subs_, u"ISubMatches"));
           return Variant::FromDispatch(list.Get());
         }, false, true},
    };
  }
  std::u16string TypeName() const override { return u"IMatch2"; }

 private:
  std::u16string value_;
  std::int32_t index_;
  std::vector<Variant> subs_;
};

class RegExpObject final : public NativeObject {
 public:
  RegExpObject() {
    members_ = {
        {u"pattern", [this](std::span<Variant> a, bool put) {
           if (put) {
             pattern_ = ToText(a.back());
             // Only marks the compiled form as stale. A malformed pattern such as "(" is accepted
             // here and raises its error at the next test, execute or replace.
             compiled_ = false;
           }
           return Variant(std::u16string_view(pattern_));
         }, true},
        {u"ignorecase", Flag(ignoreCase_)},
        {u"global", Flag(global_)},
        {u"multiline", Flag(multiLine_)},
        {u"test", [this](std::span<Variant> a, bool) {
           if (a.size() != 1) Throw(err::kWrongArgs);
           std::wstring text = Wide(ToText(a[0]));
           return Variant(std::regex_search(text, Compiled()));
         }},
        {u"execute", [this](std::span<Variant> a, bool) {
           if (a.size() != 1) Throw(err::kWrongArgs);
           return Execute(ToText(a[0]));
         }},
        {u"replace", [this](std::span<Variant> a, bool) {
           if (a.size() != 2) Throw(err::kWrongArgs);
           return Variant(std::u16string_view(Narrow(Replace(Wide(ToText(a[0])), Wide(ToText(a[1]))))));
         }},
    };
  }
  std::u16string TypeName() const override { return u"IRegExp2"; }

 private:
  // Makes the accessor for one boolean option, bound by reference to the field, so the three flags
  // share one body and a put marks the regex for rebuilding.
  std::function<Variant(std::span<Variant>, bool)> Flag(bool& flag) {
    return [this, &flag](std::span<Variant> a, bool put) {
      if (put) {
        flag = ToBool(a.back());
        compiled_ = false;
      }
      return Variant(flag);
    };
  }

  const std::wregex& Compiled() {
    if (compiled_) return regex_;
    auto options = std::regex::ECMAScript;
    if (ignoreCase_) options |= std::regex::icase;
    if (multiLine_) options |= std::regex::multiline;
    try {
      // The flag below is set only once construction succeeds, so after a syntax error the next
      // use compiles again and raises again.
      regex_ = std::wregex(Wide(pattern_), options);
    } catch (const std::regex_error&) {
      Throw(err::kRegExpSyntax);
    }
    compiled_ = true;
    return regex_;
  }

  // Replaces the matches, reading $1..$99, $&, $`, $' and $$ in `with`;
  // a group number the pattern does not have stays as written.
  std::wstring Replace(const std::wstring& text, const std::wstring& with) {
    const std::wregex& re = Compiled();
    std::wstring out;
    std::size_t last = 0;
    // The iterator refers to the text and the regex without copying them, so both must stay
    // unchanged until the loop ends.
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), re); it != std::wsregex_iterator(); ++it) {
      const std::wsmatch& m = *it;
      const std::size_t at = static_cast<std::size_t>(m.position());
      // Copies the stretch between the previous match and this one, which no match covers.
      out.append(text, last, at - last);
      for (std::size_t i = 0; i < with.size(); ++i) {
        wchar_t c = with[i];
        if (c != L'$' || i + 1 >= with.size()) {
          out.push_back(c);
          continue;
        }
        wchar_t n = with[i + 1];
        if (n == L'$') { out.push_back(L'$'); ++i; continue; }
        if (n == L'&') { out += m.str(); ++i; continue; }
        // Both this and the $' case take their text from the original input, not from the output
        // built so far.
        if (n == L'`') { out.append(text, 0, at); ++i; continue; }
        if (n == L'\'') { out.append(text, at + static_cast<std::size_t>(m.length()), std::wstring::npos); ++i; continue; }
        if (n >= L'0' && n <= L'9') {
          std::size_t group = static_cast<std::size_t>(n - L'0');
          std::size_t used = 1;
          if (i + 2 < with.size() && with[i + 2] >= L'0' && with[i + 2] <= L'9') {
            std::size_t two = group * 10 + static_cast<std::size_t>(with[i + 2] - L'0');
            // Two digits win only if that group exists. With three groups m.size() is 4, so $12
            // becomes group 1 followed by a literal 2, while $03 is group 3 with both digits
            // consumed.
            if (two >= 1 && two < m.size()) {
              group = two;
              used = 2;
            }
          }
          if (group >= 1 && group < m.size()) {
            // A group that took no part in the match adds nothing, but its reference is still
            // consumed.
            if (m[group].matched) out += m[group].str();
            i += used;
            continue;
          }
        }
        out.push_back(c);
      }
      // After an empty match this equals the match position, so the next gap copies the skipped
      // character: replacing x* in "ab" with "-" globally gives "-a-b-".
      last = at + static_cast<std::size_t>(m.length());
      if (m.length() == 0 && last < text.size()) {
        // An empty match moves on by one character, which stays.
      }
      if (!global_) break;
    }
    // Adds the text after the last replaced match; with no match at all this is the whole input.
    out.append(text, last, std::wstring::npos);
    return out;
  }

  Variant Execute(const std::u16string& input) {
    std::wstring text = Wide(input);
    const std::wregex& re = Compiled();
    std::vector<Variant> matches;
    auto begin = std::wsregex_iterator(text.begin(), text.end(), re);
    for (auto it = begin; it != std::wsregex_iterator(); ++it) {
      const std::wsmatch& m = *it;
      std::vector<Variant> subs;
      // Group 0 is the whole match, so submatches start at 1 and SubMatches(0) is the first group.
      // Unmatched groups become an empty Variant to keep later indexes in place.
      for (std::size_t i = 1; i < m.size(); ++i)
        subs.push_back(m[i].matched ? Variant(std::u16string_view(Narrow(m[i].str()))) : Variant());
      ComPtr<IDispatch> match(new MatchObject(Narrow(m.str()), static_cast<std::int32_t>(m.position()), std::move(subs)));
      matches.push_back(Variant::FromDispatch(match.Get()));
      if (!global_) break;
    }
    // No match yields a list with count 0, not an error.
    ComPtr<IDispatch> list(new ValueList(std::move(matches), u"IMatchCollection2"));
    return Variant::FromDispatch(list.Get());
  }

  std::u16string pattern_;
  bool ignoreCase_ = false, global_ = false, multiLine_ = false;
  // True only while regex_ was built from the current pattern and flags.
  bool compiled_ = false;
  std::wregex regex_;
};

}  // namespace

ComPtr<IDispatch> MakeErrObject(Interpreter& interp) { return ComPtr<IDispatch>(new ErrObject(interp)); }
ComPtr<IDispatch> MakeRegExp() { return ComPtr<IDispatch>(new RegExpObject()); }

}  // namespace kx::vbs
