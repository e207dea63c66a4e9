#include "platform/scriptcontrol/duk_dispatch.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/automation/ole_registry.h"
#include "platform/scriptcontrol/duk_heap_state.h"
#include "platform/scriptcontrol/duk_text.h"
#include "platform/scriptcontrol/duk_values.h"
#include "platform/scriptcontrol/jscript_errors.h"
#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"

// Native functions here never let a C++ exception reach the engine (which
// unwinds with longjmp through C frames): the C++ work happens in
// functions that catch everything and leave either a value or an Error on
// the stack, and the raise happens afterwards, with no C++ object alive.

namespace kx {

namespace {

constexpr LCID kUserDefaultLocale = 0x0400;
constexpr std::size_t kInlineArgs = 8;
constexpr std::int32_t kCantCreateObject = 429;
constexpr std::int32_t kNoSuchMember = 438;
constexpr std::int32_t kIllegalAssignment = 5008;
// Method functions carry their table index + 1 in their 16-bit magic.
constexpr std::size_t kMaxMethods = 0x7FFF;

// Keys as literals, so the engine's literal cache spares re-interning them
// on every call.
#define KX_OBJECT_KEY DUK_HIDDEN_SYMBOL("dispatch")          // on the proxy's target
#define KX_METHODS_KEY DUK_HIDDEN_SYMBOL("methods")          // on the target: the methods made so far
#define KX_METHOD_OF_KEY DUK_HIDDEN_SYMBOL("methodOf")       // on a method: its object
#define KX_TARGET_KEY DUK_HIDDEN_SYMBOL("target")            // on a method
#define KX_NAME_KEY DUK_HIDDEN_SYMBOL("name")                // on a method
#define KX_HANDLER_KEY DUK_HIDDEN_SYMBOL("dispatchHandler")  // in the global stash
#define KX_DEFAULT_VALUE_KEY DUK_HIDDEN_SYMBOL("defaultValue")  // in the global stash
#define KX_PUT_CALL_KEY DUK_HIDDEN_SYMBOL("kxPutCall")          // on the global object

void PushInvokeError(duk_context* ctx, const InvokeFailure& failure) {
  PushScriptError(ctx, DUK_ERR_ERROR, failure.number, failure.description);
}

// The arguments of one host call. The usual few live in place, where only
// as many Variants as the call passes are made and destroyed; more go to
// the heap.
class ArgumentList {
 public:
  explicit ArgumentList(std::size_t count) : count_(count) {
    if (count_ > kInlineArgs) heap_.resize(count_);
    else std::uninitialized_value_construct_n(Inline(), count_);
  }
  ~ArgumentList() {
    if (count_ <= kInlineArgs) std::destroy_n(Inline(), count_);
  }
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  std::span<Variant> View() { return {count_ > kInlineArgs ? heap_.data() : Inline(), count_}; }

 private:
  Variant* Inline() { return std::launder(reinterpret_cast<Variant*>(inline_)); }

