// The syntax-tree compiler: expressions, sets and designators.
#include "engine/compiler/fs_ilcompiler.h"
#include "engine/compiler/fs_ilcompiler_messages.h"
#include "engine/front/fs_xml.h"
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_idisp.h"
#include "engine/runtime/fs_itools.h"
#include "platform/classes/component.h"
#include "platform/objects/handles.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx {

namespace msg = compiler::msg;

namespace {

std::unique_ptr<TfsExpression> ConstantExpression(TfsScript& scope, const Variant& value) {
  auto e = std::make_unique<TfsExpression>(&scope);
  e->PushConstant(value);
  e->CompleteTree();
  return e;
}

}  // namespace

// expr: {number | string | dsgn | set | op | expr}
std::unique_ptr<TfsExpression> TfsCompiler::CompileExpression(const TfsXMLItem& expr,
                                                              TfsScript& scope, bool keepText) {
  auto e = std::make_unique<TfsExpression>(&scope);
  PushChildren(expr, scope, *e);
  if (keepText) KeepSourceText(expr, *e);
  std::string error = e->CompleteTree();
  if (!error.empty()) {
    errorPos_ = error;
    Fail(msg::kIncompatibleTypes);
  }
  return e;
}

// The text between the expression's pos and pos1.
void TfsCompiler::KeepSourceText(const TfsXMLItem& expr, TfsExpression& e) {
  TfsParser& tokenizer = parser_.Tokenizer();
  std::string fromScratch, toScratch;
  const TfsTwoAttrs span = PosSpanOf(expr, fromScratch, toScratch);
  const std::string_view from = span.first, to = span.second;
  // Positions inside a used unit point into the unit's text, which this
  // tokenizer does not hold: such expressions get no source text.
  if (unitName_.empty() && tokenizer.Size() > 0 && !from.empty() && !to.empty()) {
    TfsSourcePos a = ParseSourcePos(from), b = ParseSourcePos(to);
    int start = tokenizer.OffsetOfLineColumn(a.column, a.line);
    int end = tokenizer.OffsetOfLineColumn(b.column, b.line);
    if (start > 0 && end >= start && end <= tokenizer.Size() + 1) {
      e.SetSourceText(tokenizer.Text().substr(static_cast<std::size_t>(start - 1),
                                              static_cast<std::size_t>(end - start)));
    }
  }
}

void TfsCompiler::PushChildren(const TfsXMLItem& expr, TfsScript& scope, TfsExpression& out) {
  std::string scratch;
  for (int i = 0; i < expr.Count(); ++i) {
    const TfsXMLItem& child = *expr.Items(i);
    const TfsPosText read = SetErrorPosAndText(child, scratch);
    out.SetSourcePos(read.pos);
    switch (ElementOf(child)) {
      case TfsElement::kOp:
        // Operators compare without regard to case where they are pushed.
        if (read.text == ")" || i + 1 < expr.Count()) out.PushOperator(read.text);
        break;
      case TfsElement::kNumber:
      case TfsElement::kString: out.PushConstant(LiteralToVariant(read.text)); break;
      case TfsElement::kDsgn: out.PushDesignator(BuildDesignator(child, scope)); break;
      case TfsElement::kSet: out.PushSet(CompileSet(child, scope)); break;
      case TfsElement::kExpr: PushChildren(child, scope, out); break;
      default: break;
    }
  }
}

// set: {expr | range}
std::unique_ptr<TfsSetExpression> TfsCompiler::CompileSet(const TfsXMLItem& set,
                                                          TfsScript& scope) {
  auto s = std::make_unique<TfsSetExpression>();
  for (int i = 0; i < set.Count(); ++i) {
    const TfsElement kind = ElementOf(*set.Items(i));
    if (kind == TfsElement::kExpr) {
      // Entries are only read: each keeps its expression's tree alone
      // (case labels are sets, one or two for nearly every case).
      s->Append(CompileExpression(*set.Items(i), scope)->TakeRoot());
    } else if (kind == TfsElement::kRange) {
      s->Append(nullptr);
    }
  }
  return s;
}

// dsgn: [addr] node {node | node "[" {expr} | expr}
std::unique_ptr<TfsDesignator> TfsCompiler::BuildDesignator(const TfsXMLItem& dsgn,
                                                            TfsScript& scope, int) {
  return BuildPath(dsgn, scope, std::make_unique<TfsDesignator>(&scope), 0);
}

