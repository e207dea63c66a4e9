// Byte streams of the class library: the abstract TStream with a memory and
// a file implementation. The XML model reads and writes through them, and
// scripts will see them as the class library's streams.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/objects/object.h"

namespace kx {

class ClassDesc;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  TStream() = default;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // Reads up to count bytes; returns how many were read (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes count bytes; returns how many were written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position and returns the new one.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual void SetSize(std::int64_t size) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  std::int64_t Size();

  // All-or-error forms: raise EReadError/EWriteError (EStreamError) when
  // fewer bytes move than asked.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies count bytes from source (0 = all of source from its start);
  // returns the number copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
  // The bytes from the position to the end, read until the stream has no
  // more rather than trusting Size: a stream may not know its size, or
  // report one it cannot deliver.
  std::string ReadToEnd();
};

// A growable block of memory. Seeking past the end is allowed; a write there
// fills the gap with zero bytes.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view bytes) : data_(bytes) {}
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;

  void Clear();
  const std::string& Bytes() const { return data_; }

 private:
  std::string data_;
  std::int64_t position_ = 0;
};

// File open modes (the platform's fmCreate / fmOpenRead / ... constants).
// Any mode with all of fmCreate's bits creates, so the script library's
// 0xFFFF creates as well.
enum : std::uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

// A stream over a disk file. Opening failures raise EFOpenError, creation
// failures EFCreateError, with the platform's messages.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& file_name, std::uint16_t mode);
  // A stream with no file yet (reads and writes move nothing) until Open:
  // the state in which a script's constructor call finds a new object.
  TFileStream() = default;
  ~TFileStream() override;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // Opens or creates the file with the mode, closing any file open before.
  void Open(const std::string& file_name, std::uint16_t mode);

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;

  const std::string& FileName() const { return file_name_; }

 private:
  std::string file_name_;
  int fd_ = -1;
};

}  // namespace kx
