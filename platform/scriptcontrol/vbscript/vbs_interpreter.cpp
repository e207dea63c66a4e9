// The interpreter: global names, code units, calls of procedures and of
// members of objects.
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/scriptcontrol/vbscript/vbs_objects.h"
#include "platform/scriptcontrol/vbscript/vbs_parser.h"
#include "platform/scriptcontrol/vbscript/vbs_runtime.h"
#include "platform/text/bstr.h"
#include "platform/text/codepage.h"

namespace kx::vbs {

namespace {

// Room kept below the deepest script call for the engine's own frames and
// the host's calls.
constexpr std::size_t kStackReserve = 256 * 1024;
// Loop heads and calls between two looks at the clock.
constexpr std::int32_t kTicksPerCheck = 4096;

// The lowest address this thread's stack may use, plus our reserve.
const char* ThreadStackLimit() {
  pthread_attr_t attr;
  void* base = nullptr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &base, &size);
    pthread_attr_destroy(&attr);
  }
  // A reported stack under 512 KB would leave scripts less room than the reserve itself takes, so
  // it gets the same fallback as a failed query.
  if (!base || size < 2 * kStackReserve) {
    // Unknown stack: allow half a megabyte below this frame.
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    return here - 512 * 1024;
  }
  // base is the low end of a stack that grows downwards, so the limit lies above it: a base of
  // 0x10000000 gives 0x10040000, and script calls stay out of the 256 KB below that.
  return static_cast<const char*>(base) + kStackReserve;
}

// Pops its slots when the scope ends, by return or by exception, so a script error thrown out of a
// procedure body leaves none behind. Declare it right after the matching Push, because Pop takes
// from the top.
struct SlotRelease {
  SlotStack& stack;
  std::size_t count;
  ~SlotRelease() { stack.Pop(count); }
};

}  // namespace

// --- slot stack -------------------------------------------------------------------

Variant* SlotStack::Push(std::size_t count) {
  // Hands out count adjoining slots from the current chunk, or from the next one when the rest is
  // too small. Slots in use do not move: chunks_ may grow, but each array stays where it was
  // allocated, so frames and ByRef arguments can hold raw pointers into it. Nothing is cleared
  // here, since Pop has already reset used slots.
  while (true) {
    if (current_ >= chunks_.size()) {
      Chunk chunk;
      chunk.size = std::max<std::size_t>(4096, count);
      chunk.slots = std::make_unique<Variant[]>(chunk.size);
      chunks_.push_back(std::move(chunk));
    }
    Chunk& c = chunks_[current_];
    if (c.size - c.used >= count) {
      Variant* p = c.slots.get() + c.used;
      c.used += count;
      return p;
    }
    if (c.used == 0) {
      // Too small even when empty: replace it.
      c.size = count;
      // With used at 0 nobody holds a pointer into the old array, so it can be dropped. A partly
      // used chunk must be left alone, and the search moves on.
      c.slots = std::make_unique<Variant[]>(count);
      continue;
    }
    // The tail of this chunk waits until the slots above are popped: with 4000 of 4096 used, a
    // push of 200 goes to the next chunk.
    ++current_;
  }
}

// Takes back the last count slots, so pops must mirror the pushes in reverse order and with the
// same counts. Emptied chunks are kept for reuse, and the chunk below becomes current again.
void SlotStack::Pop(std::size_t count) {
  Chunk& c = chunks_[current_];
  // Assigning an empty Variant releases what the slot held now, not at its next use.
  for (std::size_t i = c.used - count; i < c.used; ++i) c.slots[i] = Variant();
  c.used -= count;
  if (c.used == 0 && current_ > 0) --current_;
}

// --- interpreter ---------------------------------------------------------------------

Interpreter::Interpreter() { errObject_ = MakeErrObject(*this); }

Interpreter::~Interpreter() {
  for (ClassInstance* object : live_) object->Orphan();
  // Globals go before the code: instances they hold may run Class_Terminate.
  globals_.clear();
}

// live_ holds plain pointers that keep nothing alive, so an instance has to be untracked before it
// is destroyed.
void Interpreter::Track(ClassInstance* object) { live_.push_back(object); }
void Interpreter::Untrack(ClassInstance* object) {
  auto it = std::find(live_.begin(), live_.end(), object);
  if (it != live_.end()) live_.erase(it);
}

GlobalVar* Interpreter::FindGlobal(const std::u16string& key) {
  auto it = globalIndex_.find(key);
  return it == globalIndex_.end() ? nullptr : it->second;
}