std::unique_ptr<TfsDesignator> TfsCompiler::BuildLateTail(const std::shared_ptr<TfsXMLItem>& dsgn,
                                                          TfsScript& scope, int from,
                                                          TfsDesignator& head) {
  auto d = std::make_unique<TfsDesignator>(&scope);
  auto part = std::make_unique<TfsDesignatorItem>();
  part->target = &head;
  d->AddPart(std::move(part));
  lateHead_ = &head;
  lateSyntax_ = dsgn;
  return BuildPath(*dsgn, scope, std::move(d), from);
}

// Items whose value can be read while compiling: variables and constants,
// parameters (their defaults), components, and the head of a late tail.
// Everything else (elements, calls, properties, methods) has a value only
// while the path is evaluated, and reading it would run it.
bool TfsCompiler::HasValueNow(const TfsCustomVariable& item) const {
  return &item == lateHead_ || ObjectCast<const TfsVariable>(&item) ||
         ObjectCast<const TfsParamItem>(&item) || ObjectCast<const TfsComponentHelper>(&item);
}

// The path built so far becomes the nested head of a designator whose
// rest is bound when the head has a value.
std::unique_ptr<TfsDesignator> TfsCompiler::DeferTail(std::unique_ptr<TfsDesignator> d,
                                                      const TfsXMLItem& dsgn, int from,
                                                      TfsScript& scope) {
  d->ResolveKind();
  std::unique_ptr<TfsDesignator> head = TfsDesignator::Specialise(std::move(d));
  CheckParts(*head, scope);
  auto late = std::make_unique<TfsDesignator>(&scope);
  auto part = std::make_unique<TfsDesignatorItem>();
  part->target = head.get();
  part->sourcePos = errorPos_.View();
  scope.AddItem("", std::move(head));
  late->AddPart(std::move(part));
  late->SetType(fvtVariant);
  late->SetTypeName("");
  late->SetReadOnly(false);
  // While binding late, the kept copy is shared: a[0][1][2] copies it once.
  std::shared_ptr<TfsXMLItem> syntax = lateSyntax_.get() == &dsgn ? lateSyntax_ : nullptr;
  if (!syntax) {
    syntax = std::make_shared<TfsXMLItem>();
    syntax->CopyFrom(dsgn);
  }
  late->SetLateTail(std::move(syntax), from);
  return late;
}

void TfsCompiler::FailOnNothing(const Variant& value, std::string_view member) const {
  const char* kind = value.IsNull() ? "Null" : (value.IsEmpty() ? "Empty" : "nil");
  if (member == "[") Fail(FormatMessage(msg::kIndexOfNothing, {kind}));
  Fail(FormatMessage(msg::kMemberOfNothing, {member, kind}));
}

// A component that `owner`'s value names and that owns a component of
// that name: the owned one, as an anonymous class item; else null.
TfsCustomVariable* TfsCompiler::OwnedComponent(TfsCustomVariable& owner, std::string_view name,
                                               TfsScript& scope) {
  const Variant value = owner.ReadValue();
  if (!value.IsOrdinal()) return nullptr;
  auto* component = dynamic_cast<TComponent*>(ObjectOf(value.ToInteger()));
  TComponent* owned = component ? component->FindComponent(name) : nullptr;
  if (!owned) return nullptr;
  auto item = std::make_unique<TfsVariable>("", fvtClass, owned->ClassName());
  item->WriteValue(Variant(HandleOf(owned)));
  TfsCustomVariable* raw = item.get();
  scope.AddItem("", std::move(item));
  return raw;
}

