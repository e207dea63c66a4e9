/*
 * Lets script class instances and table-driven library objects be reached through IDispatch.
 * GetIDsOfNames turns a name into a DISPID, a 1-based position in the object's member list, and
 * Invoke takes that number, restores the argument order and reads a field, runs a script procedure
 * or calls a handler. Inside the engine a script error travels as a VbsError exception; Invoke
 * catches it and ReportError packs it into an EXCEPINFO, while ErrorOfFailedCall unpacks the
 * result of a failed call. The count in EngineObject decides when the last-release hook runs and
 * the object is deleted.
 */
#include "platform/scriptcontrol/vbscript/vbs_objects.h"

#include <utility>

#include "platform/scriptcontrol/vbscript/vbs_value.h"
#include "platform/text/bstr.h"
#include "platform/text/codepage.h"

namespace kx::vbs {

// --- reference counting -----------------------------------------------------------

HRESULT EngineObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
  *object = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

ULONG EngineObject::Release() {
  ULONG left = --refs_;
  if (left == 0) {
    // Class_Terminate may take and drop references of its own.
    refs_ = 1;
    // With the count held at 1, an AddRef and Release pair made by the hook goes 1, 2, 1 and does
    // not start a second deletion.
    LastRelease();
    refs_ = 0;
    delete this;
  }
  // `left` is a local copy, so it can still be read after the object is gone.
  return left;
}

// --- errors across automation calls -------------------------------------------------

HRESULT ReportError(const VbsError& error, EXCEPINFO* info) {
  // A caller may pass no EXCEPINFO; it then learns just that an exception occurred.
  if (info) {
    ClearExcepInfo(*info);
    info->scode = ErrorHResult(error.number);
    info->bstrDescription = SysAllocString(error.description);
    info->bstrSource = SysAllocString(error.source.empty() ? Utf8ToWide(msg::kRuntimeSource) : error.source);
  }
  return DISP_E_EXCEPTION;
}

// Dispatch codes with an engine equivalent get that number, its standard text and the member's
// name; the remaining codes go through ErrorNumberOf. `info` is cleared before returning, so its
// details must be taken from the returned error.
VbsError ErrorOfFailedCall(HRESULT hr, EXCEPINFO& info, std::u16string_view member) {
  VbsError e;
  auto standard = [&](std::int32_t number) {
    e.number = number;
    e.description = Utf8ToWide(ErrorText(number));
    e.name = std::u16string(member);
  };
  switch (hr) {
    case DISP_E_UNKNOWNNAME: case DISP_E_MEMBERNOTFOUND: standard(err::kNoSuchMember); break;
    case DISP_E_BADPARAMCOUNT: standard(err::kWrongArgs); break;
    case DISP_E_TYPEMISMATCH: standard(err::kTypeMismatch); break;
    case DISP_E_OVERFLOW: standard(err::kOverflow); break;
    case DISP_E_PARAMNOTOPTIONAL: standard(err::kArgNotOptional); break;
    case DISP_E_NONAMEDARGS: standard(err::kNoNamedArgs); break;
    case DISP_E_BADINDEX: standard(err::kSubscript); break;
    case DISP_E_DIVBYZERO: standard(err::kDivByZero); break;
    case E_NOTIMPL: standard(err::kNoSuchAction); break;
    case DISP_E_EXCEPTION: {
      // The callee may have put off filling in the details, so this has to run before the fields
      // are read.
      if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
      HRESULT code = info.scode ? info.scode : static_cast<HRESULT>(info.wCode);
      e.number = ErrorNumberOf(code);
      if (info.bstrDescription) e.description = std::u16string(info.bstrDescription, SysStringLen(info.bstrDescription));
      if (info.bstrSource) e.source = std::u16string(info.bstrSource, SysStringLen(info.bstrSource));
      // A standard text is looked up just for numbers from 1 to 0xFFFF; a number outside that
      // range keeps its empty description.
      if (e.description.empty() && e.number > 0 && e.number <= 0xFFFF) e.description = Utf8ToWide(ErrorText(e.number));
      break;
    }
    default:
      e.number = ErrorNumberOf(hr);
      if (e.number > 0 && e.number <= 0xFFFF) e.description = Utf8ToWide(ErrorText(e.number));
  }
  ClearExcepInfo(info);
  return e;
}

// --- class instances -----------------------------------------------------------------

ClassInstance::ClassInstance(Interpreter& interp, const ClassDef& cls)
    : interp_(&interp), cls_(&cls), fields_(cls.fields.size()) {
  // Declared bounds are upper bounds and the lower one is 0: a(3) becomes (0, 3), four elements,
  // and a() becomes (0, -1), none. Fields that are not arrays stay default Variants.
  for (std::size_t i = 0; i < cls.fields.size(); ++i) {
    const FieldDecl& field = cls.fields[i];
    if (!field.isArray) continue;
    std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
    for (std::int32_t h : field.bounds) bounds.emplace_back(0, h);
    if (bounds.empty()) bounds.emplace_back(0, -1);
    fields_[i] = Variant::CreateArray(bounds, varVariant);
  }
  interp.Track(this);
}

ClassInstance::~ClassInstance() {
  if (interp_) interp_->Untrack(this);
}

void ClassInstance::LastRelease() {
  // After Orphan there is no interpreter left to run Class_Terminate.
  if (!interp_ || !cls_->terminate) return;
  try {
    interp_->CallWithValues(*cls_->terminate, this, {});
  } catch (const VbsError&) {
    // An error in Class_Terminate has no caller to go to.
  }
}

HRESULT ClassInstance::GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) {
  if (count < 1 || !names || !ids) return E_INVALIDARG;
  // Only names[0] is looked up. Further names would be named arguments: their ids stay
  // DISPID_UNKNOWN and the call fails, though ids[0] is set. A private member is reported like one
  // that does not exist.
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  auto found = cls_->members.find(FoldName(std::u16string_view(names[0])));
  if (found == cls_->members.end() || !found->second.isPublic) return DISP_E_UNKNOWNNAME;
  ids[0] = found->second.dispid;
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT ClassInstance::Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                              EXCEPINFO* info, std::uint32_t*) {
  if (!interp_) return E_UNEXPECTED;
  std::u16string key;
  if (member == DISPID_VALUE) {
    key = cls_->defaultMember;
  } else if (member >= 1 && static_cast<std::size_t>(member) <= cls_->memberOrder.size()) {
    key = cls_->memberOrder[static_cast<std::size_t>(member) - 1];
  }
  if (key.empty()) return DISP_E_MEMBERNOTFOUND;
  const ClassMember& m = cls_->members.at(key);
  if (!m.isPublic) return DISP_E_MEMBERNOTFOUND;
  const std::size_t count = params ? params->cArgs : 0;
  std::vector<Variant> args;
  // DISPPARAMS holds arguments last first: f(1, 2, 3) arrives as 3, 2, 1 and is turned round here.
  // In a property put the new value therefore ends up last.
  for (std::size_t i = count; i-- > 0;) args.push_back(params->rgvarg[i]);
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  try {
    ScriptClock::ScriptRun run(interp_->Clock());
    Variant value;
    if (m.field >= 0) {
      if (put) {
        if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
        fields_[static_cast<std::size_t>(m.field)] = args[0].Deref();
      } else {
        if (!args.empty()) return DISP_E_MEMBERNOTFOUND;
        value = fields_[static_cast<std::size_t>(m.field)];
      }
    } else if (put) {
      // An object assignment prefers Property Set, a plain one Property Let, and either falls back
      // to the other if the class has no such procedure.
      const Procedure* setter = (flags & DISPATCH_PROPERTYPUTREF) && m.set ? m.set : m.let ? m.let : m.set;
      if (!setter) return DISP_E_MEMBERNOTFOUND;
      interp_->CallWithValues(*setter, this, args);
    } else {
      const Procedure* proc = m.method ? m.method : m.get;
      if (!proc) return DISP_E_MEMBERNOTFOUND;
      value = interp_->CallWithValues(*proc, this, args);
    }
    if (result) *result = std::move(value);
    return S_OK;
  } catch (const VbsError& e) {
    return ReportError(e, info);
  }
}