  std::size_t count_;
  alignas(Variant) unsigned char inline_[kInlineArgs * sizeof(Variant)];
  std::vector<Variant> heap_;
};

// The member of a host object that a call reaches.
struct MemberRef {
  IDispatch* object;
  duk_idx_t nameIdx;   // the name as written; read only when it must be looked up
  HostMethod* method;  // where the resolved member is kept; null: look up every time
  // The member by id instead of by name (nameIdx then unused).
  std::optional<DISPID> id = std::nullopt;
};

// The member id of `ref`: its own id, from the method once resolved,
// otherwise by GetIDsOfNames for the name as written.
HRESULT ResolveMember(duk_context* ctx, const MemberRef& ref, DISPID& member) {
  if (ref.id) {
    member = *ref.id;
    return S_OK;
  }
  if (ref.method && ref.method->resolved) {
    member = ref.method->member;
    return S_OK;
  }
  const std::u16string name = GetWide(ctx, ref.nameIdx);
  const OLECHAR* names[] = {name.c_str()};
  member = DISPID_UNKNOWN;
  const HRESULT hr = ref.object->GetIDsOfNames(IID_NULL, names, 1, kUserDefaultLocale, &member);
  if (!Failed(hr) && ref.method) {
    ref.method->member = member;
    ref.method->resolved = true;
  }
  return hr;
}

// Resolves the member, then Invokes it; the clock stands still meanwhile.
HRESULT InvokeMember(duk_context* ctx, const MemberRef& ref, std::uint16_t flags, std::span<Variant> args,
                     Variant& result, EXCEPINFO& info) {
  ScriptClock::HostCall pause(HeapState(ctx).clock);
  DISPID member = DISPID_UNKNOWN;
  HRESULT hr = ResolveMember(ctx, ref, member);
  if (Failed(hr)) return hr;
  bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params;
  params.rgvarg = args.data();
  params.cArgs = static_cast<std::uint32_t>(args.size());
  params.rgdispidNamedArgs = put ? &putId : nullptr;
  params.cNamedArgs = put ? 1 : 0;
  std::uint32_t argErr = 0;
  return ref.object->Invoke(member, IID_NULL, kUserDefaultLocale, flags, &params, put ? nullptr : &result,
                            &info, &argErr);
}

// Calls the member `ref` with the `count` script values from `first`;
// leaves the result (true) or the value to raise (false) on the stack.
// `code`, when given, receives the object's own result code of a failed
// call (S_OK for a failure of our own).
//
// An argument whose conversion fails (its toString throws) fails the call
// before the object is asked: what the conversion threw is left to raise.
bool CallHost(duk_context* ctx, const MemberRef& ref, duk_idx_t first, duk_idx_t count, std::uint16_t flags,
              HRESULT* code = nullptr) {
  if (code) *code = S_OK;
  duk_idx_t top = duk_get_top(ctx);
  InvokeFailure failure{S_OK, {}};
  bool converted = true;
  try {
    ArgumentList list(static_cast<std::size_t>(count));
    std::span<Variant> args = list.View();
    for (duk_idx_t i = 0; i < count && converted; ++i)
      converted = ToArgumentVariant(ctx, first + i, args[static_cast<std::size_t>(count - 1 - i)]);
    if (!converted) return false;  // the thrown value is at the top
    Variant result;
    EXCEPINFO info;
    HRESULT hr = InvokeMember(ctx, ref, flags, args, result, info);
    if (Failed(hr)) {
      failure = TranslateInvokeFailure(hr, info);
      if (code) *code = hr;
    }
    ClearExcepInfo(info);
    if (!Failed(failure.number)) PushVariant(ctx, result);
  } catch (const std::exception& e) {
    failure = {E_FAIL, Utf8ToWide(e.what())};
  } catch (...) {
    failure = {E_FAIL, Utf8ToWide(scriptcontrol::msg::HResultText(E_FAIL))};
  }
  if (!Failed(failure.number)) return true;
  duk_set_top(ctx, top);
  PushInvokeError(ctx, failure);
  return false;
}

// The object behind a proxy's target (at idx); null once released.
IDispatch* TargetObject(duk_context* ctx, duk_idx_t idx) {
  duk_get_prop_literal(ctx, idx, KX_OBJECT_KEY);
  auto* object = static_cast<IDispatch*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  return object;
}

// The entry of a method function's magic; null when it has none.
HostMethod* MethodOfMagic(duk_context* ctx, duk_int_t magic) {
  if (magic <= 0) return nullptr;
  return &HeapState(ctx).methods[static_cast<std::size_t>(magic - 1)];
}

// The member that the method function at `fn` calls, with `method` its
// table entry (null when it has none): the name is pushed when the member
// must still be looked up. Its object is null once released.
MemberRef MemberOfMethod(duk_context* ctx, duk_idx_t fn, HostMethod* method) {
  MemberRef ref{method ? method->object : nullptr, duk_get_top(ctx), method};
  if (!method || !method->resolved) {
    if (!method) {
      duk_get_prop_literal(ctx, fn, KX_METHOD_OF_KEY);
      ref.object = static_cast<IDispatch*>(duk_get_pointer(ctx, -1));
    }
    duk_get_prop_literal(ctx, fn, KX_NAME_KEY);
    ref.nameIdx = duk_get_top_index(ctx);
  }
  return ref;
}

// A method of a host object: (args...) -> result. Its entry in the heap's
// method table names the object; without one (the table was full) the
// function carries the object itself. Either way it keeps the proxy's
// target alive and knows its name for the lookup.
duk_ret_t CallMethod(duk_context* ctx) {
  const duk_idx_t count = duk_get_top(ctx);
  HostMethod* method = MethodOfMagic(ctx, duk_get_current_magic(ctx));
  duk_push_current_function(ctx);
  const MemberRef ref = MemberOfMethod(ctx, count, method);
  if (!ref.object) return DUK_RET_REFERENCE_ERROR;
  if (!CallHost(ctx, ref, 0, count, DISPATCH_METHOD | DISPATCH_PROPERTYGET)) (void)duk_throw(ctx);
  return 1;
}

// `obj.Name(a, b) = v` as the compiler hands it over (the Duktape patch):
// `this` the method value read for the call, the arguments a, b, v. The
// object gets DISPATCH_PROPERTYPUT with a, b and the value v as the named
// argument DISPID_PROPERTYPUT; the assignment's value is v. Anything but
// a host object's method, or the object itself (`obj(a) = v` puts its
// default member), is JScript's "Illegal assignment".
duk_ret_t PutCall(duk_context* ctx) {
  const duk_idx_t count = duk_get_top(ctx);
  duk_push_this(ctx);
  const duk_idx_t fn = count;
  if (IDispatch* object = count >= 1 ? GetDispatch(ctx, fn) : nullptr) {
    // obj(a) = v: the object's default member.
    const MemberRef ref{object, 0, nullptr, DISPID_VALUE};
    if (!CallHost(ctx, ref, 0, count, DISPATCH_PROPERTYPUT)) (void)duk_throw(ctx);
    duk_dup(ctx, count - 1);
    return 1;
  }
  if (count < 1 || duk_get_c_function(ctx, fn) != CallMethod) {
    PushScriptError(ctx, DUK_ERR_REFERENCE_ERROR, JScriptHResult(kIllegalAssignment), scriptcontrol::msg::kIllegalAssignment);
    (void)duk_throw(ctx);
  }
  const MemberRef ref = MemberOfMethod(ctx, fn, MethodOfMagic(ctx, duk_get_magic(ctx, fn)));
  if (!ref.object) return DUK_RET_REFERENCE_ERROR;
  if (!CallHost(ctx, ref, 0, count, DISPATCH_PROPERTYPUT)) (void)duk_throw(ctx);
  duk_dup(ctx, count - 1);
  return 1;
}

// Gives the new method function at the top an entry in the method table
// (false when the table is full or out of memory).
bool AddMethodEntry(duk_context* ctx, IDispatch* object) {
  std::deque<HostMethod>& methods = HeapState(ctx).methods;
  if (methods.size() >= kMaxMethods) return false;
  try {
    methods.push_back(HostMethod{object, DISPID_UNKNOWN, false});
  } catch (...) {
    return false;
  }
  duk_set_magic(ctx, -1, static_cast<duk_int_t>(methods.size()));
  return true;
}

// Pushes the method named by the key at `keyIdx` of the host object whose
// proxy target is at `targetIdx`: the one made at an earlier read, or a
// new one, kept on the target under that name.
void PushMethod(duk_context* ctx, duk_idx_t targetIdx, duk_idx_t keyIdx) {
  duk_get_prop_literal(ctx, targetIdx, KX_METHODS_KEY);
  const duk_idx_t methods = duk_get_top_index(ctx);
  duk_dup(ctx, keyIdx);
  if (duk_get_prop(ctx, methods) && duk_is_function(ctx, -1)) {
    duk_remove(ctx, methods);
    return;
  }
  duk_pop(ctx);
  duk_push_c_function(ctx, CallMethod, DUK_VARARGS);
  if (!AddMethodEntry(ctx, TargetObject(ctx, targetIdx))) {
    duk_get_prop_literal(ctx, targetIdx, KX_OBJECT_KEY);
    duk_put_prop_literal(ctx, -2, KX_METHOD_OF_KEY);
  }
  duk_dup(ctx, targetIdx);
  duk_put_prop_literal(ctx, -2, KX_TARGET_KEY);
  duk_dup(ctx, keyIdx);
  duk_put_prop_literal(ctx, -2, KX_NAME_KEY);
  duk_dup(ctx, keyIdx);
  duk_dup(ctx, -2);
  duk_put_prop(ctx, methods);
  duk_remove(ctx, methods);
}

// The names the engine itself reads from an object to convert it
// (ToPrimitive); they give the object's default value, not a member.
bool IsConversionKey(duk_context* ctx, duk_idx_t keyIdx) {
  const char* key = duk_get_string(ctx, keyIdx);
  return key && (std::strcmp(key, "valueOf") == 0 || std::strcmp(key, "toString") == 0);
}

// Names the engine's built-ins read from any object they are handed, which
// a host object is not asked for (JSON.stringify's "toJSON").
bool IsEngineOnlyKey(duk_context* ctx, duk_idx_t keyIdx) {
  const char* key = duk_get_string(ctx, keyIdx);
  return key && std::strcmp(key, "toJSON") == 0;
}

// get trap: (target, key, receiver).
//
// The lookup of a call (`obj.Name(a, b)`) gives the method named key, which
// calls the object when the script calls it. A plain read (`obj.Name`)
// asks the object for the property at once (DISPATCH_PROPERTYGET, no
// arguments) and gives its value; an object that answers "member not
// found" for a property get (a member that is a method only) gives the
// method instead, so `var f = obj.Method; f(a)` still works. `toString`
// and `valueOf` read by a conversion give the default value.
duk_ret_t GetTrap(duk_context* ctx) {
  DukHeapState& state = HeapState(ctx);
  const bool forCall = state.propertyCallBase && state.propertyCallBase == duk_get_heapptr(ctx, 2);
  state.propertyCallBase = nullptr;
  if (duk_is_symbol(ctx, 1) || !duk_is_string(ctx, 1)) return 0;
  if (!forCall) {
    if (IsConversionKey(ctx, 1)) {
      duk_push_global_stash(ctx);
      duk_get_prop_literal(ctx, -1, KX_DEFAULT_VALUE_KEY);
      return 1;
    }
    if (IsEngineOnlyKey(ctx, 1)) return 0;
    IDispatch* object = TargetObject(ctx, 0);
    if (!object) return DUK_RET_REFERENCE_ERROR;
    HRESULT code = S_OK;
    if (CallHost(ctx, MemberRef{object, 1, nullptr}, 0, 0, DISPATCH_PROPERTYGET, &code)) return 1;
    if (code != DISP_E_MEMBERNOTFOUND) (void)duk_throw(ctx);
    duk_pop(ctx);
  }
  PushMethod(ctx, 0, 1);
  return 1;
}

// The default value of the host object that is `this`: its member
// DISPID_VALUE read as a property. What `'' + obj`, `String(obj)` and
// `obj == 1` convert.
duk_ret_t DefaultValue(duk_context* ctx) {
  duk_push_this(ctx);
  IDispatch* object = GetDispatch(ctx, -1);
  if (!object) return DUK_RET_TYPE_ERROR;
  if (!CallHost(ctx, MemberRef{object, 0, nullptr, DISPID_VALUE}, 0, 0, DISPATCH_PROPERTYGET)) {
    (void)duk_throw(ctx);
  }
  return 1;
}

// set trap: (target, key, value, receiver) -> true once the object took it.
duk_ret_t SetTrap(duk_context* ctx) {
  if (duk_is_symbol(ctx, 1) || !duk_is_string(ctx, 1)) {
    duk_push_true(ctx);
    return 1;
  }
  IDispatch* object = TargetObject(ctx, 0);
  if (!object) return DUK_RET_REFERENCE_ERROR;
  if (!CallHost(ctx, MemberRef{object, 1, nullptr}, 2, 1, DISPATCH_PROPERTYPUT)) (void)duk_throw(ctx);
  duk_push_true(ctx);
  return 1;
}

// Finalizer of a proxy's target: gives the object's reference back.
duk_ret_t ReleaseTarget(duk_context* ctx) {
  IDispatch* object = TargetObject(ctx, 0);
  duk_push_pointer(ctx, nullptr);
  duk_put_prop_literal(ctx, 0, KX_OBJECT_KEY);
  if (object) {
    try {
      object->Release();
    } catch (...) {
      // A destructor that throws must not take the engine down with it.
    }
  }
  return 0;
}

// Makes the object of `new ActiveXObject(progId)` from the class registry;
// leaves it (true) or the Error to raise (false) on the stack.
bool PushNewActiveXObject(duk_context* ctx) {
  IDispatch* object = nullptr;
  try {
    object = CreateOleObject(WideToAnsi(SafeWide(ctx, 0))).Detach();
  } catch (...) {
    // Unknown class or failing server: JScript reports both as error 429.
  }
  if (!object) {
    PushInvokeError(ctx, {JScriptHResult(kCantCreateObject), Utf8ToWide(scriptcontrol::msg::kCantCreateObject)});
    return false;
  }
  PushDispatch(ctx, object);  // takes its own reference
  object->Release();
  return true;
}

duk_ret_t ActiveXObjectConstructor(duk_context* ctx) {
  if (!PushNewActiveXObject(ctx)) (void)duk_throw(ctx);
  return 1;
}

}  // namespace

}  // namespace kx

