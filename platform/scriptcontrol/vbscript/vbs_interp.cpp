// Evaluation of expressions and execution of statements.
#include <cmath>
#include <limits>

#include "platform/exceptions.h"
#include "platform/scriptcontrol/vbscript/vbs_objects.h"
#include "platform/scriptcontrol/vbscript/vbs_runtime.h"
#include "platform/text/widecase.h"

namespace kx::vbs {

namespace {

// Platform failures inside Variant operations, in VBScript's words.
[[noreturn]] void Translate(const Exception& e) {
  // Each test leaves by a throw, so the first class that fits decides the number, and an exception
  // that fits none of them ends as a type mismatch. Since the function never returns, ExecBlock
  // and Condition can end a catch with it.
  if (dynamic_cast<const EVariantBadIndexError*>(&e)) Throw(err::kSubscript);
  if (dynamic_cast<const EVariantOverflowError*>(&e) || dynamic_cast<const EOverflow*>(&e) ||
      dynamic_cast<const EIntOverflow*>(&e))
    Throw(err::kOverflow);
  if (dynamic_cast<const EDivByZero*>(&e) || dynamic_cast<const EZeroDivide*>(&e)) Throw(err::kDivByZero);
  if (dynamic_cast<const EOutOfMemory*>(&e) || dynamic_cast<const EVariantArrayCreateError*>(&e)) Throw(err::kOutOfMemory);
  Throw(err::kTypeMismatch);
}

void PlaceAt(VbsError& e, const Stmt& s) {
  // The innermost statement wins. Its block places the error first; the blocks around it, and
  // those of calling procedures, then find positioned set and leave line and column alone.
  if (e.positioned) return;
  e.line = s.pos.line;
  e.column = s.pos.column;
  e.positioned = true;
}

// Whether an error may be handled by On Error Resume Next.
bool Resumable(const Frame& f, const VbsError& e) { return f.resumeNext && !e.fatal; }

std::vector<std::int32_t> Indices(Frame& f, ExprList& args) {
  std::vector<std::int32_t> out;
  out.reserve(args.size());
  // The indices are evaluated from left to right, and all of them before the array is looked at,
  // so a failing index expression is reported before a bad subscript.
  for (auto& a : args) out.push_back(ToLong(a->Eval(f)));
  return out;
}

Variant ElementOf(const Variant& array, std::span<const std::int32_t> indices) {
  try {
    const Variant* e = indices.size() == 1 ? array.FindElement(indices[0]) : array.FindElement(indices);
    // VbsError is not derived from Exception, so this throw passes the catch below untouched. That
    // catch is for the array's own failures, which come out as the same error.
    if (!e) Throw(err::kSubscript);
    return *e;
  } catch (const Exception&) {
    Throw(err::kSubscript);
  }
}

void StoreElementOf(Variant& array, std::span<const std::int32_t> indices, const Variant& value) {
  try {
    bool ok = indices.size() == 1 ? array.StoreElement(indices[0], value) : array.StoreElement(indices, value);
    if (!ok) Throw(err::kSubscript);
  } catch (const Exception&) {
    Throw(err::kSubscript);
  }
}

// A value for Let: objects give their default value.
Variant LetValue(const Variant& value) {
  // The Deref comes first because a slot may hold a reference to a variable elsewhere; the type
  // test has to see the value behind it.
  const Variant& v = value.Deref();
  if (v.Type() == varDispatch) return ValueOf(v);
  return Normalize(v);
}

void CheckSetValue(const Variant& value) {
  const Variant& v = value.Deref();
  // Only the type counts, so Nothing, a varDispatch with a null pointer, passes and can be
  // assigned with Set.
  if (v.Type() != varDispatch && v.Type() != varUnknown) Throw(err::kObjectRequired);
}

// Indexes an array, or calls an object's default member, with `args`.
Variant IndexOrDefault(Frame& f, const Variant& value, ExprList& args) {
  const Variant& v = value.Deref();
  if (v.IsArray()) {
    std::vector<std::int32_t> idx = Indices(f, args);
    return ElementOf(v, idx);
  }
  // Objects are tested before the empty argument list, so `x()` on an object calls its default
  // member, while on a plain value it just reads the value.
  if (v.Type() == varDispatch) return f.interp->CallDefault(f, v, args);
  if (args.empty()) return v;
  Throw(err::kTypeMismatch);
}

}  // namespace

std::u16string FoldName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    // 'A' (65) becomes 'a' (97) without a call; only units from 0x80 up need the wide table.
    // Folding goes unit by unit, so the length stays the same. Names must be stored and looked up
    // with this same folding, or a lookup would miss.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    else if (c >= 0x80) c = WideCharLower(c);
  }
  return out;
}

int Procedure::AddSlot(const std::u16string& name) {
  std::u16string key = FoldName(name);
  auto found = slotOf.find(key);
  // Names that differ only in case share a slot: after `Count`, adding `count` returns the same
  // number and slotNames keeps the first spelling. Slot 0 goes to the first name added, and
  // evaluation takes slot 0 for the procedure's own name, so that name has to be added before the
  // others.
  if (found != slotOf.end()) return found->second;
  int slot = static_cast<int>(slotNames.size());
  slotNames.push_back(name);
  slotOf.emplace(std::move(key), slot);
  return slot;
}

int Procedure::Declare(const std::u16string& name) {
  int slot = AddSlot(name);
  // AddSlot does not grow `declared`, so it may lag behind slotNames. Declaring slot 4 when it
  // holds two flags grows it to five, with the slots between marked as not declared.
  if (declared.size() <= static_cast<std::size_t>(slot)) declared.resize(static_cast<std::size_t>(slot) + 1, false);
  declared[static_cast<std::size_t>(slot)] = true;
  return slot;
}

// --- blocks ---------------------------------------------------------------------

