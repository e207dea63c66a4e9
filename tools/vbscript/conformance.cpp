// kx_vbs_conformance FOLDER: runs the public VBScript conformance files
// (lang.vbs, api.vbs, regexp.vbs, error.vbs in FOLDER; they are not part
// of this project) through our script control, with the host functions
// they call, and counts their checks: every `ok` reached and passed; a
// file that stops early counts its `ok` call sites after the stopping
// line as failed. Prints one line per file, the failed messages, and the
// total.
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "platform/com/object_base.h"
#include "platform/scriptcontrol/script_control.h"
#include "platform/scriptcontrol/vbscript/vbs_objects.h"
#include "platform/text/codepage.h"
#include "tools/vbscript/function_object.h"

namespace {

using kx::HRESULT;
using kx::Variant;

// A global function of the test host: the object's default member.
class HostFunction final : public kx::ComObject<kx::IDispatch> {
 public:
  using Body = std::function<Variant(std::span<Variant>)>;
  static kx::ComPtr<HostFunction> Create(Body body) { return kx::ComPtr<HostFunction>(new HostFunction(std::move(body))); }
  HRESULT GetTypeInfoCount(std::uint32_t* n) override { *n = 0; return kx::S_OK; }
  HRESULT GetTypeInfo(std::uint32_t, kx::LCID, kx::ITypeInfo** i) override { *i = nullptr; return kx::E_NOTIMPL; }
  HRESULT GetIDsOfNames(kx::REFIID, const kx::OLECHAR* const*, std::uint32_t n, kx::LCID, kx::DISPID* ids) override {
    for (std::uint32_t i = 0; i < n; ++i) ids[i] = kx::DISPID_UNKNOWN;
    return kx::DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(kx::DISPID member, kx::REFIID, kx::LCID, std::uint16_t, kx::DISPPARAMS* params, Variant* result,
                 kx::EXCEPINFO* info, std::uint32_t*) override {
    if (member != kx::DISPID_VALUE) return kx::DISP_E_MEMBERNOTFOUND;
    std::vector<Variant> args;
    // rgvarg holds the arguments last first: f(a, b) arrives as [b, a], and counting down restores
    // the order the bodies index by. Testing before the decrement lets the unsigned counter end
    // the loop at 0 and skips it when cArgs is 0.
    for (std::uint32_t i = params->cArgs; i-- > 0;) args.push_back(params->rgvarg[i]);
    try {
      Variant v = body_(args);
      if (result) *result = v;
      return kx::S_OK;
    } catch (HRESULT hr) {
      // A body fails by throwing an HRESULT, as throwInt does. The code travels in scode while
      // DISP_E_EXCEPTION tells the caller to look there; exceptions of other types are not caught
      // here.
      if (info) info->scode = hr;
      return kx::DISP_E_EXCEPTION;
    }
  }

 private:
  explicit HostFunction(Body body) : body_(std::move(body)) {}
  void* FindInterface(kx::REFIID iid) override { return iid == kx::IID_IDispatch ? static_cast<kx::IDispatch*>(this) : nullptr; }
  Body body_;
};

// collectionObj: yields 1, 2, 3 through DISPID_NEWENUM; `reset` rewinds.
class Collection final : public kx::ComObject<kx::IDispatch> {
 public:
  static kx::ComPtr<Collection> Create() { return kx::ComPtr<Collection>(new Collection); }
  HRESULT GetTypeInfoCount(std::uint32_t* n) override { *n = 0; return kx::S_OK; }
  HRESULT GetTypeInfo(std::uint32_t, kx::LCID, kx::ITypeInfo** i) override { *i = nullptr; return kx::E_NOTIMPL; }
  HRESULT GetIDsOfNames(kx::REFIID, const kx::OLECHAR* const* names, std::uint32_t n, kx::LCID, kx::DISPID* ids) override {
    for (std::uint32_t i = 0; i < n; ++i) ids[i] = kx::DISPID_UNKNOWN;
    // The ids are set to DISPID_UNKNOWN first, so a refused lookup leaves none uninitialised. The
    // compare is exact, and the id 1 given below is the one Invoke tests for.
    if (n != 1 || std::u16string_view(names[0]) != u"reset") return kx::DISP_E_UNKNOWNNAME;
    ids[0] = 1;
    return kx::S_OK;
  }
  HRESULT Invoke(kx::DISPID member, kx::REFIID, kx::LCID, std::uint16_t, kx::DISPPARAMS*, Variant* result,
                 kx::EXCEPINFO*, std::uint32_t*) override {
    if (member == 1) {
      position_ = 0;
      return kx::S_OK;
    }
    if (member != kx::vbs::kDispidNewEnum) return kx::DISP_E_MEMBERNOTFOUND;
    // Each request makes a new enumerator over the same position_. A loop left after item 1 is
    // followed by one that starts at 2, and after a full pass a new loop yields nothing until
    // reset is called.
    kx::ComPtr<kx::IUnknown> e(new Enumerator(position_));
    if (result) *result = Variant::FromUnknown(e.Get());
    return kx::S_OK;
  }

