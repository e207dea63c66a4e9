/*
 * Settles how one object takes another's state by double dispatch: Assign hands the job to the
 * source's AssignTo, whose default turns back to the destination to raise EConvertError.
 */
#include "platform/classes/persistent.h"

#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/text/message_format.h"

namespace kx {

const ClassDesc& TPersistent::StaticClass() {
  static const ClassDesc desc = ClassDesc::Build<TPersistent>("TPersistent", &TObject::StaticClass()).Done();
  return desc;
}

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignFrom(const TPersistent* source) {
  // AssignError does not return, so the dereference below is reached only with a real source.
  if (!source) AssignError(nullptr);
  Assign(*source);
}

void TPersistent::AssignTo(TPersistent& dest) const { dest.AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  const std::string source_name = source ? std::string(source->ClassName()) : std::string(classes::msg::kAssignNil);
  throw EConvertError(FormatMessage(classes::msg::kAssign, {source_name, ClassName()}));
}

}  // namespace kx
