/*
 * Turns VBScript source into a syntax tree by recursive descent over the token list. Statement
 * picks a construct by its first token, Body gathers statements up to a closing keyword that its
 * caller then checks and consumes, and expressions descend through one method per precedence
 * level. Names are recorded along the way: proc_, class_ and the loop counters say what encloses
 * the current token, which decides where a declared name is stored and which Exit is allowed. The
 * first error throws a positioned VbsError and ends the parse.
 */
#include "platform/scriptcontrol/vbscript/vbs_parser.h"

#include <utility>

#include "platform/scriptcontrol/vbscript/vbs_lexer.h"
#include "platform/text/codepage.h"

namespace kx::vbs {

namespace {

// Nesting deeper than this is refused instead of exhausting the stack.
constexpr int kMaxNesting = 400;

// Works through one token list once. The list must not be empty, because Cur indexes it unchecked,
// and it must end in kEnd, which the loops below rely on to stop.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::unique_ptr<CodeUnit> Unit() {
    unit_ = std::make_unique<CodeUnit>();
    SkipSeparators();
    // Option Explicit is accepted just here, after leading separators; an Option met later fails
    // with kMustBeFirst.
    if (Is(Tok::kOption)) {
      Next();
      Expect(Tok::kExplicit, err::kExpectedIdent);
      unit_->optionExplicit = true;
      EndOfStatement();
      SkipSeparators();
    }
    while (!Is(Tok::kEnd)) {
      GlobalStatement(unit_->body);
      SkipSeparators();
    }
    return std::move(unit_);
  }

  ExprPtr LoneExpression() {
    unit_ = std::make_unique<CodeUnit>();
    ExprPtr e = Expression();
    // Only the token right after the expression is checked: `1 2` fails, while text after a line
    // end or ':' is not looked at.
    if (!Is(Tok::kEnd) && !IsStatementEnd()) Fail(err::kExpectedEndOfStatement);
    return e;
  }

 private:
  // --- tokens --------------------------------------------------------------
  const Token& Cur() const { return t_[pos_]; }
  // Looking past the end gives the last token, so callers need no bounds check.
  const Token& Peek(std::size_t ahead = 1) const {
    return t_[std::min(pos_ + ahead, t_.size() - 1)];
  }
  bool Is(Tok k) const { return Cur().kind == k; }
  // Stays on the last token, so kEnd remains current however often this is called.
  void Next() {
    if (pos_ + 1 < t_.size()) ++pos_;
  }
  Position Pos() const { return {Cur().line, Cur().column}; }
  bool IsStatementEnd() const {
    Tok k = Cur().kind;
    return k == Tok::kNewLine || k == Tok::kColon || k == Tok::kEnd;
  }
  // Unlike IsStatementEnd this leaves out ':', since a one-line If runs on across colons to the
  // end of its line.
  bool IsLineEnd() const { return Is(Tok::kNewLine) || Is(Tok::kEnd); }

  [[noreturn]] void Fail(std::int32_t number) { FailAt(number, Cur()); }
  [[noreturn]] void FailAt(std::int32_t number, const Token& at) {
    VbsError error;
    error.number = number;
    error.description = Utf8ToWide(ErrorText(number));
    error.line = at.line;
    error.column = at.column;
    error.positioned = true;
    error.compile = true;
    throw error;
  }
  void Expect(Tok k, std::int32_t number) {
    if (!Is(k)) Fail(number);
    Next();
  }
  // Checks without consuming: the separator stays current, for SkipSeparators or LineStatements to
  // step over.
  void EndOfStatement() {
    if (IsStatementEnd()) return;
    // In a one-line If, Else and a closing End If end a statement too.
    if (lineIf_ > 0 && (Is(Tok::kElse) || (Is(Tok::kEnd_) && Peek().kind == Tok::kIf))) return;
    if (Is(Tok::kEnd_)) return;  // `x = 1 End Sub`: End needs no separator
    Fail(err::kExpectedEndOfStatement);
  }
  void SkipSeparators() {
    while (Is(Tok::kNewLine) || Is(Tok::kColon)) Next();
  }
  // A name, or a contextual keyword used as a name.
  bool IsName() const { return Is(Tok::kName) || IsContextualKeyword(Cur().kind); }
  // Returns the spelling as written; code that compares names has to fold them first.
  std::u16string TakeName() {
    if (!IsName()) Fail(err::kExpectedIdent);
    std::u16string name = Cur().text;
    Next();
    return name;
  }

  // Counts the nested calls of Statement, Expression, Primary, NotExpr and Signed that are active.
  // A pair of parentheses costs two levels, one in Primary and one in Expression, so about 200
  // nested pairs reach the limit.
  struct DepthGuard {
    explicit DepthGuard(Parser& p) : parser(p) {
      if (++parser.depth_ > kMaxNesting) parser.Fail(err::kOutOfStack);
    }
    ~DepthGuard() { --parser.depth_; }
    Parser& parser;
  };

  // --- expressions -----------------------------------------------------------
  ExprPtr Expression() {
    DepthGuard guard(*this);
    return Imp();
  }

  using Level = ExprPtr (Parser::*)();
  // Parses operands with `next` and folds them to the left: for `a - b - c`, `left` becomes a - b
  // and then (a - b) - c. The node's position is that of the operator. Long chains loop rather
  // than recurse, so they do not use up nesting depth.
  ExprPtr LeftAssoc(Level next, std::initializer_list<std::pair<Tok, BinOp>> ops) {
    ExprPtr left = (this->*next)();
    while (true) {
      bool matched = false;
      for (auto [tok, op] : ops) {
        if (!Is(tok)) continue;
        Position p = Pos();
        Next();
        ExprPtr right = (this->*next)();
        left = std::make_unique<BinaryExpr>(p, op, std::move(left), std::move(right));
        matched = true;
        break;
      }
      if (!matched) return left;
    }
  }