// Returns the existing entry when the folded name is known, with its value and its first spelling
// unchanged. The index keeps raw pointers to the entries, so globals_ must be a container whose
// push_back leaves its elements in place.
GlobalVar& Interpreter::DeclareGlobal(const std::u16string& name) {
  std::u16string key = FoldName(name);
  if (GlobalVar* g = FindGlobal(key)) return *g;
  globals_.push_back(GlobalVar{name, Variant(), nullptr, nullptr, false});
  GlobalVar* g = &globals_.back();
  globalIndex_.emplace(std::move(key), g);
  return *g;
}

ClassDef* Interpreter::FindClass(const std::u16string& key) {
  auto it = classes_.find(key);
  return it == classes_.end() ? nullptr : it->second;
}

void Interpreter::AddObject(std::u16string_view name, IDispatch* object) {
  GlobalVar& g = DeclareGlobal(std::u16string(name));
  g.value = Variant::FromDispatch(object);
  g.isConst = true;
}

// Refills the tick counter, then ends the script if its time is up. The counter is set first so
// that it is valid again even when this throws.
void Interpreter::CheckClock() {
  ticks_ = kTicksPerCheck;
  if (clock_.Expired()) {
    VbsError e;
    // The low word of 0x80004004 is 0x4004, so the script error number is 16388.
    e.number = static_cast<std::int32_t>(0x80004004u & 0xFFFF);  // E_ABORT's low word
    e.fatal = true;
    throw e;
  }
}

void Interpreter::MarkStack() { stackLimit_ = ThreadStackLimit(); }

// Declares what a unit defines: its procedures, classes and Dims.
void Interpreter::Install(CodeUnit& unit) {
  for (auto& cls : unit.classes) {
    std::u16string key = FoldName(cls->name);
    GlobalVar& g = DeclareGlobal(cls->name);
    g.classDef = cls.get();
    classes_[key] = cls.get();
  }
  for (auto& proc : unit.procedures) {
    GlobalVar& g = DeclareGlobal(proc->name);
    g.procedure = proc.get();
    g.value.Clear();
    // A procedure defined again gives up its old place in the list and goes to the end. If the new
    // one is private, the name drops out of the list.
    auto same = std::find_if(publicProcs_.begin(), publicProcs_.end(),
                             [&](Procedure* p) { return FoldName(p->name) == FoldName(proc->name); });
    if (same != publicProcs_.end()) publicProcs_.erase(same);
    if (proc->isPublic) publicProcs_.push_back(proc.get());
  }
  // A Dim of a name that already exists changes nothing: the variable keeps its value.
  for (const auto& name : unit.dims) DeclareGlobal(name);
  for (const auto& [name, value] : unit.constants) {
    GlobalVar& g = DeclareGlobal(name);
    g.value = value;
    g.isConst = true;
  }
}

// Counts nested entries from the host. Only the outermost one measures the stack and resets the
// ticks, because a host method called by a script may enter again on the same stack. The tick
// count starts at 1 instead of 4096 so that the clock is looked at early in the run.
class EntryGuard {
 public:
  explicit EntryGuard(Interpreter& interp) : interp_(interp) {
    if (interp_.depth_++ == 0) {
      interp_.MarkStack();
      interp_.ticks_ = 1;
    }
  }
  ~EntryGuard() { --interp_.depth_; }

 private:
  Interpreter& interp_;
};

// Without a scope the body runs in a fresh frame that has no procedure, which is how module-level
// code is recognised in ExecuteText.
void Interpreter::RunUnit(CodeUnit& unit, Frame* scope) {
  Frame frame;
  frame.interp = this;
  frame.optionExplicit = unit.optionExplicit;
  Frame& f = scope ? *scope : frame;
  ExecBlock(unit.body, f);
}

void Interpreter::AddCode(std::u16string_view code) {
  EntryGuard entry(*this);
  ScriptClock::ScriptRun run(clock_);
  // Parsing comes first, so a syntax error leaves the interpreter's names as they were. Installing
  // before running lets statements call procedures defined further down.
  std::unique_ptr<CodeUnit> unit = ParseCode(code);
  Install(*unit);
  // The unit is stored before it runs and stays stored if the run fails, since the globals already
  // point into it. Moving the unique_ptr does not move the unit.
  units_.push_back(std::move(unit));
  RunUnit(*units_.back(), nullptr);
}

// Null both for an unknown name and for a global that is not a procedure.
Procedure* Interpreter::FindProcedure(std::u16string_view name) {
  GlobalVar* g = FindGlobal(FoldName(name));
  return g ? g->procedure : nullptr;
}