// --- library objects ---------------------------------------------------------------------

HRESULT NativeObject::GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) {
  if (count < 1 || !names || !ids) return E_INVALIDARG;
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  std::u16string key = FoldName(std::u16string_view(names[0]));
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].name == key) {
      // Index 0 gives id 1, which leaves 0 free for DISPID_VALUE. The order of the table is thus
      // part of the ids handed out.
      ids[0] = static_cast<DISPID>(i + 1);
      return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

HRESULT NativeObject::Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                             EXCEPINFO* info, std::uint32_t*) {
  const Member* m = nullptr;
  if (member == DISPID_VALUE) {
    for (const Member& candidate : members_)
      if (candidate.isDefault) m = &candidate;
  } else if (member >= 1 && static_cast<std::size_t>(member) <= members_.size()) {
    m = &members_[static_cast<std::size_t>(member) - 1];
  } else if (member == kDispidNewEnum) {
    for (const Member& candidate : members_)
      if (candidate.name == u"_newenum") m = &candidate;
  }
  if (!m) return DISP_E_MEMBERNOTFOUND;
  std::vector<Variant> args;
  const std::size_t count = params ? params->cArgs : 0;
  for (std::size_t i = count; i-- > 0;) args.push_back(params->rgvarg[i]);
  try {
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    if (m->noArgs && !put && !args.empty()) {
      // The handler first yields the property's object, then the untouched `params` go to that
      // object's default member. A value that is not an object cannot take arguments.
      Variant inner = m->handler({}, false);
      if (inner.Type() != varDispatch || !inner.AsDispatch()) return DISP_E_BADPARAMCOUNT;
      return inner.AsDispatch()->Invoke(DISPID_VALUE, IID_IUnknown, 0, flags, params, result, info, nullptr);
    }
    Variant value = m->handler(args, put);
    if (result) *result = std::move(value);
    return S_OK;
  } catch (const VbsError& e) {
    return ReportError(e, info);
  }
}

}  // namespace kx::vbs
