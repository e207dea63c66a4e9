// TfsScript: one scope of a script program, and the script object through
// which a host uses the engine. The global scope is the script a host
// creates; every script routine owns a further TfsScript, its local scope,
// whose ParentScript is the scope that declared it.
//
// A scope holds its items in the order they were entered, under their
// upper-case names, with duplicates: a lookup finds the entry of that name
// entered last. Lookups happen while compiling (a hash index finds names
// in the large global scope); running code holds direct pointers to its
// items.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/front/fs_iilparser_host.h"
#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/fs_iitems.h"
#include "engine/runtime/fs_iname.h"
#include "engine/runtime/fs_iobject.h"
#include "platform/classes/component.h"
#include "platform/classes/string_list.h"
#include "platform/variant/variant.h"

namespace kx {

class ClassDesc;
class TObject;
class TStream;
class TfsTreeCompiler;

// Told of every statement about to run: (sender, unit name, position).
using TfsRunLineEvent =
    std::function<void(TfsScript& sender, const std::string& unitName, const std::string& pos)>;

// The parser host part carries the three error fields (ErrorText,
// ErrorLocation, ErrorUnitName), the include paths and OnGetUnit.
class TfsScript : public TfsObject, public TfsParserHost {
 public:
  // A global scope when `parent` is null, else a routine's local scope.
  explicit TfsScript(TfsScript* parent = nullptr);
  ~TfsScript() override;

  // ---- items ------------------------------------------------------------
  // Enters an owned object under `name` (which may be empty). An item
  // takes the scope's current added-by state as its tag.
  void AddItem(std::string_view name, std::unique_ptr<TfsObject> object);
  // Enters an item the scope does not own (a routine's parameters, which
  // its entries own).
  void AddItemLink(std::string_view name, TfsCustomVariable* item);
  // Unlinks `object` without freeing it; hands back ownership when the
  // scope owned it. Does nothing when the scope does not hold it.
  std::unique_ptr<TfsObject> RemoveItem(const TfsObject* object);

  // The item entered last under `name` in this scope; module instances and
  // other objects that are not items are never returned.
  TfsCustomVariable* FindOwnItem(std::string_view name) const;
  // FindOwnItem here, then in each ParentScript, nearest first.
  TfsCustomVariable* FindItem(std::string_view name) const;
  // FindItem, kept only when it is a registered class.
  TfsClassVariable* FindClassItem(std::string_view name) const;

  // The entries in the order they were entered.
  std::size_t ItemCount() const { return items_.size(); }
  TfsObject* ItemObject(std::size_t i) const { return items_[i].object; }
  TfsCustomVariable* ItemAt(std::size_t i) const { return items_[i].item; }
  const std::string& ItemKey(std::size_t i) const { return items_[i].key; }

  // The TfsVariable and TfsParamItem items of this scope, in item order:
  // what a recursive call saves and restores.
  const std::vector<TfsCustomVariable*>& LocalValueItems() const {
    return localValuesValid_ ? localValues_ : CollectLocalValueItems();
  }

  // ---- scope state --------------------------------------------------------
  TfsScript* ParentScript() const { return parent_; }
  TfsScript& Root() const { return *root_; }
  std::intptr_t AddedByState() const { return addedBy_; }
  void SetAddedByState(std::intptr_t state) { addedBy_ = state; }

  bool BreakFlag() const { return (controlFlags_ & kBreakFlag) != 0; }
  bool ContinueFlag() const { return (controlFlags_ & kContinueFlag) != 0; }
  bool ExitFlag() const { return (controlFlags_ & kExitFlag) != 0; }
  // Break, continue or exit: the test after every statement of a list.
  bool AnyControlFlag() const { return controlFlags_ != 0; }
  void SetBreakFlag(bool v) { SetControlFlag(kBreakFlag, v); }
  void SetContinueFlag(bool v) { SetControlFlag(kContinueFlag, v); }
  void SetExitFlag(bool v) { SetControlFlag(kExitFlag, v); }
  bool IsRunning() const { return running_; }
  void SetRunning(bool v) { running_ = v; }
  bool IsMainProg() const { return mainProg_; }
  void SetMainProg(bool v) { mainProg_ = v; }

  TfsStatement& MainBlock() { return *mainBlock_; }

