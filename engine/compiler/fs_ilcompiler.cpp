// The syntax-tree compiler: the program, its units, declarations of
// variables, constants and routines.
#include "engine/compiler/fs_ilcompiler.h"

#include "engine/compiler/fs_ilcompiler_messages.h"
#include "engine/front/fs_xml.h"
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_ithread.h"
#include "engine/runtime/fs_itools.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"

namespace kx {

namespace msg = compiler::msg;

namespace {

// The "types" child of `e`, looked for from the end, where the parser
// puts it; null when there is none.
const TfsXMLItem* TypesChild(const TfsXMLItem* e) {
  // Null is accepted so that ResolveType can pass the root of a grammar document without testing
  // it first. The answer is null again, which its `mapped` takes as "no map".
  if (!e) return nullptr;
  for (int i = e->Count(); i-- > 0;) {
    if (ElementOf(*e->Items(i)) == TfsElement::kTypes) return e->Items(i);
  }
  return nullptr;
}

// The index of the first child that is a `kind` element, or -1.
int FindChild(const TfsXMLItem& e, TfsElement kind) {
  for (int i = 0; i < e.Count(); ++i) {
    if (ElementOf(*e.Items(i)) == kind) return i;
  }
  return -1;
}

std::string Quoted(std::string_view name) {
  std::string text = "'";
  text.append(name).append("'");
  return text;
}

}  // namespace

void CompileSyntaxTree(TfsILParser& parser, TfsScript& script) {
  // A compile runs script code (constants, array bounds, parameter
  // defaults may call routines): it gets the stack and the armed limit
  // that the main block gets, whatever thread asked for it.
  RunOnScriptStack([&] {
    // The scope is declared before the compiler object, so the limit stays armed until that
    // temporary is destroyed.
    TfsStackLimitScope stack(script);
    TfsCompiler(parser, script).CompileSyntaxTree();
  });
}

// The `kx::` is needed: the unqualified name would find this method itself and recurse without
// end.
void TfsSyntaxTreeCompiler::CompileSyntaxTree(TfsILParser& parser, TfsScript& script) const {
  kx::CompileSyntaxTree(parser, script);
}

// A compiler of its own, in a parser that holds nothing, as a compile of
// the tree alone would have.
std::unique_ptr<TfsDesignator> TfsSyntaxTreeCompiler::BindLate(const TfsXMLItem& syntax,
                                                               TfsScript& program) const {
  // Both the parser and the compiler work on the root scope, while names in the path are looked up
  // from `program`, the scope the path was written in.
  TfsILParser parser(program.Root());
  TfsCompiler compiler(parser, program.Root());
  compiler.SetBindingLate();
  return compiler.BuildDesignator(syntax, program, 0);
}

std::unique_ptr<TfsDesignator> TfsSyntaxTreeCompiler::BindLateTail(
    const std::shared_ptr<TfsXMLItem>& syntax, TfsScript& program, int from,
    TfsDesignator& head) const {
  TfsILParser parser(program.Root());
  TfsCompiler compiler(parser, program.Root());
  // Set before the build starts, as in BindLate, so that the whole tail is compiled in this mode.
  // `head` is the caller's part of the path that is already there.
  compiler.SetBindingLate();
  return compiler.BuildLateTail(syntax, program, from, head);
}

// The first test picks the elements whose content may wait, the second the children wanted at
// once. Those three are what DeclareRoutine reads before CompileRoutineBody calls CompleteElement,
// so a further child read there has to be added here as well. The object is static because the
// parser is handed its address.
const TfsTreeDeferral& RoutineBodyDeferral() {
  static constexpr TfsTreeDeferral deferral{
      [](std::string_view name) {
        const TfsElement kind = ElementOfName(name);
        return kind == TfsElement::kProcedure || kind == TfsElement::kFunction;
      },
      [](std::string_view name) {
        const TfsElement kind = ElementOfName(name);
        return kind == TfsElement::kName || kind == TfsElement::kParameters || kind == TfsElement::kType;
      }};
  return deferral;
}

// One shared instance is enough. It is static because scripts are given its address in
// TfsCompiler::CompileSyntaxTree and use it after that compile has ended.
const TfsTreeCompiler& SyntaxTreeCompiler() {
  static const TfsSyntaxTreeCompiler compiler;
  return compiler;
}

// The parser's NeedDeclare is read once, here; a change made to the parser later is not seen.
// FindVariable uses it to choose between an error and an implicit declaration.
TfsCompiler::TfsCompiler(TfsILParser& parser, TfsScript& script)
    : parser_(parser), script_(script), needDeclare_(parser.NeedDeclare()) {}

// The message carries no place. CompileSyntaxTree adds errorPos_ when it catches the exception, so
// callers move that position to the element in question before a check that may fail.
void TfsCompiler::Fail(std::string_view message) const { throw Exception(message); }

// An element without a position leaves errorPos_ alone, so an error is shown at the last element
// that had one. The returned view may rest on posScratch_, which the next call overwrites: whoever
// needs it longer copies it, as DeclareConstant does.
std::string_view TfsCompiler::SetErrorPos(const TfsXMLItem& e) {
  std::string_view pos = PosOf(e, posScratch_);
  if (!pos.empty()) errorPos_ = pos;
  return pos;
}

// The text may lie in the caller's `textScratch`, apart from posScratch_, so it stays readable
// while further positions are read. The caller's string must outlive the view.
TfsPosText TfsCompiler::SetErrorPosAndText(const TfsXMLItem& e, std::string& textScratch) {
  TfsPosText read = PosAndTextOf(e, posScratch_, textScratch);
  if (!read.pos.empty()) errorPos_ = read.pos;
  return read;
}

// program: the tree's root element
void TfsCompiler::CompileSyntaxTree() {
  // The late-bound paths of this program are completed by this compiler,
  // unless the host gave the script another.
  if (!script_.TreeCompiler()) script_.SetTreeCompiler(&SyntaxTreeCompiler());
  withList_.clear();
  script_.ErrorUnitName.clear();
  unitName_.clear();
  try {
    // Parts the parser deferred are built as they are reached.
    CompileProgram(*parser_.PartialSyntaxTree().Root(), script_);
    // An outcome counts as a success only when the text and the location are both empty, so a
    // location left behind would turn a good compile into a failed one.
    script_.ErrorLocation.clear();
  } catch (const Exception& e) {
    // Only the library's Exception is caught here, whatever depth it comes from. The compile stops
    // at the first error, and declarations made before it stay in the script.
    script_.ErrorText = e.what();
    script_.ErrorLocation = errorPos_.View();
    script_.ErrorUnitName = unitName_;
  }
}

// program | procedure | function: declarations, routines, compoundstmt
void TfsCompiler::CompileProgram(const TfsXMLItem& program, TfsScript& scope) {
  // Routine bodies and units come through CompileProgram again, inside the outer call. The
  // destructor puts the outer root and type map back on every way out, including an exception.
  struct Restore {
    const TfsXMLItem*& root;
    const TfsXMLItem*& types;
    const TfsXMLItem* savedRoot;
    const TfsXMLItem* savedTypes;
    ~Restore() {
      root = savedRoot;
      types = savedTypes;
    }
  } restore{programRoot_, programTypes_, programRoot_, programTypes_};
  programRoot_ = &program;
  // This is null when the element has no "types" child of its own; ResolveType then goes straight
  // to the grammar's map.
  programTypes_ = TypesChild(&program);
  // Routine headers are declared before any statement is compiled, so a call may stand above the
  // routine it names. It also decides where a clash shows: with a variable X and a procedure X,
  // the procedure is in the scope first and the error falls on the variable.
  DeclareRoutines(program, scope);
  CompileStatements(program, scope, scope.MainBlock());
}

// Only compound statements are entered. Routines nested in a routine are declared when
// CompileRoutineBody compiles that body, and those of a unit when CompileUses reaches it.
void TfsCompiler::DeclareRoutines(const TfsXMLItem& parent, TfsScript& scope) {
  for (int i = 0; i < parent.Count(); ++i) {
    const TfsXMLItem& child = *parent.Items(i);
    // This pass looks at every statement of a block once more: the three
    // names it wants are told apart from the rest by their length first.
    const std::size_t length = child.Name.size();
    // The lengths let through are 8, 9 and 12. Another name of such a length still falls to the
    // default below, and a new case in the switch needs its length added here.
    if (length != sizeof("function") - 1 && length != sizeof("procedure") - 1 &&
        length != sizeof("compoundstmt") - 1) {
      continue;
    }
    switch (ElementOf(child)) {
      case TfsElement::kProcedure:
      case TfsElement::kFunction: DeclareRoutine(child, scope); break;
      case TfsElement::kCompoundStmt: DeclareRoutines(child, scope); break;
      default: break;
    }
  }
}

// A compiled routine's elements go as soon as it is compiled (see Consume).
void TfsCompiler::CompileStatements(const TfsXMLItem& parent, TfsScript& scope,
                                    TfsStatement& list) {
  // The index stands still after a Consume because the next child has moved into its place. With
  // var, procedure, assignment, the procedure goes at index 1 and the assignment is then read at
  // index 1.
  for (int i = 0; i < parent.Count();) {
    const TfsElement kind = CompileStatement(*parent.Items(i), scope, list);
    if (kind == TfsElement::kProcedure || kind == TfsElement::kFunction) {
      Consume(parent, i);
    } else {
      ++i;
    }
  }
}

// The compile consumes the tree it is given: nothing reads a compiled
// routine's elements again, so they go, and with them, block by block, the
// memory of a tree built in bulk (whose elements lie in document order). A
// large script's tree and its program are then never both whole in
// memory. The elements are reached through the reading functions as
// constant; the tree itself is the parser's (or a unit's) document, which
// the compile may change.
void TfsCompiler::Consume(const TfsXMLItem& parent, int index) {
  // Later children move down by one, and references to the deleted element or views of its text
  // must not be used after this.
  const_cast<TfsXMLItem&>(parent).DeleteItem(index);
}

// Appends what `e` compiles to at the end of `list`; declarations may add nothing to it. The kind
// is returned so that CompileStatements can tell routines, which it consumes, from the rest.
TfsElement TfsCompiler::CompileStatement(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  const TfsElement kind = ElementOf(e);
  const std::string_view pos = SetErrorPos(e);
  switch (kind) {
    case TfsElement::kAssignStmt: CompileAssign(e, scope, list); break;
    case TfsElement::kCallStmt: CompileCall(e, scope, list); break;
    case TfsElement::kIfStmt: CompileIf(e, scope, list); break;
    case TfsElement::kCaseStmt: CompileCase(e, scope, list); break;
    case TfsElement::kForStmt: CompileFor(e, scope, list); break;
    case TfsElement::kWhileStmt: CompileWhile(e, scope, list); break;
    case TfsElement::kRepeatStmt: CompileRepeat(e, scope, list); break;
    case TfsElement::kTryStmt: CompileTry(e, scope, list); break;
    case TfsElement::kBreak:
      Finish(std::make_unique<TfsBreakStmt>(&scope, pos, unitName_), list);
      break;
    case TfsElement::kContinue:
      Finish(std::make_unique<TfsContinueStmt>(&scope, pos, unitName_), list);
      break;
    case TfsElement::kExit:
      Finish(std::make_unique<TfsExitStmt>(&scope, pos, unitName_), list);
      break;
    case TfsElement::kWith: CompileWith(e, scope, list); break;
    // A block gets no statement object of its own: its statements join the enclosing list, and
    // variables declared in it belong to the same scope.
    case TfsElement::kCompoundStmt: CompileStatements(e, scope, list); break;
    case TfsElement::kVar: DeclareVariables(e, scope, list); break;
    case TfsElement::kConst: DeclareConstant(e, scope); break;
    case TfsElement::kProcedure:
    case TfsElement::kFunction: CompileRoutineBody(e, scope); break;
    case TfsElement::kUses: CompileUses(e, scope); break;
    // Elements that are no statements are passed over. CompileProgram relies on this, since a
    // routine's name, parameters and type are children beside its statements.
    default: break;
  }
  return kind;
}

// The common end of a statement, to be called once it is fully built. The reference is taken
// before the move because `statement` is null afterwards, while the object itself lives on in the
// list.
void TfsCompiler::Finish(std::unique_ptr<TfsStatement> statement, TfsStatement& list) {
  statement->Compact();
  const TfsStatement& added = *statement;
  list.Add(std::move(statement));
  script_.RecordExecutableLine(unitName_, added.SourcePos());
}

// ---- declarations ----------------------------------------------------------------

void TfsCompiler::CheckRedeclared(const TfsScript& scope, std::string_view name) {
  // Throws on a clash, so it has to run before the new item is added.
  if (scope.FindOwnItem(name)) Fail(std::string(msg::kIdentRedeclared) + Quoted(name));
}

// `typeName` is changed in place: an entry named A with type="B" turns "a" into "B". The program's
// map wins over the grammar's, only one step is taken, and a name found in neither stays as
// written.
TfsVarType TfsCompiler::ResolveType(std::string& typeName, TfsScript& scope) {
  auto mapped = [&typeName](const TfsXMLItem* types) {
    if (!types) return false;
    for (int i = 0; i < types->Count(); ++i) {
      if (SameText(types->Items(i)->Name, typeName)) {
        typeName = types->Items(i)->Prop("type");
        return true;
      }
    }
    return false;
  };
  if (!grammarTypes_) grammarTypes_ = TypesChild(parser_.GrammarDocument().Root());
  if (!mapped(programTypes_)) mapped(grammarTypes_);
  TfsVarType type = TypeOfName(typeName, scope);
  // Called for its error alone: a class type that the script does not know ends the compile here.
  if (type == fvtClass) FindClass(typeName);
  return type;
}

// var: ident {ident} [array] type [init]
void TfsCompiler::DeclareVariables(const TfsXMLItem& var, TfsScript& scope, TfsStatement& list) {
  for (int i = 0; i < var.Count(); ++i) {
    const TfsXMLItem& child = *var.Items(i);
    std::string scratch;
    const std::string_view name = SetErrorPosAndText(child, scratch).text;
    if (ElementOf(child) != TfsElement::kIdent) continue;
    // Since each name is added before the next is read, this also catches a name given twice in
    // one group.
    CheckRedeclared(scope, name);
    std::unique_ptr<TfsCustomVariable> item =
        DeclareScriptVariable(var, scope, false, false, &list, name);
    // Bounds and initial value have been compiled by now, before the name entered the scope. An
    // initial assignment already in `list` points at the item; only its ownership moves here, so
    // that pointer stays good.
    scope.AddItem(name, std::move(item));
  }
}

std::unique_ptr<TfsCustomVariable> TfsCompiler::DeclareScriptVariable(
    const TfsXMLItem& var, TfsScript& scope, bool byRef, bool isParam, TfsStatement* list,
    std::string_view name) {
  // Copied now, while errorPos_ still is the name's place as set by the caller; reading the type
  // and compiling expressions move it.
  const std::string sourcePos(errorPos_.View());
  std::string typeName = "Variant";
  bool typeFirst = false;
  if (int t = FindChild(var, TfsElement::kType); t >= 0) {
    std::string scratch;
    typeName = AttrOf(*var.Items(t), "text", scratch);
    SetErrorPos(*var.Items(t));
    // A leading type means declarations of the form "type name init, name init", which changes
    // below how far an array or initial value reaches.
    typeFirst = t == 0;
  }
  TfsVarType type = ResolveType(typeName, scope);

  Variant initial;
  switch (type) {
    case fvtInt: case fvtFloat: case fvtClass: initial = Variant(0); break;
    case fvtBool: initial = Variant(false); break;
    case fvtChar: case fvtString: initial = Variant(std::string_view()); break;
    default: initial = Variant::Null(); break;
  }

  // The bounds and the initial value written after a group of names
  // apply to every name of it.
  int at = 0;
  std::string scratch;
  while (at < var.Count() && !SameText(AttrOf(*var.Items(at), "text", scratch), name)) ++at;
  const TfsXMLItem* init = nullptr;
  const TfsXMLItem* array = nullptr;
  // In "a, b: T = 5" the children are a, b, type, init, and both names scan on to the init. In "T
  // a = 1, b" they are type, a, init, b: the scan for a takes the init and stops at b, and b finds
  // none. If no child matched the name, the loop does not run.
  for (int i = at + 1; i < var.Count(); ++i) {
    const TfsXMLItem& child = *var.Items(i);
    const TfsElement kind = ElementOf(child);
    if (typeFirst && kind == TfsElement::kIdent) break;
    if (kind == TfsElement::kArray) array = &child;
    if (kind == TfsElement::kInit) init = &child;
  }

  std::unique_ptr<TfsCustomVariable> item;
  if (isParam) {
    // This branch comes first whatever the type, because DeclareParameters casts the result to
    // TfsParamItem. The third argument records whether a default was written.
    item = std::make_unique<TfsParamItem>(name, byRef, init != nullptr, typeName, type);
  } else if ((type == fvtChar || type == fvtString) && !array) {
    // An array of strings is an array variable: its value is the array.
    item = std::make_unique<TfsStringVariable>(name, type, typeName);
  } else {
    item = std::make_unique<TfsVariable>(name, type, typeName);
  }
  if (array) BuildArrayBounds(*array, scope, *item);
  if (init && isParam && init->Count() > 0) {
    // A default is checked against a plain variable of the declared type and then evaluated once,
    // during the compile; DeclareParameters stores the result as the parameter's default.
    TfsVariable temp("", type, typeName);
    std::unique_ptr<TfsExpression> e = CompileExpression(*init->Items(0), scope);
    CheckArgument(temp, *e);
    initial = e->ReadValue();
  }
  // BuildArrayBounds has put the array into the item. Without this line the next one would
  // overwrite it with the plain starting value.
  if (array) initial = item->Value();
  item->WriteValue(initial);
  item->SetSourcePos(sourcePos);
  item->SetSourceUnit(unitName_);
  item->SetOnGetVarValue(script_.OnGetVarValue);

  // For a variable the initial value becomes an ordinary assignment in `list`, evaluated when the
  // program gets there and again each time it does, so a routine's local starts afresh on every
  // call.
  if (init && !isParam && list && init->Count() > 0) {
    auto assign =
        std::make_unique<TfsAssignmentStmt>(&scope, PosOf(var, scratch), unitName_);
    auto d = std::make_unique<TfsDesignator>(&scope);
    auto part = std::make_unique<TfsDesignatorItem>();
    // The path is built by hand with the item as its target, since the name is not in the scope
    // yet and could not be looked up.
    part->target = item.get();
    part->sourcePos = sourcePos;
    d->AddPart(std::move(part));
    d->ResolveKind();
    assign->designator = TfsDesignator::Specialise(std::move(d));
    assign->expression = CompileExpression(*init->Items(0), scope);
    CheckArgument(*item, *assign->expression);
    // Follows once both sides are set and their types have been checked.
    assign->PrepareAssignment();
    Finish(std::move(assign), *list);
  }
  return item;
}

// array: {dim}; dim: expr [expr]
void TfsCompiler::BuildArrayBounds(const TfsXMLItem& array, TfsScript& scope,
                                   TfsCustomVariable& item) {
  std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
  for (int i = 0; i < array.Count(); ++i) {
    const TfsXMLItem& dim = *array.Items(i);
    if (ElementOf(dim) != TfsElement::kDim) continue;
    SetErrorPos(dim);
    std::vector<std::int32_t> values;
    for (int k = 0; k < dim.Count(); ++k) {
      if (ElementOf(*dim.Items(k)) == TfsElement::kExpr) {
        // Bounds are evaluated while compiling, so the array's size is fixed from then on,
        // whatever the variables in the expression hold later.
        values.push_back(CompileExpression(*dim.Items(k), scope)->ReadValue().ToInteger());
      }
    }
    if (values.size() >= 2) {
      bounds.emplace_back(values[0], values[1]);
    } else if (values.size() == 1) {
      // A single number is a count: 10 gives the bounds 0 to 9, while the pair 1, 5 is kept as 1
      // to 5.
      bounds.emplace_back(0, values[0] - 1);
    }
  }
  // An array written without bounds gets one dimension with the single index 0.
  if (bounds.empty()) bounds.emplace_back(0, 0);
  item.Value() = Variant::CreateArray(bounds, varVariant);
  // The helper takes over the element type and therefore must be made before SetType turns the
  // item into fvtArray. It gets one Integer parameter, the index, for each dimension.
  auto helper = std::make_unique<TfsArrayHelper>("", item.Type(), item.TypeName());
  for (std::size_t d = 0; d < bounds.size(); ++d) {
    helper->Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  }
  item.SetRefItem(helper.get());
  item.SetType(fvtArray);
  // The scope owns the helper, under an empty name, and the item only points to it. The move comes
  // last because `helper` is null after it.
  scope.AddItem("", std::move(helper));
}

// const: ident expr
void TfsCompiler::DeclareConstant(const TfsXMLItem& c, TfsScript& scope) {
  if (c.Count() < 2) return;
  const std::string_view pos = SetErrorPos(*c.Items(0));
  // The copy is needed because compiling the expression reads further positions.
  const std::string sourcePos(pos);
  std::string scratch;
  const std::string_view name = AttrOf(*c.Items(0), "text", scratch);
  CheckRedeclared(scope, name);
  // The constant takes its type from the expression and its value from evaluating it now, once.
  // Its own name is not in the scope yet at this point.
  std::unique_ptr<TfsExpression> e = CompileExpression(*c.Items(1), scope);
  auto item = std::make_unique<TfsVariable>(name, e->Type(), e->TypeName());
  item->WriteValue(e->ReadValue());
  item->SetReadOnly(true);
  item->SetSourcePos(sourcePos);
  item->SetSourceUnit(unitName_);
  scope.AddItem(name, std::move(item));
}

// procedure: name [parameters] ...; function: name [parameters] type ...
void TfsCompiler::DeclareRoutine(const TfsXMLItem& e, TfsScript& scope) {
  const bool isFunction = ElementOf(e) == TfsElement::kFunction;
  std::string_view name;
  std::string nameScratch;
  std::string typeName;
  // A function without a written type returns a Variant. For a procedure the type is only a
  // filler, as hasResult is false.
  TfsVarType type = isFunction ? fvtVariant : fvtInt;
  for (int i = 0; i < e.Count(); ++i) {
    const TfsXMLItem& child = *e.Items(i);
    const TfsElement kind = ElementOf(child);
    if (kind == TfsElement::kName && name.empty()) {
      SetErrorPos(child);
      name = AttrOf(child, "text", nameScratch);
      CheckRedeclared(scope, name);
    } else if (kind == TfsElement::kType && isFunction) {
      SetErrorPos(child);
      std::string scratch;
      typeName = AttrOf(child, "text", scratch);
      type = ResolveType(typeName, scope);
    }
  }
  if (name.empty()) return;
  // Tested after ResolveType, so a type name that the maps turn into "void" also makes a function
  // without a result.
  const bool hasResult = isFunction && !SameText(typeName, "void");
  auto routine = std::make_unique<TfsProcVariable>(name, hasResult, &scope, typeName, type);
  std::string scratch;
  routine->SetSourcePos(PosOf(e, scratch));
  routine->SetSourceUnit(unitName_);
  TfsProcVariable* raw = routine.get();
  scope.AddItem(name, std::move(routine));
  // A second pass, because a function's type follows its parameters in the tree, and the routine,
  // whose scope the parameters are declared in, can be created only when the type is known.
  for (int i = 0; i < e.Count(); ++i) {
    if (ElementOf(*e.Items(i)) == TfsElement::kParameters) DeclareParameters(*e.Items(i), *raw);
  }
}

// parameters: {[varparams] var}
void TfsCompiler::DeclareParameters(const TfsXMLItem& params, TfsProcVariable& routine) {
  bool byRef = false;
  for (int i = 0; i < params.Count(); ++i) {
    const TfsXMLItem& group = *params.Items(i);
    const TfsElement kind = ElementOf(group);
    if (kind == TfsElement::kVarParams) {
      // The mark holds for the next group only. With varparams, var (a, b), var (c), the first two
      // are passed by reference and c by value; the `continue` keeps the reset at the loop's end
      // from undoing it at once.
      byRef = true;
      continue;
    }
    if (kind != TfsElement::kVar) continue;
    for (int k = 0; k < group.Count(); ++k) {
      const TfsXMLItem& child = *group.Items(k);
      SetErrorPos(child);
      if (ElementOf(child) != TfsElement::kIdent) continue;
      std::string scratch;
      const std::string_view paramName = AttrOf(child, "text", scratch);
      // Checked in the routine's own scope, where two parameters of one name collide.
      CheckRedeclared(routine.Prog(), paramName);
      std::unique_ptr<TfsCustomVariable> p =
          DeclareScriptVariable(group, routine.Prog(), byRef, true, nullptr, paramName);
      // The cast holds because DeclareScriptVariable was called with isParam true.
      auto* param = static_cast<TfsParamItem*>(p.release());
      param->SetDefValue(param->Value());
      routine.AddParam(std::unique_ptr<TfsParamItem>(param));
    }
    byRef = false;
  }
}

void TfsCompiler::CompileRoutineBody(const TfsXMLItem& e, TfsScript& scope) {
  // Before anything can fail: a deferred body is built before the element
  // can go (Consume).
  parser_.CompleteElement(e);
  int at = FindChild(e, TfsElement::kName);
  if (at < 0) return;
  std::string scratch;
  // DeclareRoutines has put the routine into the scope already; it is found again by name. If the
  // name leads to something that is no routine, the body is left out.
  auto* routine =
      ObjectCast<TfsProcVariable>(FindVariable(scope, AttrOf(*e.Items(at), "text", scratch)));
  if (!routine) return;
  CompileProgram(e, routine->Prog());
}


// uses unit="name": the unit's program
void TfsCompiler::CompileUses(const TfsXMLItem& uses, TfsScript& scope) {
  const std::string saved = unitName_;
  // Set before anything of the unit is compiled, so that its items, statements and recorded lines
  // carry its name.
  unitName_ = uses.Prop("unit");
  std::string text;
  if (script_.OnGetILUnit) script_.OnGetILUnit(script_, unitName_, text);
  // Text from the host is a syntax tree in XML and takes precedence. When it is empty, the unit's
  // trees are the children of the `uses` element. Either way the unit's declarations go into the
  // scope that uses it.
  if (!text.empty()) {
    TfsXMLDocument unit;
    TMemoryStream stream(text);
    unit.LoadFromStream(stream);
    CompileProgram(*unit.Root(), scope);
  } else {
    for (int i = 0; i < uses.Count(); ++i) CompileProgram(*uses.Items(i), scope);
  }
  // Deliberately reached only on success: when an exception passes through, unitName_ keeps naming
  // the unit that failed, and CompileSyntaxTree reports it. Restoring it during unwinding would
  // blame the error on the user of the unit.
  unitName_ = saved;
}

// ---- lookups ----------------------------------------------------------------------

TfsCustomVariable* TfsCompiler::FindVariable(TfsScript& scope, std::string_view name) {
  if (TfsCustomVariable* item = scope.FindItem(name)) return item;
  if (needDeclare_) Fail(std::string(msg::kUndeclaredIdentifier) + Quoted(name));
  // Where declarations are not required, the first use of an unknown name creates a Variant in the
  // scope of that use, so one first used in a routine belongs to the routine.
  auto v = std::make_unique<TfsVariable>(name, fvtVariant, "");
  TfsVariable* raw = v.get();
  scope.AddItem(name, std::move(v));
  return raw;
}

TfsClassVariable* TfsCompiler::FindClass(std::string_view name) {
  // Classes are looked up in the script being compiled, not in the scope of the declaration. The
  // result is never null, as a miss throws.
  TfsClassVariable* cls = script_.FindClassItem(name);
  if (!cls) Fail(std::string(msg::kUnknownType) + Quoted(name));
  return cls;
}

void TfsCompiler::CheckArgument(const TfsCustomVariable& param, const TfsCustomVariable& arg) {
  // The order matters: `param` is the side that receives the value, and the message names its type
  // first.
  if (!AssignmentCompatible(param, arg, script_)) {
    Fail(std::string(msg::kIncompatibleTypes) + ": '" + param.DisplayTypeName() + "', '" +
         arg.DisplayTypeName() + "'");
  }
}

}  // namespace kx
