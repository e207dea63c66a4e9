/*
 * Formats a date-time value as text, asking for the default settings at each call.
 */
#include "scripthost/Clock.h"

#include "platform/locale/date_text.h"
#include "platform/locale/format_settings.h"

namespace kx::tambrel {

std::string DateTimeText(TDateTime value) { return DateTimeToStr(value, DefaultFormatSettings()); }

}  // namespace kx::tambrel
