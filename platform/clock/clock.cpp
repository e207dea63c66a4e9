#include "platform/clock/clock.h"

#include <chrono>
#include <ctime>

namespace kx {

namespace {
// Days from 1899-12-30 (day 0 of the platform's dates) to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

double LocalDateTime(std::time_t seconds) {
  std::tm local{};
  ::localtime_r(&seconds, &local);
  const double localSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff);
  return kUnixEpochDays + localSeconds / kSecondsPerDay;
}

double Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  if (millis < 0) millis += 1000;
  // The local wall-clock time as if it were UTC, so the day count and the
  // fraction are those of the local date and time.
  const double localSeconds = static_cast<double>(seconds) + static_cast<double>(local.tm_gmtoff);
  return kUnixEpochDays + (localSeconds + static_cast<double>(millis) / 1000.0) / kSecondsPerDay;
}

}  // namespace kx