Flow ExecBlock(const Block& block, Frame& f) {
  // Runs the statements in order and is where run-time errors are placed, resumed or passed on.
  // Two try levels are needed because a handler cannot catch what its neighbour throws: the inner
  // one turns platform exceptions into VbsError, the outer one treats these and the engine's own
  // errors alike.
  for (const StmtPtr& s : block) {
    try {
      try {
        Flow flow = s->Exec(f);
        // Anything but kNext is an exit on its way to the loop or procedure it belongs to, so the
        // rest of the block is skipped.
        if (flow != Flow::kNext) return flow;
      } catch (const Exception& e) {
        Translate(e);
      } catch (const std::bad_alloc&) {
        Throw(err::kOutOfMemory);
      }
    } catch (VbsError& e) {
      PlaceAt(e, *s);
      // The flag belongs to this frame. An error from a called procedure that does not resume
      // itself arrives here through the call, and if this frame resumes, it goes on after the
      // calling statement. The bare throw passes on the same object, with the position just set.
      if (!Resumable(f, e)) throw;
      f.interp->SetErr(e);
    }
  }
  return Flow::kNext;
}

// --- expressions ------------------------------------------------------------------

void Expr::Assign(Frame&, const Variant&, bool) { Throw(err::kIllegalAssign); }

// COM's marker for an omitted optional argument, which keeps the later arguments in their places.
Variant MissingExpr::Eval(Frame&) { return Variant::FromError(DISP_E_PARAMNOTFOUND); }

Variant MeExpr::Eval(Frame& f) {
  // Outside a class there is no script object to stand for: Nothing.
  return Variant::FromDispatch(f.me);
}

Variant WithObjectExpr::Eval(Frame& f) {
  if (f.withObjects.empty()) Throw(err::kObjectRequired);
  // The innermost With is the last one. The stack belongs to the frame, so a called procedure does
  // not see the With objects of its caller.
  return f.withObjects.back();
}

NameExpr::NameExpr(Position p, std::u16string n) : Expr(p), name(std::move(n)), key(FoldName(name)) {}

namespace {

// Finds what a name means and stores it in the node, so later runs skip the search. The order is
// the scoping rule: declared locals, members of the class, globals, builtins, and last the
// undeclared locals. A name found nowhere stays kUnbound and is searched again next time, so a
// global created in the meantime is still found.
void Bind(NameExpr& n, Frame& f) {
  NameBinding& b = n.binding;
  if (b.kind != NameBinding::kUnbound) return;
  Interpreter& interp = *f.interp;
  if (f.proc) {
    auto found = f.proc->slotOf.find(n.key);
    // An undeclared name is passed over here, because a member, global or builtin of the same name
    // comes first. Slot 0 counts as a local only in a function-like procedure, where it holds the
    // result; elsewhere the name goes on to the other scopes.
    if (found != f.proc->slotOf.end() && f.proc->IsDeclared(found->second) &&
        (found->second > 0 || f.proc->IsFunctionLike())) {
      b.kind = NameBinding::kLocal;
      b.slot = found->second;
      return;
    }
  }
  if (f.me) {
    const ClassDef& cls = f.me->Class();
    auto found = cls.members.find(n.key);
    if (found != cls.members.end()) {
      if (found->second.field >= 0) {
        b.kind = NameBinding::kField;
        b.slot = found->second.field;
      } else {
        b.kind = NameBinding::kMember;
      }
      return;
    }
  }
  if (GlobalVar* g = interp.FindGlobal(n.key)) {
    b.kind = NameBinding::kGlobal;
    // The pointer is kept in the node for all later runs, so a GlobalVar must not move in memory
    // once a name is bound to it.
    b.global = g;
    return;
  }
  if (const Builtin* builtin = FindBuiltin(n.key)) {
    b.kind = NameBinding::kBuiltin;
    b.builtin = builtin;
    return;
  }
  // Under Option Explicit the name stays unbound instead, and reading or assigning it then raises
  // kUndefined.
  if (f.proc && !f.optionExplicit) {
    auto found = f.proc->slotOf.find(n.key);
    if (found != f.proc->slotOf.end() && found->second > 0) {
      b.kind = NameBinding::kImplicitLocal;
      b.slot = found->second;
    }
  }
}

// Needs a name that Bind has made a kMember: then f.me was set and the key was in its class. With
// another name `at` would throw.
const ClassMember& MemberOf(Frame& f, const NameExpr& n) { return f.me->Class().members.at(n.key); }

Variant CallBuiltin(Frame& f, const Builtin& builtin, ExprList* args) {
  const std::size_t count = args ? args->size() : 0;
  if (builtin.isConstant && count > 0) Throw(err::kTypeMismatch);
  // A negative maxArgs means no upper limit. A null argument list, as a bare name passes it,
  // counts as no arguments.
  if (static_cast<int>(count) < builtin.minArgs || (builtin.maxArgs >= 0 && static_cast<int>(count) > builtin.maxArgs))
    Throw(err::kWrongArgs);
  // Calls with up to eight arguments need no heap memory for the list. An argument with a variable
  // behind it goes by reference, so the builtin can reach the variable itself; with nine or more,
  // every argument is evaluated and passed as its value.
  Variant values[8];
  std::vector<Variant> many;
  std::span<Variant> span;
  if (count <= 8) {
    for (std::size_t i = 0; i < count; ++i) {
      Expr& e = *(*args)[i];
      if (Variant* ref = e.Ref(f)) values[i] = Variant::ByRef(ref);
      else values[i] = e.Eval(f);
    }
    span = std::span<Variant>(values, count);
  } else {
    for (auto& e : *args) many.push_back(e->Eval(f));
    span = many;
  }
  return builtin.call(f, span);
}

}  // namespace

