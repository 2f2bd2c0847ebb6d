#pragma once
// A disk layer for tests: records every call it passes on to the disk under it,
// and makes the k-th call that changes the disk fail (once, or from then on),
// or cuts the power there: that call does not happen (a write happens only in
// part) and every later call fails, as in a machine that has gone dark.

#include <string>
#include <vector>

#include "engine/Disk.h"

namespace test {

class FaultDisk : public eng::Disk {
 public:
  explicit FaultDisk(eng::Disk& inner) : inner_(inner) {}

  enum class Op { Read, Create, Write, Sync, Close, Rename, SyncFolder, Remove, Lock };
  struct Call {
    Op op;
    std::string path;  ///< for Write, Sync and Close, the path the file was created at
    std::string to;    ///< Rename's new name
  };
  /// Every call so far (Exists, MakeDirs, List and Unlock are not recorded).
  std::vector<Call> calls;

  enum class Fault { None, FailOnce, FailFromThen, PowerCut };
  /// Arms a fault at the k-th (1-based) changing call from now on: Create,
  /// Write, Sync, Close, Rename, SyncFolder and Remove.
  void Arm(Fault fault, int k);
  /// Changing calls since the last Arm.
  int changes() const { return changes_; }
  bool powerCut() const { return dark_; }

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

 private:
  /// Counts a changing call; false when it must fail (`why` says so).
  bool Pass(std::string& why);
  std::string PathOf(int file) const;

  eng::Disk& inner_;
  Fault fault_ = Fault::None;
  int at_ = 0;
  int changes_ = 0;
  bool dark_ = false;
  bool tornWrite_ = false;  // the call that met the power cut is a write: half of it lands
  std::vector<std::pair<int, std::string>> files_;
};

}  // namespace test
