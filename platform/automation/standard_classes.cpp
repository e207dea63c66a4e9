/*
 * Pairs each built-in identifier with a factory that makes its object only when called, so
 * building the list creates no automation object.
 */
#include "platform/automation/standard_classes.h"

#include "platform/automation/dictionary.h"
#include "platform/automation/file_system_object.h"

namespace kx::automation {

std::vector<StandardClass> StandardClasses() {
  return {
      {"Scripting.Dictionary", [](ComPtr<IDispatch>& object) {
         object = MakeDictionary();
         return S_OK;
       }},
      {"Scripting.FileSystemObject", [](ComPtr<IDispatch>& object) {
         object = MakeFileSystemObject();
         return S_OK;
       }},
  };
}

}  // namespace kx::automation
