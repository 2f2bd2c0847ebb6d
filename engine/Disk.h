#pragma once
// File operations the preferences store needs. The store's safe write
// (WriteAtomic) and its moving aside of a bad file are built here from a few
// small operations, each of which a test layer can record, fail or cut short
// as a power loss would. The real disk is PosixDisk.

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class Disk {
 public:
  virtual ~Disk() = default;

  enum class ReadResult { Ok, Missing, Unfit, Failed };
  /// Reads a whole regular file of at most `maxBytes`. Missing when nothing is
  /// at `path`; Unfit, reading nothing, when what is there is not a regular
  /// file or is larger; Failed when it cannot be read (no permission, a path
  /// through a file, a read error). `why` gives the reason.
  virtual ReadResult Read(const std::string& path, std::string& out, std::size_t maxBytes,
                          std::string& why) = 0;

  /// Creates a new file that must not exist yet; a handle, or -1 with `why`.
  virtual int Create(const std::string& path, std::string& why) = 0;
  virtual bool Write(int file, const std::string& data, std::string& why) = 0;
  /// Flushes a file's data to the disk itself (fsync).
  virtual bool Sync(int file, std::string& why) = 0;
  virtual bool Close(int file, std::string& why) = 0;
  virtual bool Rename(const std::string& from, const std::string& to, std::string& why) = 0;
  /// Flushes a folder's entries (names created, renamed or removed) to the disk.
  virtual bool SyncFolder(const std::string& folder, std::string& why) = 0;
  virtual bool Remove(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool MakeDirs(const std::string& path) = 0;
  /// The names (not paths) of the entries of a folder; empty when it cannot be read.
  virtual std::vector<std::string> List(const std::string& folder) = 0;

  enum class LockResult { Ok, Busy, Failed };
  /// Takes the advisory lock on `path` (created when missing) without waiting.
  /// Busy while another process holds it. The lock lasts until Unlock or exit.
  virtual LockResult Lock(const std::string& path, int& handle, std::string& why) = 0;
  virtual void Unlock(int handle) = 0;

  /// Writes `data` to `path` so that it holds either the old text or the new
  /// text whatever happens: a new file of a name no other writer uses, beside
  /// it, written and flushed, renamed over it, then the folder flushed. Another
  /// name for the file (a hard link) keeps the old text. False, with the reason,
  /// on failure; the new text may then already be in place (a failed folder
  /// flush) or not, but the file is never a mix of the two.
  bool WriteAtomic(const std::string& path, const std::string& data, std::string& why);
  /// Renames a file and flushes its folder, so the move survives a power cut.
  bool MoveAside(const std::string& from, const std::string& to, std::string& why);

  /// The marker in the names of WriteAtomic's files under way ("prefs.json.tmp-...").
  static constexpr const char* TempMark = ".tmp-";

 private:
  unsigned tempCounter_ = 0;
};

class PosixDisk final : public Disk {
 public:
  ReadResult Read(const std::string& path, std::string& out, std::size_t maxBytes,
                  std::string& why) override;
  int Create(const std::string& path, std::string& why) override;
  bool Write(int file, const std::string& data, std::string& why) override;
  bool Sync(int file, std::string& why) override;
  bool Close(int file, std::string& why) override;
  bool Rename(const std::string& from, const std::string& to, std::string& why) override;
  bool SyncFolder(const std::string& folder, std::string& why) override;
  bool Remove(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool MakeDirs(const std::string& path) override;
  std::vector<std::string> List(const std::string& folder) override;
  LockResult Lock(const std::string& path, int& handle, std::string& why) override;
  void Unlock(int handle) override;
};

/// The process-wide real disk.
Disk& RealDisk();

/// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace eng