 private:
  class Enumerator final : public kx::vbs::IEnumVARIANT {
   public:
    explicit Enumerator(int& position) : position_(position) {}
    HRESULT QueryInterface(kx::REFIID iid, void** out) override {
      if (iid != kx::IID_IUnknown && iid != kx::vbs::IID_IEnumVARIANT) return kx::E_NOINTERFACE;
      *out = static_cast<kx::vbs::IEnumVARIANT*>(this);
      AddRef();
      return kx::S_OK;
    }
    kx::ULONG AddRef() override { return ++refs_; }
    kx::ULONG Release() override {
      kx::ULONG left = --refs_;
      if (!left) delete this;
      return left;
    }
    HRESULT Next(std::uint32_t, Variant* items, std::uint32_t*) override {
      // position_ is the number of items already given: 0 gives 1, 2 gives 3, and at 3 the
      // enumeration ends.
      if (position_ >= 3) return 1;  // S_FALSE
      items[0] = Variant::FromSmallint(static_cast<std::int16_t>(++position_));
      return kx::S_OK;
    }
    HRESULT Skip(std::uint32_t) override { return kx::E_NOTIMPL; }
    HRESULT Reset() override { return kx::E_NOTIMPL; }
    HRESULT Clone(kx::vbs::IEnumVARIANT**) override { return kx::E_NOTIMPL; }

