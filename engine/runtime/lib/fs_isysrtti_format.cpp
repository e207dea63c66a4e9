// Formatting: Format's directives, numeric and date-time pictures, edit
// masks, all from the platform's run-time formatting.
#include <string>

#include "engine/runtime/fs_itools.h"
#include "engine/runtime/lib/fs_isysrtti_groups.h"
#include "platform/format/edit_mask.h"
#include "platform/format/float_picture.h"
#include "platform/format/format_text.h"
#include "platform/format/text_to_value.h"

namespace kx::sysrtti {

Variant CallFormat(TfsMethodHelper& m) {
  std::vector<TfsArgRecord> args = VariantToArgRecords(m.GetArgument(1));
  Variant text(Format(m.GetArgument(0).ToString(), args, DefaultFormatSettings()));
  FreeArgRecords(args);  // (also freed by their owner when Format raises)
  return text;
}

Variant CallFormatFloat(TfsMethodHelper& m) {
  return Variant(
      FormatFloat(m.GetArgument(0).ToString(), m.GetArgument(1).ToDouble(), DefaultFormatSettings()));
}

Variant CallFormatDateTime(TfsMethodHelper& m) {
  return Variant(FormatDateTime(m.GetArgument(0).ToString(), m.GetArgument(1).ToDouble(),
                                DefaultFormatSettings()));
}

Variant CallFormatMaskText(TfsMethodHelper& m) {
  return Variant(FormatMaskText(m.GetArgument(0).ToString(), m.GetArgument(1).ToString(),
                                DefaultFormatSettings()));
}

}  // namespace kx::sysrtti
