// TLog: Tambrel's main log, Tambrel.log in the plug-in folder.
//
//   line 1     "<MinLevel> <MaxLevel>"         the user's choice of levels,
//                                              kept each time the log opens
//   entries    "<date time> <level> <text>"    only for MinLevel <= level
//                                              <= MaxLevel
//
// Levels: see LogLevel.
// Lines end with CR LF; text is 8-bit in the active code page. Each entry
// goes to the file in one write as it is made, so a crash loses at most
// the entry being written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "scripthost/Files.h"
#include "scripthost/Format.h"

namespace kx::tambrel {

// The level of each kind of entry; the user's window selects among them.
enum LogLevel : std::int32_t {
  kLevelLifecycle = 0,      // start and stop
  kLevelException = 1,      // exceptions, with their stack lines
  kLevelLoading = 10,       // configuration and loading
  kLevelEvent = 50,         // events handed to the scripts
  kLevelHostCall = 100,     // calls from the host
  kLevelErrorDetail = 150,  // the details of a script error
};

class TLog {
 public:
  // Reads the level window from the first line of an existing file (0 0
  // when it is missing or holds no two numbers), then creates the file
  // anew with that line. When the file cannot be created the log stays
  // closed and writes nothing.
  explicit TLog(const std::string& path);

  bool IsOpen() const { return file_.IsOpen(); }
  std::int32_t MinLevel() const { return minLevel_; }
  std::int32_t MaxLevel() const { return maxLevel_; }
  bool Admits(std::int32_t level) const { return minLevel_ <= level && level <= maxLevel_; }

  // One entry, if `level` lies inside the window. Write failures are
  // ignored.
  void Write(std::int32_t level, std::string_view text);
  // Formats (Format.h) and writes; nothing is formatted for a level outside
  // the window.
  void WriteFmt(std::int32_t level, std::string_view format, std::initializer_list<FmtArg> args);

 private:
  struct Window {
    std::int32_t min = 0;
    std::int32_t max = 0;
  };
  TLog(Window window, const std::string& path);
  static Window ReadWindow(const std::string& path);

  std::int32_t minLevel_ = 0;
  std::int32_t maxLevel_ = 0;
  TextFile file_;
};

// Reads "<min> <max>" from the start of `path` (after a UTF-8 byte-order
// mark, the two numbers possibly on two lines); false when the file is
// missing or does not start with two decimal 32-bit numbers.
bool ReadLevelWindow(const std::string& path, std::int32_t& minLevel, std::int32_t& maxLevel);

}  // namespace kx::tambrel
