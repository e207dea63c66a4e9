// The syntax tree of VBScript, which the interpreter runs directly: the
// parser builds these nodes and each knows how to evaluate or execute
// itself (vbs_interp.cpp). Every node keeps the exact position of its
// first token; statements report it for their run-time errors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scriptcontrol/vbscript/vbs_value.h"
#include "platform/variant/variant.h"

namespace kx::vbs {

struct Frame;
struct Procedure;
struct ClassDef;
struct GlobalVar;
struct Builtin;

struct Position {
  std::int32_t line = 1;    // 1-based
  std::int32_t column = 0;  // 0-based
};

// --- expressions -------------------------------------------------------------

struct Expr {
  explicit Expr(Position p) : pos(p) {}
  virtual ~Expr() = default;
  Expr(const Expr&) = delete;
  Expr& operator=(const Expr&) = delete;

  virtual Variant Eval(Frame& f) = 0;
  // The variable itself, for ByRef arguments and in-place updates; null for
  // anything that is not a plain variable.
  virtual Variant* Ref(Frame&) { return nullptr; }
  // The array element itself for `a(i)` on an array variable, else null:
  // host objects get array elements by reference, as variables.
  virtual Variant* ElementRef(Frame&) { return nullptr; }
  // `target = value` (Let) or `Set target = value`.
  virtual void Assign(Frame& f, const Variant& value, bool isSet);
  // The expression as a statement: a call whose result is dropped.
  virtual void Exec(Frame& f) { Eval(f); }
  // Set when the expression is a bare name (a candidate variable).
  virtual const std::u16string* Name() const { return nullptr; }

  Position pos;
};
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

struct LiteralExpr final : Expr {
  LiteralExpr(Position p, Variant v) : Expr(p), value(std::move(v)) {}
  Variant Eval(Frame&) override { return value; }
  Variant value;
};

// An argument left out (`f 1, , 3`): the "missing" error value.
struct MissingExpr final : Expr {
  using Expr::Expr;
  Variant Eval(Frame&) override;
};

struct MeExpr final : Expr {
  using Expr::Expr;
  Variant Eval(Frame& f) override;
};

// The object of the innermost With block.
struct WithObjectExpr final : Expr {
  using Expr::Expr;
  Variant Eval(Frame& f) override;
};

// What a name stands for, found at its first use and kept: a node belongs
// to one procedure, so the answer cannot change (except for names not
// found yet, which are looked up again).
struct NameBinding {
  enum Kind : std::uint8_t { kUnbound, kLocal, kGlobal, kField, kMember, kBuiltin, kImplicitLocal } kind = kUnbound;
  int slot = 0;                 // kLocal, kField, kImplicitLocal
  GlobalVar* global = nullptr;  // kGlobal
  const Builtin* builtin = nullptr;
};

struct NameExpr final : Expr {
  NameExpr(Position p, std::u16string n);
  Variant Eval(Frame& f) override;
  Variant* Ref(Frame& f) override;
  void Assign(Frame& f, const Variant& value, bool isSet) override;
  void Exec(Frame& f) override;
  const std::u16string* Name() const override { return &name; }

  std::u16string name;
  std::u16string key;  // lower case
  NameBinding binding;
};

// `object.name`
struct MemberExpr final : Expr {
  MemberExpr(Position p, ExprPtr o, std::u16string n) : Expr(p), object(std::move(o)), name(std::move(n)) {}
  Variant Eval(Frame& f) override;
  void Assign(Frame& f, const Variant& value, bool isSet) override;
  void Exec(Frame& f) override;

  ExprPtr object;
  std::u16string name;
  // The member id a host object gave for `name` (its names do not change).
  IDispatch* cachedObject = nullptr;
  std::int32_t cachedId = 0;
};

// `target(args)`: a call, an array element or a default member.
struct CallExpr final : Expr {
  CallExpr(Position p, ExprPtr t, ExprList a) : Expr(p), target(std::move(t)), args(std::move(a)) {}
  Variant Eval(Frame& f) override;
  Variant* ElementRef(Frame& f) override;
  void Assign(Frame& f, const Variant& value, bool isSet) override;
  void Exec(Frame& f) override;

