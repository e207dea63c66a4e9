// The message-box service: messages reach the installed sink whole, and an
// empty sink brings back the default, which writes to standard error, each
// line marked.
#include <gtest/gtest.h>

#include <string>

#include "platform/dialogs/message_box.h"

namespace kx {
namespace {

TEST(MessageBox, SinkReceivesMessagesAndCanBeReplaced) {
  std::string seen;
  MessageSink previous =
      SetMessageSink([&](std::string_view text) { seen += "[" + std::string(text) + "]"; });
  ShowMessage("one");
  ShowMessage("");
  ShowMessage(std::string("two\nlines"));
  EXPECT_EQ(seen, "[one][][two\nlines]");

  SetMessageSink({});
  ::testing::internal::CaptureStderr();
  ShowMessage("to stderr");
  ShowMessage("two\nlines");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[message box] to stderr\n[message box] two\n[message box] lines\n");
  EXPECT_EQ(seen, "[one][][two\nlines]");
  SetMessageSink(previous);
}

}  // namespace
}  // namespace kx
