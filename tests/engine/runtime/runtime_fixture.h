// Small builders for runtime tests: programs are put together the way the
// compiler does it, through the runtime's own operations, without a
// syntax tree.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_istatements.h"
#include "engine/runtime/lib/fs_isysrtti.h"

namespace kx::testing {

// The standard type names a script sees, as the standard module declares them.
using kx::DeclareStandardTypes;

// A script variable as the compiler makes it (string kinds get a string
// variable), entered in `scope`.
inline TfsVariable* AddVar(TfsScript& scope, const std::string& name, TfsVarType type,
                           const std::string& typeName = "") {
  std::unique_ptr<TfsVariable> v;
  if (type == fvtString || type == fvtChar) {
    v = std::make_unique<TfsStringVariable>(name, type, typeName);
  } else {
    v = std::make_unique<TfsVariable>(name, type, typeName);
    if (type == fvtInt) v->WriteValue(Variant(0));
  }
  TfsVariable* raw = v.get();
  scope.AddItem(name, std::move(v));
  return raw;
}

// A one-part designator of `item`, with argument expressions.

// One token of a flat expression: an operator text, a constant, or a
// designator.
struct Tok {
  Tok(const char* op) : op(op) {}
  Tok(std::string op) : op(std::move(op)) {}
  Tok(Variant v) : constant(std::move(v)), isConstant(true) {}
  Tok(int v) : constant(Variant(v)), isConstant(true) {}
  Tok(bool v) : constant(Variant(v)), isConstant(true) {}
  Tok(double v) : constant(Variant(v)), isConstant(true) {}
  Tok(std::unique_ptr<TfsDesignator> d) : dsgn(std::move(d)) {}
  Tok(std::unique_ptr<TfsSetExpression> s) : set(std::move(s)) {}
  Tok(Tok&&) = default;

  std::string op;
  Variant constant;
  bool isConstant = false;
  std::unique_ptr<TfsDesignator> dsgn;
  std::unique_ptr<TfsSetExpression> set;
  std::string pos;  // source position given to what the token pushes
};

// An expression from tokens, each pushed at position "1:<index+1>".
// CompleteTree's answer is stored in `error` when given.

// A set constructor; a null entry in `parts` is the range marker.

// Statements.

// A native routine that appends its argument's text and a newline to
// `out`: the tests' ShowMessage.

template <class... T>
std::vector<Tok> Toks(T&&... t) {
  std::vector<Tok> v;
  (v.emplace_back(std::forward<T>(t)), ...);
  return v;
}

template <class... T>
std::vector<std::unique_ptr<TfsExpression>> ExprList(T&&... e) {
  std::vector<std::unique_ptr<TfsExpression>> v;
  (v.push_back(std::forward<T>(e)), ...);
  return v;
}



inline std::unique_ptr<TfsDesignator> Dsgn(TfsScript& scope, TfsCustomVariable* item,
                                    std::vector<std::unique_ptr<TfsExpression>> args = {}) {
  auto d = std::make_unique<TfsDesignator>(&scope);
  auto part = std::make_unique<TfsDesignatorItem>();
  part->target = item;
  for (auto& a : args) part->Append(std::move(a));
  // Missing trailing arguments take the parameters' defaults, as the
  // compiler fills them in.
  for (std::size_t i = part->Count(); i < item->Count(); ++i) {
    auto e = std::make_unique<TfsExpression>(&scope);
    TfsParamItem* p = item->Param(i);
    e->PushConstant(p ? p->DefValue() : Variant::Null());
    e->CompleteTree();
    part->Append(std::move(e));
  }
  d->AddPart(std::move(part));
  d->ResolveKind();
  return TfsDesignator::Specialise(std::move(d));
}

inline std::unique_ptr<TfsExpression> Expr(TfsScript& scope, std::vector<Tok> tokens, std::string* error = nullptr) {
  auto e = std::make_unique<TfsExpression>(&scope);
  int column = 1;
  for (Tok& t : tokens) {
    e->SetSourcePos("1:" + std::to_string(column++));
    if (t.isConstant) {
      e->PushConstant(t.constant);
    } else if (t.dsgn) {
      e->PushDesignator(std::move(t.dsgn));
    } else if (t.set) {
      e->PushSet(std::move(t.set));
    } else {
      e->PushOperator(t.op);
    }
  }
  std::string err = e->CompleteTree();
  if (error) *error = err;
  return e;
}

inline std::unique_ptr<TfsSetExpression> Set(std::vector<std::unique_ptr<TfsExpression>> parts) {
  auto s = std::make_unique<TfsSetExpression>();
  for (auto& p : parts) s->Append(std::move(p));
  return s;
}

inline std::unique_ptr<TfsAssignmentStmt> Assign(TfsScript& scope, std::unique_ptr<TfsDesignator> d,
                                          std::unique_ptr<TfsExpression> e) {
  std::string op = e->FoldSelfAssignment(*d);
  return MakeAssignment(op, &scope, "1:1", "", std::move(d), std::move(e));
}

inline std::unique_ptr<TfsCallStmt> CallStmt(TfsScript& scope, std::unique_ptr<TfsDesignator> d) {
  auto s = std::make_unique<TfsCallStmt>(&scope, "1:1", "");
  s->designator = std::move(d);
  return s;
}

inline TfsMethodHelper* DeclarePrint(TfsScript& s, std::string& out) {
  auto m = std::make_unique<TfsMethodHelper>("procedure Print(x: Variant)", &s);
  m->onCall = [&out](TObject*, const ClassDesc*, const std::string&, Variant& args) {
    out += VarToStr(args.GetElement({0})) + "\n";
    return Variant::Null();
  };
  TfsMethodHelper* raw = m.get();
  s.AddItem("Print", std::move(m));
  return raw;
}

}  // namespace kx::testing