  // From here down the methods go from the loosest operator to the tightest, naming the next level
  // as operand. In `1 + 2 * 3` Additive reads 1, sees '+', and gets 2 * 3 back as one right
  // operand. Moving a level changes how scripts are grouped.
  ExprPtr Imp() { return LeftAssoc(&Parser::Eqv, {{Tok::kImp, BinOp::kImp}}); }
  ExprPtr Eqv() { return LeftAssoc(&Parser::Xor, {{Tok::kEqv, BinOp::kEqv}}); }
  ExprPtr Xor() { return LeftAssoc(&Parser::Or, {{Tok::kXor, BinOp::kXor}}); }
  ExprPtr Or() { return LeftAssoc(&Parser::And, {{Tok::kOr, BinOp::kOr}}); }
  ExprPtr And() { return LeftAssoc(&Parser::NotExpr, {{Tok::kAnd, BinOp::kAnd}}); }
  // Not sits below the comparisons, so `Not a = b` means Not (a = b). `Not Not x` recurses, hence
  // the depth guard.
  ExprPtr NotExpr() {
    if (Is(Tok::kNot)) {
      DepthGuard guard(*this);
      Position p = Pos();
      Next();
      return std::make_unique<UnaryExpr>(p, UnaryExpr::Op::kNot, NotExpr());
    }
    return Compare();
  }
  // The comparisons share one level: `a = b = c` is (a = b) = c. As '=' compares here, an
  // assignment must take its own '=' before it calls Expression.
  ExprPtr Compare() {
    return LeftAssoc(&Parser::Concat, {{Tok::kEq, BinOp::kEq}, {Tok::kNe, BinOp::kNe}, {Tok::kLt, BinOp::kLt},
                                       {Tok::kGt, BinOp::kGt}, {Tok::kLe, BinOp::kLe}, {Tok::kGe, BinOp::kGe},
                                       {Tok::kIs, BinOp::kIs}});
  }
  ExprPtr Concat() { return LeftAssoc(&Parser::Additive, {{Tok::kAmp, BinOp::kConcat}}); }
  ExprPtr Additive() { return LeftAssoc(&Parser::Modulo, {{Tok::kPlus, BinOp::kAdd}, {Tok::kMinus, BinOp::kSub}}); }
  ExprPtr Modulo() { return LeftAssoc(&Parser::IntDivide, {{Tok::kMod, BinOp::kMod}}); }
  ExprPtr IntDivide() { return LeftAssoc(&Parser::Multiplicative, {{Tok::kBackslash, BinOp::kIntDiv}}); }
  ExprPtr Multiplicative() { return LeftAssoc(&Parser::Unary, {{Tok::kStar, BinOp::kMul}, {Tok::kSlash, BinOp::kDiv}}); }
  // Unary minus binds tighter than ^ in VBScript: -3^2 is 9.
  ExprPtr Unary() { return Power(); }
  // The loop makes powers group to the left: 2^3^2 is (2^3)^2, 64. Taking the right operand from
  // Signed allows 2^-1.
  ExprPtr Power() {
    ExprPtr left = Signed();
    while (Is(Tok::kCaret)) {
      Position p = Pos();
      Next();
      ExprPtr right = Signed();
      left = std::make_unique<BinaryExpr>(p, BinOp::kPow, std::move(left), std::move(right));
    }
    return left;
  }
  ExprPtr Signed() {
    if (Is(Tok::kMinus) || Is(Tok::kPlus)) {
      DepthGuard guard(*this);
      Position p = Pos();
      bool minus = Is(Tok::kMinus);
      Next();
      ExprPtr operand = Signed();
      return std::make_unique<UnaryExpr>(p, minus ? UnaryExpr::Op::kNeg : UnaryExpr::Op::kPlus, std::move(operand));
    }
    return Primary();
  }

  // Literals and New are returned without Postfix, so no member access or call can follow them
  // directly; names, Me, parentheses and With members can be extended.
  ExprPtr Primary() {
    DepthGuard guard(*this);
    Position p = Pos();
    switch (Cur().kind) {
      case Tok::kNumber: case Tok::kString: case Tok::kDate: {
        Variant v = Cur().value;
        Next();
        return std::make_unique<LiteralExpr>(p, std::move(v));
      }
      case Tok::kTrue: Next(); return std::make_unique<LiteralExpr>(p, Variant(true));
      case Tok::kFalse: Next(); return std::make_unique<LiteralExpr>(p, Variant(false));
      case Tok::kEmpty: Next(); return std::make_unique<LiteralExpr>(p, Variant());
      case Tok::kNull: Next(); return std::make_unique<LiteralExpr>(p, Variant::Null());
      case Tok::kNothing: Next(); return std::make_unique<LiteralExpr>(p, Variant::FromDispatch(nullptr));
      case Tok::kLParen: {
        Next();
        ExprPtr inner = Expression();
        Expect(Tok::kRParen, err::kExpectedRParen);
        // The parentheses stay in the tree as a node of their own, because an argument in
        // parentheses is passed by value.
        return Postfix(std::make_unique<ParenExpr>(p, std::move(inner)));
      }
      case Tok::kNew: {
        Next();
        std::u16string name = TakeName();
        return std::make_unique<NewExpr>(p, std::move(name));
      }
      case Tok::kMe:
        Next();
        return Postfix(std::make_unique<MeExpr>(p));
      case Tok::kDot:
        // The dot is left unread; Postfix consumes it and attaches the member name to the With
        // object.
        return Postfix(std::make_unique<WithObjectExpr>(p));
      default:
        if (IsName()) {
          std::u16string name = TakeName();
          return Postfix(std::make_unique<NameExpr>(p, std::move(name)));
        }
        Fail(err::kExpectedExpression);
    }
  }

