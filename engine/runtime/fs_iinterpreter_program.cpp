// The program's lifecycle in a script: registration modules, native
// routines, clearing, and the table of lines that hold statements.
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_istatements.h"
#include "platform/text/ansi.h"

namespace kx {

template <class Pred>
void TfsScript::FreeItems(Pred drop) {
  // Unlinked first, then freed newest first: later items may refer to
  // earlier ones while they go.
  std::vector<std::unique_ptr<TfsObject>> doomed;
  // Marks which positions go, so that the compaction below need not ask the predicate again about
  // entries whose owner has already been moved out.
  std::vector<bool> dropped(items_.size(), false);
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (!drop(items_[i])) continue;
    dropped[i] = true;
    // A link has no owner, so it adds a null here: its entry goes, but the item itself is not
    // freed.
    doomed.push_back(std::move(items_[i].owned));
  }
  // Closes the gaps in place and keeps the order, on which "entered last wins" rests. With A B C D
  // and B dropped, C moves to 1, D to 2, and the erase cuts position 3.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (dropped[i]) continue;
    // An entry already in its place is skipped, since moving a string onto itself may lose its
    // text.
    if (kept != i) items_[kept] = std::move(items_[i]);
    ++kept;
  }
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
  // The cached list may point at doomed items and the index holds old positions. Both are renewed
  // before anything is freed, so a lookup made by a destructor meets survivors only.
  localValuesValid_ = false;
  RebuildIndex();
  doomed.clear();
}

void TfsScript::ClearProgram() {
  // Statements refer to items, so they go before the items do.
  mainBlock_->Clear();
  FreeItems([](const Entry& e) {
    // Modules are told by type because AddItem puts its tag on items only.
    if (dynamic_cast<TfsRTTIModule*>(e.object)) return false;
    return !(e.item && e.item->AddedBy() == 1);
  });
  executableLines_.clear();
  ErrorText.clear();
  ErrorLocation.clear();
  ErrorUnitName.clear();
}

void TfsScript::RegisterModules() {
  if (modulesRegistered_) return;
  struct Reset {
    TfsScript& s;
    ~Reset() { s.addedBy_ = 0; }
  } reset{*this};
  // Set before any module is made, so that items entered while a module is constructed are tagged
  // too. The guard sets it back to 0 even when a constructor throws.
  addedBy_ = 1;
  if (std::vector<TfsModuleClass>* classes = ModuleClasses()) {
    for (TfsModuleClass make : *classes) AddItem("", make(*this));
  }
  modulesRegistered_ = true;
}

void TfsScript::UnregisterModules() {
  if (!modulesRegistered_) return;
  // The exact opposite of the choice in ClearProgram: what that keeps goes here, and the rest
  // stays.
  FreeItems([](const Entry& e) {
    return dynamic_cast<TfsRTTIModule*>(e.object) || (e.item && e.item->AddedBy() == 1);
  });
  modulesRegistered_ = false;
}

// Does not look for an existing item, unlike DeclareVariable: a second declaration of a name is
// entered as well and hides the first. The scope owns the returned helper.
TfsMethodHelper* TfsScript::DeclareMethod(std::string_view declaration, std::string_view category,
                                          std::string_view description,
                                          TfsMethodCallback callback) {
  auto m = std::make_unique<TfsMethodHelper>(declaration, this);
  m->category = category;
  m->description = description.empty() ? m->Name() : std::string(description);
  m->onCall = std::move(callback);
  TfsMethodHelper* raw = m.get();
  // The name is read through `raw` because `m` may already be empty when the arguments are
  // evaluated.
  AddItem(raw->Name(), std::move(m));
  return raw;
}

TfsMethodHelper* TfsScript::DeclareModuleMethod(std::string_view declaration,
                                                std::string_view category,
                                                std::string_view description,
                                                TfsMethodCallbackEx callback) {
  auto m = std::make_unique<TfsMethodHelper>(declaration, this);
  m->category = category;
  m->description = description.empty() ? m->Name() : std::string(description);
  m->onCallEx = std::move(callback);
  TfsMethodHelper* raw = m.get();
  AddItem(raw->Name(), std::move(m));
  return raw;
}

namespace {

// The number a line text stands for when it is written plainly (digits, no
// leading zero) and small enough for a bit table; -1 otherwise.
constexpr std::size_t kMaxTabledLine = 1 << 20;

// "12" gives 12, while "012" gives -1: sharing a bit with "12" would drop one of two different
// texts. Seven digits at most keep `n` from overflowing; "1048575" is the last number accepted.
long PlainLineNumber(std::string_view line) {
  if (line.empty() || line.size() > 7 || line[0] == '0') return -1;
  long n = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return static_cast<std::size_t>(n) < kMaxTabledLine ? n : -1;
}

}  // namespace

void TfsScript::RecordExecutableLine(std::string_view unitName, std::string_view pos) {
  // "12:5" gives "12"; without a colon the whole text is taken.
  const std::string_view line = pos.substr(0, pos.find(':'));
  // Statements come unit by unit, so the last entry is nearly always it.
  auto it = !executableLines_.empty() && executableLines_.back().unit == unitName
                ? executableLines_.end() - 1
                : std::find_if(executableLines_.begin(), executableLines_.end(),
                               [&](const auto& e) { return AnsiSameText(e.unit, unitName); });
  if (it == executableLines_.end()) {
    executableLines_.push_back({std::string(unitName), "", {}, {}});
    it = executableLines_.end() - 1;
  }
  if (const long n = PlainLineNumber(line); n >= 0) {
    std::vector<bool>& seen = it->seenNumbers;
    if (seen.size() <= static_cast<std::size_t>(n)) seen.resize(static_cast<std::size_t>(n) * 2 + 64);
    if (seen[static_cast<std::size_t>(n)]) return;
    seen[static_cast<std::size_t>(n)] = true;
  } else if (!it->seenOther.emplace(line).second) {
    return;
  }
  // Reached once per line text, so the list follows the order of first recording, not numeric
  // order.
  it->list.append(line).append(",");
}

std::string TfsScript::ExecutableLines(std::string_view unitName) const {
  for (const auto& e : executableLines_) {
    if (AnsiSameText(e.unit, unitName)) return e.list;
  }
  return "";
}

}  // namespace kx
