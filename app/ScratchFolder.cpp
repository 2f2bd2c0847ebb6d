/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it recursively
 * at the end; if making it fails, the path stays empty and nothing is deleted.
 */
#include "app/ScratchFolder.h"

#include <stdlib.h>

#include <filesystem>

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::error_code ec;
  const auto tmp = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string tmpl = (tmp / (prefix + "-XXXXXX")).string();
  if (char* made = mkdtemp(tmpl.data())) path_ = made;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}
