/*
 * Implements the file operations with POSIX calls and builds a crash-safe replacement of a file
 * from them. WriteAtomic and MoveAside go only through the virtual operations, so another Disk can
 * step in at each point of their sequence. The return value tells success or failure; `why` has
 * meaning only after a failure, since a WriteAtomic that had to try a second name can succeed with
 * text left in it.
 */
#include "engine/Disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

// Must run before a call such as close, which may overwrite errno.
std::string ErrnoText() {
  return std::strerror(errno);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

bool Disk::WriteAtomic(const std::string& path, const std::string& data, std::string& why) {
  // A name of this process's own, so two writers never share a file under way;
  // a name left by a killed process that had the same id is skipped.
  std::string tmp;
  int file = -1;
  // A failed Create is retried only when the name is taken; on another error, or after 51 names,
  // the write gives up. With a fresh counter, process 412 writing prefs.json tries
  // prefs.json.tmp-412-1, then prefs.json.tmp-412-2.
  for (int attempt = 0; file < 0; ++attempt) {
    tmp = path + TempMark + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_);
    file = Create(tmp, why);
    if (file < 0 && (attempt >= 50 || !Exists(tmp))) return false;
  }
  // The flush comes before the rename; otherwise a power cut could leave the final name on data
  // that never reached the disk.
  bool ok = Write(file, data, why) && Sync(file, why);
  std::string closeWhy;
  // Close runs even after a failure, to free the handle, but its reason does not replace an
  // earlier one.
  if (!Close(file, closeWhy) && ok) {
    ok = false;
    why = closeWhy;
  }
  if (!ok || !Rename(tmp, path, why)) {
    Remove(tmp);
    return false;
  }
  return SyncFolder(FolderOf(path), why);
}

bool Disk::MoveAside(const std::string& from, const std::string& to, std::string& why) {
  return Rename(from, to, why) && SyncFolder(FolderOf(to), why);
}

// The checks use the open descriptor, so the file checked is the one read. `out` is whole only on
// Ok: a read error midway leaves the part read so far in it.
Disk::ReadResult PosixDisk::Read(const std::string& path, std::string& out, std::size_t maxBytes,
                                 std::string& why) {
  out.clear();
  // Non-blocking, so that a pipe in the file's place cannot hold the game up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    why = ErrnoText();
    return ReadResult::Failed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    why = ErrnoText();
    ::close(fd);
    return ReadResult::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    ::close(fd);
    return ReadResult::Unfit;
  }
  const std::string tooLarge =
      "it is larger than the " + std::to_string(maxBytes) + " bytes a store may hold";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    why = tooLarge;
    ::close(fd);
    return ReadResult::Unfit;
  }
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = ErrnoText();
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) {  // it grew while being read
      why = tooLarge;
      out.clear();
      ::close(fd);
      return ReadResult::Unfit;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

// O_EXCL refuses a name already in use, even by a dangling link; WriteAtomic's retry rests on
// this.
int PosixDisk::Create(const std::string& path, std::string& why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) why = ErrnoText();
  return fd;
}

// A write may take only part of the data: if 4096 of 10000 bytes are taken, the loop goes on with
// the other 5904. Empty data succeeds without a call.
bool PosixDisk::Write(int file, const std::string& data, std::string& why) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(file, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = ErrnoText();
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixDisk::Sync(int file, std::string& why) {
  if (::fsync(file) == 0) return true;
  why = ErrnoText();
  return false;
}

// Not retried after EINTR: on Linux the descriptor is already released by then, and its number may
// be in use again.
bool PosixDisk::Close(int file, std::string& why) {
  if (::close(file) == 0) return true;
  why = ErrnoText();
  return false;
}

// Replaces an existing `to` in one step, but only within one file system, which is why
// WriteAtomic's file lies beside its target.
bool PosixDisk::Rename(const std::string& from, const std::string& to, std::string& why) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  why = ErrnoText();
  return false;
}

bool PosixDisk::SyncFolder(const std::string& folder, std::string& why) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = ErrnoText();
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: a file system without folder flushes
  if (!ok) why = ErrnoText();
  ::close(fd);
#ifdef __EMSCRIPTEN__
  // In a browser the files live in memory until the page copies them to its
  // lasting storage; the page's Module.runnerSync does that, all changed files
  // in one transaction, so the stored copy too holds the old text or the new.
  EM_ASM({
    if (Module.runnerSync) Module.runnerSync();
  });
#endif
  // The result covers the folder flush only; the page's copying is not reflected in it.
  return ok;
}

bool PosixDisk::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

// lstat counts a dangling link as present, as O_EXCL does, so WriteAtomic moves on to another name
// in that case too.
bool PosixDisk::Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool PosixDisk::MakeDirs(const std::string& path) {
  std::error_code ec;
  // create_directories returns false for a folder that is already there, so the check below
  // decides instead.
  std::filesystem::create_directories(path, ec);
  return !ec && std::filesystem::is_directory(path, ec);
}

std::vector<std::string> PosixDisk::List(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

Disk::LockResult PosixDisk::Lock(const std::string& path, int& handle, std::string& why) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a lock needs no write access
  if (fd < 0) {
    why = ErrnoText();
    return LockResult::Failed;
  }
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r == 0) {
    handle = fd;
    return LockResult::Ok;
  }
  // Judged before close, which may change errno.
  const bool busy = errno == EWOULDBLOCK;
  why = busy ? "another process holds it" : ErrnoText();
  ::close(fd);
  return busy ? LockResult::Busy : LockResult::Failed;
}

// Closing the descriptor drops the lock; the lock file itself stays on disk.
void PosixDisk::Unlock(int handle) {
  ::close(handle);
}

Disk& RealDisk() {
  static PosixDisk disk;
  return disk;
}

}  // namespace eng
