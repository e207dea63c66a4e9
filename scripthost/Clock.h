// The current local time as the platform's date-time value (the
// platform's clock, platform/clock), and its default text form for logs
// and reports.
#pragma once

#include <string>

#include "platform/clock/clock.h"

namespace kx::tambrel {

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

using kx::Now;

// The system's default date-time text: the locale's short date format, one
// blank, the locale's long time format.
std::string DateTimeText(TDateTime value);

}  // namespace kx::tambrel
