/*
 * Holds files as nodes shared between the live names, the flushed names and the open handles.
 * Write and Sync work on a node's two copies of its data, SyncFolder copies live names to the
 * flushed ones, and PowerCut makes both sides agree again. Because nodes are shared, a file
 * removed or replaced in the live names lives on while a flushed name or a handle still points to
 * it.
 */
#include "tests/support/MemDisk.h"

namespace test {

// Settles the names first, then the data of the files that are left. With "ab" synced and "c"
// written after it, Nothing keeps "abc" and the other two cuts go back to "ab". Folders are kept
// in every case.
void MemDisk::PowerCut(Cut cut) {
  if (cut == Cut::Unflushed) names_ = flushedNames_;
  if (cut == Cut::NamesOnly || cut == Cut::Nothing) flushedNames_ = names_;
  for (auto& entry : names_) {
    Node& n = *entry.second;
    if (cut == Cut::Nothing)
      n.flushed = n.data;
    else
      n.data = n.flushed;
  }
  open_.clear();
  locks_.clear();
}

std::string MemDisk::Text(const std::string& path) const {
  auto it = names_.find(path);
  return it == names_.end() ? "" : it->second->data;
}

std::vector<std::string> MemDisk::Files() const {
  std::vector<std::string> out;
  for (const auto& entry : names_) out.push_back(entry.first);
  return out;
}

eng::Disk::ReadResult MemDisk::Read(const std::string& path, std::string& out, std::size_t maxBytes,
                                    std::string& why) {
  out.clear();
  auto it = names_.find(path);
  if (it == names_.end()) return ReadResult::Missing;
  // A file of exactly maxBytes is still read.
  if (it->second->data.size() > maxBytes) {
    why = "it is too large";
    return ReadResult::Unfit;
  }
  out = it->second->data;
  return ReadResult::Ok;
}

int MemDisk::Create(const std::string& path, std::string& why) {
  if (!folders_.count(eng::FolderOf(path))) {
    why = "No such file or directory";
    return -1;
  }
  // An existing file is never truncated or opened again; replacing one takes a new file and a
  // Rename over it.
  if (names_.count(path)) {
    why = "File exists";
    return -1;
  }
  auto node = std::make_shared<Node>();
  names_[path] = node;
  open_[nextHandle_] = node;
  // Files and locks draw on one counter that never goes back, even after a PowerCut, so a stale
  // handle is not found instead of reaching another file.
  return nextHandle_++;
}

bool MemDisk::Write(int file, const std::string& data, std::string& why) {
  auto it = open_.find(file);
  if (it == open_.end()) {
    why = "Bad file descriptor";
    return false;
  }
  it->second->data += data;
  return true;
}

bool MemDisk::Sync(int file, std::string& why) {
  auto it = open_.find(file);
  if (it == open_.end()) {
    why = "Bad file descriptor";
    return false;
  }
  it->second->flushed = it->second->data;
  return true;
}

bool MemDisk::Close(int file, std::string& why) {
  if (open_.erase(file) == 0) {
    why = "Bad file descriptor";
    return false;
  }
  return true;
}

bool MemDisk::Rename(const std::string& from, const std::string& to, std::string& why) {
  auto it = names_.find(from);
  if (it == names_.end()) {
    why = "No such file or directory";
    return false;
  }
  // Copied before the erase, which makes `it` invalid. An existing file at `to` is replaced in the
  // live names only; the flushed names keep it until SyncFolder.
  auto node = it->second;
  names_.erase(it);
  names_[to] = node;
  return true;
}

bool MemDisk::SyncFolder(const std::string& folder, std::string& why) {
  if (!folders_.count(folder)) {
    why = "No such file or directory";
    return false;
  }
  // Dropping the folder's old flushed names first is what makes removals and renames away from it
  // last. A rename between two folders needs both flushed.
  for (auto it = flushedNames_.begin(); it != flushedNames_.end();)
    it = eng::FolderOf(it->first) == folder ? flushedNames_.erase(it) : std::next(it);
  for (const auto& entry : names_)
    if (eng::FolderOf(entry.first) == folder) flushedNames_[entry.first] = entry.second;
  return true;
}

bool MemDisk::Remove(const std::string& path) {
  return names_.erase(path) > 0;
}

bool MemDisk::Exists(const std::string& path) {
  return names_.count(path) > 0 || folders_.count(path) > 0;
}

bool MemDisk::MakeDirs(const std::string& path) {
  for (std::string p = path; !p.empty() && p != "/" && p != "."; p = eng::FolderOf(p))
    folders_.insert(p);
  return true;
}

std::vector<std::string> MemDisk::List(const std::string& folder) {
  std::vector<std::string> out;
  // The 1 skips the slash: in "/save", "/save/a.json" is listed as "a.json".
  for (const auto& entry : names_)
    if (eng::FolderOf(entry.first) == folder) out.push_back(entry.first.substr(folder.size() + 1));
  return out;
}

eng::Disk::LockResult MemDisk::Lock(const std::string& path, int& handle, std::string& why) {
  for (const auto& held : locks_)
    if (held.second == path) {
      why = "another process holds it";
      return LockResult::Busy;
    }
  handle = nextHandle_++;
  locks_[handle] = path;
  return LockResult::Ok;
}

void MemDisk::Unlock(int handle) {
  locks_.erase(handle);
}

}  // namespace test
