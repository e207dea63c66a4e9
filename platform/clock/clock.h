// The system clock as the platform's date-time value.
#pragma once

#include <ctime>

namespace kx {

// The local date and time of `seconds` since 1970-01-01 UTC (a file's
// modification time, say), as a date-time value.
double LocalDateTime(std::time_t seconds);

// The current local date and time, to the millisecond: days since
// 1899-12-30, the fraction being the time of day.
double Now();

}  // namespace kx