Variant NameExpr::Eval(Frame& f) {
  Bind(*this, f);
  switch (binding.kind) {
    // For the function's own name this reads the result assigned so far; calling the function
    // again takes arguments, or the name as a statement.
    case NameBinding::kLocal: case NameBinding::kImplicitLocal: return f.slots[binding.slot].Deref();
    case NameBinding::kField: return f.me->Field(binding.slot);
    case NameBinding::kGlobal: {
      GlobalVar& g = *binding.global;
      if (g.procedure) {
        // A bare procedure name inside an expression is a call without arguments.
        ExprList none;
        return f.interp->CallProcedure(f, *g.procedure, nullptr, none);
      }
      if (g.classDef) ThrowNamed(err::kTypeMismatch, name);
      return g.value;
    }
    case NameBinding::kMember: {
      const ClassMember& m = MemberOf(f, *this);
      ExprList none;
      if (m.method) return f.interp->CallProcedure(f, *m.method, f.me, none);
      if (m.get) return f.interp->CallProcedure(f, *m.get, f.me, none);
      Throw(err::kNoSuchMember);
    }
    case NameBinding::kBuiltin: return CallBuiltin(f, *binding.builtin, nullptr);
    default:
      if (f.optionExplicit) ThrowNamed(err::kUndefined, name);
      // Without Option Explicit an unknown name reads as Empty. It is not declared by this, so the
      // node stays unbound.
      return Variant();
  }
}

// Gives the address of the variable behind a name, or null when there is none that may be written
// directly: procedures, classes, constants, members and builtins. Callers must handle null, as
// CallBuiltin does by evaluating the name instead.
Variant* NameExpr::Ref(Frame& f) {
  Bind(*this, f);
  switch (binding.kind) {
    // A slot can itself refer to another variable; following it gives the address of the variable
    // that really holds the value.
    case NameBinding::kLocal: case NameBinding::kImplicitLocal: return &f.slots[binding.slot].Deref();
    case NameBinding::kField: return &f.me->Field(binding.slot);
    case NameBinding::kGlobal:
      if (binding.global->procedure || binding.global->classDef || binding.global->isConst) return nullptr;
      return &binding.global->value;
    case NameBinding::kUnbound:
      // Only script-level code creates a global here. In a procedure an unbound name gives null
      // and stays as it is.
      if (f.proc || f.optionExplicit) return nullptr;
      binding.kind = NameBinding::kGlobal;
      binding.global = &f.interp->DeclareGlobal(name);
      return &binding.global->value;
    default: return nullptr;
  }
}

void NameExpr::Assign(Frame& f, const Variant& value, bool isSet) {
  Bind(*this, f);
  if (isSet) CheckSetValue(value);
  auto store = [&](Variant& target) {
    if (isSet) target = value.Deref();
    else target = LetValue(value);
  };
  switch (binding.kind) {
    case NameBinding::kLocal: case NameBinding::kImplicitLocal: store(f.slots[binding.slot].Deref()); return;
    case NameBinding::kField: store(f.me->Field(binding.slot)); return;
    case NameBinding::kGlobal: {
      GlobalVar& g = *binding.global;
      if (g.isConst || g.procedure || g.classDef) ThrowNamed(err::kIllegalAssign, name);
      store(g.value);
      return;
    }
    case NameBinding::kMember: {
      const ClassMember& m = MemberOf(f, *this);
      const Procedure* setter = isSet ? m.set : m.let;
      // Set looks for the Set procedure and plain assignment for the Let one, but either is
      // satisfied with the other if its own is absent. The value is passed on without taking an
      // object's default value, so the property procedure receives the object itself.
      if (!setter) setter = m.let ? m.let : m.set;
      if (!setter) ThrowNamed(err::kIllegalAssign, name);
      Variant args[1] = {value.Deref()};
      f.interp->CallWithValues(*setter, f.me, args);
      return;
    }
    case NameBinding::kBuiltin: ThrowNamed(err::kIllegalAssign, name);
    default:
      if (f.optionExplicit) ThrowNamed(err::kUndefined, name);
      // Inside a procedure this is reached only by a name that has no usable slot there; names
      // with one were bound as implicit locals.
      binding.kind = NameBinding::kGlobal;
      binding.global = &f.interp->DeclareGlobal(name);
      store(binding.global->value);
  }
}

// Runs a name that stands alone as a statement. Procedures, members and builtins are called by
// Eval and their result is dropped. A variable is no call, so it must hold an object, whose
// default member is then called; any other value is a type mismatch.
void NameExpr::Exec(Frame& f) {
  Bind(*this, f);
  if (binding.kind == NameBinding::kUnbound) ThrowNamed(err::kTypeMismatch, name);
  if (binding.kind == NameBinding::kLocal && binding.slot == 0 && f.proc) {
    // A procedure's own name as a statement: a call of itself.
    ExprList none;
    f.interp->CallProcedure(f, *f.proc, f.proc->owner ? f.me : nullptr, none);
    return;
  }
  const Variant v = Eval(f);
  if (binding.kind == NameBinding::kLocal || binding.kind == NameBinding::kImplicitLocal ||
      binding.kind == NameBinding::kField || (binding.kind == NameBinding::kGlobal && !binding.global->procedure)) {
    if (v.Deref().Type() == varDispatch) {
      ExprList none;
      f.interp->CallDefault(f, v, none);
      return;
    }
    ThrowNamed(err::kTypeMismatch, name);
  }
}

Variant MemberExpr::Eval(Frame& f) {
  Variant object = this->object->Eval(f);
  // The two cache fields live in this node, so what CallMember keeps there belongs to this one
  // place in the script.
  return f.interp->CallMember(f, object, name, nullptr, &cachedId, &cachedObject);
}

void MemberExpr::Assign(Frame& f, const Variant& value, bool isSet) {
  Variant object = this->object->Eval(f);
  f.interp->PutMember(f, object, name, nullptr, value, isSet);
}

void MemberExpr::Exec(Frame& f) { Eval(f); }