  // `.name` and `(args)` after a primary.
  ExprPtr Postfix(ExprPtr e) {
    while (true) {
      // `f .x`: a space before the dot starts a With member, an argument.
      if (Is(Tok::kDot) && !(Cur().spaceBefore && !dynamic_cast<WithObjectExpr*>(e.get()))) {
        // For a With object this is the dot that Primary or Designator left unread, so a space
        // before it is normal and does not end the chain.
        Next();
        if (Cur().kind == Tok::kEnd || Cur().text.empty()) Fail(err::kExpectedIdent);
        Position p = Pos();
        std::u16string name = Cur().text;
        Next();
        e = std::make_unique<MemberExpr>(p, std::move(e), std::move(name));
      } else if (Is(Tok::kLParen)) {
        Position p = Pos();
        Next();
        // `((f))(x)` calls f: parentheses around a callee change nothing.
        while (auto* paren = dynamic_cast<ParenExpr*>(e.get())) {
          // Taken into a local first, because assigning to `e` destroys the ParenExpr that owned
          // it.
          ExprPtr inner = std::move(paren->inner);
          e = std::move(inner);
        }
        ExprList args = Arguments(Tok::kRParen);
        Expect(Tok::kRParen, err::kExpectedRParen);
        e = std::make_unique<CallExpr>(p, std::move(e), std::move(args));
      } else {
        return e;
      }
    }
  }

  // Comma-separated arguments, any of them left out, up to `end`.
  ExprList Arguments(Tok end) {
    // Leaves `end` unread for the caller. `f()` gives no arguments at all, while `f(1, , 3)` gives
    // 1, a MissingExpr and 3, and `f(1,)` gives 1 and a MissingExpr.
    ExprList args;
    if (Is(end)) return args;
    while (true) {
      if (Is(Tok::kComma) || Is(end) || (end == Tok::kNewLine && IsStatementEnd()) || Is(Tok::kElse)) {
        args.push_back(std::make_unique<MissingExpr>(Pos()));
      } else {
        args.push_back(Expression());
      }
      if (!Is(Tok::kComma)) break;
      Next();
    }
    return args;
  }

  // --- statements -------------------------------------------------------------
  void GlobalStatement(Block& out) {
    // Handles declarations and passes other statements to Statement, which sends declarations back
    // here when no procedure or class encloses them. That is how a Sub inside a global If still
    // reaches the unit.
    switch (Cur().kind) {
      case Tok::kSub: case Tok::kFunction: ProcedureDecl(true, false, nullptr); return;
      case Tok::kClass: ClassDecl(); return;
      case Tok::kPublic: case Tok::kPrivate: {
        bool isPublic = Is(Tok::kPublic);
        Token at = Cur();
        Next();
        bool isDefault = false;
        if (Is(Tok::kDefault)) {
          // Reported at the Public or Private that began the declaration, not at Default.
          FailAt(err::kInsideClass, at);
        }
        if (Is(Tok::kSub) || Is(Tok::kFunction)) {
          ProcedureDecl(isPublic, isDefault, nullptr);
          return;
        }
        if (Is(Tok::kConst)) {
          Statement(out);
          return;
        }
        // For variables at this level Public and Private both act like Dim; the access word is not
        // recorded.
        DimList(out, Tok::kPublic);
        return;
      }
      case Tok::kOption: Fail(err::kMustBeFirst);
      default: Statement(out);
    }
  }

  // Statements up to one of `ends` (not consumed).
  Block Body(std::initializer_list<Tok> ends) {
    // End words are tested just where a statement could start. The end of the text stops the body
    // without an error, so the caller's own check for its closing word reports what is missing.
    // kEnd_ matches an End of any kind; ExpectEnd then checks which one it is.
    Block body;
    while (true) {
      SkipSeparators();
      for (Tok k : ends)
        if (Is(k)) return body;
      if (Is(Tok::kEnd)) return body;
      Statement(body);
    }
  }

  void Statement(Block& out) {
    DepthGuard guard(*this);
    Position p = Pos();
    switch (Cur().kind) {
      case Tok::kDim: Next(); DimList(out, Tok::kDim); return;
      case Tok::kReDim: ReDim(out); return;
      case Tok::kConst: Const(out); return;
      case Tok::kIf: out.push_back(If()); return;
      case Tok::kSelect: out.push_back(Select()); return;
      case Tok::kFor: out.push_back(For()); return;
      case Tok::kDo: out.push_back(Do()); return;
      case Tok::kWhile: out.push_back(While()); return;
      case Tok::kWith: out.push_back(With()); return;
      case Tok::kExit: out.push_back(Exit()); return;
      case Tok::kOn: out.push_back(OnError()); return;
      case Tok::kSet: {
        Next();
        ExprPtr target = Designator();
        Expect(Tok::kEq, err::kExpectedEqual);
        ExprPtr value = Expression();
        // Has to come before the target is moved into the statement.
        NoteAssigned(*target);
        out.push_back(std::make_unique<AssignStmt>(p, std::move(target), std::move(value), true));
        EndOfStatement();
        return;
      }
      case Tok::kCall: {
        Next();
        // Designator does not accept a leading '(', so a parenthesised callee goes through
        // Primary.
        ExprPtr target = Is(Tok::kLParen) ? Primary() : Designator();
        out.push_back(std::make_unique<CallStmt>(p, std::move(target)));
        EndOfStatement();
        return;
      }
      case Tok::kStop: Next(); out.push_back(std::make_unique<NoOpStmt>(p)); EndOfStatement(); return;
      case Tok::kSub: case Tok::kFunction: case Tok::kClass: case Tok::kPublic: case Tok::kPrivate:
        if (proc_ || class_) Fail(err::kExpectedStatement);
        GlobalStatement(out);
        return;
      case Tok::kOption: Fail(err::kMustBeFirst);
      // A Loop or Next that gets here was not the end word of the innermost open block, so it has
      // no matching opener.
      case Tok::kLoop: Fail(err::kLoopWithoutDo);
      case Tok::kNext: Fail(err::kUnexpectedNext);
      default: break;
    }
    // Erase arrives from the tokenizer as a plain name. The length test avoids folding names that
    // cannot match.
    if (Is(Tok::kName) && (Cur().text.size() == 5) && FoldName(Cur().text) == u"erase") {
      Next();
      ExprPtr target = Designator();
      out.push_back(std::make_unique<EraseStmt>(p, std::move(target)));
      EndOfStatement();
      return;
    }
    if (!IsName() && !Is(Tok::kMe) && !Is(Tok::kDot)) Fail(err::kExpectedStatement);
    SimpleStatement(out);
    EndOfStatement();
  }

