/*
 * Gives a script the global functions and objects that the conformance files expect from their
 * host, and records in a Tally what the script does with them. Install registers the functions
 * twice, as named items of the control and as members of the item `test`, then runs set-up code
 * that bridges the global names to those members if a direct call fails. A script's call arrives
 * at an object's Invoke, goes through InvokeBody to a C++ lambda, and comes back as a result or a
 * failure code. The lambdas refer to the Host's options and the caller's Tally, so both must
 * outlive the script's calls.
 */
#include "tools/jscript_conformance/host_helpers.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <span>
#include <utility>

#include "platform/com/object_base.h"
#include "platform/text/codepage.h"
#include "platform/variant/variant.h"

namespace kx::conformance {

namespace {

// A failure a helper reports: returned from Invoke as it is, or, with a
// description, as exception information (DISP_E_EXCEPTION).
struct HostFailure {
  HRESULT code;
  std::u16string source;
  std::u16string description;
  bool asException = false;
};

using HelperBody = std::function<Variant(std::span<const Variant> args)>;

// Answers Invoke by calling `body` with the arguments in script order; a
// thrown HostFailure becomes the call's failure.
HRESULT InvokeBody(const HelperBody& body, DISPPARAMS* params, Variant* result, EXCEPINFO* info) {
  std::vector<Variant> args;
  // DISPPARAMS stores arguments last to first, so the loop counts down: for f(1, 2), rgvarg[1] is
  // 1 and goes in first. Null `params` gives an empty list. Deref is applied here so that the
  // bodies can test the type directly.
  for (std::uint32_t i = params ? params->cArgs : 0; i-- > 0;) args.push_back(params->rgvarg[i].Deref());
  try {
    Variant value = body(args);
    if (result) *result = std::move(value);
    return S_OK;
  } catch (const HostFailure& failure) {
    if (!failure.asException) return failure.code;
    // The caller may pass no EXCEPINFO; the call then still fails with DISP_E_EXCEPTION, only
    // without the details.
    if (info) {
      info->scode = failure.code;
      if (!failure.source.empty()) info->bstrSource = SysAllocString(failure.source);
      if (!failure.description.empty()) info->bstrDescription = SysAllocString(failure.description);
    }
    return DISP_E_EXCEPTION;
  }
}

// The part of IDispatch that the host objects share: they offer no type information, so a caller
// has to go through GetIDsOfNames and Invoke.
class DispatchBase : public ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override {
    *info = nullptr;
    return E_NOTIMPL;
  }

 protected:
  void* FindInterface(REFIID iid) override { return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr; }
};

// A global function of the test host: an object whose default member
// (DISPID_VALUE) is the function. It has no named members.
class HostFunction final : public DispatchBase {
 public:
  static ComPtr<IDispatch> Create(HelperBody body) { return ComPtr<IDispatch>(new HostFunction(std::move(body))); }

  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const*, std::uint32_t count, LCID, DISPID* ids) override {
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t, DISPPARAMS* params, Variant* result, EXCEPINFO* info,
                 std::uint32_t*) override {
    // The call flags are ignored, so reading the default member runs the function just as calling
    // it does.
    if (member != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
    return InvokeBody(body_, params, result, info);
  }

 private:
  explicit HostFunction(HelperBody body) : body_(std::move(body)) {}
  HelperBody body_;
};

// The named item `test`: its members are the host's global names, matched
// with their letter case. A member is a function (called with the
// arguments) or a value (read).
class GlobalItem final : public DispatchBase {
 public:
  static ComPtr<GlobalItem> Create() { return ComPtr<GlobalItem>(new GlobalItem); }

