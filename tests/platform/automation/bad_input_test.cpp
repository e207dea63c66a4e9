// The FileSystemObject under what a script or its machine can throw at
// it: folder trees deeper than the path limit with few files allowed open,
// files the user may not read, names with NUL characters, folders copied
// into themselves. Each ends in a run-time error or a result, never a crash.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/automation/folder_tree.h"
#include "platform/automation/ole_registry.h"
#include "platform/text/codepage.h"
#include "tests/platform/automation/dispatch_call.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::ErrorOf;
using test::kGet;

Variant Text(const fs::path& path) { return Variant(std::u16string_view(Utf8ToWide(path.string()))); }

// A chain of `depth` folders named "d" under `top`, made through open
// folders since the full names pass the system's path limit.
void MakeChain(const fs::path& top, int depth) {
  fs::create_directory(top);
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
    const int child = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(child, 0);
    fd = child;
  }
  const int file = ::openat(fd, "leaf.txt", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(::write(file, "12345", 5), 5);
  ::close(file);
  ::close(fd);
}

// How deep the chain of "d" folders under `top` goes.
int ChainDepth(const fs::path& top) {
  int depth = 0;
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  while (fd >= 0) {
    const int child = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = child;
    if (fd >= 0) ++depth;
  }
  return depth;
}