  // A name, member chain and calls: the target of an assignment or call.
  ExprPtr Designator() {
    // Stops before '=', which lets the caller tell an assignment from a call.
    Position p = Pos();
    if (Is(Tok::kMe)) {
      Next();
      return Postfix(std::make_unique<MeExpr>(p));
    }
    if (Is(Tok::kDot)) return Postfix(std::make_unique<WithObjectExpr>(p));
    std::u16string name = TakeName();
    return Postfix(std::make_unique<NameExpr>(p, std::move(name)));
  }

  // `a = b`, `a.b(c) = d`, `f x, y`, `obj.M (x), y`, `f(x)`.
  void SimpleStatement(Block& out) {
    Position p = Pos();
    // The token after the designator decides: '=' makes an assignment, a statement end or Else a
    // finished call, and anything else means arguments without parentheses, for which parsing
    // starts again from here.
    const std::size_t start = pos_;
    ExprPtr target = Designator();
    if (Is(Tok::kEq)) {
      Next();
      ExprPtr value = Expression();
      NoteAssigned(*target);
      auto stmt = std::make_unique<AssignStmt>(p, std::move(target), std::move(value), false);
      MarkAppend(*stmt);
      out.push_back(std::move(stmt));
      return;
    }
    if (IsStatementEnd() || Is(Tok::kElse)) {
      // `f(a, b)` alone is a Sub call with parentheses.
      if (auto* call = dynamic_cast<CallExpr*>(target.get()); call && call->args.size() > 1) {
        // pos_ - 1 is the closing parenthesis, so the error points there. A callee that is itself
        // a call, as in `a(1)(2, 3)`, is let through.
        if (!dynamic_cast<CallExpr*>(call->target.get())) FailAt(err::kNoParens, t_[pos_ - 1]);
      }
      // `f(x)` alone passes x by value: the parentheses belong to x.
      if (auto* call = dynamic_cast<CallExpr*>(target.get()); call && call->args.size() == 1) {
        // The position is copied before the argument is moved into its new ParenExpr.
        Position q = call->args[0]->pos;
        call->args[0] = std::make_unique<ParenExpr>(q, std::move(call->args[0]));
      }
      out.push_back(std::make_unique<CallStmt>(p, std::move(target)));
      return;
    }
    // Arguments without parentheses: parse the target again, this time
    // stopping before the first '(' that starts the argument list.
    pos_ = start;
    // For `f (x), y` the first reading took f (x) as a call and stopped at the comma. Now the
    // callee ends at f, and the arguments are (x) and y. Reading twice is harmless, since parsing
    // expressions records no names.
    ExprPtr callee = CalleeWithoutArgs();
    ExprList args = Arguments(Tok::kNewLine);
    out.push_back(std::make_unique<CallStmt>(p, std::make_unique<CallExpr>(p, std::move(callee), std::move(args))));
  }

  // The callee of a statement call: `a.b.c` up to a space-separated '('.
  ExprPtr CalleeWithoutArgs() {
    // Differs from Designator in when it takes a '(': just when no space precedes it and another
    // '.' or '(' follows the closing one.
    Position p = Pos();
    ExprPtr e;
    if (Is(Tok::kMe)) {
      Next();
      e = std::make_unique<MeExpr>(p);
    } else if (Is(Tok::kDot)) {
      e = std::make_unique<WithObjectExpr>(p);
    } else {
      e = std::make_unique<NameExpr>(p, TakeName());
    }
    while (true) {
      if (Is(Tok::kDot) && !(Cur().spaceBefore && !dynamic_cast<WithObjectExpr*>(e.get()))) {
        Next();
        if (Cur().text.empty()) Fail(err::kExpectedIdent);
        Position q = Pos();
        std::u16string name = Cur().text;
        Next();
        e = std::make_unique<MemberExpr>(q, std::move(e), std::move(name));
      } else if (Is(Tok::kLParen) && !Cur().spaceBefore) {
        // `a(1).b x`: an index inside the callee.
        std::size_t save = pos_;
        Position q = Pos();
        Next();
        ExprList args = Arguments(Tok::kRParen);
        Expect(Tok::kRParen, err::kExpectedRParen);
        // In `a(1).b x` a dot follows, so (1) is an index and stays in the callee. In `f(1), 2` a
        // comma follows, so pos_ goes back to the '(' and (1) becomes part of the argument list.
        if (!Is(Tok::kDot) && !Is(Tok::kLParen)) {
          pos_ = save;  // the argument list itself
          return e;
        }
        e = std::make_unique<CallExpr>(q, std::move(e), std::move(args));
      } else {
        return e;
      }
    }
  }

  // `s = s & x` appends in place when s is a plain variable.
  static void MarkAppend(AssignStmt& stmt) {
    // Looks at the outermost '&' alone: `s = s & x & y` is (s & x) & y, whose left side is not the
    // bare name s, so it is not marked. `appended` points into stmt.value without owning it and is
    // valid while that tree is kept.
    const std::u16string* name = stmt.target->Name();
    auto* concat = dynamic_cast<BinaryExpr*>(stmt.value.get());
    if (!name || !concat || concat->op != BinOp::kConcat) return;
    const std::u16string* left = concat->left->Name();
    if (left && FoldName(*left) == FoldName(*name)) stmt.appended = concat->right.get();
  }

  // Records names assigned in a procedure: without Option Explicit they
  // are the procedure's own unless a global of that name exists.
  void NoteAssigned(const Expr& target) {
    // Global code has no slots, so nothing is recorded there.
    if (!proc_) return;
    if (const std::u16string* name = target.Name()) proc_->AddSlot(*name);
  }