  // Members may only be appended: a member's DISPID is its position plus one, so removing or
  // reordering entries would make ids already handed out point at other members. If a name is
  // added twice, lookup finds the first.
  void AddFunction(std::u16string name, HelperBody body) { members_.push_back({std::move(name), std::move(body)}); }
  void AddValue(std::u16string name, Variant value) {
    // A value is stored as a body that ignores its arguments, so Invoke needs no separate path for
    // values.
    members_.push_back({std::move(name), [value](std::span<const Variant>) { return value; }});
  }

  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) override {
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // More than one name means a member with named arguments, which these members do not have.
    if (count != 1) return DISP_E_UNKNOWNNAME;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].first == names[0]) {
        // Ids start at 1 because 0 is DISPID_VALUE, the default member, which this object lacks.
        // The first member added gets 1, and Invoke subtracts 1 again.
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t, DISPPARAMS* params, Variant* result, EXCEPINFO* info,
                 std::uint32_t*) override {
    if (member < 1 || static_cast<std::size_t>(member) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    return InvokeBody(members_[static_cast<std::size_t>(member) - 1].second, params, result, info);
  }

 private:
  GlobalItem() = default;
  std::vector<std::pair<std::u16string, HelperBody>> members_;
};

// testObj and pureDisp: objects whose members exist only for lookups the
// files make; any other name, and any read of a member, is unexpected.
class ProbeObject final : public DispatchBase {
 public:
  // `lookupOnly`: the one name whose lookup succeeds (its read fails with
  // "member not found"); empty for none.
  static ComPtr<IDispatch> Create(std::string name, std::u16string lookupOnly, Tally& tally) {
    return ComPtr<IDispatch>(new ProbeObject(std::move(name), std::move(lookupOnly), tally));
  }

  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) override {
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // The one permitted name gets id 1 without a note in the tally. Other lookups are recorded as
    // shape violations before they fail.
    if (count == 1 && !lookupOnly_.empty() && lookupOnly_ == names[0]) {
      ids[0] = 1;
      return S_OK;
    }
    tally_.shapeViolations.push_back(name_ + " asked for the name '" + WideToUtf8(names[0]) + "'");
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t, DISPPARAMS*, Variant*, EXCEPINFO*,
                 std::uint32_t*) override {
    // Id 1 may follow from the permitted lookup, so it fails without a record; other ids could not
    // have come from this object and are noted.
    if (member != 1) tally_.shapeViolations.push_back(name_ + " invoked with member id " + std::to_string(member));
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  ProbeObject(std::string name, std::u16string lookupOnly, Tally& tally)
      : name_(std::move(name)), lookupOnly_(std::move(lookupOnly)), tally_(tally) {}
  std::string name_;
  std::u16string lookupOnly_;
  Tally& tally_;
};

// The Variant type names of getVT; others fail the call.
const char* VtName(const Variant& v) {
  // An array gets this name whatever its element type is.
  if (v.IsArray()) return "VT_ARRAY|VT_VARIANT";
  switch (v.Type()) {
    case varEmpty: return "VT_EMPTY";
    case varNull: return "VT_NULL";
    case varInteger: return "VT_I4";
    case varDouble: return "VT_R8";
    case varOleStr: return "VT_BSTR";
    case varDispatch: return "VT_DISPATCH";
    case varBoolean: return "VT_BOOL";
    case varDate: return "VT_DATE";
    default: return nullptr;
  }
}

std::string MessageText(std::span<const Variant> args) {
  if (args.size() < 2) return "(no message)";
  // Conversion errors are swallowed so that a failed check still gets its entry in the failure
  // list, even when its message cannot be shown as text.
  try {
    return VarToStr(args[1]);
  } catch (...) {
    return "(message not text)";
  }
}

// The two-dimensional array of createArray: bounds 0..4 and 2..3, its ten
// elements in storage order (first index fastest) 2, 3, 12, 13, ... 43.
Variant TestArray() {
  Variant array = Variant::CreateArray({{0, 4}, {2, 3}}, varVariant);
  for (std::int32_t j = 2; j <= 3; ++j) {
    for (std::int32_t i = 0; i <= 4; ++i) {
      // k is the element's place in storage order, 0 to 9. For {4, 2}, k is 4 and the value
      // 10*2+2+0 = 22; for {0, 3}, k is 5 and the value 10*2+2+1 = 23.
      const std::int32_t k = i + 5 * (j - 2);
      array.SetElement({i, j}, Variant::FromInteger(10 * (k / 2) + 2 + k % 2));
    }
  }
  return array;
}

