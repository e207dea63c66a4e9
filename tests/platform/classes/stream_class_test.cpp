// The streams as classes that scripts can hold: class names, allocation
// for a script's constructor, and the script library's create mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/classes/stream.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "platform/objects/class_desc.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

TEST(StreamClassTest, StreamsAreObjectsWithHandles) {
  auto memory = std::make_unique<TMemoryStream>();
  const ObjectHandle h = memory->Handle();
  // Asking for the ancestor class TStream still finds the TMemoryStream behind the handle.
  EXPECT_EQ(ObjectTable::Instance().Find(h, TStream::StaticClass()), memory.get());
  memory.reset();
  EXPECT_THROW(ObjectOf(h), EAccessViolation);
}

TEST(StreamClassTest, AllocatedFileStreamOpensLaterInEveryCreateMode) {
  const test::TempDir dir;
  const std::filesystem::path path = dir / "stream";
  // Allocate takes no path or mode, so the object exists before any file is opened and Open
  // supplies both later.
  std::unique_ptr<TObject> object(TFileStream::StaticClass().Allocate());
  auto* file = dynamic_cast<TFileStream*>(object.get());
  ASSERT_NE(file, nullptr);
  char byte = 0;
  EXPECT_EQ(file->Read(&byte, 1), 0);  // nothing open yet: nothing moves

  // The second pass finds the file left by the first, so a size of 3 instead of 6 also shows that
  // creating does not append to old content.
  for (std::uint16_t create : {std::uint16_t{fmCreate}, std::uint16_t{0xFFFF}}) {
    file->Open(path.string(), create);
    file->WriteBuffer("abc", 3);
    // Opens again on the same object, so the size is read through a new opening of what was just
    // written.
    file->Open(path.string(), fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(file->Size(), 3) << create;
  }
  // The parent of this path is the regular file made above, not a folder, so even a create mode
  // cannot make it.
  EXPECT_THROW(file->Open((path / "missing").string(), fmOpenRead), EFOpenError);
  EXPECT_THROW(file->Open((path / "missing").string(), 0xFFFF), EFCreateError);
  object.reset();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kx
