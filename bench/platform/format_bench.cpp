// Calls per second of Format, FormatFloat and FormatDateTime on a fixed
// mix of directives and pictures; format_fpc.pas makes the same calls with
// fpc's SysUtils, and format_compare.sh runs both and prints the ratios.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "platform/format/float_picture.h"
#include "platform/format/format_text.h"
#include "platform/format/text_to_value.h"

namespace kx {
namespace {

// Leaves kind at the default of TVarRec, whereas Ext and Str must set it to match the field they
// fill.
TVarRec Int(std::int64_t v) {
  TVarRec r;
  r.integer = v;
  return r;
}
TVarRec Ext(double v) {
  TVarRec r;
  r.kind = TVarRec::vtExtended;
  r.extended = v;
  return r;
}
TVarRec Str(const char* v) {
  TVarRec r;
  r.kind = TVarRec::vtString;
  r.text = v;
  return r;
}

// One call to measure: args must follow the order and types of the directives in pattern.
struct FormatCall {
  const char* pattern;
  std::vector<TVarRec> args;
};

// Keep in step with format_fpc.pas.
const std::vector<FormatCall>& FormatCalls() {
  // Built on the first call only, and BM_Format fetches it before its loop, so building the
  // vectors is not timed.
  static const std::vector<FormatCall> calls = {
      {"%d", {Int(12345)}},
      {"%s-%s", {Str("alpha"), Str("beta")}},
      {"[%8d] [%-8d] [%.5d]", {Int(42), Int(-42), Int(7)}},
      {"%x %.8X", {Int(48879), Int(255)}},
      {"%.2f", {Ext(3.14159)}},
      {"%e", {Ext(1234.5678)}},
      {"%g", {Ext(0.000123)}},
      {"%n %m", {Ext(1234567.891), Ext(-99.5)}},
  };
  return calls;
}

// Paired by index with kValues, so both arrays must change together. The three-section picture
// meets -42.0 and so takes its negative section, giving (42.00), while "000000" pads 17 to 000017.
constexpr std::array<const char*, 8> kPictures = {
    "0", "0.00", "#,##0.00", "#.###", "0.00E+00", "#,##0.00;(#,##0.00);\"zero\"", "000000", "\"$\"#,##0"};
constexpr std::array<double, 8> kValues = {1234.5678, -0.125, 1e7 / 3, 0.5, 987654.321, -42.0, 17, 2.5};

constexpr std::array<const char*, 8> kDatePictures = {
    "c", "yyyy-mm-dd", "dd/mm/yy hh:nn:ss", "dddd, mmmm d, yyyy", "h:nn am/pm", "hh:nn:ss.zzz", "ddddd t", "mmm d"};
// Paired by index with kDatePictures. Each value counts days from 30 December 1899, with the time
// of day as the fraction: 45651.25 is 25 December 2024 at 06:00, which "yyyy-mm-dd" renders as
// 2024-12-25.
constexpr std::array<double, 8> kDates = {36585.5452431, 45651.25, 1.5, 44000.999, 73415.04309, 30000.75, 45000.0, 12345.6789};

void BM_Format(benchmark::State& state) {
  const FormatSettings& s = DefaultFormatSettings();
  const auto& calls = FormatCalls();
  for (auto _ : state)
    for (const FormatCall& c : calls) benchmark::DoNotOptimize(Format(c.pattern, c.args, s));
  // One iteration runs the whole list, so the iterations are multiplied by its length to make the
  // rate one of single calls, not passes.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * calls.size()));
}

void BM_FormatFloat(benchmark::State& state) {
  const FormatSettings& s = DefaultFormatSettings();
  for (auto _ : state)
    for (std::size_t i = 0; i < kPictures.size(); ++i)
      benchmark::DoNotOptimize(FormatFloat(kPictures[i], kValues[i], s));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPictures.size()));
}

void BM_FormatDateTime(benchmark::State& state) {
  const FormatSettings& s = DefaultFormatSettings();
  for (auto _ : state)
    for (std::size_t i = 0; i < kDatePictures.size(); ++i)
      benchmark::DoNotOptimize(FormatDateTime(kDatePictures[i], kDates[i], s));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kDatePictures.size()));
}

BENCHMARK(BM_Format);
BENCHMARK(BM_FormatFloat);
BENCHMARK(BM_FormatDateTime);

}  // namespace
}  // namespace kx
