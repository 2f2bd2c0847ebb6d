/*
 * Passes disk calls on to an inner disk, failing them when the armed fault says so. Calls that
 * change files or names go through Pass, which counts them and picks the one to fail, while Read,
 * Lock, Exists, MakeDirs and List look only at dark_. Recording comes before the fault check, so
 * failed calls are in the list too. Create files each handle under its path so that later calls on
 * the handle can be recorded by path.
 */
#include "tests/support/FaultDisk.h"

namespace test {

// Restarts the count but leaves dark_ alone, so power that is off stays off whatever is armed
// next. Arm(FailFromThen, 3) lets two changing calls through and fails the third and those after
// it.
void FaultDisk::Arm(Fault fault, int k) {
  fault_ = fault;
  at_ = k;
  changes_ = 0;
}

bool FaultDisk::Pass(std::string& why) {
  // Cleared on each call, so it is true only for the call that met the power cut and a later write
  // leaves nothing behind.
  tornWrite_ = false;
  if (dark_) {
    why = "the power is off";
    return false;
  }
  // Calls made in the dark have already returned, so the count stops at the call that met the cut.
  ++changes_;
  const bool hit = fault_ != Fault::None &&
                   (changes_ == at_ || (fault_ == Fault::FailFromThen && changes_ > at_));
  if (!hit) return true;
  if (fault_ == Fault::PowerCut) {
    dark_ = true;
    tornWrite_ = true;
    why = "the power went off";
  } else {
    why = "Input/output error (injected)";
  }
  return false;
}

std::string FaultDisk::PathOf(int file) const {
  for (const auto& f : files_)
    if (f.first == file) return f.second;
  return "";
}

eng::Disk::ReadResult FaultDisk::Read(const std::string& path, std::string& out,
                                      std::size_t maxBytes, std::string& why) {
  calls.push_back({Op::Read, path, ""});
  if (dark_) {
    why = "the power is off";
    return ReadResult::Failed;
  }
  return inner_.Read(path, out, maxBytes, why);
}

int FaultDisk::Create(const std::string& path, std::string& why) {
  calls.push_back({Op::Create, path, ""});
  if (!Pass(why)) return -1;
  int file = inner_.Create(path, why);
  if (file >= 0) files_.emplace_back(file, path);
  return file;
}

bool FaultDisk::Write(int file, const std::string& data, std::string& why) {
  calls.push_back({Op::Write, PathOf(file), ""});
  if (Pass(why)) return inner_.Write(file, data, why);
  if (tornWrite_) {
    std::string ignored;
    // Of 5 bytes the first 2 land. The inner result is dropped because the write is reported as
    // failed either way.
    inner_.Write(file, data.substr(0, data.size() / 2), ignored);
  }
  return false;
}

bool FaultDisk::Sync(int file, std::string& why) {
  calls.push_back({Op::Sync, PathOf(file), ""});
  return Pass(why) && inner_.Sync(file, why);
}

bool FaultDisk::Close(int file, std::string& why) {
  calls.push_back({Op::Close, PathOf(file), ""});
  for (auto it = files_.begin(); it != files_.end(); ++it)
    if (it->first == file) {
      files_.erase(it);
      break;
    }
  // A failed close still lets the file go, as close(2) does.
  const bool ok = Pass(why);
  // Takes the inner disk's message when the fault has already filled `why`, so the injected reason
  // is not overwritten.
  std::string ignored;
  const bool closed = inner_.Close(file, ok ? why : ignored);
  return ok && closed;
}

bool FaultDisk::Rename(const std::string& from, const std::string& to, std::string& why) {
  calls.push_back({Op::Rename, from, to});
  return Pass(why) && inner_.Rename(from, to, why);
}

bool FaultDisk::SyncFolder(const std::string& folder, std::string& why) {
  calls.push_back({Op::SyncFolder, folder, ""});
  return Pass(why) && inner_.SyncFolder(folder, why);
}

bool FaultDisk::Remove(const std::string& path) {
  calls.push_back({Op::Remove, path, ""});
  std::string why;
  return Pass(why) && inner_.Remove(path);
}

bool FaultDisk::Exists(const std::string& path) {
  return !dark_ && inner_.Exists(path);
}

bool FaultDisk::MakeDirs(const std::string& path) {
  return !dark_ && inner_.MakeDirs(path);
}

std::vector<std::string> FaultDisk::List(const std::string& folder) {
  if (dark_) return {};
  return inner_.List(folder);
}

eng::Disk::LockResult FaultDisk::Lock(const std::string& path, int& handle, std::string& why) {
  calls.push_back({Op::Lock, path, ""});
  if (dark_) {
    why = "the power is off";
    return LockResult::Failed;
  }
  return inner_.Lock(path, handle, why);
}

void FaultDisk::Unlock(int handle) {
  inner_.Unlock(handle);
}

}  // namespace test