// An error code as the script passes it: a number, negative or not.
HRESULT HResultArgument(const Variant& value) {
  // Going through 64 bits accepts both spellings of a code: -2147467259 and 2147500037 both become
  // 0x80004005. Converting a double that is out of range straight to a 32-bit type would be
  // undefined.
  return static_cast<HRESULT>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value.ToDouble())));
}

// The names the set-up binds to members of `test` when host objects
// cannot be called directly.
constexpr const char16_t* kFunctionNames[] = {
    u"ok",     u"todo_wine_ok", u"trace",   u"reportSuccess", u"getVT",    u"getNullBSTR", u"isNullBSTR", u"createArray",
    u"v_date", u"v_cy",         u"testThis", u"testRes",      u"testNoRes", u"throwInt",   u"throwEI"};

// Builds the script that runs before the tested file. It tries getVT(1), and if that throws,
// replaces the listed globals with script functions that forward their arguments to the members of
// `test`. The inner function takes the member as its parameter `m`, so that each wrapper keeps its
// own. A name in the list must also be registered through `function` in Install, or its wrapper
// has nothing to call.
std::string SetUpCode(const HostOptions& options) {
  std::string names;
  for (const char16_t* name : kFunctionNames) names += (names.empty() ? "'" : ", '") + WideToUtf8(name) + "'";
  return "var invokeVersion = " + std::to_string(options.invokeVersion) +
         ", isWin64 = " + (options.is64Bit ? "true" : "false") +
         ";\n"
         "var nullDisp = (function () { var v = test.nullDisp; return typeof v === 'function' ? v() : v; })();\n"
         "var kxHostCallsDirect = (function (g) {\n"
         "  try { getVT(1); return true; } catch (e) {}\n"
         "  var names = [" + names + "];\n"
         "  for (var i = 0; i < names.length; i++) (function (m) {\n"
         "    g[names[i]] = function () { return m.apply(null, arguments); };\n"
         "  })(test[names[i]]);\n"
         "  return false;\n"
         "})(this);\n";
}

}  // namespace

Host::Host(Tally& tally, HostOptions options) : tally_(tally), options_(std::move(options)) {}
Host::~Host() = default;