   private:
    virtual ~Enumerator() = default;
    int& position_;  // the collection's, as the original host's is shared
    // Starts at 0, so a holder must AddRef before the first Release: from 0 the unsigned count
    // would wrap and the object would not be deleted.
    kx::ULONG refs_ = 0;
  };
  Collection() = default;
  void* FindInterface(kx::REFIID iid) override { return iid == kx::IID_IDispatch ? static_cast<kx::IDispatch*>(this) : nullptr; }
  int position_ = 0;
};

std::string VtName(const Variant& arg) {
  // The type is read behind any reference, while the '*' at the end comes from arg itself, so an
  // Integer passed by reference gives "VT_I2*".
  const Variant& v = arg.Deref();
  std::string name;
  switch (v.Type()) {
    case kx::varEmpty: name = "VT_EMPTY"; break;
    case kx::varNull: name = "VT_NULL"; break;
    case kx::varSmallint: name = "VT_I2"; break;
    case kx::varInteger: name = "VT_I4"; break;
    case kx::varSingle: name = "VT_R4"; break;
    case kx::varDouble: name = "VT_R8"; break;
    case kx::varCurrency: name = "VT_CY"; break;
    case kx::varDate: name = "VT_DATE"; break;
    case kx::varOleStr: name = "VT_BSTR"; break;
    case kx::varDispatch: name = "VT_DISPATCH"; break;
    case kx::varUnknown: name = "VT_UNKNOWN"; break;
    case kx::varBoolean: name = "VT_BOOL"; break;
    case kx::varByte: name = "VT_UI1"; break;
    case kx::varError: name = "VT_ERROR"; break;
    default: name = v.IsArray() ? "VT_ARRAY|VT_VARIANT" : "VT_?"; break;
  }
  if (arg.IsByRef()) name += "*";
  return name;
}

struct FileResult {
  // passed and failed count calls, unreached counts source lines: a check in a loop of ten adds 10
  // when it runs, but only 1 when the script stops before it.
  int passed = 0, failed = 0, unreached = 0;
  bool reportedSuccess = false;
  std::vector<std::string> failures;
  std::string stop;
};

// `ok` call sites per line, as the folder's README counts them.
std::vector<int> OkSiteLines(const std::string& text) {
  std::vector<int> lines;
  std::istringstream in(text);
  // The character before the name must not be a name character or a dot, so obj.ok and book do not
  // match. A space may follow in place of the bracket, because VBScript also calls a procedure as
  // ok x, "m".
  std::regex site(R"((^|[^a-z0-9_.])(todo_wine_)?ok *[( ])", std::regex::icase);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    // An apostrophe starts a comment, so the rest of the line is dropped; one inside a string cuts
    // there too, which does not matter for an ok that stands before it. A line enters the list
    // once, however many sites it has.
    std::string code = line.substr(0, line.find('\''));
    if (std::regex_search(code, site)) lines.push_back(n);
  }
  return lines;
}

FileResult RunFile(const std::string& path) {
  FileResult r;
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  kx::ScriptControl control;
  control.SetLanguage(u"VBScript");
  control.SetTimeout(60000);
  auto add = [&](const char16_t* name, HostFunction::Body body) {
    auto f = HostFunction::Create(std::move(body));
    control.AddObject(name, f.Get(), false);
  };
  auto check = [&r](std::span<Variant> a) {
    bool pass = a.size() == 2 && a[0].Deref().Type() == kx::varBoolean && a[0].Deref().AsBoolean();
    if (pass) {
      ++r.passed;
    } else {
      ++r.failed;
      r.failures.push_back(a.size() > 1 ? kx::VarToStr(a[1].Deref()) : "(no message)");
    }
    return Variant();
  };
  add(u"ok", check);
  add(u"todo_wine_ok", check);
  add(u"trace", [](std::span<Variant>) { return Variant(); });
  add(u"reportSuccess", [&r](std::span<Variant>) { r.reportedSuccess = true; return Variant(); });
  // The argument goes in without Deref, so VtName can still see that it was passed by reference.
  add(u"getVT", [](std::span<Variant> a) { return Variant(std::string_view(VtName(a.empty() ? Variant() : a[0]))); });
  add(u"isEnglishLang", [](std::span<Variant>) { return Variant(true); });
  add(u"MaxCharSize", [](std::span<Variant>) { return Variant::FromInteger(1); });
  add(u"firstDayOfWeek", [](std::span<Variant>) { return Variant::FromInteger(1); });
  add(u"doubleAsString", [](std::span<Variant> a) {
    char b[64];
    // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 gives 0.3.
    std::snprintf(b, sizeof b, "%.15G", a.empty() ? 0.0 : a[0].Deref().ToDouble());
    return Variant(std::string_view(b));
  });
  add(u"isNullDisp", [](std::span<Variant> a) {
    const Variant& v = a[0].Deref();
    return Variant(v.Type() == kx::varDispatch && !v.AsDispatch());
  });
  add(u"throwInt", [](std::span<Variant> a) -> Variant {
    HRESULT hr = a[0].Deref().ToInteger();
    // A failure HRESULT has its top bit set and so is negative as a signed number. The throw is
    // caught in HostFunction::Invoke, which reports it through scode; zero and above return False.
    if (hr < 0) throw hr;
    return Variant(false);
  });
  add(u"testDisp", [](std::span<Variant>) { return Variant(); });
  add(u"testArray", [](std::span<Variant>) { return Variant(); });
  add(u"isArrayFixed", [](std::span<Variant>) { return Variant(false); });
  // testObj: every VBScript keyword read after a dot gives 10.
  auto testObj = kx::tools::FunctionObject::Create();
  for (const char16_t* word :
       {u"rem", u"true", u"false", u"not", u"and", u"or", u"xor", u"eqv", u"imp", u"is", u"mod", u"call", u"dim",
        u"sub", u"function", u"get", u"let", u"const", u"if", u"else", u"elseif", u"end", u"then", u"exit", u"while",
        u"wend", u"do", u"loop", u"until", u"for", u"to", u"each", u"in", u"select", u"case", u"byref", u"byval",
        u"option", u"nothing", u"empty", u"null", u"class", u"set", u"new", u"public", u"private", u"next", u"on",
        u"resume", u"goto", u"with", u"redim", u"preserve", u"property", u"me", u"stop"})
    testObj->Add(word, [](std::span<Variant>, std::uint16_t) { return Variant::FromSmallint(10); });
  control.AddObject(u"testObj", testObj.Get(), false);
  // The host's global object, and an object the script only passes around
  // (the original has no IDispatch; AddObject needs one).
  auto globalObject = kx::tools::FunctionObject::Create();
  control.AddObject(u"test", globalObject.Get(), false);
  auto unknownObject = kx::tools::FunctionObject::Create();
  control.AddObject(u"unkObj", unknownObject.Get(), false);
  auto collection = Collection::Create();
  control.AddObject(u"collectionObj", collection.Get(), false);
  try {
    // Runs the whole file in one call. The checks report into r as they go, so the counts made
    // before a stop are kept.
    control.AddCode(kx::Utf8ToWide(text));
  } catch (const kx::EScriptControlError&) {
    const kx::ScriptError& e = control.Error();
    r.stop = std::to_string(e.Number()) + " at " + std::to_string(e.Line()) + ":" + std::to_string(e.Column()) + " " +
             kx::WideToUtf8(e.Description());
    for (int line : OkSiteLines(text))
      if (line >= e.Line()) ++r.unreached;
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kx_vbs_conformance FOLDER\n";
    return 2;
  }
  int passed = 0, total = 0;
  for (const char* name : {"lang.vbs", "api.vbs", "regexp.vbs", "error.vbs"}) {
    FileResult r = RunFile(std::string(argv[1]) + "/" + name);
    // Sites not reached enter the total, so a file that stops early lowers the percentage.
    int all = r.passed + r.failed + r.unreached;
    passed += r.passed;
    total += all;
    std::cout << name << ": " << r.passed << " of " << all << " passed, " << r.failed << " failed, " << r.unreached
              << " not reached" << (r.reportedSuccess ? "" : ", no reportSuccess")
              << (r.stop.empty() ? "" : ", stopped: " + r.stop) << "\n";
    for (const std::string& f : r.failures) std::cout << "  failed: " << f << "\n";
  }
  // The total is 0 when no check ran and none was left over; the test avoids dividing by it.
  // Failed checks show in the text alone: the exit status stays 0.
  std::cout << "total: " << passed << " of " << total << " (" << (total ? 100.0 * passed / total : 0) << "%)\n";
  return 0;
}
