#pragma once
// A temporary folder of its own (the save folder of a tool's engine), removed
// with everything in it when it goes.

#include <string>

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  /// "" when no folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