  void DimList(Block& out, Tok how) {
    while (true) {
      Position p = Pos();
      std::u16string name = TakeName();
      ExprList bounds;
      bool isArray = false;
      if (Is(Tok::kLParen)) {
        isArray = true;
        Next();
        if (!Is(Tok::kRParen)) {
          while (true) {
            // Dim takes number literals as bounds: `Dim a(n)` fails here, whereas ReDim accepts
            // expressions. `Dim a()` is an array with an empty bounds list.
            if (!Is(Tok::kNumber)) Fail(err::kExpectedInteger);
            Position q = Pos();
            bounds.push_back(std::make_unique<LiteralExpr>(q, Cur().value));
            Next();
            if (!Is(Tok::kComma)) break;
            Next();
          }
        }
        Expect(Tok::kRParen, err::kExpectedRParen);
      }
      Declare(name, p);
      // A plain name needs just its declaration; an array also gets a statement that runs where
      // the Dim stands.
      if (isArray) {
        auto target = std::make_unique<NameExpr>(p, name);
        out.push_back(std::make_unique<DimArrayStmt>(p, std::move(target), std::move(bounds)));
      }
      if (!Is(Tok::kComma)) break;
      Next();
    }
    (void)how;
    EndOfStatement();
  }

  void Declare(const std::u16string& name, Position p) {
    // A name that merely has a slot from an earlier assignment may still be declared: `x = 1`
    // followed by `Dim x` passes. Parameters and earlier Dims are refused. Slot 0 is the
    // procedure's own name, which a Sub may reuse for a local but a Function or Property may not.
    if (proc_) {
      std::u16string key = FoldName(name);
      auto found = proc_->slotOf.find(key);
      if (found != proc_->slotOf.end() && proc_->IsDeclared(found->second)) {
        if (found->second == 0 && proc_->kind != Procedure::Kind::kSub) FailAtPos(err::kNameRedefined, p);
        if (found->second > 0) FailAtPos(err::kNameRedefined, p);
      }
      proc_->Declare(name);
      return;
    }
    // dims and dimPositions match index for index, so both must be extended together.
    unit_->dims.push_back(name);
    unit_->dimPositions.push_back(p);
  }

  // Leaves out the check for a repeated name, because several ReDim statements for one array are
  // legal.
  void DeclareQuietly(const std::u16string& name, Position p) {
    if (proc_) {
      proc_->Declare(name);
      return;
    }
    unit_->dims.push_back(name);
    unit_->dimPositions.push_back(p);
  }

  [[noreturn]] void FailAtPos(std::int32_t number, Position p) {
    // FailAt reads just the line and column, so a blank token is enough to carry them.
    Token at;
    at.line = p.line;
    at.column = p.column;
    FailAt(number, at);
  }

  void ReDim(Block& out) {
    Next();
    bool preserve = false;
    if (Is(Tok::kPreserve)) {
      preserve = true;
      Next();
    }
    while (true) {
      Position p = Pos();
      std::u16string name = TakeName();
      Expect(Tok::kLParen, err::kExpectedLParen);
      ExprList bounds = Arguments(Tok::kRParen);
      Expect(Tok::kRParen, err::kExpectedRParen);
      auto target = std::make_unique<NameExpr>(p, name);
      // ReDim also declares a name not declared yet.
      if (proc_) proc_->AddSlot(name);
      else DeclareQuietly(name, p);
      out.push_back(std::make_unique<ReDimStmt>(p, std::move(target), std::move(bounds), preserve));
      if (!Is(Tok::kComma)) break;
      Next();
    }
    EndOfStatement();
  }

  void Const(Block& out) {
    Next();
    while (true) {
      Position p = Pos();
      std::u16string name = TakeName();
      Expect(Tok::kEq, err::kExpectedEqual);
      ExprPtr value = Expression();
      // A global constant with a bare literal value is also listed in the unit. `Const a = 5` is
      // listed; `Const a = -5` is a UnaryExpr and gets its value from the ConstStmt alone. The
      // literal is copied out before the value is moved into that statement.
      Declare(name, p);
      if (auto* literal = dynamic_cast<LiteralExpr*>(value.get()); literal && !proc_)
        unit_->constants.emplace_back(name, literal->value);
      out.push_back(std::make_unique<ConstStmt>(p, std::make_unique<NameExpr>(p, name), std::move(value)));
      if (!Is(Tok::kComma)) break;
      Next();
    }
    EndOfStatement();
  }

  StmtPtr If() {
    auto stmt = std::make_unique<IfStmt>(Pos());
    Next();
    ExprPtr cond = Expression();
    Expect(Tok::kThen, err::kExpectedThen);
    // What follows Then picks the form: a line end starts a block, and anything else, even ':',
    // makes it a one-line If.
    if (!IsLineEnd()) {
      // The one-line form: statements up to the line's end.
      if (Is(Tok::kColon)) Next();
      IfStmt::Branch branch{std::move(cond), {}};
      LineStatements(branch.body);
      stmt->branches.push_back(std::move(branch));
      if (Is(Tok::kElse)) {
        Next();
        LineStatements(stmt->elseBody);
      }
      // End If is optional in the one-line form. It can be matched just on the same line, since
      // LineStatements stops at the line's end.
      if (Is(Tok::kEnd_) && Peek().kind == Tok::kIf) {
        Next();
        Next();
      }
      return stmt;
    }
    IfStmt::Branch first{std::move(cond), Body({Tok::kElseIf, Tok::kElse, Tok::kEnd_})};
    stmt->branches.push_back(std::move(first));
    while (Is(Tok::kElseIf)) {
      Next();
      ExprPtr c = Expression();
      Expect(Tok::kThen, err::kExpectedThen);
      // An ElseIf with statements on its own line has a branch that ends with that line; ElseIf,
      // Else or End If must come next.
      if (!IsStatementEnd()) {
        IfStmt::Branch branch{std::move(c), {}};
        LineStatements(branch.body);
        stmt->branches.push_back(std::move(branch));
        SkipSeparators();
        continue;
      }
      IfStmt::Branch branch{std::move(c), Body({Tok::kElseIf, Tok::kElse, Tok::kEnd_})};
      stmt->branches.push_back(std::move(branch));
    }
    if (Is(Tok::kElse)) {
      Next();
      stmt->elseBody = Body({Tok::kEnd_});
    }
    ExpectEnd(Tok::kIf, err::kExpectedIf);
    return stmt;
  }

