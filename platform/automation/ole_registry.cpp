/*
 * Keeps a process-wide map from upper-cased identifiers to factories and makes objects from it.
 * The map is built with the standard classes on first use, so a later registration can replace one
 * of them. One mutex guards each lookup and change, but the factory runs after it is released.
 */
#include "platform/automation/ole_registry.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/automation/standard_classes.h"
#include "platform/com/sys_error.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"

namespace kx {
namespace {

struct OleRegistry {
  OleRegistry() {
    for (auto& standard : automation::StandardClasses())
      classes[UpperCase(standard.progId)] = std::move(standard.factory);
  }
  std::mutex lock;
  std::map<std::string, OleClassFactory> classes;  // upper-case identifier
};

OleRegistry& Registry() {
  static OleRegistry registry;
  return registry;
}

}  // namespace

void RegisterOleClass(std::string_view progId, OleClassFactory factory) {
  OleRegistry& r = Registry();
  std::lock_guard guard(r.lock);
  r.classes[UpperCase(progId)] = std::move(factory);
}

void UnregisterOleClass(std::string_view progId) {
  OleRegistry& r = Registry();
  std::lock_guard guard(r.lock);
  r.classes.erase(UpperCase(progId));
}

ComPtr<IDispatch> CreateOleObject(std::string_view progId) {
  OleClassFactory factory;
  {
    OleRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    auto found = r.classes.find(UpperCase(progId));
    if (found == r.classes.end()) throw EOleSysError(SysErrorMessage(CO_E_CLASSSTRING));
    // The copy also keeps the factory usable if the class is unregistered meanwhile.
    factory = found->second;  // called outside the lock: it may register more
  }
  ComPtr<IDispatch> object;
  HRESULT hr = factory(object);
  if (Failed(hr)) throw EOleSysError(SysErrorMessage(hr));
  // A factory may report success and still leave the object empty; callers get an exception, not a
  // null pointer.
  if (!object) throw EOleSysError(SysErrorMessage(E_NOINTERFACE));
  return object;
}

}  // namespace kx