Variant Interpreter::Run(Procedure& proc, std::span<const Variant> args) {
  EntryGuard entry(*this);
  ScriptClock::ScriptRun run(clock_);
  std::vector<Variant> values;
  for (const Variant& a : args) values.push_back(Normalize(a));
  return CallWithValues(proc, nullptr, values);
}

void Interpreter::ExecuteText(Frame& f, std::u16string_view code, bool global) {
  std::unique_ptr<CodeUnit> unit = ParseCode(code);
  if (global || !f.proc) {
    Install(*unit);
    units_.push_back(std::move(unit));
    RunUnit(*units_.back(), nullptr);
    // Text run at module level, or from a frame without a procedure, gets a frame of its own, with
    // the Option Explicit setting of the new text.
    return;
  }
  // Execute inside a procedure: definitions become global, statements run
  // in the caller's frame.
  Install(*unit);
  units_.push_back(std::move(unit));
  ExecBlock(units_.back()->body, f);
}

Variant Interpreter::EvalText(Frame& f, std::u16string_view code) {
  ExprPtr e = ParseExpression(code);
  Variant v = e->Eval(f);
  // Deref turns a reference to a variable into its value, so the result depends neither on that
  // variable nor on the expression tree, which dies here.
  return v.Deref();
}

// --- calls -----------------------------------------------------------------------------

Variant Interpreter::CallProcedure(Frame& caller, const Procedure& proc, ClassInstance* me, ExprList& args) {
  // Both checks run before any slot is taken, so endless recursion ends in an error and not in an
  // overrun of the thread's stack.
  CheckStack();
  Tick();
  if (args.size() != proc.params.size()) ThrowNamed(err::kWrongArgs, proc.name);
  // Slot 0 holds the function's result and argument i goes to slot i + 1, so a function with two
  // parameters uses slots 0, 1 and 2 before its other names.
  const std::size_t count = proc.slotNames.size();
  // The callee's slots come first and take the arguments as they are
  // evaluated; calls inside the arguments stack their slots above them.
  Variant* slots = slots_.Push(count);
  SlotRelease release{slots_, count};
  // Array elements given to ByRef parameters are copied in and written
  // back after the call: a pointer into the array could dangle if the
  // callee resized it.
  std::uint32_t copiedBack = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    Expr& e = *args[i];
    if (proc.params[i].byRef) {
      if (Variant* ref = e.Ref(caller)) {
        // The callee works directly on the caller's variable. The pointer stays good during the
        // call because slots in use do not move.
        slots[i + 1] = Variant::ByRef(ref);
        continue;
      }
      // copiedBack has one bit per argument: elements passed as the first and third arguments give
      // binary 101. From the 33rd argument on there is no bit, so an element is passed as a plain
      // value.
      if (i < 32) {
        if (Variant* element = e.ElementRef(caller)) {
          slots[i + 1] = *element;
          copiedBack |= 1u << i;
          continue;
        }
      }
    }
    // ByVal arguments end up here, and so do ByRef ones given an expression such as x + 1, which
    // has no variable to point to.
    slots[i + 1] = Normalize(e.Eval(caller));
  }
  // The frame is filled only now, because the arguments belong to the caller's frame.
  Frame frame;
  frame.interp = this;
  frame.proc = &proc;
  frame.slots = slots;
  frame.me = me;
  frame.caller = &caller;
  frame.optionExplicit = proc.optionExplicit;
  // The body may drop the last script reference to its own object, for instance by setting the
  // variable to Nothing. This reference keeps the object alive until the call is over.
  ComPtr<IDispatch> keep(me);
  ExecBlock(proc.body, frame);
  for (std::size_t i = 0; copiedBack != 0 && i < args.size(); ++i) {
    if (!(copiedBack & (1u << i))) continue;
    try {
      // The element is looked up afresh, because the callee may have resized the array. An error
      // that leaves ExecBlock skips this step.
      if (Variant* element = args[i]->ElementRef(caller)) *element = slots[i + 1].Deref();
    } catch (const VbsError&) {
      // The callee removed the element: the value has nowhere to go.
    }
  }
  if (!proc.IsFunctionLike()) return Variant();
  // The result is copied out before SlotRelease clears slot 0.
  return slots[0].Deref();
}

