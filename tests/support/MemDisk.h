#pragma once
// A disk in memory that knows what a power cut keeps: a file's data reaches
// the disk itself only when the file is flushed (Sync), and a folder's names
// (files created, renamed, removed) only when the folder is flushed. PowerCut
// then throws away what had not reached it, in one of three ways.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Disk.h"

namespace test {

class MemDisk : public eng::Disk {
 public:
  enum class Cut {
    Unflushed,  ///< only what was flushed survives: data and names
    NamesOnly,  ///< every name change survives, but no data that was not flushed
    Nothing,    ///< everything survives, as when only the process was killed
  };
  /// The machine comes back after a power cut: open files and locks are gone.
  void PowerCut(Cut cut);

  /// A file as it is now ("" when missing), and whether it exists.
  std::string Text(const std::string& path) const;
  bool Has(const std::string& path) const { return names_.count(path) > 0; }
  std::vector<std::string> Files() const;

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
  struct Node {
    std::string data;     ///< as the program sees it
    std::string flushed;  ///< as the disk itself holds it
  };
  using Names = std::map<std::string, std::shared_ptr<Node>>;
  Names names_;         // as the program sees them
  Names flushedNames_;  // as the disk itself holds them
  std::set<std::string> folders_;
  std::map<int, std::shared_ptr<Node>> open_;
  std::map<int, std::string> locks_;
  int nextHandle_ = 3;
};

}  // namespace test