  // Statements of a one-line If, separated by ':', up to Else or the line end.
  void LineStatements(Block& body) {
    // While this is above zero EndOfStatement accepts Else, which would otherwise be an error
    // after `x = 1`. It is a count because one-line Ifs nest, and Leave lowers it on returns and
    // exceptions alike.
    ++lineIf_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{lineIf_};
    while (true) {
      // Else is left for the caller, so it goes to the nearest If: in `If a Then If b Then x Else
      // y` the inner If takes it.
      if (Is(Tok::kElse) || IsLineEnd()) return;
      if (Is(Tok::kColon)) {
        Next();
        continue;
      }
      if (Is(Tok::kEnd_) && Peek().kind == Tok::kIf) return;
      Statement(body);
    }
  }

  void ExpectEnd(Tok what, std::int32_t number) {
    if (!Is(Tok::kEnd_)) Fail(err::kExpectedEnd);
    Next();
    Expect(what, number);
    EndOfStatement();
  }

  StmtPtr Select() {
    auto stmt = std::make_unique<SelectStmt>(Pos());
    Next();
    Expect(Tok::kCase, err::kExpectedCase);
    stmt->subject = Expression();
    EndOfStatement();
    // Nothing else steps over the line end between the subject and the first Case.
    SkipSeparators();
    while (Is(Tok::kCase)) {
      Next();
      SelectStmt::Case c;
      if (Is(Tok::kElse)) {
        Next();
      } else {
        while (true) {
          c.values.push_back(Expression());
          if (!Is(Tok::kComma)) break;
          Next();
        }
      }
      // A statement may follow on the Case line, with or without ':'.
      if (Is(Tok::kColon)) Next();
      c.body = Body({Tok::kCase, Tok::kEnd_});
      // Case Else is stored as a case without values; an ordinary Case has at least one, since
      // Expression throws if it finds none. Case Else must come last, so only End may follow its
      // body.
      bool isElse = c.values.empty();
      stmt->cases.push_back(std::move(c));
      if (isElse && !Is(Tok::kEnd_)) Fail(err::kExpectedEnd);
    }
    if (!Is(Tok::kEnd_)) Fail(err::kExpectedEnd);
    ExpectEnd(Tok::kSelect, err::kExpectedSelect);
    return stmt;
  }

  StmtPtr For() {
    Position p = Pos();
    Next();
    if (Is(Tok::kEach)) {
      Next();
      auto stmt = std::make_unique<ForEachStmt>(p);
      Position q = Pos();
      stmt->element = std::make_unique<NameExpr>(q, TakeName());
      // The loop assigns its variable, so inside a procedure the name needs a slot as if it stood
      // left of '='.
      NoteAssigned(*stmt->element);
      Expect(Tok::kIn, err::kExpectedIn);
      stmt->group = Expression();
      EndOfStatement();
      stmt->body = NextLoopBody();
      return stmt;
    }
    auto stmt = std::make_unique<ForStmt>(p);
    Position q = Pos();
    if (!IsName()) Fail(err::kExpectedIdent);
    stmt->counter = std::make_unique<NameExpr>(q, TakeName());
    NoteAssigned(*stmt->counter);
    Expect(Tok::kEq, err::kExpectedEqual);
    stmt->from = Expression();
    Expect(Tok::kTo, err::kExpectedTo);
    stmt->to = Expression();
    if (Is(Tok::kStep)) {
      Next();
      stmt->step = Expression();
    }
    EndOfStatement();
    stmt->body = NextLoopBody();
    return stmt;
  }

  // The statements of a For or For Each loop up to its Next (which may
  // repeat the counter's name) and the end of that statement.
  Block NextLoopBody() {
    // Counts the For and For Each loops around the current statement, which is what makes Exit For
    // valid. An exception needs no restoring, as it ends the parse.
    ++loops_;
    Block body = Body({Tok::kNext});
    --loops_;
    Expect(Tok::kNext, err::kExpectedNext);
    // The name after Next is skipped without comparing it to the loop's counter.
    if (IsName()) Next();
    EndOfStatement();
    return body;
  }

  StmtPtr Do() {
    auto stmt = std::make_unique<DoStmt>(Pos());
    Next();
    if (Is(Tok::kWhile) || Is(Tok::kUntil)) {
      stmt->test = Is(Tok::kWhile) ? DoStmt::Test::kWhile : DoStmt::Test::kUntil;
      Next();
      stmt->condition = Expression();
    }
    if (!IsStatementEnd()) Fail(err::kExpectedWhileUntilEnd);
    ++doLoops_;
    stmt->body = Body({Tok::kLoop});
    --doLoops_;
    Expect(Tok::kLoop, err::kExpectedLoop);
    if (Is(Tok::kWhile) || Is(Tok::kUntil)) {
      // The test may stand at the top or at the bottom, not both: `Do While a` closed by `Loop
      // Until b` fails here.
      if (stmt->test != DoStmt::Test::kNone) Fail(err::kExpectedEndOfStatement);
      stmt->test = Is(Tok::kWhile) ? DoStmt::Test::kWhile : DoStmt::Test::kUntil;
      stmt->testFirst = false;
      Next();
      stmt->condition = Expression();
    }
    EndOfStatement();
    return stmt;
  }

  StmtPtr While() {
    auto stmt = std::make_unique<DoStmt>(Pos());
    Next();
    // While...Wend becomes a DoStmt tested at the top. It does not raise doLoops_, so it does not
    // make Exit Do valid by itself.
    stmt->test = DoStmt::Test::kWhile;
    stmt->condition = Expression();
    EndOfStatement();
    stmt->body = Body({Tok::kWend});
    Expect(Tok::kWend, err::kExpectedWend);
    EndOfStatement();
    return stmt;
  }

  StmtPtr With() {
    auto stmt = std::make_unique<WithStmt>(Pos());
    Next();
    stmt->object = Expression();
    EndOfStatement();
    stmt->body = Body({Tok::kEnd_});
    ExpectEnd(Tok::kWith, err::kExpectedEnd);
    return stmt;
  }

