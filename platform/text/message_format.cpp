#include "platform/text/message_format.h"

namespace kx {

std::string FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  auto next = args.begin();
  std::size_t from = 0;
  while (next != args.end()) {
    const std::size_t at = pattern.find("%s", from);
    if (at == std::string_view::npos) break;
    out.append(pattern, from, at - from);
    out.append(*next++);
    from = at + 2;
  }
  out.append(pattern, from);
  return out;
}

std::string FormatNumberMessage(std::string_view pattern, std::int64_t number) {
  std::string out(pattern);
  const std::size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
  return out;
}

}  // namespace kx
