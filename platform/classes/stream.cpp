/*
 * Moves bytes between callers and a store, either a string in memory or a POSIX file descriptor.
 * The base class builds its size query, all-or-error transfers and whole-stream copies from the
 * virtual Read, Write and Seek, so a descendant gets them by supplying those. Both stores keep one
 * position, shared by reading and writing and moved by both. A file stream has no descriptor until
 * Open succeeds, and goes back to having none when opening fails.
 */
#include "platform/classes/stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/objects/class_desc.h"
#include "platform/text/text_messages.h"

namespace kx {

namespace {

// The share bits of a mode, a value rather than flags.
constexpr std::uint16_t kShareMask = 0x00F0;

}  // namespace

const ClassDesc& TStream::StaticClass() {
  // Abstract: scripts use a descendant.
  static const ClassDesc desc("TStream", &TObject::StaticClass(), nullptr);
  return desc;
}

const ClassDesc& TMemoryStream::StaticClass() {
  static const ClassDesc desc = ClassDesc::Build<TMemoryStream>("TMemoryStream", &TStream::StaticClass()).Done();
  return desc;
}

const ClassDesc& TFileStream::StaticClass() {
  static const ClassDesc desc = ClassDesc::Build<TFileStream>("TFileStream", &TStream::StaticClass()).Done();
  return desc;
}

// Measures by seeking to the end, which is why the method is not const: it moves the position and
// then puts it back.
std::int64_t TStream::Size() {
  const std::int64_t here = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(here, TSeekOrigin::soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count > 0 && Read(buffer, count) != count) throw EStreamError(classes::msg::kStreamRead);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EStreamError(classes::msg::kStreamWrite);
}

std::string TStream::ReadToEnd() {
  std::string bytes;
  // A stream that knows its size gets one block of that size, not one
  // that doubled its way there.
  const std::int64_t left = Size() - Position();
  // left can be zero or negative, for instance with the position past the end; a negative value
  // cast to size_t would ask for a huge block.
  if (left > 0) bytes.reserve(static_cast<std::size_t>(left));
  char chunk[65536];
  for (;;) {
    const std::int64_t n = Read(chunk, sizeof chunk);
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  char chunk[65536];
  std::int64_t left = count;
  while (left > 0) {
    // A count of 150000 goes as 65536, 65536 and 18928 bytes. If the source ends early ReadBuffer
    // raises, and the chunks before that are already written.
    const std::int64_t n = std::min<std::int64_t>(left, sizeof chunk);
    source.ReadBuffer(chunk, n);
    WriteBuffer(chunk, n);
    left -= n;
  }
  return count;
}

// --- TMemoryStream ---

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  const auto size = static_cast<std::int64_t>(data_.size());
  if (count <= 0 || position_ >= size) return 0;
  const std::int64_t n = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t end = position_ + count;
  // With 3 bytes held and position 5, writing 2 gives end 7: resize adds bytes 3 to 6 as zeros and
  // the copy fills 5 and 6. A write inside the data leaves the size alone.
  if (end > static_cast<std::int64_t>(data_.size())) data_.resize(static_cast<std::size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TSeekOrigin::soCurrent) base = position_;
  if (origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(data_.size());
  // Only the lower side is clamped: offset -10 from the end of 4 bytes gives 0, not an error.
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, size)));
  // Cutting 10 bytes to 4 with the position at 8 pulls it back to 4.
  position_ = std::min(position_, static_cast<std::int64_t>(data_.size()));
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

// --- TFileStream ---

TFileStream::TFileStream(const std::string& file_name, std::uint16_t mode) { Open(file_name, mode); }

void TFileStream::Open(const std::string& file_name, std::uint16_t mode) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  file_name_ = file_name;
  if ((mode & fmCreate) == fmCreate) {
    fd_ = ::open(file_name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EFCreateError(text::msg::FileError(text::msg::kCreateError, file_name, errno));
    return;
  }
  int flags = O_RDONLY;
  if ((mode & 3) == fmOpenWrite) flags = O_WRONLY;
  if ((mode & 3) == fmOpenReadWrite) flags = O_RDWR;
  fd_ = ::open(file_name.c_str(), flags | O_CLOEXEC);
  if (fd_ < 0) throw EFOpenError(text::msg::FileError(text::msg::kOpenError, file_name, errno));
  // A folder opens for reading here, but it is no file: refuse it as the
  // platform does, before anyone reads or sizes it.
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    // The destructor or the next Open would otherwise close this number a second time, by when it
    // may belong to another file.
    fd_ = -1;
    throw EFOpenError(text::msg::FileError(text::msg::kOpenError, file_name, EISDIR));
  }
  // Sharing maps to advisory locks: exclusive use to an exclusive lock,
  // denying others write access to a shared one (writers that honour
  // locks wait; readers are not disturbed).
  int lock = 0;
  if ((mode & kShareMask) == fmShareExclusive) lock = LOCK_EX;
  else if ((mode & fmShareDenyWrite) != 0) lock = LOCK_SH;
  // LOCK_NB makes a conflicting lock fail at once instead of blocking, so the caller gets
  // EFOpenError.
  if (lock != 0 && ::flock(fd_, lock | LOCK_NB) != 0) {
    // Saved first, as close may overwrite errno.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError(text::msg::FileError(text::msg::kOpenError, file_name, error));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    // End of file and errors both stop here and give the count so far: 60 then 0 for a request of
    // 100 returns 60.
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<std::size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

// Unlike in the memory stream, a target before the start is an error: lseek leaves the offset
// alone and the result is -1.
std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
  if (origin == TSeekOrigin::soEnd) whence = SEEK_END;
  const off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

// ftruncate does not move the offset, so after shrinking the position may lie past the new end.
void TFileStream::SetSize(std::int64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EStreamError(classes::msg::kStreamWrite);
}

}  // namespace kx