  ExprPtr target;
  ExprList args;
  enum class TargetKind : std::uint8_t { kUnknown, kName, kMember, kOther } targetKind = TargetKind::kUnknown;
};

// `(x)`: the value of x, never the variable itself (so a ByRef
// parameter gets a copy).
struct ParenExpr final : Expr {
  ParenExpr(Position p, ExprPtr e) : Expr(p), inner(std::move(e)) {}
  Variant Eval(Frame& f) override { return inner->Eval(f).Deref(); }
  ExprPtr inner;
};

struct NewExpr final : Expr {
  NewExpr(Position p, std::u16string n) : Expr(p), className(std::move(n)) {}
  Variant Eval(Frame& f) override;
  std::u16string className;
};

struct UnaryExpr final : Expr {
  enum class Op : std::uint8_t { kNeg, kNot, kPlus };
  UnaryExpr(Position p, Op o, ExprPtr e) : Expr(p), op(o), operand(std::move(e)) {}
  Variant Eval(Frame& f) override;
  Op op;
  ExprPtr operand;
};

// Long chains (`a & b & c & ...`, generated sums) nest to the left; they
// are evaluated and destroyed along that spine without recursion, so their
// length is bounded by memory, not by the stack.
struct BinaryExpr final : Expr {
  BinaryExpr(Position p, BinOp o, ExprPtr l, ExprPtr r);
  ~BinaryExpr() override;
  Variant Eval(Frame& f) override;
  Variant Apply(Frame& f, Variant a, Variant b);
  BinOp op;
  ExprPtr left, right;
  BinaryExpr* leftBinary = nullptr;  // `left` when it is a BinaryExpr too
};

// --- statements --------------------------------------------------------------

enum class Flow : std::uint8_t { kNext, kExitFor, kExitDo, kExitProc };

struct Stmt {
  explicit Stmt(Position p) : pos(p) {}
  virtual ~Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  virtual Flow Exec(Frame& f) = 0;
  Position pos;
};
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

// Runs the statements of a block under the frame's error mode.
Flow ExecBlock(const Block& block, Frame& f);

struct CallStmt final : Stmt {
  CallStmt(Position p, ExprPtr e) : Stmt(p), call(std::move(e)) {}
  Flow Exec(Frame& f) override;
  ExprPtr call;
};

struct AssignStmt final : Stmt {
  AssignStmt(Position p, ExprPtr t, ExprPtr v, bool s) : Stmt(p), target(std::move(t)), value(std::move(v)), isSet(s) {}
  Flow Exec(Frame& f) override;
  ExprPtr target, value;
  bool isSet;
  // `s = s & x` on a plain variable appends in place.
  Expr* appended = nullptr;
};

// Dim of an array with bounds: creates the array when it runs.
struct DimArrayStmt final : Stmt {
  DimArrayStmt(Position p, ExprPtr t, ExprList b) : Stmt(p), target(std::move(t)), bounds(std::move(b)) {}
  Flow Exec(Frame& f) override;
  ExprPtr target;
  ExprList bounds;
};

struct ReDimStmt final : Stmt {
  ReDimStmt(Position p, ExprPtr t, ExprList b, bool keep) : Stmt(p), target(std::move(t)), bounds(std::move(b)), preserve(keep) {}
  Flow Exec(Frame& f) override;
  ExprPtr target;
  ExprList bounds;
  bool preserve;
};

struct ConstStmt final : Stmt {
  ConstStmt(Position p, ExprPtr t, ExprPtr v) : Stmt(p), target(std::move(t)), value(std::move(v)) {}
  Flow Exec(Frame& f) override;
  ExprPtr target, value;
};

struct EraseStmt final : Stmt {
  EraseStmt(Position p, ExprPtr t) : Stmt(p), target(std::move(t)) {}
  Flow Exec(Frame& f) override;
  ExprPtr target;
};

struct IfStmt final : Stmt {
  using Stmt::Stmt;
  Flow Exec(Frame& f) override;
  struct Branch {
    ExprPtr condition;
    Block body;
  };
  std::vector<Branch> branches;
  Block elseBody;
};

struct SelectStmt final : Stmt {
  using Stmt::Stmt;
  Flow Exec(Frame& f) override;
  struct Case {
    ExprList values;  // empty: Case Else
    Block body;
  };
  ExprPtr subject;
  std::vector<Case> cases;
};

struct ForStmt final : Stmt {
  using Stmt::Stmt;
  Flow Exec(Frame& f) override;
  ExprPtr counter, from, to, step;
  Block body;
};

struct ForEachStmt final : Stmt {
  using Stmt::Stmt;
  Flow Exec(Frame& f) override;
  ExprPtr element, group;
  Block body;

 private:
  // Sets `entered` once the body runs: later errors are the body's.
  Flow Iterate(Frame& f, bool& entered);
};

struct DoStmt final : Stmt {
  using Stmt::Stmt;
  Flow Exec(Frame& f) override;
  enum class Test : std::uint8_t { kNone, kWhile, kUntil };
  Test test = Test::kNone;
  bool testFirst = true;
  ExprPtr condition;
  Block body;
};

struct ExitStmt final : Stmt {
  ExitStmt(Position p, Flow k) : Stmt(p), kind(k) {}
  Flow Exec(Frame&) override { return kind; }
  Flow kind;
};

struct OnErrorStmt final : Stmt {
  OnErrorStmt(Position p, bool r) : Stmt(p), resumeNext(r) {}
  Flow Exec(Frame& f) override;
  bool resumeNext;
};

struct WithStmt final : Stmt {
  using Stmt::Stmt;
  Flow Exec(Frame& f) override;
  ExprPtr object;
  Block body;
};

// A statement that does nothing when it runs (Stop without a debugger).
struct NoOpStmt final : Stmt {
  using Stmt::Stmt;
  Flow Exec(Frame&) override { return Flow::kNext; }
};

}  // namespace kx::vbs