Variant CallExpr::Eval(Frame& f) {
  // The kind of target is found once and kept, so a call in a loop does not repeat the casts.
  if (targetKind == TargetKind::kUnknown) {
    targetKind = dynamic_cast<NameExpr*>(target.get())     ? TargetKind::kName
                 : dynamic_cast<MemberExpr*>(target.get()) ? TargetKind::kMember
                                                           : TargetKind::kOther;
  }
  if (targetKind == TargetKind::kName) {
    auto* n = static_cast<NameExpr*>(target.get());
    Bind(*n, f);
    switch (n->binding.kind) {
      case NameBinding::kLocal:
        // Inside F, `F(n - 1)` is a recursive call, while F without arguments falls through and
        // reads the result slot.
        if (n->binding.slot == 0 && !args.empty())
          return f.interp->CallProcedure(f, *f.proc, f.proc->owner ? f.me : nullptr, args);
        return IndexOrDefault(f, f.slots[n->binding.slot].Deref(), args);
      case NameBinding::kImplicitLocal: return IndexOrDefault(f, f.slots[n->binding.slot].Deref(), args);
      case NameBinding::kField: return IndexOrDefault(f, f.me->Field(n->binding.slot), args);
      case NameBinding::kGlobal: {
        GlobalVar& g = *n->binding.global;
        if (g.procedure) return f.interp->CallProcedure(f, *g.procedure, nullptr, args);
        if (g.classDef) ThrowNamed(err::kTypeMismatch, n->name);
        return IndexOrDefault(f, g.value, args);
      }
      case NameBinding::kMember: {
        const ClassMember& m = MemberOf(f, *n);
        if (m.method) return f.interp->CallProcedure(f, *m.method, f.me, args);
        if (m.get) return f.interp->CallProcedure(f, *m.get, f.me, args);
        Throw(err::kNoSuchMember);
      }
      case NameBinding::kBuiltin: return CallBuiltin(f, *n->binding.builtin, &args);
      default:
        if (f.optionExplicit) ThrowNamed(err::kUndefined, n->name);
        ThrowNamed(err::kTypeMismatch, n->name);
    }
  }
  if (targetKind == TargetKind::kMember) {
    auto* m = static_cast<MemberExpr*>(target.get());
    // The object is evaluated before the arguments, which CallMember receives unevaluated.
    Variant object = m->object->Eval(f);
    return f.interp->CallMember(f, object, m->name, &args, &m->cachedId, &m->cachedObject);
  }
  Variant value = target->Eval(f);
  return IndexOrDefault(f, value, args);
}

void CallExpr::Exec(Frame& f) {
  // Eval would classify the target, but it has not run yet on the first pass, and the test for a
  // self-call below needs the answer now.
  if (targetKind == TargetKind::kUnknown && args.empty() && dynamic_cast<NameExpr*>(target.get())) {
    targetKind = TargetKind::kName;
  }
  if (targetKind == TargetKind::kName && args.empty()) {
    // `F()` inside F, as a statement: a call of F, not a read of its result.
    auto* n = static_cast<NameExpr*>(target.get());
    Bind(*n, f);
    if (n->binding.kind == NameBinding::kLocal && n->binding.slot == 0 && f.proc) {
      f.interp->CallProcedure(f, *f.proc, f.proc->owner ? f.me : nullptr, args);
      return;
    }
  }
  Eval(f);
  if (targetKind == TargetKind::kName) {
    const NameBinding& b = static_cast<NameExpr*>(target.get())->binding;
    // The check comes after Eval because only then is the name certain to be bound; the builtin
    // has already run when the error is raised.
    if (b.kind == NameBinding::kBuiltin && b.builtin->refusesStatementCall) Throw(458);
  }
}

// Gives the address of an array element, or null when the target is not a variable that holds an
// array. Every null is returned before the indices are evaluated, so a caller that then falls back
// to Eval does not run their side effects twice.
Variant* CallExpr::ElementRef(Frame& f) {
  if (targetKind != TargetKind::kName) {
    if (targetKind != TargetKind::kUnknown || !dynamic_cast<NameExpr*>(target.get())) return nullptr;
    targetKind = TargetKind::kName;
  }
  auto* n = static_cast<NameExpr*>(target.get());
  Bind(*n, f);
  Variant* variable = nullptr;
  switch (n->binding.kind) {
    case NameBinding::kLocal: case NameBinding::kImplicitLocal:
      if (n->binding.slot == 0 && !args.empty()) return nullptr;
      variable = &f.slots[n->binding.slot].Deref();
      break;
    case NameBinding::kField: variable = &f.me->Field(n->binding.slot); break;
    case NameBinding::kGlobal:
      if (n->binding.global->procedure || n->binding.global->classDef) return nullptr;
      variable = &n->binding.global->value;
      break;
    default: return nullptr;
  }
  if (!variable->IsArray()) return nullptr;
  std::vector<std::int32_t> idx = Indices(f, args);
  try {
    // The number of indices must match exactly: `a(1)` on an array of two dimensions is a
    // subscript error.
    if (static_cast<int>(idx.size()) != variable->DimCount()) Throw(err::kSubscript);
    return &variable->ElementRef(idx);
  } catch (const Exception&) {
    Throw(err::kSubscript);
  }
}