  // ---- running --------------------------------------------------------------
  // Performs the main block: exit cleared, running and main-program set;
  // exit and running cleared again whatever happens.
  void RunMain();
  // From this scope up the parents, the first OnRunLine handler is told.
  // Also where a stop request takes effect.
  void NotifyRunLine(std::string_view unitName, std::string_view pos) {
    if (!RunLineWanted()) [[likely]] return;
    CheckStop();
    for (TfsScript* s = this; s; s = s->parent_) {
      if (s->onRunLine_) {
        s->onRunLine_(*this, std::string(unitName), std::string(pos));
        return;
      }
    }
  }
  // Whether NotifyRunLine has anything to do. Nearly always nobody listens
  // and no stop is pending: one test on the global scope instead of a walk
  // up the parents per statement.
  bool RunLineWanted() const { return root_->runLineState_.load(std::memory_order_relaxed) != 0; }
  // Asks the running program, from any thread, to end at its next
  // statement; the error it ends with passes every try/except.
  void RequestStop() { root_->runLineState_.fetch_or(kStopRequested); }
  // Raises the stop error when a stop was requested; loops call it on
  // every pass, so even an empty loop body can be stopped.
  void CheckStop() const {
    if (root_->runLineState_.load(std::memory_order_relaxed) & kStopRequested) [[unlikely]] ThrowStopped();
  }
  void ClearStopRequest() { root_->runLineState_.fetch_and(~kStopRequested); }
  bool StopRequested() const { return (root_->runLineState_.load() & kStopRequested) != 0; }

  // Bookkeeping of running calls, kept in the global scope: one script
  // object runs on one thread at a time, so no thread-local storage is
  // needed. Nested script calls, and the locals saved by recursive calls.
  int& CallDepth() { return root_->callDepth_; }
  // Below this address the native stack is too short for another call.
  const char*& StackLimit() { return root_->stackLimit_; }
  std::vector<std::pair<TfsCustomVariable*, Variant>>& SavedLocals() { return root_->saved_; }

  // Writes the item found by FindItem, or declares a Variant variable.
  void SetVariableValue(std::string_view name, const Variant& value);
  // A top-level routine of this script called with `args` (an array, or
  // anything else for no arguments); Null when the name is no routine.
  Variant CallScriptFunction(std::string_view name, const Variant& args);

  // ---- declarations (hosts and registration modules) ----------------------
  TfsCustomVariable* DeclareType(std::string_view name, TfsVarType type);
  TfsCustomVariable* DeclareConstant(std::string_view name, std::string_view typeName,
                                     const Variant& value);
  TfsCustomVariable* DeclareVariable(std::string_view name, std::string_view typeName,
                                     const Variant& value);
  void DeclareObject(std::string_view name, TObject* object);
  void DeclareEnum(std::string_view typeName, std::string_view names);
  void DeclareEnumSet(std::string_view typeName, std::string_view names);
  // Null when an item of the class's name exists already.
  TfsClassVariable* DeclareClass(const ClassDesc& cls, std::string_view ancestor);
  // A host's form, data module or frame: its class is declared (once) with
  // the components it owns as members, then the component itself as a
  // variable under its name. Other components are only declared as
  // variables.
  void DeclareComponent(TComponent& component);
  void DeclareForm(TComponent& form) { DeclareComponent(form); }

  // Native routines: a method item made from the declaration, entered
  // under the routine's name. The description defaults to the name.
  TfsMethodHelper* DeclareMethod(std::string_view declaration, std::string_view category,
                                 std::string_view description, TfsMethodCallback callback);
  TfsMethodHelper* DeclareModuleMethod(std::string_view declaration, std::string_view category,
                                       std::string_view description, TfsMethodCallbackEx callback);

  // ---- source and syntax tree --------------------------------------------------
  // The script text, one line per entry, and the language it is written in.
  // Assigning another list copies its lines.
  TStringList Lines;
  void SetLines(const TStrings& lines) { Lines.Assign(lines); }
  std::string SyntaxType = "PascalScript";
  // Parses Lines with SyntaxType's grammar and writes the syntax tree to
  // `stream`; false (with the error fields set) when the text is wrong.
  bool SaveSyntaxTree(TStream& stream);
  // Reads a syntax tree from `stream` and compiles it into this script, in
  // a fresh parser that knows nothing but the tree; false on an error.
  // Needs the compiler set by SetTreeCompiler.
  bool LoadSyntaxTree(TStream& stream);
  // The compiler that LoadSyntaxTree uses, kept by the global scope (not
  // owned: the compiler outlives the script).
  void SetTreeCompiler(const TfsTreeCompiler* compiler) { root_->treeCompiler_ = compiler; }
  const TfsTreeCompiler* TreeCompiler() const { return root_->treeCompiler_; }