std::unique_ptr<TfsDesignator> TfsCompiler::BuildPath(const TfsXMLItem& dsgn, TfsScript& scope,
                                                      std::unique_ptr<TfsDesignator> d,
                                                      int from) {
  std::string scratch;
  for (int i = from; i < dsgn.Count(); ++i) {
    const TfsXMLItem& child = *dsgn.Items(i);
    const std::string_view text = SetErrorPosAndText(child, scratch).text;
    const TfsElement kind = ElementOf(child);
    if (kind == TfsElement::kAddr) {
      if (dsgn.Count() != 2) Fail(msg::kVariableRequired);
      // The address of a routine is its name, as a string constant.
      auto holder = std::make_unique<TfsStringVariable>("", fvtString, "");
      std::string nameScratch;
      holder->WriteValue(Variant(AttrOf(*dsgn.Items(1), "text", nameScratch)));
      auto part = std::make_unique<TfsDesignatorItem>();
      part->target = holder.get();
      part->sourcePos = errorPos_.View();
      scope.AddItem("", std::move(holder));
      d->AddPart(std::move(part));
      break;
    }
    if (kind == TfsElement::kExpr) {
      if (d->Count() == 0) continue;
      TfsDesignatorItem& part = *d->Part(d->Count() - 1);
      // Only a macro routine reads its arguments' text.
      const bool macro = part.target != nullptr && part.target->IsMacro();
      part.Append(CompileExpression(child, scope, macro));
      continue;
    }
    if (kind != TfsElement::kNode) continue;
    if (d->Count() == 0) {
      auto part = std::make_unique<TfsDesignatorItem>();
      part->sourcePos = errorPos_.View();
      TfsDesignatorItem* raw = part.get();
      d->AddPart(std::move(part));
      bool late = false;
      if (!ResolveWith(text, *d, dsgn, scope, late)) raw->target = FindVariable(scope, text);
      if (late) return d;
      continue;
    }
    TfsDesignatorItem* prev = d->Part(d->Count() - 1);
    TfsCustomVariable* t = prev->target;
    TfsVarType k = t->Type();
    if (auto* m = ObjectCast<TfsMethodHelper>(t); m && m->indexProp && !prev->bracket) {
      prev->bracket = true;
      if (text != "[") {
        errorPos_ = prev->sourcePos.View();
        Fail(msg::kIndexRequired);
      }
      continue;
    }
    auto part = std::make_unique<TfsDesignatorItem>();
    part->sourcePos = errorPos_.View();
    if (k == fvtVariant) {
      // A Variant's content decides what the rest of the path means: now,
      // when the item holds its value already, else once the path up to
      // here has been evaluated.
      if (!HasValueNow(*t)) return DeferTail(std::move(d), dsgn, i, scope);
      Variant v = t == lateHead_ ? t->Value() : t->ReadValue();
      const bool nothing = v.IsNull() || v.IsEmpty() || (bindingLate_ && v.IsOrdinal() && !v.IsBoolean() && v.ToInteger() == 0);
      if (nothing && bindingLate_) FailOnNothing(v, text);
      if (nothing) {
        d->ResolveKind();
        auto syntax = std::make_shared<TfsXMLItem>();
        syntax->CopyFrom(dsgn);
        d->SetLateBindingSyntax(std::move(syntax));
        return d;
      }
      if (v.IsString()) {
        k = fvtString;
      } else if (v.IsDispatch()) {
        BuildAutomationParts(*d, dsgn, i, scope);
        d->ResolveKind();
        return d;
      } else if (v.IsArray()) {
        if (text != "[") Fail(msg::kIndexRequired);
        part->target = FindVariable(scope, "__ArrayHelper");
        d->AddPart(std::move(part));
        continue;
      } else {
        TObject* object = ObjectOf(v.ToInteger());
        if (object) t->SetTypeName(object->ClassName());
        k = fvtClass;
      }
    }
    if (k == fvtString) {
      if (text != "[") Fail(msg::kStringsNoMembers);
      part->target = FindVariable(scope, "__StringHelper");
    } else if (k == fvtClass) {
      TfsClassVariable* cls = FindClass(t->TypeName());
      if (text != "[") {
        part->target = cls->FindMember(text);
        // The parts of a designed form or module that its class does not
        // list (a second instance of a declared class) are found on the
        // object itself.
        if (!part->target && HasValueNow(*t)) part->target = OwnedComponent(*t, text, scope);
        if (!part->target) Fail(std::string(msg::kUndeclaredIdentifier) + "'" + std::string(text) + "'");
      } else {
        part->bracket = true;
        part->target = cls->DefProperty();
        if (!part->target) Fail(FormatMessage(msg::kNoDefaultProperty, {cls->Name()}));
      }
    } else if (k == fvtArray) {
      part->target = t->RefItem();
      if (!part->target) Fail(msg::kArrayTypeRequired);
    } else {
      Fail(msg::kArrayTypeRequired);
    }
    d->AddPart(std::move(part));
  }
  if (d->Count() == 0) Fail(msg::kVariableRequired);
  d->ResolveKind();
  std::unique_ptr<TfsDesignator> special = TfsDesignator::Specialise(std::move(d));
  CheckParts(*special, scope);
  return special;
}