void CallExpr::Assign(Frame& f, const Variant& value, bool isSet) {
  if (isSet) CheckSetValue(value);
  // The value is reduced before the target is looked at. Only array elements receive this form; an
  // object's default property and a property procedure get the value as it came, and the object
  // calls also get isSet.
  Variant stored = isSet ? value.Deref() : LetValue(value);
  auto intoVariable = [&](Variant& variable) {
    Variant& v = variable.Deref();
    if (v.IsArray()) {
      std::vector<std::int32_t> idx = Indices(f, args);
      StoreElementOf(v, idx, stored);
      return;
    }
    if (v.Type() == varDispatch) {
      f.interp->PutDefault(f, v, args, value, isSet);
      return;
    }
    Throw(err::kTypeMismatch);
  };
  if (auto* n = dynamic_cast<NameExpr*>(target.get())) {
    Bind(*n, f);
    switch (n->binding.kind) {
      case NameBinding::kLocal: case NameBinding::kImplicitLocal: intoVariable(f.slots[n->binding.slot]); return;
      case NameBinding::kField: intoVariable(f.me->Field(n->binding.slot)); return;
      case NameBinding::kGlobal:
        if (n->binding.global->procedure || n->binding.global->isConst) ThrowNamed(err::kIllegalAssign, n->name);
        intoVariable(n->binding.global->value);
        return;
      case NameBinding::kMember: {
        const ClassMember& m = MemberOf(f, *n);
        const Procedure* setter = isSet && m.set ? m.set : m.let ? m.let : m.set;
        if (!setter) ThrowNamed(err::kIllegalAssign, n->name);
        std::vector<Variant> values;
        for (auto& a : args) values.push_back(a->Eval(f));
        // The new value is the last argument, behind the indices: `P(1, 2) = 7` calls the property
        // procedure with 1, 2, 7.
        values.push_back(value.Deref());
        f.interp->CallWithValues(*setter, f.me, values);
        return;
      }
      default:
        if (f.optionExplicit) ThrowNamed(err::kUndefined, n->name);
        Throw(err::kTypeMismatch);
    }
  }
  if (auto* m = dynamic_cast<MemberExpr*>(target.get())) {
    Variant object = m->object->Eval(f);
    f.interp->PutMember(f, object, m->name, &args, value, isSet);
    return;
  }
  // Whatever the target yields here is a temporary, so writing into an array would be lost with
  // it. Only an object can take the assignment, because it lives elsewhere.
  Variant v = target->Eval(f);
  if (v.Type() == varDispatch) {
    f.interp->PutDefault(f, v, args, value, isSet);
    return;
  }
  Throw(err::kIllegalAssign);
}

Variant NewExpr::Eval(Frame& f) { return f.interp->NewInstance(className); }

Variant UnaryExpr::Eval(Frame& f) {
  Variant v = operand->Eval(f);
  switch (op) {
    case Op::kNeg: return vbs::Negate(v);
    case Op::kNot: return vbs::Not(v);
    default: return v.Deref();  // unary plus changes nothing, not even objects
  }
}

namespace {

bool SameObject(const Variant& x, const Variant& y) {
  const Variant& a = x.Deref();
  const Variant& b = y.Deref();
  auto identity = [](const Variant& v) -> IUnknown* {
    if (v.Type() == varDispatch) return v.AsDispatch();
    if (v.Type() == varUnknown) return v.AsUnknown();
    Throw(err::kObjectRequired);
  };
  IUnknown* p = identity(a);
  IUnknown* q = identity(b);
  // Two Nothings are the same, and Nothing is never the same as an object.
  if (p == q) return true;
  if (!p || !q) return false;
  ComPtr<IUnknown> pu, qu;
  // COM promises a stable pointer only for IUnknown; one object may hand out different pointers
  // for its other interfaces. So both sides are asked for IUnknown before they are compared.
  p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pu.Out()));
  q->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(qu.Out()));
  return pu.Get() == qu.Get();
}

}  // namespace

// leftBinary is read from the member `left`, not from the parameter, so it must be declared after
// it in the class. It does not own the node; `left` does.
BinaryExpr::BinaryExpr(Position p, BinOp o, ExprPtr l, ExprPtr r)
    : Expr(p), op(o), left(std::move(l)), right(std::move(r)), leftBinary(dynamic_cast<BinaryExpr*>(left.get())) {}

BinaryExpr::~BinaryExpr() {
  // Unlinks the left spine first, so that each node dies with no left
  // chain of its own.
  std::vector<ExprPtr> spine;
  // A long `a & b & c & ...` is one deep chain on the left, and the default destruction would
  // recurse once per operator. Here the links are cut first and the nodes then die one by one from
  // the vector.
  ExprPtr next = std::move(left);
  while (next) {
    auto* binary = dynamic_cast<BinaryExpr*>(next.get());
    ExprPtr deeper = binary ? std::move(binary->left) : nullptr;
    spine.push_back(std::move(next));
    next = std::move(deeper);
  }
  while (!spine.empty()) spine.pop_back();
}

Variant BinaryExpr::Eval(Frame& f) {
  // The left chain is handled by a loop, but operands nested on the right or in parentheses still
  // recurse through here, so each level checks the stack.
  f.interp->CheckStack();
  if (!leftBinary) {
    Variant a = left->Eval(f);
    return Apply(f, std::move(a), right->Eval(f));
  }
  // Collects the chain from the top down, then applies it from the deepest node up. For 10 - 3 - 2
  // acc starts at 10, becomes 7 and then 5, and every right operand is evaluated only after the
  // result to its left is known.
  std::vector<BinaryExpr*> spine{this};
  while (spine.back()->leftBinary) spine.push_back(spine.back()->leftBinary);
  Variant acc = spine.back()->left->Eval(f);
  for (auto it = spine.rbegin(); it != spine.rend(); ++it) acc = (*it)->Apply(f, std::move(acc), (*it)->right->Eval(f));
  return acc;
}