  StmtPtr Exit() {
    Position p = Pos();
    Next();
    Flow kind;
    switch (Cur().kind) {
      case Tok::kFor:
        // The count only asks whether some For encloses this point, so Exit For may also leave a
        // Do loop nested in that For.
        if (loops_ == 0) Fail(err::kInvalidExit);
        kind = Flow::kExitFor;
        break;
      case Tok::kDo:
        if (doLoops_ == 0) Fail(err::kInvalidExit);
        kind = Flow::kExitDo;
        break;
      case Tok::kSub:
        if (!proc_ || proc_->kind != Procedure::Kind::kSub) Fail(err::kInvalidExit);
        kind = Flow::kExitProc;
        break;
      case Tok::kFunction:
        if (!proc_ || proc_->kind != Procedure::Kind::kFunction) Fail(err::kInvalidExit);
        kind = Flow::kExitProc;
        break;
      case Tok::kProperty:
        // Depends on the order of Procedure::Kind: the property kinds must come after kSub and
        // kFunction, with kPropertyGet first.
        if (!proc_ || proc_->kind < Procedure::Kind::kPropertyGet) Fail(err::kInvalidExit);
        kind = Flow::kExitProc;
        break;
      default:
        Fail(err::kInvalidExit);
    }
    Next();
    EndOfStatement();
    return std::make_unique<ExitStmt>(p, kind);
  }

  StmtPtr OnError() {
    Position p = Pos();
    Next();
    Expect(Tok::kError, err::kSyntax);
    if (Is(Tok::kResume)) {
      Next();
      Expect(Tok::kNext, err::kExpectedNext);
      EndOfStatement();
      return std::make_unique<OnErrorStmt>(p, true);
    }
    Expect(Tok::kGoTo, err::kSyntax);
    // GoTo accepts just the number 0, which switches error handling back; there are no labels to
    // jump to.
    if (!Is(Tok::kNumber) || ToDouble(Cur().value) != 0) Fail(err::kSyntax);
    Next();
    EndOfStatement();
    return std::make_unique<OnErrorStmt>(p, false);
  }

  // --- procedures and classes ---------------------------------------------
  Procedure* ProcedureDecl(bool isPublic, bool isDefault, ClassDef* owner) {
    // Reads the header, then the body with proc_ pointing at the new procedure, so that names
    // declared or assigned there get slots in it. Slots are numbered in order: in `Function f(a,
    // b)` f is 0, a is 1 and b is 2, and locals follow.
    auto proc = std::make_unique<Procedure>();
    proc->pos = Pos();
    proc->isPublic = isPublic;
    proc->isDefault = isDefault;
    proc->owner = owner;
    Tok endWord;
    std::int32_t endError;
    if (Is(Tok::kSub)) {
      proc->kind = Procedure::Kind::kSub;
      endWord = Tok::kSub;
      endError = err::kExpectedSub;
      Next();
    } else if (Is(Tok::kFunction)) {
      proc->kind = Procedure::Kind::kFunction;
      endWord = Tok::kFunction;
      endError = err::kExpectedFunction;
      Next();
    } else {
      Next();  // Property
      if (Is(Tok::kGet)) proc->kind = Procedure::Kind::kPropertyGet;
      else if (Is(Tok::kLet)) proc->kind = Procedure::Kind::kPropertyLet;
      else if (Is(Tok::kSet)) proc->kind = Procedure::Kind::kPropertySet;
      else Fail(err::kExpectedLetSetGet);
      Next();
      endWord = Tok::kProperty;
      endError = err::kExpectedProperty;
    }
    proc->name = TakeName();
    proc->AddSlot(proc->name);  // slot 0: the result
    if (Is(Tok::kLParen)) {
      Next();
      while (!Is(Tok::kRParen)) {
        Param param;
        if (Is(Tok::kByVal)) {
          param.byRef = false;
          Next();
        } else if (Is(Tok::kByRef)) {
          Next();
        }
        param.name = TakeName();
        if (Is(Tok::kLParen)) {
          // An empty pair of parentheses after a parameter is accepted, but nothing about it is
          // recorded.
          Next();
          Expect(Tok::kRParen, err::kExpectedRParen);
        }
        std::u16string key = FoldName(param.name);
        if (proc->slotOf.count(key) && proc->slotOf[key] != 0) Fail(err::kNameRedefined);
        // A parameter may share the procedure's own name, found in slot 0. The name then refers to
        // the parameter's slot, while slot 0 itself stays in place.
        proc->slotOf.erase(key);
        proc->params.push_back(param);
        // The slot number is the index the name is about to get in slotNames, so it is taken
        // before the push.
        int slot = static_cast<int>(proc->slotNames.size());
        proc->slotNames.push_back(param.name);
        proc->slotOf[key] = slot;
        if (!Is(Tok::kComma)) break;
        Next();
      }
      Expect(Tok::kRParen, err::kExpectedRParen);
    }
    // The value being assigned is passed as the last argument, so Let and Set need at least one
    // parameter.
    if ((proc->kind == Procedure::Kind::kPropertyLet || proc->kind == Procedure::Kind::kPropertySet) && proc->params.empty())
      Fail(err::kPropertyNeedsArg);
    // Marks the name and the parameters as declared, which is what lets Declare refuse a Dim that
    // repeats a parameter.
    for (std::size_t i = 0; i < proc->slotNames.size(); ++i) proc->Declare(proc->slotNames[i]);
    proc->optionExplicit = unit_->optionExplicit;

    Procedure* saved = proc_;
    proc_ = proc.get();
    int savedLoops = loops_, savedDo = doLoops_;
    // Loops around the declaration do not count inside it: Exit For in a Sub written within a
    // global For is refused. The outer counts return after the body.
    loops_ = doLoops_ = 0;
    proc->body = Body({Tok::kEnd_});
    loops_ = savedLoops;
    doLoops_ = savedDo;
    proc_ = saved;
    ExpectEnd(endWord, endError);
    // Stays valid after the move below, because ownership changes hands but the Procedure stays
    // where it is.
    Procedure* raw = proc.get();
    if (owner) {
      for (auto& other : owner->procedures) (void)other;
      owner->procedures.push_back(std::move(proc));
    } else {
      unit_->procedures.push_back(std::move(proc));
    }
    return raw;
  }