// A fresh folder for the deep trees: in memory (/dev/shm) where the system
// has one, since 40,000 folders made and removed on a shared disk take
// half a minute; in the temporary folder otherwise. What a failed test
// leaves is removed through open folders, as deep as it goes.
class DeepTreeDir {
 public:
  DeepTreeDir() {
    std::error_code error;
    const fs::path memory = "/dev/shm";
    const fs::path base = fs::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0
                              ? memory
                              : fs::temp_directory_path();
    std::string name = (base / "kx-deep-XXXXXX").string();
    if (::mkdtemp(name.data())) path_ = name;
  }
  ~DeepTreeDir() {
    std::error_code ignored;
    if (!path_.empty()) automation::RemoveTree(path_, true, ignored);
  }
  DeepTreeDir(const DeepTreeDir&) = delete;
  DeepTreeDir& operator=(const DeepTreeDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

class FileSystemBadInput : public ::testing::Test {
 protected:
  std::int32_t Error(std::u16string_view member, std::vector<Variant> args) {
    return ErrorOf(Call(fso_.Get(), member, std::move(args), kGet));
  }
  Variant Result(std::u16string_view member, std::vector<Variant> args) {
    test::Outcome out = Call(fso_.Get(), member, std::move(args), kGet);
    EXPECT_EQ(out.hr, S_OK) << std::string(member.begin(), member.end());
    return out.result;
  }

  // Each returns 0 when all went as expected, else the number of the step that did not.
  int DeepTreeSteps(const fs::path& tree, const fs::path& copy, int depth) {
    const rlimit few{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return 10;
    test::Outcome folder = Call(fso_.Get(), u"GetFolder", {Text(tree)}, kGet);
    if (folder.hr != S_OK) return 11;
    test::Outcome size = Call(folder.result.AsDispatch(), u"Size", {}, kGet);
    if (size.hr != S_OK || size.result.ToDouble() != 5) return 12;
    if (Error(u"CopyFolder", {Text(tree), Text(copy)}) != 0) return 13;
    if (ChainDepth(copy) != depth) return 14;
    if (Error(u"DeleteFolder", {Text(tree)}) != 0 || fs::exists(tree)) return 15;
    if (Error(u"DeleteFolder", {Text(copy)}) != 0 || fs::exists(copy)) return 16;
    return 0;
  }

  int UnreadableSteps(const fs::path& secret, const fs::path& closed) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    if (Error(u"OpenTextFile", {Text(secret)}) != 70) return 11;
    if (Error(u"CopyFile", {Text(secret), Text(dir_ / "copy.txt")}) != 70) return 12;
    // The file is there all the same, and its size needs no reading.
    if (!Result(u"FileExists", {Text(secret)}).ToBoolean()) return 13;
    test::Outcome file = Call(fso_.Get(), u"GetFile", {Text(secret)}, kGet);
    if (file.hr != S_OK || Call(file.result.AsDispatch(), u"Size", {}, kGet).result.ToDouble() != 6) return 14;
    test::Outcome top = Call(fso_.Get(), u"GetFolder", {Text(dir_.Path())}, kGet);
    if (ErrorOf(Call(top.result.AsDispatch(), u"Size", {}, kGet)) != 70) return 15;
    test::Outcome inner = Call(fso_.Get(), u"GetFolder", {Text(closed)}, kGet);
    if (ErrorOf(Call(inner.result.AsDispatch(), u"Files", {}, kGet)) != 70) return 16;
    if (Error(u"CopyFolder", {Text(closed), Text(dir_ / "copied")}) != 70) return 17;
    return 0;
  }

  kx::test::TempDir dir_;
  ComPtr<IDispatch> fso_ = CreateOleObject("Scripting.FileSystemObject");
};

// Size, CopyFolder and DeleteFolder over 10,000 nested folders, with the
// process allowed 64 open files: the tree is walked through two open
// folders at a time, so it is copied and removed whole. The child process
// keeps the lowered limit away from the other tests.
TEST_F(FileSystemBadInput, TenThousandDeepTreeIsMeasuredCopiedAndRemovedWithFewFilesOpen) {
  constexpr int kDepth = 10000;
  const DeepTreeDir deep;
  ASSERT_FALSE(deep.Path().empty());
  const fs::path tree = deep.Path() / "tree", copy = deep.Path() / "copy";
  MakeChain(tree, kDepth);
  ASSERT_EQ(ChainDepth(tree), kDepth);
  EXPECT_EXIT(std::_Exit(DeepTreeSteps(tree, copy, kDepth)), ::testing::ExitedWithCode(0), "");
}

// Run as root, the test gives up root in a child process first: root
// reads every file whatever its permissions say.
TEST_F(FileSystemBadInput, FilesAndFoldersWithoutReadPermissionArePermissionDenied) {
  const fs::path secret = dir_ / "secret.txt", closed = dir_ / "closed";
  std::ofstream(secret) << "hidden";
  fs::create_directory(closed);
  std::ofstream(closed / "inside.txt") << "x";
  fs::permissions(dir_.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(secret, fs::perms::none);
  fs::permissions(closed, fs::perms::none);
  EXPECT_EXIT(std::_Exit(UnreadableSteps(secret, closed)), ::testing::ExitedWithCode(0), "");
  fs::permissions(secret, fs::perms::owner_all);
  fs::permissions(closed, fs::perms::owner_all);
}

TEST_F(FileSystemBadInput, NamesWithNulNeverReachTheSystemCutShort) {
  const fs::path kept = dir_ / "kept.txt";
  std::ofstream(kept) << "keep";
  const std::u16string cut = Utf8ToWide(kept.string()) + std::u16string(1, u'\0') + u"/../other";
  const Variant name{std::u16string_view(cut)};
  for (std::u16string_view member : {u"DeleteFile", u"GetFile", u"OpenTextFile", u"CreateTextFile", u"DeleteFolder",
                                     u"CreateFolder", u"GetFolder"})
    EXPECT_EQ(Error(member, {name}), 52) << std::string(member.begin(), member.end());
  EXPECT_EQ(Error(u"CopyFile", {Text(kept), name}), 52);
  EXPECT_EQ(Error(u"MoveFile", {Text(kept), name}), 52);
  EXPECT_FALSE(Result(u"FileExists", {name}).ToBoolean());
  EXPECT_FALSE(Result(u"DriveExists", {name}).ToBoolean());
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(Call(fso_.Get(), u"DeleteFile", {name}, kGet).description, u"Bad file name or number");
}

TEST_F(FileSystemBadInput, FolderCopiedOrMovedIntoItselfIsRefusedBeforeAnythingChanges) {
  const fs::path top = dir_ / "top";
  fs::create_directories(top / "inner");
  std::ofstream(top / "inner" / "a.txt") << "a";
  struct Case {
    std::u16string_view member;
    fs::path to;
    bool slash;
  };
  for (const Case& c : {Case{u"CopyFolder", top / "inner" / "deeper", false}, Case{u"CopyFolder", top, true},
                        Case{u"CopyFolder", top / "inner", true}, Case{u"MoveFolder", top / "inner", true},
                        Case{u"MoveFolder", top / "inner" / "x", false}}) {
    const std::u16string to = Utf8ToWide(c.to.string()) + (c.slash ? u"/" : u"");
    EXPECT_EQ(Error(c.member, {Text(top), Variant(std::u16string_view(to))}), 5) << WideToUtf8(to);
  }
  std::size_t items = 0;
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) ++items;
  EXPECT_EQ(items, 2u) << "inner and inner/a.txt, nothing more";
  // A link that leads back inside is seen through as well.
  fs::create_directory_symlink(top / "inner", dir_ / "alias");
  EXPECT_EQ(Error(u"CopyFolder", {Text(top), Text(dir_ / "alias" / "copy")}), 5);
}

TEST_F(FileSystemBadInput, StreamsAndItemsOutliveWhatTheyStoodFor) {
  const fs::path name = dir_ / "gone.txt";
  test::Outcome stream = Call(fso_.Get(), u"CreateTextFile", {Text(name)}, kGet);
  ASSERT_EQ(stream.hr, S_OK);
  test::Outcome file = Call(fso_.Get(), u"GetFile", {Text(name)}, kGet);
  ASSERT_EQ(file.hr, S_OK);
  IDispatch* item = file.result.AsDispatch();
  ASSERT_EQ(ErrorOf(Call(item, u"Delete", {}, kGet)), 0);
  // The stream still writes to the file it opened; the item reports it gone.
  EXPECT_EQ(ErrorOf(Call(stream.result.AsDispatch(), u"Write", {Variant("x")}, kGet)), 0);
  EXPECT_EQ(ErrorOf(Call(stream.result.AsDispatch(), u"Close", {}, kGet)), 0);
  EXPECT_EQ(ErrorOf(Call(stream.result.AsDispatch(), u"WriteLine", {Variant("x")}, kGet)), 54);
  for (std::u16string_view member : {u"Size", u"DateLastModified", u"Attributes", u"OpenAsTextStream", u"Delete"})
    EXPECT_EQ(ErrorOf(Call(item, member, {}, kGet)), 53) << std::string(member.begin(), member.end());
  EXPECT_EQ(Call(item, u"Name", {}, kGet).result.ToOleStr(), u"gone.txt");
  // An object that was never made, where a name belongs.
  EXPECT_EQ(Error(u"FileExists", {Variant::FromDispatch(nullptr)}), 91);
}

// The system's full device takes no byte: what a buffered stream cannot
// write is error 61 at the write that finds it, or at Close.
TEST_F(FileSystemBadInput, FullDiskIsError61AtTheWriteOrTheClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const Variant full("/dev/full");
  test::Outcome small = Call(fso_.Get(), u"OpenTextFile", {full, Variant(2), Variant::FromBoolean(true)}, kGet);
  ASSERT_EQ(small.hr, S_OK);
  EXPECT_EQ(ErrorOf(Call(small.result.AsDispatch(), u"Write", {Variant("abc")}, kGet)), 0);
  test::Outcome closed = Call(small.result.AsDispatch(), u"Close", {}, kGet);
  EXPECT_EQ(ErrorOf(closed), 61);
  EXPECT_EQ(closed.description, u"Disk full");
  test::Outcome large = Call(fso_.Get(), u"OpenTextFile", {full, Variant(8), Variant::FromBoolean(true)}, kGet);
  ASSERT_EQ(large.hr, S_OK);
  const std::string block(1 << 20, 'x');
  EXPECT_EQ(ErrorOf(Call(large.result.AsDispatch(), u"Write", {Variant(block)}, kGet)), 61);
}

}  // namespace
}  // namespace kx
