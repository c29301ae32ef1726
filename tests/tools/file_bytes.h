// file_bytes.h: a file's bytes read and written whole by the tests, on every platform.
#ifndef LOCALEMGR_TESTS_TOOLS_FILE_BYTES_H
#define LOCALEMGR_TESTS_TOOLS_FILE_BYTES_H

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lmtest {

// The file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes `bytes` as the file, its folders made first.
inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_TOOLS_FILE_BYTES_H