  // ---- program lifecycle ------------------------------------------------------
  // Frees everything but the module instances and the items they made;
  // empties the main block and the executable lines; clears the errors.
  void ClearProgram();
  // Once per script: one instance of every module class, in order, with
  // everything they register tagged so that ClearProgram keeps it.
  void RegisterModules();
  void UnregisterModules();
  bool ModulesRegistered() const { return modulesRegistered_; }
  // Notes that `pos`'s line of `unitName` holds a statement.
  void RecordExecutableLine(std::string_view unitName, std::string_view pos);
  // The unit's lines as "3,5,8," (empty when none).
  std::string ExecutableLines(std::string_view unitName) const;

  // ---- events ----------------------------------------------------------------
  // Asked for the syntax tree of a unit named in a uses clause; an empty
  // answer compiles the unit's tree as the parser spliced it in.
  using TfsGetILUnitEvent =
      std::function<void(TfsScript& sender, const std::string& unitName, std::string& unitText)>;
  TfsGetILUnitEvent OnGetILUnit;
  TfsGetVarValueEvent OnGetVarValue;
  void SetOnRunLine(TfsRunLineEvent handler) {
    const int change = (handler ? 1 : 0) - (onRunLine_ ? 1 : 0);
    onRunLine_ = std::move(handler);
    if (change > 0) root_->runLineState_.fetch_add(kOneListener, std::memory_order_relaxed);
    if (change < 0) root_->runLineState_.fetch_sub(kOneListener, std::memory_order_relaxed);
  }

 private:
  struct Entry {
    std::string key;                   // upper-case name
    TfsObject* object;                 // never null
    TfsCustomVariable* item;           // `object` when it is an item, else null
    std::unique_ptr<TfsObject> owned;  // null for links
    std::uint32_t hash;                // NameKeyHash(key)
  };

  void Insert(std::string_view name, TfsObject* object, TfsCustomVariable* item,
              std::unique_ptr<TfsObject> owned);
  // Frees, newest first, the entries `drop` picks.
  template <class Pred>
  void FreeItems(Pred drop);
  // The entry of that name entered last, or null.
  const Entry* FindEntry(const TfsNameQuery& name) const;
  void IndexEntry(std::uint32_t at);
  void RebuildIndex();
  const std::vector<TfsCustomVariable*>& CollectLocalValueItems() const;
  [[noreturn]] void ThrowStopped() const;

  TfsScript* parent_;
  TfsScript* root_;
  std::intptr_t addedBy_ = 0;
  static constexpr std::uint8_t kBreakFlag = 1;
  static constexpr std::uint8_t kContinueFlag = 2;
  static constexpr std::uint8_t kExitFlag = 4;
  void SetControlFlag(std::uint8_t flag, bool v) {
    controlFlags_ = static_cast<std::uint8_t>(v ? controlFlags_ | flag : controlFlags_ & ~flag);
  }
  std::uint8_t controlFlags_ = 0;  // kBreakFlag | kContinueFlag | kExitFlag
  bool running_ = false;
  bool mainProg_ = false;
  std::vector<Entry> items_;  // in the order entered
  // Open-addressing hash table of entry numbers, the newest per key, or
  // kNoEntry; left empty while the scope is small enough to scan.
  std::vector<std::uint32_t> index_;
  mutable std::vector<TfsCustomVariable*> localValues_;
  mutable bool localValuesValid_ = false;
  std::unique_ptr<TfsStatement> mainBlock_;
  bool modulesRegistered_ = false;
  struct UnitLines {
    std::string unit;
    std::string list;  // "3,5,8,"
    // The lines of `list`, for a quick test: plain line numbers as bits,
    // any other line text (which odd trees may hold) as text.
    std::vector<bool> seenNumbers;
    std::unordered_set<std::string> seenOther;
  };
  std::vector<UnitLines> executableLines_;
  TfsRunLineEvent onRunLine_;
  // Kept in the global scope only, in one word so that a statement tests
  // it with one load: bit 0 is a pending stop request, the bits above
  // count the scopes under this one (itself included) with an OnRunLine
  // handler.
  static constexpr unsigned kStopRequested = 1;
  static constexpr unsigned kOneListener = 2;
  std::atomic<unsigned> runLineState_{0};
  int callDepth_ = 0;
  const char* stackLimit_ = nullptr;
  const TfsTreeCompiler* treeCompiler_ = nullptr;  // global scope only
  std::vector<std::pair<TfsCustomVariable*, Variant>> saved_;
};

// Raised when a host asked the program to stop. Not a kx::Exception, so no
// try/except of the script takes it.
class EScriptStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kx