bool Host::Install(ScriptControl& control) {
  Tally& tally = tally_;
  const HostOptions& options = options_;
  ComPtr<GlobalItem> global = GlobalItem::Create();
  auto check = [&tally](std::span<const Variant> args) {
    const bool boolean = !args.empty() && args[0].Type() == varBoolean;
    if (args.size() != 2 || !boolean) {
      tally.shapeViolations.push_back("ok called with " + std::to_string(args.size()) + " arguments" +
                                      (boolean ? "" : ", condition not a Boolean"));
    }
    if (boolean && args[0].AsBoolean()) {
      ++tally.passed;
    } else {
      ++tally.failed;
      tally.failures.push_back({MessageText(args), tally.runningStatementLine});
    }
    return Variant();
  };
  auto function = [&](const char16_t* name, HelperBody body) {
    // The body is copied here and moved only in the last line, so the global object and the member
    // of `test` each have their own.
    ComPtr<IDispatch> object = HostFunction::Create(body);
    control.AddObject(name, object.Get(), false);
    keep_.push_back(object);
    global->AddFunction(name, std::move(body));
  };
  auto object = [&](const char16_t* name, ComPtr<IDispatch> value) {
    control.AddObject(name, value.Get(), false);
    // `value` is still read here, so it may be moved into keep_ only afterwards.
    global->AddValue(name, Variant::FromDispatch(value.Get()));
    keep_.push_back(std::move(value));
  };
  function(u"ok", check);
  function(u"todo_wine_ok", check);
  function(u"trace", [&options](std::span<const Variant> args) {
    if (options.verbose) std::cout << options.fileName << ": trace: " << (args.empty() ? "" : VarToStr(args[0])) << "\n";
    return Variant();
  });
  function(u"reportSuccess", [&tally](std::span<const Variant>) {
    ++tally.reportSuccessCalls;
    return Variant();
  });
  function(u"getVT", [&tally](std::span<const Variant> args) -> Variant {
    const char* name = args.size() == 1 ? VtName(args[0]) : nullptr;
    if (!name) {
      tally.shapeViolations.push_back("getVT got " + (args.size() == 1 ? DebugString(args[0]) : std::string("no argument")));
      // Fails the call with a plain code and no exception information, for a wrong argument count
      // or a type that VtName does not name.
      throw HostFailure{E_INVALIDARG, {}, {}};
    }
    return Variant(std::string_view(name));
  });
  // Our Variants have no null string: the host's null string is empty.
  function(u"getNullBSTR", [](std::span<const Variant>) { return Variant::FromOleStr(u""); });
  // The counterpart of getNullBSTR: an empty string counts as the null string here, wherever it
  // came from.
  function(u"isNullBSTR", [](std::span<const Variant> args) {
    return Variant(args.size() == 1 && args[0].Type() == varOleStr && args[0].AsOleStr().empty());
  });
  function(u"createArray", [](std::span<const Variant>) { return TestArray(); });
  function(u"v_date", [](std::span<const Variant> args) {
    return Variant::FromDate(args.empty() ? 0.0 : args[0].ToDouble());
  });
  function(u"v_cy", [](std::span<const Variant> args) {
    return Variant::FromCurrency(args.empty() ? 0 : static_cast<std::int64_t>(args[0].ToDouble()));
  });
  // A raw pointer on purpose: this body is also stored in the global object's own members, so a
  // ComPtr in it would make the object keep itself alive. The reference put in keep_ below holds
  // it instead.
  GlobalItem* globalObject = global.Get();
  function(u"testThis", [&tally, globalObject](std::span<const Variant> args) {
    const bool same = args.size() == 1 && args[0].Type() == varDispatch &&
                      args[0].AsDispatch() == static_cast<IDispatch*>(globalObject);
    if (!same) tally.shapeViolations.push_back("testThis: the argument is not the host's global object");
    return Variant();
  });
  // Our host objects are always asked for a result.
  function(u"testRes", [](std::span<const Variant>) { return Variant(true); });
  function(u"testNoRes", [&tally](std::span<const Variant>) {
    tally.shapeViolations.push_back("testNoRes: the engine asked for a result");
    return Variant(true);
  });
  // Fails with the bare code, while throwEI below reports its code through EXCEPINFO.
  function(u"throwInt", [](std::span<const Variant> args) -> Variant {
    throw HostFailure{args.empty() ? E_FAIL : HResultArgument(args[0]), {}, {}};
  });
  function(u"throwEI", [](std::span<const Variant> args) -> Variant {
    const HRESULT code = args.empty() ? E_FAIL : HResultArgument(args[0]);
    // With exactly one argument the exception carries a source and a description; otherwise only
    // the code is filled in.
    if (args.size() == 1) throw HostFailure{code, u"test source", u"test description", true};
    throw HostFailure{code, {}, {}, true};
  });
  object(u"testObj", ProbeObject::Create("testObj", u"onlyDispID", tally));
  object(u"pureDisp", ProbeObject::Create("pureDisp", u"", tally));
  // These values are members of `test` only; the set-up code declares the global variables of the
  // same names.
  global->AddValue(u"nullDisp", Variant::FromDispatch(nullptr));
  global->AddValue(u"invokeVersion", Variant::FromInteger(options.invokeVersion));
  global->AddValue(u"isWin64", Variant(options.is64Bit));
  control.AddObject(u"test", global.Get(), false);
  keep_.push_back(ComPtr<IDispatch>(global.Get()));
  // Runs after the registrations because it calls getVT and reads members of `test`. An error here
  // is not caught and leaves Install.
  control.AddCode(Utf8ToWide(SetUpCode(options)));
  bool direct = false;
  try {
    // Brings the script's flag back to C++: the throw surfaces as EScriptControlError when the
    // wrappers were needed, and `direct` stays false. The error is then cleared so that it does
    // not linger into the tested file's run.
    control.AddCode(u"if (!kxHostCallsDirect) throw 0;");
    direct = true;
  } catch (const EScriptControlError&) {
    control.Error().Clear();
  }
  return direct;
}

}  // namespace kx::conformance
