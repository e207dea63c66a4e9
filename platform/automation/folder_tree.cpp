/*
 * Measures, removes and copies folder trees through one shared, non-recursive walk that reaches
 * each item by its bare name relative to an open folder. Walk lists a folder, hands its items to a
 * visitor and moves down or up one folder at a time; TreeSize, RemoveTree and CopyTree differ
 * mainly in the visitor they pass. A visitor reports failure through the error code that Walk
 * tests, so the first error ends the operation, and what was done until then stays done. The error
 * code must be clear on entry, because Walk visits nothing when it is already set.
 */
#include "platform/automation/folder_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx::automation {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it has to run before a later call, even a close, can change the value.
std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

// An open folder.
class Dir {
 public:
  explicit Dir(int fd = -1) : fd_(fd) {}
  // The source is left at -1, so its destructor closes nothing and the descriptor has one owner.
  Dir(Dir&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Dir& operator=(Dir&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  ~Dir() { Close(); }

  // The folder `path`, following a symbolic link the script named itself.
  static Dir At(const fs::path& path) { return Dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }
  // The folder `name` in this one; a symbolic link is not followed.
  Dir Sub(const std::string& name) const { return Dir(::openat(fd_, name.c_str(), kFlags)); }
  Dir Parent() const { return Sub(".."); }

  int Fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  static constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

// `folder` is false for a symbolic link to a folder, so the walk visits the link as a file and
// never descends through it.
struct Item {
  std::string name;
  bool folder;
};

std::vector<Item> List(const Dir& dir, std::error_code& error) {
  std::vector<Item> items;
  // fdopendir takes over the descriptor it is given and closedir closes it, so the stream gets a
  // duplicate and `dir` stays open for the caller.
  const int copy = ::dup(dir.Fd());
  DIR* stream = copy < 0 ? nullptr : ::fdopendir(copy);
  if (!stream) {
    error = LastError();
    if (copy >= 0) ::close(copy);
    return items;
  }
  // readdir returns null both at the end and on failure; clearing errno first lets the test after
  // the loop tell the two apart.
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folder = entry->d_type == DT_DIR;
    // Some file systems leave the type out of the entry, so it is asked for separately, without
    // following a link.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      folder = ::fstatat(dir.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    items.push_back({name, folder});
  }
  if (errno != 0) error = LastError();
  ::closedir(stream);
  return items;
}

enum class Visit { kFile, kEnter, kLeave };
// Sees each item with the open folder that holds it: a folder once before
// its items (kEnter) and once after (kLeave), anything else once (kFile).
// Setting the error stops the walk.
using Visitor = std::function<void(Visit, const Dir& parent, const std::string& name, std::error_code& error)>;

// Keeps its own stack of listings, so depth costs memory but neither call stack nor a descriptor
// per level. The root itself is not visited; callers deal with it before or after.
void Walk(Dir root, const Visitor& visit, std::error_code& error) {
  struct Level {
    std::vector<Item> items;
    std::size_t next = 0;
  };
  std::vector<Level> levels;
  // A folder is listed in full before its items are visited, so a visitor may delete them without
  // disturbing the reading.
  levels.push_back({List(root, error)});
  Dir here = std::move(root);
  while (!error && !levels.empty()) {
    Level& top = levels.back();
    if (top.next == top.items.size()) {
      levels.pop_back();
      if (levels.empty()) break;
      here = here.Parent();
      if (!here) {
        error = LastError();
        break;
      }
      // `next` moved past the folder when it was entered, so the folder just left is at next - 1:
      // with items a and b and b entered, next is 2 and index 1 is b.
      visit(Visit::kLeave, here, levels.back().items[levels.back().next - 1].name, error);
      continue;
    }
    const Item& item = top.items[top.next++];
    if (!item.folder) {
      visit(Visit::kFile, here, item.name, error);
      continue;
    }
    // Comes before the folder is opened and listed, so an error from the visitor keeps the walk
    // out of it.
    visit(Visit::kEnter, here, item.name, error);
    if (error) break;
    Dir down = here.Sub(item.name);
    if (!down) {
      error = LastError();
      break;
    }
    std::vector<Item> items = List(down, error);
    here = std::move(down);
    // Growing `levels` can move its elements, so `top` and `item` must not be used after this.
    levels.push_back({std::move(items)});
  }
}

bool CopyBytes(int from, int to, std::error_code& error) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    if (got == 0) return true;
    // write may take only part of the data: if 40000 of 65536 bytes go out, the next round sends
    // the remaining 25536 from offset 40000.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        error = LastError();
        return false;
      }
      done += put;
    }
  }
  error = LastError();
  return false;
}