// The executor's note before and after the property lookup of a call.
extern "C" void kx_duk_property_call(void* udata, void* base) {
  if (udata) static_cast<kx::DukHeapState*>(udata)->propertyCallBase = base;
}

// A host object called itself (`obj(a, b)`, the Proxy's target): its
// default member DISPID_VALUE, with the arguments as a method call gets
// them. `new obj(...)` is no call an object of the host takes.
extern "C" duk_ret_t kx_duk_host_object_call(duk_context* ctx) {
  using namespace kx;
  if (duk_is_constructor_call(ctx)) {
    PushScriptError(ctx, DUK_ERR_TYPE_ERROR, JScriptHResult(kNoSuchMember), scriptcontrol::msg::kNoSuchMember);
    (void)duk_throw(ctx);
  }
  const duk_idx_t count = duk_get_top(ctx);
  duk_push_current_function(ctx);
  IDispatch* object = TargetObject(ctx, -1);
  duk_pop(ctx);
  if (!object) return DUK_RET_REFERENCE_ERROR;
  if (!CallHost(ctx, MemberRef{object, 0, nullptr, DISPID_VALUE}, 0, count, DISPATCH_METHOD | DISPATCH_PROPERTYGET)) {
    (void)duk_throw(ctx);
  }
  return 1;
}

