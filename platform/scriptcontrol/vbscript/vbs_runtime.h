// The run-time model of the VBScript engine: procedures, classes, global
// variables, call frames and the interpreter that owns them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/scriptcontrol/script_clock.h"
#include "platform/scriptcontrol/vbscript/vbs_ast.h"
#include "platform/scriptcontrol/vbscript/vbs_errors.h"

namespace kx::vbs {

class Interpreter;
class ClassInstance;

// Names compare without regard to case: keys are lower case.
std::u16string FoldName(std::u16string_view name);

struct Param {
  std::u16string name;
  bool byRef = true;
};

struct Procedure {
  enum class Kind : std::uint8_t { kSub, kFunction, kPropertyGet, kPropertyLet, kPropertySet };
  std::u16string name;
  Kind kind = Kind::kSub;
  bool isPublic = true;
  bool isDefault = false;
  Position pos;
  std::vector<Param> params;
  // Slot 0 is the result; then the parameters, then the Dims, then names
  // the body assigns without declaring them (used only without Option
  // Explicit, when no global of that name exists).
  std::vector<std::u16string> slotNames;
  std::unordered_map<std::u16string, int> slotOf;  // folded name -> slot
  std::vector<bool> declared;  // per slot: the result, a parameter or a Dim
  Block body;
  ClassDef* owner = nullptr;  // non-owning; set for methods
  bool optionExplicit = false;

  int AddSlot(const std::u16string& name);
  // AddSlot, marking the slot as declared.
  int Declare(const std::u16string& name);
  bool IsDeclared(int slot) const { return slot < static_cast<int>(declared.size()) && declared[static_cast<std::size_t>(slot)]; }
  bool IsFunctionLike() const { return kind == Kind::kFunction || kind == Kind::kPropertyGet; }
};

// One member of a class, by folded name.
struct ClassMember {
  int field = -1;  // a variable's index in the instance
  bool isPublic = true;
  Procedure* method = nullptr;  // Sub or Function
  Procedure* get = nullptr;
  Procedure* let = nullptr;
  Procedure* set = nullptr;
  std::int32_t dispid = 0;
};

struct FieldDecl {
  std::u16string name;
  std::vector<std::int32_t> bounds;  // Dim a(3, 4): 3, 4; empty for scalars
  bool isArray = false;               // also `Dim a()`
};

struct ClassDef {
  std::u16string name;
  Position pos;
  std::vector<FieldDecl> fields;
  std::unordered_map<std::u16string, ClassMember> members;
  std::vector<std::u16string> memberOrder;  // folded names by dispid - 1
  std::vector<std::unique_ptr<Procedure>> procedures;
  Procedure* initialize = nullptr;
  Procedure* terminate = nullptr;
  std::u16string defaultMember;  // folded; empty when none
};

// A global name: a variable, constant, procedure, class or added object.
struct GlobalVar {
  std::u16string name;
  Variant value;
  Procedure* procedure = nullptr;
  ClassDef* classDef = nullptr;
  bool isConst = false;
};

// A call in progress.
struct Frame {
  Interpreter* interp = nullptr;
  const Procedure* proc = nullptr;  // null: global code
  Variant* slots = nullptr;
  ClassInstance* me = nullptr;      // borrowed: the caller holds it
  Frame* caller = nullptr;
  bool resumeNext = false;
  bool optionExplicit = false;
  std::vector<Variant> withObjects;
};

// A built-in function: `call` gets the arguments evaluated, or their
// variables for the few that write back.
struct Builtin {
  std::u16string_view name;
  std::int8_t minArgs;
  std::int8_t maxArgs;  // -1: any number
  Variant (*call)(Frame& f, std::span<Variant> args);
  bool isConstant = false;  // vbCrLf and friends: never called with arguments
  // The conversions refuse to be called as statements (`Call CInt(1)`):
  // their result kind cannot be dropped, VBScript says (error 458).
  bool refusesStatementCall = false;
};
const Builtin* FindBuiltin(std::u16string_view foldedName);

// Holds the slot storage of frames: blocks that never move, so ByRef
// arguments may point into them.
class SlotStack {
 public:
  Variant* Push(std::size_t count);
  void Pop(std::size_t count);