// Copies the item `name` of `from` into `to` under the same name.
void CopyItem(const Dir& from, const Dir& to, const std::string& name, bool overwrite, std::error_code& error) {
  struct stat st {};
  if (::fstatat(from.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    error = LastError();
    return;
  }
  struct stat there {};
  const bool exists = ::fstatat(to.Fd(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
  // A folder in the way is an error even with `overwrite`; only files and links are replaced.
  if (exists && (!overwrite || S_ISDIR(there.st_mode))) {
    error = std::make_error_code(std::errc::file_exists);
    return;
  }
  if (S_ISLNK(st.st_mode)) {
    // readlinkat adds no terminating NUL and returns the length, to which the text is then cut.
    std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t n = ::readlinkat(from.Fd(), name.c_str(), target.data(), target.size());
    if (n < 0) {
      error = LastError();
      return;
    }
    target.resize(static_cast<std::size_t>(n));
    // symlinkat fails when the name is taken, so the old item has to go first.
    if (exists) ::unlinkat(to.Fd(), name.c_str(), 0);
    if (::symlinkat(target.c_str(), to.Fd(), name.c_str()) != 0) error = LastError();
    return;
  }
  if (!S_ISREG(st.st_mode)) return;  // devices, pipes and sockets are no files to copy
  const int in = ::openat(from.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) {
    error = LastError();
    return;
  }
  if (exists && S_ISLNK(there.st_mode)) ::unlinkat(to.Fd(), name.c_str(), 0);  // replace the link, not its target
  // The permission bits count only when the file is created, and the process's umask reduces them;
  // an overwritten file keeps its own.
  const int out = ::openat(to.Fd(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                           st.st_mode & 07777);
  if (out < 0) {
    error = LastError();
  } else {
    CopyBytes(in, out, error);
    // Some file systems report a failed write only on close. An error from the copying itself is
    // kept in preference.
    if (::close(out) != 0 && !error) error = LastError();
  }
  ::close(in);
}

}  // namespace

std::uintmax_t TreeSize(const fs::path& folder, std::error_code& error) {
  std::uintmax_t total = 0;
  Dir root = Dir::At(folder);
  if (!root) {
    error = LastError();
    return 0;
  }
  Walk(std::move(root),
       [&total](Visit visit, const Dir& parent, const std::string& name, std::error_code&) {
         struct stat st {};
         // An item whose status can't be read adds nothing and does not stop the count.
         if (visit == Visit::kFile && ::fstatat(parent.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISREG(st.st_mode))
           total += static_cast<std::uintmax_t>(st.st_size);
       },
       error);
  return total;
}

void RemoveTree(const fs::path& folder, bool force, std::error_code& error) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    error = LastError();
    return;
  }
  if (!S_ISDIR(st.st_mode)) {  // a link to a folder goes, the folder stays
    if (::unlink(folder.c_str()) != 0) error = LastError();
    return;
  }
  Dir root = Dir::At(folder);
  if (!root) {
    error = LastError();
    return;
  }
  // Files go when they are seen and folders on kLeave, when their own items are already gone,
  // since only an empty folder can be removed.
  Walk(std::move(root),
       [force](Visit visit, const Dir& parent, const std::string& name, std::error_code& failed) {
         if (visit == Visit::kEnter) return;
         struct stat item {};
         if (visit == Visit::kFile && !force && ::fstatat(parent.Fd(), name.c_str(), &item, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISREG(item.st_mode) && (item.st_mode & S_IWUSR) == 0) {
           failed = std::make_error_code(std::errc::permission_denied);
           return;
         }
         if (::unlinkat(parent.Fd(), name.c_str(), visit == Visit::kLeave ? AT_REMOVEDIR : 0) != 0)
           failed = LastError();
       },
       error);
  // The walk doesn't visit the root, so it is removed here, and only if everything below it went.
  if (!error && ::rmdir(folder.c_str()) != 0) error = LastError();
}

void CopyTree(const fs::path& from, const fs::path& to, bool overwrite, std::error_code& error) {
  Dir source = Dir::At(from);
  if (!source) {
    error = LastError();
    return;
  }
  struct stat st {};
  ::fstat(source.Fd(), &st);
  if (::mkdir(to.c_str(), st.st_mode & 07777) != 0 && errno != EEXIST) {
    error = LastError();
    return;
  }
  // EEXIST from mkdir also covers a plain file at `to`; opening it as a folder fails here.
  Dir there = Dir::At(to);
  if (!there) {
    error = LastError();
    return;
  }
  // `there` moves in step with the walk: kEnter makes and opens the matching target folder, kLeave
  // goes back to its parent. CopyItem therefore finds source and target folder at the same
  // relative place.
  Walk(std::move(source),
       [&there, overwrite](Visit visit, const Dir& parent, const std::string& name, std::error_code& failed) {
         switch (visit) {
           case Visit::kFile: CopyItem(parent, there, name, overwrite, failed); return;
           case Visit::kEnter: {
             struct stat folder {};
             ::fstatat(parent.Fd(), name.c_str(), &folder, AT_SYMLINK_NOFOLLOW);
             // The owner gets full access so that the copied items can be written into the new
             // folder: a source mode of 0555 becomes 0755 before the umask.
             if (::mkdirat(there.Fd(), name.c_str(), (folder.st_mode & 07777) | S_IRWXU) != 0 && errno != EEXIST) {
               failed = LastError();
               return;
             }
             there = there.Sub(name);  // an existing file of that name fails here
             if (!there) failed = errno == ENOTDIR ? std::make_error_code(std::errc::file_exists) : LastError();
             return;
           }
           case Visit::kLeave:
             there = there.Parent();
             if (!there) failed = LastError();
             return;
         }
       },
       error);
}

// A path that can't be resolved counts as not within; parts that don't exist yet are allowed.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  // Real paths (links followed) without a trailing separator.
  auto real = [](const fs::path& path, std::error_code& error) {
    fs::path out = fs::weakly_canonical(path, error);
    if (out.has_relative_path() && !out.has_filename()) out = out.parent_path();
    return out;
  };
  std::error_code error;
  const fs::path a = real(inner, error);
  if (error) return false;
  const fs::path b = real(outer, error);
  if (error) return false;
  // Compares whole path parts, not characters: /a/bc is not within /a/b, because the part "bc"
  // differs from "b", while /a/b/c is.
  return std::mismatch(b.begin(), b.end(), a.begin(), a.end()).first == b.end();
}

}  // namespace kx::automation
