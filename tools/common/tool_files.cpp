#include "tools/common/tool_files.h"

#include <atomic>
#include <iostream>
#include <random>
#include <system_error>

#include "platform/platform.h"
#include "platform/unicode.h"
#include "resources/compiled_form.h"
#include "support/constants.h"

namespace fs = std::filesystem;

namespace toolsupport {

namespace {

// The path as the library's wide text; nothing when it has no such form.
std::optional<lm::WString> WidePath(const fs::path& path) {
#if defined(_WIN32)
  const std::wstring text = path.wstring();
  return lm::WString(text.begin(), text.end());
#else
  const std::string& text = path.native();
  // One unit per byte is always enough, since UTF-8 never takes fewer bytes than UTF-16 takes
  // units: "é" is two bytes and one unit. The resize below drops the unused rest.
  lm::WString wide(text.size(), LM_TEXT('\0'));
  const std::size_t units = lm::DecodeWellFormedUtf8(text, wide.data());
  if (units == lm::kIllFormedUtf8) return std::nullopt;
  wide.resize(units);
  return wide;
#endif
}

std::string Utf8Name(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// After a language file at `path` (`wide`) is written: its compiled form, when it has one, made
// again from the file as it now is, so that a form never stands for older texts; removed when
// that fails. A form that can be neither (on Windows, one a running host has mapped) is stale,
// which the library notices: it reads the XML. That is said, and is no failure of the write.
void RefreshCompiledForm(const fs::path& path, const lm::WString& wide) {
  const lm::WString form = lm::CompiledFormPath(wide);
  if (!lm::platform::PathExists(form.c_str())) return;
  lm::platform::MappedFile written;
  lm::platform::Error failure;
  std::string compiled;
  if (written.Open(wide.c_str(), failure) &&
      lm::CompileLanguageDocument(std::string_view(written.data(), written.size()),
                                  written.ModifiedTime(), compiled) &&
      lm::platform::ReplaceFileDurably(form.c_str(), compiled, failure)) {
    return;
  }
  fs::path formPath = path;
  formPath += lm::Utf16ToUtf8(lm::kCompiledFormExtension);
  std::error_code error;
  if (fs::remove(formPath, error)) return;
  std::cerr << "warning: " << lm::Utf16ToUtf8(form)
            << ": stale (it could not be made again or removed); the library reads the XML "
               "until `langconv compile` makes it again\n";
}

}  // namespace

std::optional<std::string> ReadInputFile(const fs::path& path, std::string& bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) return error.message();
  if (fs::is_directory(status)) return "is a directory";
  if (!fs::is_regular_file(status)) return "is not a regular file";
  const auto wide = WidePath(path);
  if (!wide) return "the path is not UTF-8";
  lm::platform::Error failure;
  if (!lm::platform::ReadWholeFile(wide->c_str(), bytes, failure)) {
    return "cannot be read: " + lm::platform::Describe(failure);
  }
  return std::nullopt;
}

std::optional<std::string> WriteOutputFile(const fs::path& path, std::string_view bytes) {
  const auto wide = WidePath(path);
  if (!wide) return "the path is not UTF-8";
  std::error_code error;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), error);
    if (error) return "cannot create the folder: " + error.message();
  }
  lm::platform::Error failure;
  if (!lm::platform::ReplaceFileDurably(wide->c_str(), bytes, failure)) return failure.Text();
  if (wide->ends_with(lm::kLanguageFileExtension)) RefreshCompiledForm(path, *wide);
  return std::nullopt;
}

std::optional<std::string> ReplaceableProblem(const fs::path& path) {
  if (!WidePath(path)) return "the path is not UTF-8";
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  fs::path folder;
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "is a directory";
    if (!fs::is_regular_file(status)) return "is not a regular file";
    folder = fs::canonical(path, error).parent_path();  // the link's target is replaced
    if (error) return error.message();
  } else {
    folder = path.parent_path();
    while (!folder.empty() && !fs::exists(folder, error)) folder = folder.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) {
      return Utf8Name(folder) + " is not a folder";
    }
  }
  static std::atomic<unsigned> count{0};
  const fs::path probe =
      (folder.empty() ? fs::path(".") : folder) /
      (".replace-probe-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++count));
  const auto wide = WidePath(probe);
  lm::platform::Error failure;
  if (!wide || !lm::platform::ReplaceFileDurably(wide->c_str(), "", failure)) {
    return "cannot be replaced: its folder takes no new file (" + failure.Text() + ")";
  }
  fs::remove(probe, error);
  return std::nullopt;
}

}  // namespace toolsupport
