#pragma once
// File operations the preferences store needs, behind one small interface so
// tests can make any of them fail. The real disk is PosixDisk.

#include <string>

namespace eng {

class Disk {
 public:
  virtual ~Disk() = default;
  /// Reads a whole file; false when it does not exist or cannot be read.
  virtual bool Read(const std::string& path, std::string& out) = 0;
  /// Writes `data` to `path` so that it either holds the old text or the new
  /// text, whatever happens: a new file beside it, flushed, then renamed over
  /// it, then the folder flushed. False (and the old file untouched) on failure.
  virtual bool WriteAtomic(const std::string& path, const std::string& data) = 0;
  /// Moves a file aside; false on failure.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool MakeDirs(const std::string& path) = 0;
};

class PosixDisk final : public Disk {
 public:
  bool Read(const std::string& path, std::string& out) override;
  bool WriteAtomic(const std::string& path, const std::string& data) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  bool MakeDirs(const std::string& path) override;
};

/// The process-wide real disk.
Disk& RealDisk();

}  // namespace eng
