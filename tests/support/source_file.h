// The bytes of a file of the source tree (sample files kept beside the tests),
// by its path from the top of the tree; empty when it cannot be read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/file_util.h"

namespace kesto::testing {

inline std::string SourceFileBytes(const std::string& relativePath) {
  const std::optional<std::string> bytes =
      platform::readFileBytes(std::filesystem::path(TARVENTO_SOURCE_DIR) / relativePath);
  return bytes.value_or(std::string());
}

}  // namespace kesto::testing