  void ClassDecl() {
    if (class_) Fail(err::kExpectedStatement);
    auto def = std::make_unique<ClassDef>();
    def->pos = Pos();
    Next();
    def->name = TakeName();
    EndOfStatement();
    class_ = def.get();
    while (true) {
      SkipSeparators();
      // Stops at an End of any kind or at the end of the text; ExpectEnd reports it if End Class
      // is not what follows.
      if (Is(Tok::kEnd_) || Is(Tok::kEnd)) break;
      ClassMemberDecl(*def);
    }
    class_ = nullptr;
    ExpectEnd(Tok::kClass, err::kExpectedClass);
    unit_->classes.push_back(std::move(def));
  }

  void ClassMemberDecl(ClassDef& def) {
    bool isPublic = true;
    bool explicitAccess = false;
    bool isDefault = false;
    // Kept so that errors about the whole member point at its first word.
    Token start = Cur();
    if (Is(Tok::kPublic) || Is(Tok::kPrivate)) {
      isPublic = Is(Tok::kPublic);
      explicitAccess = true;
      Next();
      if (Is(Tok::kDefault)) {
        if (!isPublic) Fail(err::kDefaultPublic);
        isDefault = true;
        Next();
      }
    } else if (Is(Tok::kDefault)) {
      FailAt(err::kDefaultPublic, start);
    }
    if (Is(Tok::kSub) || Is(Tok::kFunction) || Is(Tok::kProperty)) {
      // Of the property kinds just Get may be the default member; the word after Property tells
      // which kind this is.
      if (isDefault && Is(Tok::kProperty) && Peek().kind != Tok::kGet) Fail(err::kDefaultPropertyGet);
      Procedure* proc = ProcedureDecl(isPublic, isDefault, &def);
      AddClassProcedure(def, *proc, start);
      return;
    }
    if (isDefault) Fail(err::kDefaultPropertyGet);
    // Dim may stand alone or after Public or Private; a bare name with none of the three is
    // refused.
    if (Is(Tok::kDim)) {
      Next();
    } else if (!explicitAccess) {
      Fail(err::kSyntax);
    }
    while (true) {
      FieldDecl field;
      Token at = Cur();
      field.name = TakeName();
      if (Is(Tok::kLParen)) {
        field.isArray = true;
        Next();
        while (Is(Tok::kNumber)) {
          // Stores upper bounds alone: `Public a(3, 4)` keeps 3 and 4, and ClassInstance supplies
          // the lower bound 0.
          field.bounds.push_back(ToLong(Cur().value));
          Next();
          if (!Is(Tok::kComma)) break;
          Next();
        }
        Expect(Tok::kRParen, err::kExpectedRParen);
      }
      std::u16string key = FoldName(field.name);
      if (def.members.count(key)) FailAt(err::kNameRedefined, at);
      ClassMember& member = def.members[key];
      // The field index is 0-based and taken before the push; the dispid is 1-based and taken
      // after it. ClassInstance::Invoke subtracts one to find the key in memberOrder, so entries
      // must not be reordered or removed.
      member.field = static_cast<int>(def.fields.size());
      member.isPublic = isPublic;
      def.memberOrder.push_back(key);
      member.dispid = static_cast<std::int32_t>(def.memberOrder.size());
      def.fields.push_back(std::move(field));
      if (!Is(Tok::kComma)) break;
      Next();
    }
    EndOfStatement();
  }

  void AddClassProcedure(ClassDef& def, Procedure& proc, const Token& at) {
    std::u16string key = FoldName(proc.name);
    // Get, Let and Set of one property share a member and its dispid: a Property Let P after
    // Property Get P finds the entry and fills another slot in it.
    bool fresh = !def.members.count(key);
    ClassMember& member = def.members[key];
    if (fresh) {
      def.memberOrder.push_back(key);
      member.dispid = static_cast<std::int32_t>(def.memberOrder.size());
      member.isPublic = proc.isPublic;
    }
    Procedure** slot = nullptr;
    switch (proc.kind) {
      case Procedure::Kind::kSub: case Procedure::Kind::kFunction: slot = &member.method; break;
      case Procedure::Kind::kPropertyGet: slot = &member.get; break;
      case Procedure::Kind::kPropertyLet: slot = &member.let; break;
      case Procedure::Kind::kPropertySet: slot = &member.set; break;
    }
    // Refuses a second procedure of the same kind, a name already used by a field, and a method
    // sharing its name with a property.
    if (*slot || member.field >= 0 || (member.method && slot != &member.method) ||
        (slot == &member.method && (member.get || member.let || member.set)))
      FailAt(err::kNameRedefined, at);
    *slot = &proc;
    // One public accessor makes the whole member public, whichever order they are declared in.
    if (proc.isPublic) member.isPublic = true;
    if (proc.isDefault) {
      // A class has one default member; marking the same name again is allowed.
      if (!def.defaultMember.empty() && def.defaultMember != key) FailAt(err::kMultipleDefault, at);
      def.defaultMember = key;
    }
    if (key == u"class_initialize" || key == u"class_terminate") {
      if (!proc.params.empty()) FailAt(err::kInitTermArgs, at);
      // Just a Sub becomes the hook; a Function or Property of that name stays an ordinary member.
      // Parameters are refused for both kinds, because LastRelease calls Class_Terminate without
      // arguments.
      if (proc.kind == Procedure::Kind::kSub) (key == u"class_initialize" ? def.initialize : def.terminate) = &proc;
    }
  }

  std::vector<Token> t_;
  std::size_t pos_ = 0;
  std::unique_ptr<CodeUnit> unit_;
  // The procedure whose body is being read, not owned; null in global code, where names go to the
  // unit instead.
  Procedure* proc_ = nullptr;
  ClassDef* class_ = nullptr;
  int loops_ = 0;
  int doLoops_ = 0;
  int depth_ = 0;
  int lineIf_ = 0;  // inside a one-line If: Else ends a statement
};

}  // namespace

// Errors from Tokenize and from the parser both reach the caller as a VbsError, and no partial
// unit is returned.
std::unique_ptr<CodeUnit> ParseCode(std::u16string_view source) { return Parser(Tokenize(source)).Unit(); }

ExprPtr ParseExpression(std::u16string_view source) { return Parser(Tokenize(source)).LoneExpression(); }

}  // namespace kx::vbs