Variant BinaryExpr::Apply(Frame&, Variant a, Variant b) {
  // Integer fast lane: Integer and Long operands, the common arithmetic of
  // loops and counters, computed exactly and widened as VBScript does.
  const VarType ta = a.Type(), tb = b.Type();
  if ((ta == varInteger || ta == varSmallint) && (tb == varInteger || tb == varSmallint)) {
    // Both operands have at most 32 bits, so sum, difference and product fit into 64 bits and
    // cannot overflow: 2147483647 + 1 reaches IntegerResult as 2147483648.
    const std::int64_t x = ta == varInteger ? a.AsInteger() : a.AsSmallint();
    const std::int64_t y = tb == varInteger ? b.AsInteger() : b.AsSmallint();
    const VarType kind = (ta == varInteger || tb == varInteger) ? varInteger : varSmallint;
    switch (op) {
      case BinOp::kAdd: return IntegerResult(x + y, kind);
      case BinOp::kSub: return IntegerResult(x - y, kind);
      case BinOp::kMul: return IntegerResult(x * y, kind);
      case BinOp::kLt: return Variant(x < y);
      case BinOp::kLe: return Variant(x <= y);
      case BinOp::kGt: return Variant(x > y);
      case BinOp::kGe: return Variant(x >= y);
      case BinOp::kEq: return Variant(x == y);
      case BinOp::kNe: return Variant(x != y);
      default: break;
    }
  }
  // `1 Is 1` leaves the integer switch by its default and arrives here too, where SameObject
  // raises kObjectRequired.
  if (op == BinOp::kIs) return Variant(SameObject(a, b));
  return Binary(op, a, b);
}

// --- statements ---------------------------------------------------------------------

Flow CallStmt::Exec(Frame& f) {
  call->Exec(f);
  return Flow::kNext;
}

Flow AssignStmt::Exec(Frame& f) {
  // When `appended` is set and the target holds a string, the tail is added in place, so building
  // a long text in a loop does not copy it each time. Null adds nothing. If there is no direct
  // variable or it holds no string, the full expression below is evaluated as usual.
  if (appended) {
    if (Variant* target = this->target->Ref(f); target && target->Type() == varOleStr) {
      Variant tail = appended->Eval(f);
      const Variant& t = tail.Deref();
      if (t.Type() == varOleStr) target->AppendOleStr(t.AsOleStr());
      else if (!t.IsNull()) target->AppendOleStr(ToText(t));
      return Flow::kNext;
    }
  }
  Variant v = value->Eval(f);
  target->Assign(f, v, isSet);
  return Flow::kNext;
}

namespace {

Variant MakeArray(std::span<const std::int32_t> highs) {
  std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
  for (std::int32_t h : highs) {
    // The values are highest indices, not sizes: 3 gives the four elements 0 to 3, and -1 gives
    // none and is the lowest value accepted.
    if (h < -1) Throw(err::kSubscript);
    bounds.emplace_back(0, h);
  }
  try {
    return Variant::CreateArray(bounds, varVariant);
  } catch (const Exception&) {
    Throw(err::kOutOfMemory);
  }
}

}  // namespace

Flow DimArrayStmt::Exec(Frame& f) {
  Variant* slot = target->Ref(f);
  if (!slot) return Flow::kNext;
  if (bounds.empty()) {
    // `Dim a()`: a dynamic array with no elements yet.
    if (!slot->IsArray()) {
      std::int32_t none[1] = {-1};
      *slot = MakeArray(none);
    }
    return Flow::kNext;
  }
  std::vector<std::int32_t> highs = Indices(f, bounds);
  *slot = MakeArray(highs);
  return Flow::kNext;
}

Flow ReDimStmt::Exec(Frame& f) {
  // Ref also binds the name, and the test of binding.kind below depends on that.
  Variant* slot = target->Ref(f);
  auto* name = static_cast<NameExpr*>(target.get());
  if (!slot && f.proc && name->binding.kind == NameBinding::kUnbound) {
    // ReDim declares the name, even under Option Explicit.
    auto found = f.proc->slotOf.find(name->key);
    if (found != f.proc->slotOf.end()) {
      name->binding.kind = NameBinding::kImplicitLocal;
      name->binding.slot = found->second;
      slot = &f.slots[found->second].Deref();
    }
  }
  if (!slot) Throw(err::kIllegalAssign);
  // The bounds are evaluated while the old array is still in place, so `ReDim a(UBound(a) + 1)`
  // sees the old size.
  std::vector<std::int32_t> highs = Indices(f, bounds);
  if (!preserve || !slot->IsArray()) {
    *slot = MakeArray(highs);
    return Flow::kNext;
  }
  // With Preserve only the last dimension may change, and the number of dimensions must stay. From
  // (2, 3) to (2, 5) is accepted; to (4, 3) fails in the loop below, which compares all but the
  // last bound.
  if (slot->DimCount() != static_cast<int>(highs.size())) Throw(err::kSubscript);
  for (std::size_t d = 0; d + 1 < highs.size(); ++d)
    if (slot->HighBound(static_cast<int>(d) + 1) != highs[d]) Throw(err::kSubscript);
  if (highs.back() < -1) Throw(err::kSubscript);
  try {
    slot->Redim(highs.back());
  } catch (const Exception&) {
    Throw(err::kSubscript);
  }
  return Flow::kNext;
}

Flow ConstStmt::Exec(Frame& f) {
  Variant v = value->Eval(f);
  auto* n = static_cast<NameExpr*>(target.get());
  if (!f.proc) {
    // The value is written straight into the global, since NameExpr::Assign refuses one already
    // marked as constant.
    GlobalVar& g = f.interp->DeclareGlobal(n->name);
    g.value = v.Deref();
    g.isConst = true;
    return Flow::kNext;
  }
  n->Assign(f, v, false);
  return Flow::kNext;
}

Flow EraseStmt::Exec(Frame& f) {
  Variant* slot = target->Ref(f);
  if (!slot || !slot->IsArray()) Throw(err::kTypeMismatch);
  std::vector<std::int32_t> highs;
  for (int d = 1; d <= slot->DimCount(); ++d) highs.push_back(slot->HighBound(d));
  // Fixed arrays keep their size with every element emptied; dynamic
  // ones lose their elements. We cannot tell them apart, so both empty.
  *slot = MakeArray(highs);
  return Flow::kNext;
}