namespace kx {

void PushScriptError(duk_context* ctx, duk_errcode_t type, HRESULT number, std::u16string_view description) {
  std::string text = WideToCesu8(description);
  // No C file name, so the error carries the script's line.
  duk_push_error_object_raw(ctx, type, nullptr, 0, "%s", text.c_str());
  duk_push_int(ctx, number);
  duk_put_prop_literal(ctx, -2, "number");
  PushWide(ctx, description);
  duk_put_prop_literal(ctx, -2, "description");
}

void PushScriptError(duk_context* ctx, duk_errcode_t type, HRESULT number, std::string_view description) {
  PushScriptError(ctx, type, number, std::u16string_view(Utf8ToWide(description)));
}

void InstallDispatchSupport(duk_context* ctx) {
  InstallValueSupport(ctx);
  duk_push_global_object(ctx);
  duk_push_c_function(ctx, PutCall, DUK_VARARGS);
  duk_put_prop_literal(ctx, -2, KX_PUT_CALL_KEY);
  duk_push_c_function(ctx, ActiveXObjectConstructor, 1);
  duk_push_object(ctx);  // a constructor has a prototype, as JScript's ActiveXObject does
  duk_put_prop_string(ctx, -2, "prototype");
  duk_put_prop_string(ctx, -2, "ActiveXObject");
  duk_pop(ctx);
  duk_push_global_stash(ctx);
  duk_push_object(ctx);
  duk_push_c_lightfunc(ctx, GetTrap, 3, 3, 0);
  duk_put_prop_string(ctx, -2, "get");
  duk_push_c_lightfunc(ctx, SetTrap, 4, 4, 0);
  duk_put_prop_string(ctx, -2, "set");
  duk_put_prop_literal(ctx, -2, KX_HANDLER_KEY);
  duk_push_c_function(ctx, DefaultValue, 0);
  duk_put_prop_literal(ctx, -2, KX_DEFAULT_VALUE_KEY);
  duk_pop(ctx);
}

void PushDispatch(duk_context* ctx, IDispatch* object) {
  // The target is the function that a call of the object itself reaches;
  // every name read goes to the get trap, so none of the target's own
  // properties hides a member of the object. Without a prototype a for-in
  // over the object sees nothing a script added to Function.prototype, and
  // the object is no instance of Object, as a host object is not.
  duk_idx_t target = duk_push_c_function(ctx, kx_duk_host_object_call, DUK_VARARGS);
  duk_push_undefined(ctx);  // undefined: no prototype
  duk_set_prototype(ctx, target);
  duk_push_pointer(ctx, object);
  duk_put_prop_literal(ctx, target, KX_OBJECT_KEY);
  duk_push_bare_object(ctx);
  duk_put_prop_literal(ctx, target, KX_METHODS_KEY);
  object->AddRef();
  duk_push_c_function(ctx, ReleaseTarget, 2);
  duk_set_finalizer(ctx, target);
  duk_push_global_stash(ctx);
  duk_get_prop_literal(ctx, -1, KX_HANDLER_KEY);
  duk_remove(ctx, -2);
  duk_push_proxy(ctx, 0);
}

IDispatch* GetDispatch(duk_context* ctx, duk_idx_t idx) {
  if (!duk_is_object(ctx, idx)) return nullptr;
  return TargetObject(ctx, idx);
}

}  // namespace kx
