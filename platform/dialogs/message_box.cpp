#include "platform/dialogs/message_box.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace kx {
namespace {

void WriteToStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

struct MessageService {
  std::mutex lock;
  MessageSink sink = WriteToStandardError;
};

MessageService& Service() {
  static MessageService service;
  return service;
}

}  // namespace

void ShowMessage(std::string_view text) {
  MessageService& s = Service();
  std::lock_guard guard(s.lock);
  s.sink(text);
}

MessageSink SetMessageSink(MessageSink sink) {
  MessageService& s = Service();
  std::lock_guard guard(s.lock);
  if (!sink) sink = WriteToStandardError;
  return std::exchange(s.sink, std::move(sink));
}

}  // namespace kx
