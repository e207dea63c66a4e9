// The syntax-tree compiler: turns the tree that TfsILParser built into the
// items, statements, expressions and designators of a TfsScript, making
// every compile-time check on the way. The first failure is an exception
// whose message and position (the last element position taken) land in
// the script's error fields.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/front/fs_iilparser.h"
#include "engine/compiler/fs_ilcompiler_tree.h"
#include "engine/front/fs_xml.h"
#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "platform/text/ansi.h"
#include "engine/runtime/fs_ishorttext.h"
#include "engine/runtime/fs_istatements.h"
#include "engine/runtime/fs_itreecompiler.h"

namespace kx {

// Compiles the parser's syntax tree into `script` (the global scope); the
// outcome is in the script's error fields. The tree is consumed: each
// routine's elements are destroyed once the routine is compiled.
void CompileSyntaxTree(TfsILParser& parser, TfsScript& script);

// What a compile lets the parser build later (TfsILParser::SetDeferral):
// the body of every routine of the main text, behind its name, parameters
// and result type. Pass one declares the routines from those alone, and
// each body is built when it is compiled and goes when it is compiled, so
// that the script's whole tree never exists at once.
const TfsTreeDeferral& RoutineBodyDeferral();

// The compiler as the script object sees it (TfsScript::SetTreeCompiler).
class TfsSyntaxTreeCompiler final : public TfsTreeCompiler {
 public:
  void CompileSyntaxTree(TfsILParser& parser, TfsScript& script) const override;
  std::unique_ptr<TfsDesignator> BindLate(const TfsXMLItem& syntax,
                                          TfsScript& program) const override;
  std::unique_ptr<TfsDesignator> BindLateTail(const std::shared_ptr<TfsXMLItem>& syntax,
                                              TfsScript& program, int from,
                                              TfsDesignator& head) const override;
};
// One instance for every script; it holds no state.
const TfsTreeCompiler& SyntaxTreeCompiler();

// The state of one compile: the with list, the error position, the program
// being compiled. Late binding makes a short-lived one of its own.
class TfsCompiler {
 public:
  TfsCompiler(TfsILParser& parser, TfsScript& script);

  void CompileSyntaxTree();
  std::unique_ptr<TfsExpression> CompileExpression(const TfsXMLItem& expr, TfsScript& scope);
  std::unique_ptr<TfsSetExpression> CompileSet(const TfsXMLItem& set, TfsScript& scope);
  std::unique_ptr<TfsDesignator> BuildDesignator(const TfsXMLItem& dsgn, TfsScript& scope,
                                                 int mode = 0);
  // Late binding, while the script runs: the rest of a path after `head`
  // (whose stored value is fresh), from syntax child `from` on.
  std::unique_ptr<TfsDesignator> BuildLateTail(const std::shared_ptr<TfsXMLItem>& dsgn,
                                               TfsScript& scope, int from, TfsDesignator& head);
  // Marks this compiler as one that binds late: a path that still meets
  // Null, nil or Empty is then a run-time error instead of being deferred.
  void SetBindingLate() { bindingLate_ = true; }

 private:
  // ---- program and declarations (fs_ilcompiler.cpp) ----
  void CompileProgram(const TfsXMLItem& program, TfsScript& scope);
  void DeclareRoutines(const TfsXMLItem& parent, TfsScript& scope);
  void CompileStatements(const TfsXMLItem& parent, TfsScript& scope, TfsStatement& list);
  // Returns the kind of element it compiled.
  TfsElement CompileStatement(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void DeclareVariables(const TfsXMLItem& var, TfsScript& scope, TfsStatement& list);
  std::unique_ptr<TfsCustomVariable> DeclareScriptVariable(const TfsXMLItem& var, TfsScript& scope,
                                                           bool byRef, bool isParam,
                                                           TfsStatement* list,
                                                           std::string_view name);
  void BuildArrayBounds(const TfsXMLItem& array, TfsScript& scope, TfsCustomVariable& item);
  void DeclareConstant(const TfsXMLItem& c, TfsScript& scope);
  void DeclareRoutine(const TfsXMLItem& e, TfsScript& scope);
  void DeclareParameters(const TfsXMLItem& params, TfsProcVariable& routine);
  void CompileRoutineBody(const TfsXMLItem& e, TfsScript& scope);
  void Consume(const TfsXMLItem& parent, int index);
  void CompileUses(const TfsXMLItem& uses, TfsScript& scope);
  TfsVarType ResolveType(std::string& typeName, TfsScript& scope);
  void CheckRedeclared(const TfsScript& scope, std::string_view name);

  // ---- statements (fs_ilcompiler_stmt.cpp) ----
  void CompileAssign(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileCall(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileIf(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileCase(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileFor(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileWhile(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileRepeat(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileTry(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void CompileWith(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list);
  void Finish(std::unique_ptr<TfsStatement> statement, TfsStatement& list);

  // ---- designators (fs_ilcompiler_dsgn.cpp) ----
  void PushChildren(const TfsXMLItem& expr, TfsScript& scope, TfsExpression& out);
  bool ResolveWith(std::string_view name, TfsDesignator& d, const TfsXMLItem& dsgn,
                   TfsScript& scope, bool& lateBound);
  void BuildAutomationParts(TfsDesignator& d, const TfsXMLItem& dsgn, int from, TfsScript& scope);
  void CheckParts(TfsDesignator& d, TfsScript& scope);
  std::unique_ptr<TfsDesignator> BuildPath(const TfsXMLItem& dsgn, TfsScript& scope,
                                           std::unique_ptr<TfsDesignator> d, int from);
  std::unique_ptr<TfsDesignator> DeferTail(std::unique_ptr<TfsDesignator> d,
                                           const TfsXMLItem& dsgn, int from, TfsScript& scope);
  bool HasValueNow(const TfsCustomVariable& item) const;
  [[noreturn]] void FailOnNothing(const Variant& value, std::string_view member) const;
  TfsCustomVariable* OwnedComponent(TfsCustomVariable& owner, std::string_view name,
                                    TfsScript& scope);

 public:
  // ---- lookups and checks, also used by late binding ----
  TfsCustomVariable* FindVariable(TfsScript& scope, std::string_view name);
  TfsClassVariable* FindClass(std::string_view name);
  void CheckArgument(const TfsCustomVariable& param, const TfsCustomVariable& arg);
  // The one place where a compile error is raised.
  [[noreturn]] void Fail(std::string_view message) const;
  // Takes e's position as the error position when it has one; returns it
  // (a view that lasts until the next call).
  std::string_view SetErrorPos(const TfsXMLItem& e);
  // SetErrorPos that also gives the element's text, read in the same pass.
  TfsPosText SetErrorPosAndText(const TfsXMLItem& e, std::string& textScratch);

 private:
  TfsILParser& parser_;
  TfsScript& script_;
  TfsShortText errorPos_;  // set for nearly every element read: kept in place
  std::string posScratch_;  // for SetErrorPos
  std::string unitName_;
  const TfsXMLItem* programRoot_ = nullptr;
  const TfsXMLItem* programTypes_ = nullptr;  // its "types" child, if any
  const TfsXMLItem* grammarTypes_ = nullptr;
  struct WithEntry {
    std::string name;
    TfsWithStmt* statement;
  };
  std::vector<WithEntry> withList_;
  bool needDeclare_;
  bool bindingLate_ = false;
  const TfsDesignator* lateHead_ = nullptr;  // not owned; see BuildLateTail
  std::shared_ptr<TfsXMLItem> lateSyntax_;    // the kept syntax BuildLateTail works on
};

}  // namespace kx
