// The standard module: the base vocabulary of every script (type names,
// True/False/nil/Null, the variant type codes, the exception variables,
// the string and array indexing helpers) and the standard routines.
#pragma once

#include <memory>
#include <string>

#include "engine/runtime/fs_iclasses.h"

namespace kx {

// The base part of the standard module, which every script's language
// rests on: the type names (DeclareStandardTypes), True/False/nil/Null,
// the string and array indexing helpers and the exception variables that
// the try statement fills in. The module declares it first; tests of the
// runtime that bring their own routines declare it through these.
void DeclareStandardTypes(TfsScript& script);
void DeclareBaseVocabulary(TfsScript& script);

class TfsSysFunctions : public TfsRTTIModule {
 public:
  // Registers everything into `script`; the module keeps no other state.
  explicit TfsSysFunctions(TfsScript& script);

  // Puts the module in front of the process-wide module list unless it is
  // there already. The one way in: a host calls it once before it makes
  // script objects (no static initialiser, which a static library's
  // linking may drop).
  static void Register();
  static std::unique_ptr<TfsRTTIModule> Make(TfsScript& script);

  // Routine categories, stored on the method items for tools that list them.
  const std::string catConv = "ctConv";
  const std::string catDate = "ctDate";
  const std::string catFormat = "ctFormat";
  const std::string catMath = "ctMath";
  const std::string catOther = "ctOther";
  const std::string catStr = "ctString";

 private:
  void DeclareRoutines();
  void DeclareVarTypeCodes();
};

}  // namespace kx
