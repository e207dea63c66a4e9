// The syntax-tree compiler: the program, its units, declarations of
// variables, constants and routines.
#include "engine/front/fs_ilcompiler.h"

#include "engine/front/fs_ilcompiler_messages.h"
#include "engine/front/fs_xml.h"
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_itools.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"

namespace kx {

namespace msg = fs_compile_msg;

namespace {

// The "types" child of `e`, looked for from the end, where the parser
// puts it; null when there is none.
const TfsXMLItem* TypesChild(const TfsXMLItem* e) {
  // A null element gives null, so ResolveType can pass a document root on without testing it.
  if (!e) return nullptr;
  for (int i = e->Count(); i-- > 0;) {
    if (SameText(e->Items(i)->Name, "types")) return e->Items(i);
  }
  return nullptr;
}


// Builds a designator again from its kept syntax when a late-bound path
// is first used.
std::unique_ptr<TfsDesignator> LateBind(const TfsXMLItem& syntax, TfsScript& program) {
  // Parser and compiler live only for this call. Both are set up on the root script, while
  // program, the scope the path belongs to, goes to BuildDesignator.
  TfsILParser parser(program.Root());
  TfsCompiler compiler(parser, program.Root());
  return compiler.BuildDesignator(syntax, program, 0);
}

}  // namespace

// Without a script on the host this returns silently. The parser keeps the compiler in compiler_
// after the call; raw is taken first because the move leaves the local pointer empty.
void TfsILParser::CompileSyntaxTree() {
  TfsScript* script = host_.Script();
  if (!script) return;
  auto compiler = std::make_unique<TfsCompiler>(*this, *script);
  TfsCompiler* raw = compiler.get();
  compiler_ = std::move(compiler);
  raw->CompileSyntaxTree();
}

TfsCompiler::TfsCompiler(TfsILParser& parser, TfsScript& script)
    : parser_(parser), script_(script), needDeclare_(parser.NeedDeclare()) {}

// The exception unwinds to CompileSyntaxTree, which reports it at errorPos_. Whatever may fail
// therefore needs a SetErrorPos call before it.
void TfsCompiler::Fail(const std::string& message) const { throw Exception(message); }

// An element without a position leaves errorPos_ at the last known one, so an error is still
// reported near its source. The result is the element's own position and may be empty.
std::string TfsCompiler::SetErrorPos(const TfsXMLItem& e) {
  std::string pos = e.Prop("pos");
  if (!pos.empty()) errorPos_ = pos;
  return pos;
}

// program: the tree's root element
void TfsCompiler::CompileSyntaxTree() {
  TfsDesignator::SetLateBinder(&LateBind);
  // A run that ended in an exception can leave these set, since CompileUses puts unitName_ back
  // only on a normal return.
  withList_.clear();
  script_.ErrorUnitName.clear();
  unitName_.clear();
  try {
    CompileProgram(*parser_.SyntaxTree().Root(), script_);
    script_.ErrorLocation.clear();
  } catch (const Exception& e) {
    script_.ErrorText = e.what();
    script_.ErrorLocation = errorPos_;
    // unitName_ still names the unit that failed, because the exception skipped the line in
    // CompileUses that restores it.
    script_.ErrorUnitName = unitName_;
  }
}

// program | procedure | function: declarations, routines, compoundstmt
void TfsCompiler::CompileProgram(const TfsXMLItem& program, TfsScript& scope) {
  // Programs nest: routine bodies and used units come back into CompileProgram. The destructor
  // puts the outer root and types back on an exception too, so type names after a nested program
  // are mapped by the outer one's table again.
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
  programTypes_ = TypesChild(&program);
  // Routines are declared in a pass of their own before any statement is compiled, so a call may
  // stand above the routine it names. CompileRoutineBody relies on finding them in the scope.
  DeclareRoutines(program, scope);
  CompileStatements(program, scope, scope.MainBlock());
}

// Goes down into compound statements only. Routines nested in another routine are declared when
// that routine's body reaches CompileProgram with its own scope.
void TfsCompiler::DeclareRoutines(const TfsXMLItem& parent, TfsScript& scope) {
  for (int i = 0; i < parent.Count(); ++i) {
    const TfsXMLItem& child = *parent.Items(i);
    std::string name = NameOf(child);
    if (name == "procedure" || name == "function") {
      DeclareRoutine(child, scope);
    } else if (name == "compoundstmt") {
      DeclareRoutines(child, scope);
    }
  }
}

void TfsCompiler::CompileStatements(const TfsXMLItem& parent, TfsScript& scope,
                                    TfsStatement& list) {
  for (int i = 0; i < parent.Count(); ++i) CompileStatement(*parent.Items(i), scope, list);
}

// Picks the handler by element name. A name without a branch is passed over without an error,
// which matters because the children of a routine element, such as "name" and "parameters", come
// through here as well.
void TfsCompiler::CompileStatement(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  const std::string name = NameOf(e);
  const std::string pos = SetErrorPos(e);
  if (name == "assignstmt") {
    CompileAssign(e, scope, list);
  } else if (name == "callstmt") {
    CompileCall(e, scope, list);
  } else if (name == "ifstmt") {
    CompileIf(e, scope, list);
  } else if (name == "casestmt") {
    CompileCase(e, scope, list);
  } else if (name == "forstmt") {
    CompileFor(e, scope, list);
  } else if (name == "whilestmt") {
    CompileWhile(e, scope, list);
  } else if (name == "repeatstmt") {
    CompileRepeat(e, scope, list);
  } else if (name == "trystmt") {
    CompileTry(e, scope, list);
  } else if (name == "break") {
    Finish(std::make_unique<TfsBreakStmt>(&scope, pos, unitName_), list);
  } else if (name == "continue") {
    Finish(std::make_unique<TfsContinueStmt>(&scope, pos, unitName_), list);
  } else if (name == "exit") {
    Finish(std::make_unique<TfsExitStmt>(&scope, pos, unitName_), list);
  } else if (name == "with") {
    CompileWith(e, scope, list);
  } else if (name == "compoundstmt") {
    CompileStatements(e, scope, list);
  } else if (name == "var") {
    DeclareVariables(e, scope, list);
  } else if (name == "const") {
    DeclareConstant(e, scope);
  } else if (name == "procedure" || name == "function") {
    CompileRoutineBody(e, scope);
  } else if (name == "uses") {
    CompileUses(e, scope);
  }
}

void TfsCompiler::Finish(std::unique_ptr<TfsStatement> statement, TfsStatement& list) {
  // The position has to be read before the move, which leaves statement empty.
  std::string pos = statement->SourcePos();
  list.Add(std::move(statement));
  script_.RecordExecutableLine(unitName_, pos);
}

// ---- declarations ----------------------------------------------------------------

void TfsCompiler::CheckRedeclared(const TfsScript& scope, const std::string& name) {
  if (scope.FindOwnItem(name)) Fail(msg::kIdentRedeclared + ("'" + name + "'"));
}

// Rewrites typeName in place when a types table has an entry for it: an entry named "int" with
// type="Integer" turns "int" into "Integer". The mapped name is not mapped again, and a name found
// in neither table is resolved as written.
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
  // Looked up on first use and kept for later calls; the grammar's table serves all programs,
  // unlike programTypes_.
  if (!grammarTypes_) grammarTypes_ = TypesChild(parser_.GrammarDocument().Root());
  // The program's own table comes first; the grammar's is asked only when the first has no match.
  if (!mapped(programTypes_)) mapped(grammarTypes_);
  TfsVarType type = TypeOfName(typeName, scope);
  // Called for its failure alone: a name that is no known class ends the compile here.
  if (type == fvtClass) FindClass(typeName);
  return type;
}

