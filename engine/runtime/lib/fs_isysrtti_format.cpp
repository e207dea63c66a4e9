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

// Format, FormatFloat, FormatDateTime, FormatMaskText.
Variant CallFormatting(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m) {
  const FormatSettings& settings = DefaultFormatSettings();
  if (name == "FORMAT") {
    std::vector<TfsArgRecord> args = VariantToArgRecords(m.GetArgument(1));
    Variant text(Format(m.GetArgument(0).ToString(), args, settings));
    FreeArgRecords(args);  // (also freed by their owner when Format raises)
    return text;
  }
  if (name == "FORMATFLOAT")
    return Variant(FormatFloat(m.GetArgument(0).ToString(), m.GetArgument(1).ToDouble(), settings));
  if (name == "FORMATDATETIME")
    return Variant(FormatDateTime(m.GetArgument(0).ToString(), m.GetArgument(1).ToDouble(), settings));
  if (name == "FORMATMASKTEXT")
    return Variant(FormatMaskText(m.GetArgument(0).ToString(), m.GetArgument(1).ToString(), settings));
  return {};
}

}  // namespace kx::sysrtti