 private:
  struct Chunk {
    std::unique_ptr<Variant[]> slots;
    std::size_t size = 0, used = 0;
  };
  std::vector<Chunk> chunks_;
  std::size_t current_ = 0;
};

// The parsed form of one AddCode, Execute or ExecuteGlobal text.
struct CodeUnit {
  Block body;
  std::vector<std::unique_ptr<Procedure>> procedures;
  std::vector<std::unique_ptr<ClassDef>> classes;
  std::vector<std::u16string> dims;  // global Dims, in order
  std::vector<Position> dimPositions;
  // Global constants with literal values: defined before the code runs,
  // even where their statement is never reached.
  std::vector<std::pair<std::u16string, Variant>> constants;
  bool optionExplicit = false;
};

class Interpreter {
 public:
  Interpreter();
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  ScriptClock& Clock() { return clock_; }

  void AddObject(std::u16string_view name, IDispatch* object);
  // Parses and runs `code` as global code; compilation errors raise before
  // anything runs.
  void AddCode(std::u16string_view code);
  // Public Subs and Functions of global code, in definition order.
  const std::vector<Procedure*>& PublicProcedures() const { return publicProcs_; }
  Procedure* FindProcedure(std::u16string_view name);
  Variant Run(Procedure& proc, std::span<const Variant> args);

  // --- used by the nodes and the library ---------------------------------
  GlobalVar* FindGlobal(const std::u16string& key);
  GlobalVar& DeclareGlobal(const std::u16string& name);
  ClassDef* FindClass(const std::u16string& key);

  // Calls `proc` with the argument expressions of a script call.
  Variant CallProcedure(Frame& caller, const Procedure& proc, ClassInstance* me, ExprList& args);
  // Calls `proc` with values (and optional variables for ByRef).
  Variant CallWithValues(const Procedure& proc, ClassInstance* me, std::span<Variant> args);
  // Calls member `name` of an object value (a class instance, a library
  // object or a host object) for a value (`get`) or as a statement.
  Variant CallMember(Frame& f, const Variant& object, const std::u16string& name, ExprList* args,
                     std::int32_t* cachedId, IDispatch** cachedObject);
  void PutMember(Frame& f, const Variant& object, const std::u16string& name, ExprList* args,
                 const Variant& value, bool isSet);
  // The default member of an object called with arguments.
  Variant CallDefault(Frame& f, const Variant& object, ExprList& args);
  void PutDefault(Frame& f, const Variant& object, ExprList& args, const Variant& value, bool isSet);

  Variant NewInstance(const std::u16string& className);

  // The Err object's state.
  struct ErrState {
    std::int32_t number = 0;
    std::u16string description, source, helpFile;
    std::int32_t helpContext = 0;
  };
  ErrState& Err() { return err_; }
  void SetErr(const VbsError& error);
  Variant ErrObject();

  // Checked at loop heads and calls: the timeout and the stack.
  void Tick() {
    if (--ticks_ <= 0) CheckClock();
  }
  void CheckStack() {
    char probe;
    if (&probe < stackLimit_) Throw(err::kOutOfStack);
  }
  const char* StackLimit() const { return stackLimit_; }

  // Execute and ExecuteGlobal; Eval.
  void ExecuteText(Frame& f, std::u16string_view code, bool global);
  Variant EvalText(Frame& f, std::u16string_view code);

  void Randomize(double seed, bool useSeed);
  float NextRandom(double arg);

  // Instances that are alive, so an engine going away can cut them loose.
  void Track(ClassInstance* object);
  void Untrack(ClassInstance* object);

  SlotStack& Slots() { return slots_; }

 private:
  void CheckClock();
  void Install(CodeUnit& unit);
  void RunUnit(CodeUnit& unit, Frame* scope);
  void MarkStack();

  ScriptClock clock_;
  std::int32_t ticks_ = 1;
  const char* stackLimit_ = nullptr;
  std::deque<GlobalVar> globals_;
  std::unordered_map<std::u16string, GlobalVar*> globalIndex_;
  std::unordered_map<std::u16string, ClassDef*> classes_;
  std::vector<std::unique_ptr<CodeUnit>> units_;
  std::vector<Procedure*> publicProcs_;
  ErrState err_;
  ComPtr<IDispatch> errObject_;
  std::vector<ClassInstance*> live_;
  SlotStack slots_;
  std::uint32_t rndSeed_ = 0x50000;
  float lastRnd_ = static_cast<float>(0x50000) / 16777216.0f;  // Rnd(0) before any Rnd
  int depth_ = 0;
  friend class EntryGuard;
};

}  // namespace kx::vbs
