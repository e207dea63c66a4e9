// The system clock as the platform's date-time value.
#pragma once

namespace kx {

// The current local date and time, to the millisecond: days since
// 1899-12-30, the fraction being the time of day.
double Now();

}  // namespace kx
