// platform_files.h: a fresh directory per test for the platform layer tests, and helpers to
// reach it both through std::filesystem and through the layer's wide paths.
#ifndef LOCALEMGR_TESTS_PLATFORM_PLATFORM_FILES_H
#define LOCALEMGR_TESTS_PLATFORM_PLATFORM_FILES_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/wstring.h"

namespace lm::platform {

namespace fs = std::filesystem;

inline WString WideOf(const fs::path& path) {
#if defined(_WIN32)
  return path.wstring();
#else
  return path.u16string();
#endif
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// A fresh directory per test, removed afterwards.
class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    for (;;) {
      std::ostringstream name;
      name << "lm-platform-" << info->name() << "-" << std::hex << random();
      dir_ = fs::temp_directory_path() / name.str();
      if (fs::create_directory(dir_)) break;
    }
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_ / "RunInfo.ini", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  fs::path At(const std::string& name) const { return dir_ / name; }
  WString WideAt(const std::string& name) const { return WideOf(At(name)); }

  fs::path dir_;
};

}  // namespace lm::platform

#endif  // LOCALEMGR_TESTS_PLATFORM_PLATFORM_FILES_H