void TfsCompiler::CheckParts(TfsDesignator& d, TfsScript& scope) {
  for (std::size_t i = 0; i < d.Count(); ++i) {
    TfsDesignatorItem& part = *d.Part(i);
    if (!part.target || ObjectCast<TfsDesignator>(part.target)) continue;
    if (!part.sourcePos.Empty()) errorPos_ = part.sourcePos.View();
    const TfsCustomVariable& target = *part.target;
    if (part.Count() < target.RequiredParamCount()) Fail(msg::kNotEnoughParams);
    if (part.Count() > target.Count()) Fail(msg::kTooManyParams);
    for (std::size_t k = part.Count(); k < target.Count(); ++k) {
      TfsParamItem* p = target.Param(k);
      part.Append(ConstantExpression(scope, p ? p->DefValue() : Variant::Null()));
    }
    for (std::size_t k = 0; k < part.Count(); ++k) CheckArgument(*target.Item(k), *part.Arg(k));
  }
}

bool TfsCompiler::ResolveWith(std::string_view name, TfsDesignator& d, const TfsXMLItem& dsgn,
                              TfsScript& scope, bool& lateBound) {
  for (std::size_t i = withList_.size(); i-- > 0;) {
    TfsCustomVariable* withVar = scope.FindItem(withList_[i].name);
    if (!withVar) continue;
    TfsDesignatorItem& first = *d.Part(0);
    if (withVar->Type() == fvtVariant) {
      if (scope.FindItem(name)) return false;
      first.target = withVar;
      d.ResolveKind();
      // The name is looked up in the object's class when the statement runs.
      auto syntax = std::make_shared<TfsXMLItem>();
      syntax->CopyFrom(dsgn);
      auto head = std::make_unique<TfsXMLItem>();
      head->Name = "node";
      head->SetProp("text", withList_[i].name);
      head->SetProp("pos", first.sourcePos.View());
      syntax->InsertItem(0, std::move(head));
      d.SetLateBindingSyntax(std::move(syntax));
      lateBound = true;
      return true;
    }
    TfsClassVariable* cls = script_.FindClassItem(withVar->TypeName());
    TfsCustomHelper* member = cls ? cls->FindMember(name) : nullptr;
    if (!member) continue;
    // withvar.member: a part for the with variable goes in front.
    auto head = std::make_unique<TfsDesignatorItem>();
    head->target = withVar;
    head->sourcePos = first.sourcePos.View();
    std::unique_ptr<TfsItemList> tail = d.Remove(&first);
    d.AddPart(std::move(head));
    d.Append(std::move(tail));
    d.Part(1)->target = member;
    return true;
  }
  return false;
}

// Automation members: node text -> a member; expr -> one more argument.
void TfsCompiler::BuildAutomationParts(TfsDesignator& d, const TfsXMLItem& dsgn, int from,
                                       TfsScript& scope) {
  std::string scratch;
  for (int i = from; i < dsgn.Count(); ++i) {
    const TfsXMLItem& child = *dsgn.Items(i);
    SetErrorPos(child);
    const TfsElement kind = ElementOf(child);
    if (kind == TfsElement::kNode && AttrOf(child, "text", scratch) != "[") {
      auto helper = std::make_unique<TfsOLEHelper>(AttrOf(child, "text", scratch));
      auto part = std::make_unique<TfsDesignatorItem>();
      part->target = helper.get();
      part->sourcePos = errorPos_.View();
      scope.AddItem("", std::move(helper));
      d.AddPart(std::move(part));
    } else if (kind == TfsElement::kExpr && d.Count() > 0) {
      TfsDesignatorItem& last = *d.Part(d.Count() - 1);
      last.Append(CompileExpression(child, scope));
      last.target->Append(std::make_unique<TfsParamItem>("", false, true, "", fvtVariant));
    }
  }
}

}  // namespace kx