// var: ident {ident} [array] type [init]
void TfsCompiler::DeclareVariables(const TfsXMLItem& var, TfsScript& scope, TfsStatement& list) {
  for (int i = 0; i < var.Count(); ++i) {
    const TfsXMLItem& child = *var.Items(i);
    SetErrorPos(child);
    if (NameOf(child) != "ident") continue;
    std::string name = child.Prop("text");
    CheckRedeclared(scope, name);
    // The variable enters the scope only after it is complete, so its bounds and initial value are
    // compiled before its own name can be found there.
    std::unique_ptr<TfsCustomVariable> item =
        DeclareScriptVariable(var, scope, false, false, &list, name);
    scope.AddItem(name, std::move(item));
  }
}

// Builds one variable or parameter from the whole var element and picks out what belongs to name.
// The caller owns the result and adds it to a scope or a routine. Parameters pass a null list, as
// their default is a value and not a statement.
std::unique_ptr<TfsCustomVariable> TfsCompiler::DeclareScriptVariable(
    const TfsXMLItem& var, TfsScript& scope, bool byRef, bool isParam, TfsStatement* list,
    const std::string& name) {
  // The caller has set errorPos_ to the identifier; it is saved here because the type and the
  // bounds move it on.
  const std::string sourcePos = errorPos_;
  std::string typeName = "Variant";
  bool typeFirst = false;
  if (int t = var.Find("type"); t >= 0) {
    typeName = var.Items(t)->Prop("text");
    SetErrorPos(*var.Items(t));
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
  while (at < var.Count() && !SameText(var.Items(at)->Prop("text"), name)) ++at;
  const TfsXMLItem* init = nullptr;
  const TfsXMLItem* array = nullptr;
  for (int i = at + 1; i < var.Count(); ++i) {
    const TfsXMLItem& child = *var.Items(i);
    const std::string childName = NameOf(child);
    // With the type in front, each name has its own bounds and value. For the children type, a,
    // array, b, init, the scan for a takes the array and stops at b, and the scan for b takes only
    // the init. With the type behind, the scan runs on past the other names.
    if (typeFirst && childName == "ident") break;
    if (childName == "array") array = &child;
    if (childName == "init") init = &child;
  }

  std::unique_ptr<TfsCustomVariable> item;
  if (isParam) {
    item = std::make_unique<TfsParamItem>(name, byRef, init != nullptr, typeName, type);
  } else if (type == fvtChar || type == fvtString) {
    item = std::make_unique<TfsStringVariable>(name, type, typeName);
  } else {
    item = std::make_unique<TfsVariable>(name, type, typeName);
  }
  if (array) BuildArrayBounds(*array, scope, *item);
  if (init && isParam && init->Count() > 0) {
    // The nameless variable only lends its type to the check. A parameter's default is evaluated
    // now, at compile time, and stored as a value.
    TfsVariable temp("", type, typeName);
    std::unique_ptr<TfsExpression> e = CompileExpression(*init->Items(0), scope);
    CheckArgument(temp, *e);
    initial = e->ReadValue();
  }
  // BuildArrayBounds has put the array into the item. Reading it back keeps the write below from
  // replacing it with a scalar.
  if (array) initial = item->Value();
  item->WriteValue(initial);
  item->SetSourcePos(sourcePos);
  item->SetSourceUnit(unitName_);
  item->SetOnGetVarValue(script_.OnGetVarValue);

  // A variable's initial value becomes an assignment in the statement list, so it is evaluated
  // when the script runs and may depend on earlier statements.
  if (init && !isParam && list && init->Count() > 0) {
    auto assign = std::make_unique<TfsAssignmentStmt>(&scope, var.Prop("pos"), unitName_);
    auto d = std::make_unique<TfsDesignator>(&scope);
    auto part = std::make_unique<TfsDesignatorItem>();
    // The designator is put together by hand because the item is not in the scope yet. The plain
    // pointer stays good when the caller moves the unique_ptr, as the object itself stays where it
    // is.
    part->target = item.get();
    part->sourcePos = sourcePos;
    d->AddPart(std::move(part));
    d->ResolveKind();
    assign->designator = TfsDesignator::Specialise(std::move(d));
    assign->expression = CompileExpression(*init->Items(0), scope);
    CheckArgument(*item, *assign->expression);
    assign->PrepareAssignment();
    Finish(std::move(assign), *list);
  }
  return item;
}

// array: {dim}; dim: expr [expr]
void TfsCompiler::BuildArrayBounds(const TfsXMLItem& array, TfsScript& scope,
                                   TfsCustomVariable& item) {
  // Bounds are computed at compile time. A dim with two expressions is low and high, so 1 and 5
  // give 1..5; a single one is a length, so 10 gives 0..9. A dim without expressions adds no
  // dimension.
  std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
  for (int i = 0; i < array.Count(); ++i) {
    const TfsXMLItem& dim = *array.Items(i);
    if (NameOf(dim) != "dim") continue;
    SetErrorPos(dim);
    std::vector<std::int32_t> values;
    for (int k = 0; k < dim.Count(); ++k) {
      if (NameOf(*dim.Items(k)) == "expr") {
        values.push_back(CompileExpression(*dim.Items(k), scope)->ReadValue().ToInteger());
      }
    }
    if (values.size() >= 2) {
      bounds.emplace_back(values[0], values[1]);
    } else if (values.size() == 1) {
      bounds.emplace_back(0, values[0] - 1);
    }
  }
  // An array without any dimension gets a single element, 0..0.
  if (bounds.empty()) bounds.emplace_back(0, 0);
  item.Value() = Variant::CreateArray(bounds, varVariant);
  // The helper has one Integer parameter per dimension and takes the element type from the item,
  // so it must be made before SetType turns the item into fvtArray.
  auto helper = std::make_unique<TfsArrayHelper>("", item.Type(), item.TypeName());
  for (std::size_t d = 0; d < bounds.size(); ++d) {
    helper->Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  }
  item.SetRefItem(helper.get());
  item.SetType(fvtArray);
  // The scope takes ownership of the helper, while the item refers to it by plain pointer.
  scope.AddItem("", std::move(helper));
}

// const: ident expr
void TfsCompiler::DeclareConstant(const TfsXMLItem& c, TfsScript& scope) {
  if (c.Count() < 2) return;
  SetErrorPos(*c.Items(0));
  std::string name = c.Items(0)->Prop("text");
  CheckRedeclared(scope, name);
  // The constant takes its type from the expression, whose value is read once, here. It is written
  // before the item becomes read only.
  std::unique_ptr<TfsExpression> e = CompileExpression(*c.Items(1), scope);
  auto item = std::make_unique<TfsVariable>(name, e->Type(), e->TypeName());
  item->WriteValue(e->ReadValue());
  item->SetReadOnly(true);
  item->SetSourcePos(c.Items(0)->Prop("pos"));
  item->SetSourceUnit(unitName_);
  scope.AddItem(name, std::move(item));
}

// procedure: name [parameters] ...; function: name [parameters] type ...
void TfsCompiler::DeclareRoutine(const TfsXMLItem& e, TfsScript& scope) {
  const bool isFunction = NameOf(e) == "function";
  std::string name;
  std::string typeName;
  // A function without a type returns a Variant. The type of a procedure is only a filler, since
  // hasResult is false for it, as it is for a function declared "void".
  TfsVarType type = isFunction ? fvtVariant : fvtInt;
  for (int i = 0; i < e.Count(); ++i) {
    const TfsXMLItem& child = *e.Items(i);
    const std::string childName = NameOf(child);
    if (childName == "name" && name.empty()) {
      SetErrorPos(child);
      name = child.Prop("text");
      CheckRedeclared(scope, name);
    } else if (childName == "type" && isFunction) {
      SetErrorPos(child);
      typeName = child.Prop("text");
      type = ResolveType(typeName, scope);
    }
  }
  if (name.empty()) return;
  const bool hasResult = isFunction && !SameText(typeName, "void");
  auto routine = std::make_unique<TfsProcVariable>(name, hasResult, &scope, typeName, type);
  routine->SetSourcePos(e.Prop("pos"));
  routine->SetSourceUnit(unitName_);
  // The scope owns the routine from the next line on. Parameters need the routine to exist, so
  // they wait for a second walk over the children.
  TfsProcVariable* raw = routine.get();
  scope.AddItem(name, std::move(routine));
  for (int i = 0; i < e.Count(); ++i) {
    if (NameOf(*e.Items(i)) == "parameters") DeclareParameters(*e.Items(i), *raw);
  }
}

// parameters: {[varparams] var}
void TfsCompiler::DeclareParameters(const TfsXMLItem& params, TfsProcVariable& routine) {
  // Holds for the next var group only and is cleared after it. The children varparams, var (a, b),
  // var (c) make a and b by reference and c by value.
  bool byRef = false;
  for (int i = 0; i < params.Count(); ++i) {
    const TfsXMLItem& group = *params.Items(i);
    const std::string name = NameOf(group);
    if (name == "varparams") {
      byRef = true;
      continue;
    }
    if (name != "var") continue;
    for (int k = 0; k < group.Count(); ++k) {
      const TfsXMLItem& child = *group.Items(k);
      SetErrorPos(child);
      if (NameOf(child) != "ident") continue;
      std::string paramName = child.Prop("text");
      CheckRedeclared(routine.Prog(), paramName);
      std::unique_ptr<TfsCustomVariable> p =
          DeclareScriptVariable(group, routine.Prog(), byRef, true, nullptr, paramName);
      // The cast holds because isParam is true in the call above, and DeclareScriptVariable then
      // creates a TfsParamItem.
      auto* param = static_cast<TfsParamItem*>(p.release());
      param->SetDefValue(param->Value());
      routine.AddParam(std::unique_ptr<TfsParamItem>(param));
    }
    byRef = false;
  }
}

void TfsCompiler::CompileRoutineBody(const TfsXMLItem& e, TfsScript& scope) {
  int at = e.Find("name");
  if (at < 0) return;
  // Finds the routine that DeclareRoutines added earlier. If the name stands for something other
  // than a routine, the cast gives null and the body is skipped.
  auto* routine = dynamic_cast<TfsProcVariable*>(FindVariable(scope, e.Items(at)->Prop("text")));
  if (!routine) return;
  CompileProgram(e, routine->Prog());
}

// uses unit="name": the unit's program
void TfsCompiler::CompileUses(const TfsXMLItem& uses, TfsScript& scope) {
  const std::string saved = unitName_;
  unitName_ = uses.Prop("unit");
  std::string text;
  // The host may supply the unit's tree as text, which then takes the place of the children of the
  // clause. Either way the unit is compiled into the scope that uses it, so its declarations land
  // there.
  if (script_.OnGetILUnit) script_.OnGetILUnit(script_, unitName_, text);
  if (!text.empty()) {
    TfsXMLDocument unit;
    TMemoryStream stream(text);
    unit.LoadFromStream(stream);
    CompileProgram(*unit.Root(), scope);
  } else {
    for (int i = 0; i < uses.Count(); ++i) CompileProgram(*uses.Items(i), scope);
  }
  unitName_ = saved;
}

// ---- lookups ----------------------------------------------------------------------

TfsCustomVariable* TfsCompiler::FindVariable(TfsScript& scope, const std::string& name) {
  if (TfsCustomVariable* item = scope.FindItem(name)) return item;
  // When declarations are not required, an unknown name becomes a Variant in the current scope at
  // first use, and later lookups find that same item.
  if (needDeclare_) Fail(msg::kUndeclaredIdentifier + ("'" + name + "'"));
  auto v = std::make_unique<TfsVariable>(name, fvtVariant, "");
  TfsVariable* raw = v.get();
  scope.AddItem(name, std::move(v));
  return raw;
}

// Searches the script being compiled, not the current scope. The result is not null, since a
// missing class ends in Fail.
TfsClassVariable* TfsCompiler::FindClass(const std::string& name) {
  TfsClassVariable* cls = script_.FindClassItem(name);
  if (!cls) Fail(msg::kUnknownType + ("'" + name + "'"));
  return cls;
}

// The message names the target's type first and the argument's second, and the error lands at the
// last position set.
void TfsCompiler::CheckArgument(const TfsCustomVariable& param, const TfsCustomVariable& arg) {
  if (!AssignmentCompatible(param, arg, script_)) {
    Fail(std::string(msg::kIncompatibleTypes) + ": '" + param.DisplayTypeName() + "', '" +
         arg.DisplayTypeName() + "'");
  }
}

}  // namespace kx
