// fuzz_support.h: what the fuzz targets share.
#ifndef LOCALEMGR_FUZZ_FUZZ_SUPPORT_H
#define LOCALEMGR_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

namespace lmfuzz {

// A finding: the property `what` does not hold. Aborts, so that libFuzzer saves the input.
[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Finding(what);
}

// Writes a file beside the fuzz program (in its module directory), creating directories. The
// runner starts every program in a directory of its own.
inline void WriteBeside(const std::string& relative, std::string_view bytes) {
  const std::filesystem::path path =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Finding("cannot write beside the program");
}

// Splits `input` at the first occurrence of `separator`.
inline std::string_view TakePart(std::string_view& input, std::string_view separator) {
  const auto at = input.find(separator);
  if (at == std::string_view::npos) return std::exchange(input, std::string_view());
  const std::string_view part = input.substr(0, at);
  input.remove_prefix(at + separator.size());
  return part;
}

}  // namespace lmfuzz

#endif  // LOCALEMGR_FUZZ_FUZZ_SUPPORT_H
