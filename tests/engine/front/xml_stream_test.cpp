// The streams the XML model reads and writes through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/classes/stream.h"
#include "platform/exceptions.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

// Puts a memory stream and a file stream through reads, writes, seeks and failures. Each check
// builds on the position the calls before it left, so their order matters. ReadAll takes the size,
// goes back to the start and reads exactly that many bytes, which leaves the position at the end.
std::string ReadAll(TStream& stream) {
  std::string out(static_cast<std::size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(out.data(), static_cast<std::int64_t>(out.size()));
  return out;
}

TEST(XmlStream, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream stream("hello");
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "hel");
  EXPECT_EQ(stream.Read(buffer, 8), 2);  // only what is left
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  EXPECT_THROW(stream.ReadBuffer(buffer, 1), EStreamError);

  EXPECT_EQ(stream.Seek(-2, TSeekOrigin::soEnd), 3);
  stream.WriteBuffer("P!", 2);
  EXPECT_EQ(stream.Bytes(), "helP!");
  stream.Seek(2, TSeekOrigin::soCurrent);  // past the end: the gap is zeros
  stream.WriteBuffer("x", 1);
  // The explicit length of 8 keeps the zeros in the expected text: the seek went from 5 to 7, so x
  // is byte 7.
  EXPECT_EQ(stream.Bytes(), std::string("helP!\0\0x", 8));
  EXPECT_EQ(stream.Size(), 8);
  EXPECT_EQ(stream.Position(), 8);

  stream.SetSize(2);
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_EQ(ReadAll(stream), "he");

  TMemoryStream copy;
  copy.WriteBuffer(">", 1);
  // ReadAll left the source at its end, so a count of 0 has to go back to the start to copy both
  // bytes.
  EXPECT_EQ(copy.CopyFrom(stream, 0), 2);  // 0 copies all of the source
  EXPECT_EQ(copy.Bytes(), ">he");
}

TEST(XmlStream, FileStreamCreatesOpensAndReportsFailures) {
  const test::TempDir dir;
  const std::string file = (dir / "data.bin").string();
  {
    TFileStream out(file, fmCreate);
    out.WriteBuffer("abcdef", 6);
  }
  {
    TFileStream in(file, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(in.Size(), 6);
    in.Seek(2, TSeekOrigin::soBeginning);
    char buffer[4];
    in.ReadBuffer(buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
  }
  {
    TFileStream again(file, fmCreate);  // truncates
    EXPECT_EQ(again.Size(), 0);
  }
  try {
    TFileStream missing((dir / "missing").string(), fmOpenRead);
    ADD_FAILURE() << "opened a missing file";
  } catch (const EFOpenError& e) {
    // rfind from position 0 gives 0 only when the message starts this way; what follows the prefix
    // is left open.
    EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + (dir / "missing").string() + "\". ", 0), 0u);
  }
  EXPECT_THROW(TFileStream((dir / "no" / "file").string(), fmCreate), EFCreateError);
}

}  // namespace
}  // namespace kx