// The variant of CallProcedure for arguments that are already values: calls from the host,
// property setters and Class_Initialize. There is no calling frame, and nothing is copied back.
Variant Interpreter::CallWithValues(const Procedure& proc, ClassInstance* me, std::span<Variant> args) {
  CheckStack();
  if (args.size() != proc.params.size()) ThrowNamed(err::kWrongArgs, proc.name);
  const std::size_t count = proc.slotNames.size();
  Variant* slots = slots_.Push(count);
  SlotRelease release{slots_, count};
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A reference is passed on only if the parameter is ByRef; otherwise the callee gets the value
    // and cannot change the original.
    if (proc.params[i].byRef && args[i].IsByRef()) slots[i + 1] = args[i];
    else slots[i + 1] = args[i].Deref();
  }
  Frame frame;
  frame.interp = this;
  frame.proc = &proc;
  frame.slots = slots;
  frame.me = me;
  frame.optionExplicit = proc.optionExplicit;
  ComPtr<IDispatch> keep(me);
  ExecBlock(proc.body, frame);
  if (!proc.IsFunctionLike()) return Variant();
  return slots[0].Deref();
}

namespace {

// Arguments of an automation call: reversed, variables by reference.
struct HostArgs {
  std::vector<Variant> values;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params;

  HostArgs(Frame& f, ExprList* args, const Variant* put) {
    const std::size_t n = args ? args->size() : 0;
    const std::size_t first = put ? 1 : 0;
    values.resize(n + first);
    if (put) values[0] = put->Deref();
    // Evaluated left to right, as written; stored last argument first.
    for (std::size_t i = 0; i < n; ++i) {
      Expr& e = *(*args)[i];
      Variant& slot = values[first + (n - 1 - i)];
      if (Variant* ref = e.Ref(f)) slot = Variant::ByRef(ref);
      else if (Variant* element = e.ElementRef(f)) slot = Variant::ByRef(element);
      else slot = e.Eval(f).Deref();
    }
    params.rgvarg = values.data();
    params.cArgs = static_cast<std::uint32_t>(values.size());
    if (put) {
      params.rgdispidNamedArgs = &named;
      params.cNamedArgs = 1;
    }
  }
};

DISPID LookUp(Interpreter& interp, IDispatch* object, const std::u16string& name) {
  BStr text(name);
  const OLECHAR* names[1] = {text.Get()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr;
  {
    ScriptClock::HostCall pause(interp.Clock());
    hr = object->GetIDsOfNames(IID_IUnknown, names, 1, 0, &id);
  }
  // Whatever code the object fails with, the script sees the same error, with the member's name.
  if (hr < 0) ThrowNamed(err::kNoSuchMember, name);
  return id;
}

Variant InvokeHost(Interpreter& interp, IDispatch* object, DISPID id, std::uint16_t flags, HostArgs& args,
                   const std::u16string& name) {
  Variant result;
  EXCEPINFO info;
  HRESULT hr;
  {
    // The HostCall scope covers the Invoke alone, so turning a failure into an error happens
    // outside it.
    ScriptClock::HostCall pause(interp.Clock());
    hr = object->Invoke(id, IID_IUnknown, 0, flags, &args.params, &result, &info, nullptr);
  }
  if (hr < 0) throw ErrorOfFailedCall(hr, info, name);
  ClearExcepInfo(info);
  return Normalize(result);
}

}  // namespace

Variant Interpreter::CallMember(Frame& f, const Variant& objectValue, const std::u16string& name, ExprList* args,
                                std::int32_t* cachedId, IDispatch** cachedObject) {
  const Variant& o = objectValue.Deref();
  if (o.Type() != varDispatch) {
    if (o.Type() == varUnknown) ThrowNamed(err::kNoSuchMember, name);
    ThrowNamed(err::kObjectRequired, name);
  }
  IDispatch* object = o.AsDispatch();
  if (!object) ThrowNamed(err::kObjectRequired, name);
  // Objects of script classes are handled directly, without IDispatch; the rest go through
  // GetIDsOfNames and Invoke. A private member is reachable only when the running frame's Me is
  // this very instance, so another object of the same class is refused too.
  if (auto* instance = dynamic_cast<ClassInstance*>(object)) {
    const ClassDef& cls = instance->Class();
    auto found = cls.members.find(FoldName(name));
    if (found == cls.members.end() || (!found->second.isPublic && f.me != instance))
      ThrowNamed(err::kNoSuchMember, name);
    const ClassMember& m = found->second;
    ExprList none;
    ExprList& list = args ? *args : none;
    if (m.field >= 0) {
      // Works on a copy, so index expressions that change the field do not disturb this read.
      Variant value = instance->Field(m.field);
      // Arguments after a field either index the array it holds or go to the default member of the
      // object it holds: obj.List(2) reads element 2 if List is an array.
      return list.empty() ? value : [&] {
        const Variant& v = value;
        if (v.IsArray()) {
          std::vector<std::int32_t> idx;
          for (auto& a : list) idx.push_back(ToLong(a->Eval(f)));
          const Variant* e = nullptr;
          try {
            e = v.FindElement(idx);
          } catch (const Exception&) {
          }
          // A lookup that throws and one that finds nothing both become the subscript error.
          if (!e) Throw(err::kSubscript);
          return *e;
        }
        if (v.Type() == varDispatch) return CallDefault(f, v, list);
        Throw(err::kTypeMismatch);
      }();
    }
    if (m.method) return CallProcedure(f, *m.method, instance, list);
    if (m.get) return CallProcedure(f, *m.get, instance, list);
    ThrowNamed(err::kNoSuchMember, name);
  }
  DISPID id;
  if (cachedObject && *cachedObject == object) {
    id = *cachedId;
  } else {
    id = LookUp(*this, object, name);
    if (cachedObject) {
      *cachedObject = object;
      *cachedId = id;
    }
  }
  // Arguments are evaluated after the name lookup, so an unknown member fails before they have
  // side effects. The call is flagged as both method and property read, because obj.Name(1) looks
  // the same for either.
  HostArgs host(f, args, nullptr);
  return InvokeHost(*this, object, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, host, name);
}

void Interpreter::PutMember(Frame& f, const Variant& objectValue, const std::u16string& name, ExprList* args,
                            const Variant& value, bool isSet) {
  const Variant& o = objectValue.Deref();
  if (o.Type() != varDispatch || !o.AsDispatch()) ThrowNamed(err::kObjectRequired, name);
  IDispatch* object = o.AsDispatch();
  if (auto* instance = dynamic_cast<ClassInstance*>(object)) {
    const ClassDef& cls = instance->Class();
    auto found = cls.members.find(FoldName(name));
    if (found == cls.members.end() || (!found->second.isPublic && f.me != instance))
      ThrowNamed(err::kNoSuchMember, name);
    const ClassMember& m = found->second;
    if (m.field >= 0) {
      Variant& field = instance->Field(m.field);
      if (args && !args->empty()) {
        if (!field.IsArray()) Throw(err::kTypeMismatch);
        std::vector<std::int32_t> idx;
        for (auto& a : *args) idx.push_back(ToLong(a->Eval(f)));
        // Set stores the object itself, while a plain assignment goes through ValueOf first.
        Variant stored = isSet ? value.Deref() : ValueOf(value);
        bool ok = false;
        try {
          ok = field.StoreElement(idx, stored);
        } catch (const Exception&) {
        }
        if (!ok) Throw(err::kSubscript);
        return;
      }
      if (isSet) {
        if (value.Deref().Type() != varDispatch && value.Deref().Type() != varUnknown) Throw(err::kObjectRequired);
        field = value.Deref();
      } else {
        field = ValueOf(value);
      }
      return;
    }
    // Set prefers the Set procedure and a plain assignment the Let procedure; each falls back to
    // the other when its own is absent.
    const Procedure* setter = isSet && m.set ? m.set : m.let ? m.let : m.set;
    if (!setter) ThrowNamed(err::kNoSuchMember, name);
    std::vector<Variant> values;
    if (args)
      for (auto& a : *args) values.push_back(a->Eval(f).Deref());
    // The new value is the last argument, after the indexes, as Property Let and Set declare it.
    values.push_back(value.Deref());
    CallWithValues(*setter, instance, values);
    return;
  }
  DISPID id = LookUp(*this, object, name);
  Variant stored = isSet ? value.Deref() : (value.Deref().Type() == varDispatch ? ValueOf(value) : value.Deref());
  HostArgs host(f, args, &stored);
  InvokeHost(*this, object, id, isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, host, name);
}

Variant Interpreter::CallDefault(Frame& f, const Variant& objectValue, ExprList& args) {
  IDispatch* object = objectValue.Deref().AsDispatch();
  if (!object) Throw(err::kObjectNotSet);
  if (auto* instance = dynamic_cast<ClassInstance*>(object)) {
    const ClassDef& cls = instance->Class();
    if (cls.defaultMember.empty()) Throw(err::kNoSuchMember);
    // defaultMember must be empty or an existing key of members, since at() throws on an unknown
    // one. A default member that is only a field ends in the error below.
    const ClassMember& m = cls.members.at(cls.defaultMember);
    if (m.method) return CallProcedure(f, *m.method, instance, args);
    if (m.get) return CallProcedure(f, *m.get, instance, args);
    Throw(err::kNoSuchMember);
  }
  // DISPID_VALUE is the fixed id of an object's default member, so no name lookup is needed.
  HostArgs host(f, &args, nullptr);
  return InvokeHost(*this, object, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, host, u"");
}

void Interpreter::PutDefault(Frame& f, const Variant& objectValue, ExprList& args, const Variant& value, bool isSet) {
  IDispatch* object = objectValue.Deref().AsDispatch();
  if (!object) Throw(err::kObjectNotSet);
  if (auto* instance = dynamic_cast<ClassInstance*>(object)) {
    const ClassDef& cls = instance->Class();
    if (cls.defaultMember.empty()) Throw(err::kNoSuchMember);
    const ClassMember& m = cls.members.at(cls.defaultMember);
    const Procedure* setter = isSet && m.set ? m.set : m.let;
    if (!setter) Throw(err::kNoSuchMember);
    std::vector<Variant> values;
    for (auto& a : args) values.push_back(a->Eval(f).Deref());
    values.push_back(value.Deref());
    CallWithValues(*setter, instance, values);
    return;
  }
  Variant stored = value.Deref();
  HostArgs host(f, &args, &stored);
  InvokeHost(*this, object, DISPID_VALUE, isSet ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, host, u"");
}

Variant Interpreter::NewInstance(const std::u16string& className) {
  std::u16string key = FoldName(className);
  // The built-in class is tested first, so it wins over a script class of the same name.
  if (key == u"regexp") {
    ComPtr<IDispatch> re = MakeRegExp();
    return Variant::FromDispatch(re.Get());
  }
  ClassDef* cls = FindClass(key);
  if (!cls) ThrowNamed(err::kClassNotDefined, className);
  ComPtr<IDispatch> object(new ClassInstance(*this, *cls));
  auto* instance = static_cast<ClassInstance*>(object.Get());
  // object holds a reference while Class_Initialize runs and frees the instance if that throws.
  // The empty list means Class_Initialize must take no parameters.
  if (cls->initialize) CallWithValues(*cls->initialize, instance, {});
  return Variant::FromDispatch(object.Get());
}

// --- errors, random numbers ---------------------------------------------------------

void Interpreter::SetErr(const VbsError& e) {
  err_.number = e.number;
  err_.description = e.description;
  err_.source = e.source.empty() ? Utf8ToWide(e.compile ? msg::kCompileSource : msg::kRuntimeSource) : e.source;
  // Cleared so that help details of an earlier error do not stay with this one.
  err_.helpFile.clear();
  err_.helpContext = 0;
}

Variant Interpreter::ErrObject() { return Variant::FromDispatch(errObject_.Get()); }

void Interpreter::Randomize(double seed, bool useSeed) {
  if (!useSeed) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The time since midnight UTC in seconds: 86400000000 microseconds make one day.
    seed = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count() % 86400000000LL) / 1e6;
  }
  // The seed's bits go into the middle of the state, as VBScript does.
  float f = static_cast<float>(seed);
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits ^= bits >> 16;
  // Only bits 8 to 23 are replaced, so the result also depends on the state before. Seed 1 has the
  // float bits 0x3F800000, which fold to 0x3F80 and turn a state of 0x123456 into 0x3F8056.
  rndSeed_ = (rndSeed_ & 0xFF0000FFu) | ((bits & 0xFFFFu) << 8);
}

// A negative argument restarts the sequence from its own bits, so the same argument gives the same
// number again; zero repeats the last number and a positive one steps on. For -1 the bits
// 0xBF800000 give the state 0x8000BF, and the step below makes it 3758214, or about 0.224007.
float Interpreter::NextRandom(double arg) {
  // The 24-bit linear congruential generator of the platform's Rnd.
  if (arg < 0) {
    float f = static_cast<float>(arg);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    rndSeed_ = (bits + (bits >> 24)) & 0xFFFFFFu;
  } else if (arg == 0) {
    return lastRnd_;
  }
  // The product may wrap at 32 bits without harm, as only the low 24 are kept. Dividing by 2 to
  // the 24th gives a result from 0 up to but not including 1.
  rndSeed_ = (rndSeed_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  lastRnd_ = static_cast<float>(rndSeed_) / 16777216.0f;
  return lastRnd_;
}

}  // namespace kx::vbs