namespace {

// A condition; under On Error Resume Next a failing one gives `onError`:
// VBScript goes on with the next statement, which is the first of an If's
// branch or a loop's body, or the one after a loop tested at its end.
bool Condition(Frame& f, Expr& e, bool onError = true) {
  try {
    try {
      Variant v = e.Eval(f);
      if (v.Type() == varBoolean) return v.AsBoolean();
      return Truth(v);
    } catch (const Exception& ex) {
      Translate(ex);
    }
  } catch (VbsError& error) {
    // Handled here and not left to ExecBlock, which would resume after the whole If statement
    // instead of inside it.
    if (!Resumable(f, error)) throw;
    f.interp->SetErr(error);
    return onError;
  }
}

}  // namespace

Flow IfStmt::Exec(Frame& f) {
  for (Branch& b : branches) {
    if (Condition(f, *b.condition)) return ExecBlock(b.body, f);
  }
  // Without an Else the block is empty and gives kNext.
  return ExecBlock(elseBody, f);
}

Flow SelectStmt::Exec(Frame& f) {
  // Under On Error Resume Next a failing subject skips the statement; a
  // failing Case value goes on into that Case's body.
  Variant value;
  try {
    value = subject->Eval(f);
  } catch (VbsError& error) {
    if (!Resumable(f, error)) throw;
    f.interp->SetErr(error);
    return Flow::kNext;
  }
  for (Case& c : cases) {
    // A Case without values is the Case Else. It matches whatever the subject is, so cases behind
    // it are not reached.
    if (c.values.empty()) return ExecBlock(c.body, f);
    for (auto& e : c.values) {
      bool null = false, equal = false;
      try {
        equal = CompareValues(value, e->Eval(f), false, null) == 0;
      } catch (VbsError& error) {
        if (!Resumable(f, error)) throw;
        f.interp->SetErr(error);
        return ExecBlock(c.body, f);
      }
      // A comparison with Null sets `null` and is no match, whatever the result says. Values are
      // evaluated one at a time, and those behind the first match not at all.
      if (equal && !null) return ExecBlock(c.body, f);
    }
  }
  return Flow::kNext;
}

namespace {

Variant LoopBound(Frame& f, Expr& e) {
  Variant v = ValueOf(e.Eval(f));
  // A numeric string becomes a Double, so `For i = "1" To 3` counts in Doubles.
  if (v.Type() == varOleStr) return Variant::FromDouble(ToDouble(v));
  if (v.IsNull()) Throw(err::kInvalidNull);
  if (!IsNumericKind(v.Type())) Throw(err::kTypeMismatch);
  return v;
}

bool IsIntegral(VarType t) { return t == varSmallint || t == varInteger || t == varByte; }

std::int64_t IntegralOf(const Variant& v) {
  switch (v.Type()) {
    case varSmallint: return v.AsSmallint();
    case varInteger: return v.AsInteger();
    // The default stands for Byte, so callers must have asked IsIntegral first.
    default: return v.AsByte();
  }
}

}  // namespace

// Under On Error Resume Next a loop whose head fails runs its body once:
// VBScript goes on with the body, and its Next finds no loop to continue.
namespace {
Flow BodyOnce(Frame& f, VbsError& error, const Block& body) {
  if (!Resumable(f, error)) throw error;
  f.interp->SetErr(error);
  Flow flow = ExecBlock(body, f);
  // Exit For has done its work once the body is left, so it stops here; other exits go on outward.
  return flow == Flow::kExitFor ? Flow::kNext : flow;
}
}  // namespace

Flow ForStmt::Exec(Frame& f) {
  Variant start, end, stride;
  try {
    // All three bounds are fixed before the counter is assigned. `For i = i To i * 2` therefore
    // uses the old i throughout, and changes made by the body do not move the end.
    start = LoopBound(f, *from);
    end = LoopBound(f, *to);
    stride = step ? LoopBound(f, *step) : Variant::FromSmallint(1);
  } catch (VbsError& error) {
    return BodyOnce(f, error, body);
  }
  counter->Assign(f, start, false);
  Variant* ctr = counter->Ref(f);
  if (!ctr) Throw(err::kInvalidForVar);
  Interpreter& interp = *f.interp;
  // The counter's type is not part of this, because the body may change it; it is tested again on
  // each pass. The Double forms of end and step are kept for passes in which it is not an integer.
  const bool integral = IsIntegral(end.Type()) && IsIntegral(stride.Type());
  const double endD = ToDouble(end), strideD = ToDouble(stride);
  const std::int64_t endI = integral ? IntegralOf(end) : 0, strideI = integral ? IntegralOf(stride) : 0;
  while (true) {
    // The address is fetched anew after each stretch of script code and not carried across the
    // body.
    ctr = counter->Ref(f);
    const Variant& cur = *ctr;
    if (integral && IsIntegral(cur.Type())) {
      const std::int64_t i = IntegralOf(cur);
      // The sign of the step decides the direction, and a step of 0 counts as upward. `10 To 1
      // Step -3` runs with 10, 7, 4 and 1, then -2 is below 1 and ends it. The counter keeps that
      // -2 after the loop.
      if (strideI >= 0 ? i > endI : i < endI) break;
    } else {
      const double d = ToDouble(cur);
      if (strideD >= 0 ? d > endD : d < endD) break;
    }
    interp.Tick();
    Flow flow = ExecBlock(body, f);
    if (flow == Flow::kExitFor) break;
    if (flow != Flow::kNext) return flow;
    // The step is added to whatever the body left in the counter, so a script may skip passes by
    // changing it. Exit For has left before this, so the counter then keeps its last value.
    ctr = counter->Ref(f);
    Variant& now = *ctr;
    if (integral && IsIntegral(now.Type())) {
      VarType kind = now.Type() == varInteger || stride.Type() == varInteger ? varInteger : varSmallint;
      now = IntegerResult(IntegralOf(now) + strideI, kind);
    } else {
      now = Binary(BinOp::kAdd, now, stride);
    }
  }
  return Flow::kNext;
}

