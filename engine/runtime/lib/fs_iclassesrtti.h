// The classes module: scripts create and use the class library's general
// classes (objects, persistent objects, collections, lists, string lists,
// streams, components) and the engine's XML elements and documents.
//
// Every member arrives at one of three call-backs, which pick the branch
// by the class that declared the member and then by its upper-case name.
// Objects a script makes with a constructor are the script's: the module
// remembers them and, when the script object goes, frees those the script
// forgot (a component with an owner is left to its owner).
//
// Streams: positions, sizes and CopyFrom counts are 64-bit. Read takes a
// negative count as 0; Write writes at most as many bytes as its text
// holds (a larger or negative count is clipped to 0 .. Length(Buffer)).
// A Seek origin other than the three soFrom... values is an error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/fs_iclasses.h"
#include "platform/objects/object.h"

namespace kx {

class TfsMethodHelper;

namespace classes_rtti {

class TXMLBindings;

class TFunctions : public TfsRTTIModule {
 public:
  explicit TFunctions(TfsScript& script);
  ~TFunctions() override;

  // Appends the module to the process-wide module list (behind the
  // standard module) unless it is there already. The one way in: a host
  // calls it once before it makes script objects.
  static void Register();
  static std::unique_ptr<TfsRTTIModule> Make(TfsScript& script);

  // The three call-backs; `cls` is the class that declared the member.
  Variant CallMethod(TObject* instance, const ClassDesc* cls, const std::string& name,
                     TfsMethodHelper& method);
  Variant GetProperty(TObject* instance, const ClassDesc* cls, const std::string& name);
  void SetProperty(TObject* instance, const ClassDesc* cls, const std::string& name,
                   const Variant& value);

 private:
  void DeclareConstants();
  void DeclareEnums();
  void DeclareClasses();

  // A constructor ran on `object`: the script owns it from now on.
  void Adopt(TObject& object);
  // Frees what the script made and did not free.
  void ReleaseLeftovers();

  std::vector<ObjectHandle> created_;
  std::size_t compactAt_ = 64;  // created_'s size that triggers dropping dead handles
  std::unique_ptr<TXMLBindings> xml_;
};

}  // namespace classes_rtti
}  // namespace kx