Flow ForEachStmt::Exec(Frame& f) {
  bool entered = false;
  try {
    return Iterate(f, entered);
  } catch (VbsError& error) {
    // `entered` tells a failing head from a failing pass. Before the first pass the error can be
    // resumed by running the body once; later it goes to the enclosing block, which resumes after
    // the loop.
    if (!entered) return BodyOnce(f, error, body);
    throw;
  }
}

Flow ForEachStmt::Iterate(Frame& f, bool& entered) {
  Variant items = group->Eval(f);
  const Variant& g = items.Deref();
  Interpreter& interp = *f.interp;
  if (g.IsArray()) {
    const Variant copy = g;
    const int dims = copy.DimCount();
    std::vector<std::int32_t> idx(static_cast<std::size_t>(dims));
    for (int d = 0; d < dims; ++d) idx[static_cast<std::size_t>(d)] = copy.LowBound(d + 1);
    // An array without elements has nothing at its low bounds, so the loop must not start.
    if (copy.ElementCount() == 0) return Flow::kNext;
    entered = true;
    while (true) {
      interp.Tick();
      element->Assign(f, copy.GetElement(idx), false);
      Flow flow = ExecBlock(body, f);
      if (flow == Flow::kExitFor) break;
      if (flow != Flow::kNext) return flow;
      // Counts like an odometer whose first dimension turns fastest: bounds (1, 2) give (0,0),
      // (1,0), (0,1), (1,1), (0,2), (1,2). A dimension past its end goes back to its low bound and
      // carries to the next; when all have wrapped, d equals dims and the loop is done.
      int d = 0;
      for (; d < dims; ++d) {
        auto& i = idx[static_cast<std::size_t>(d)];
        if (++i <= copy.HighBound(d + 1)) break;
        i = copy.LowBound(d + 1);
      }
      if (d == dims) break;
    }
    return Flow::kNext;
  }
  if (g.Type() != varDispatch || !g.AsDispatch()) Throw(err::kNotCollection);
  IDispatch* object = g.AsDispatch();
  if (dynamic_cast<ClassInstance*>(object)) Throw(err::kNotCollection);
  DISPPARAMS none;
  Variant enumValue;
  EXCEPINFO info;
  HRESULT hr;
  {
    // The inner scope ends the pause right after the foreign call, before any script code runs
    // again.
    ScriptClock::HostCall pause(interp.Clock());
    hr = object->Invoke(kDispidNewEnum, IID_IUnknown, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &enumValue,
                        &info, nullptr);
  }
  ClearExcepInfo(info);
  if (hr < 0) Throw(err::kNotCollection);
  // The enumerator may come back as either interface type. The pointer is only borrowed from
  // enumValue, which has to outlive the query below.
  IUnknown* unknown = enumValue.Type() == varUnknown ? enumValue.AsUnknown()
                      : enumValue.Type() == varDispatch ? enumValue.AsDispatch() : nullptr;
  if (!unknown) Throw(err::kNotCollection);
  ComPtr<IEnumVARIANT> enumerator;
  if (unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumerator.Out())) < 0 || !enumerator)
    Throw(err::kNotCollection);
  entered = true;
  while (true) {
    interp.Tick();
    // A new item for each pass, so Next writes into an empty Variant and the previous value is
    // released.
    Variant item;
    HRESULT next;
    {
      ScriptClock::HostCall pause(interp.Clock());
      // COM allows a null count pointer only because exactly one item is asked for.
      next = enumerator->Next(1, &item, nullptr);
    }
    if (next != S_OK) break;
    // Objects are assigned with Set, so the element refers to the object and not to its default
    // value.
    element->Assign(f, Normalize(item), item.Deref().Type() == varDispatch);
    Flow flow = ExecBlock(body, f);
    if (flow == Flow::kExitFor) break;
    if (flow != Flow::kNext) return flow;
  }
  return Flow::kNext;
}

Flow DoStmt::Exec(Frame& f) {
  Interpreter& interp = *f.interp;
  // Whether to go (on) into the body.
  auto test = [&]() {
    bool failed = false;
    bool c;
    try {
      c = Truth(condition->Eval(f));
    } catch (VbsError& error) {
      if (!Resumable(f, error)) throw;
      f.interp->SetErr(error);
      failed = true;
    }
    // When the test fails and the script resumes, a test at the top enters the body and one at the
    // end leaves the loop.
    if (failed) return testFirst;
    return this->test == Test::kWhile ? c : !c;
  };
  while (true) {
    // Runs on every pass, even with an empty body, so the interpreter gets control in an endless
    // loop too.
    interp.Tick();
    if (testFirst && this->test != Test::kNone && !test()) break;
    Flow flow = ExecBlock(body, f);
    if (flow == Flow::kExitDo) break;
    if (flow != Flow::kNext) return flow;
    // The test at the end does not look at Test::kNone, so a loop without a condition must have
    // testFirst set.
    if (!testFirst && !test()) break;
  }
  return Flow::kNext;
}

Flow OnErrorStmt::Exec(Frame& f) {
  f.resumeNext = resumeNext;
  // Both forms of On Error clear Err, so an earlier error is gone even when handling is only
  // switched on. The flag above lasts until the frame ends or another On Error changes it.
  f.interp->Err() = Interpreter::ErrState();
  return Flow::kNext;
}

Flow WithStmt::Exec(Frame& f) {
  Variant v = object->Eval(f);
  if (v.Deref().Type() != varDispatch) Throw(err::kObjectRequired);
  f.withObjects.push_back(v.Deref());
  // The destructor also runs when an error or an exit leaves the body. Under On Error Resume Next
  // the frame lives on, and a forgotten object would become the target of later `.Name` uses.
  struct Pop {
    Frame& frame;
    ~Pop() { frame.withObjects.pop_back(); }
  } pop{f};
  return ExecBlock(body, f);
}

}  // namespace kx::vbs
