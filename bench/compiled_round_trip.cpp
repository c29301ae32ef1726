// The compiled forms of a whole tree against its XML: every id of every language file under
// ROOT asked of the string cache by the file's path (the cache answers from the file's
// compiled form when one beside it matches), and compared with the text the language-file
// reader gives for it. scripts/compiled_real_tree.sh runs it on the real tree after
// `langconv compile`.
//
// Output: "files F (C with a compiled form the cache opens), ids N, answers that differ D", the
// first few differences before it; exit 1 when any answer differs, 2 on a usage error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/unicode.h"
#include "resources/compiled_form.h"
#include "resources/language_file.h"
#include "resources/string_cache.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: localemgr_compiled_round_trip ROOT\n");
    return 2;
  }
  const lm::InstallPaths paths;
  lm::StringCache cache(paths);
  std::size_t files = 0, compiled = 0, ids = 0, differ = 0;
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
    if (entry.is_regular_file() && entry.path().extension() == ".lang") found.push_back(entry);
  }
  for (const fs::path& file : found) {
    const lm::WString path = lm::Utf8ToUtf16(file.string());
    std::string bytes;
    lm::StringTable xml;
    if (!lm::platform::ReadWholeFile(path.c_str(), bytes) ||
        !lm::ReadLanguageDocument(std::move(bytes), xml)) {
      continue;  // a file the library does not use either
    }
    ++files;
    compiled += lm::OpenCompiledForm(path) != nullptr;
    std::vector<lm::WString> all;
    xml.ForEach([&all](lm::WStringView id, lm::WStringView) { all.emplace_back(id); });
    for (const lm::WString& id : all) {
      const LMChar* expected = xml.Find(id);
      const LMChar* got = cache.LookUpString(id.c_str(), nullptr, path.c_str(), u"", u"");
      ++ids;
      if (lm::WStringView(expected != nullptr ? expected : u"") != lm::WStringView(got)) {
        if (differ++ < 5) {
          std::printf("differs: %s %s\n", file.string().c_str(), lm::Utf16ToUtf8(id).c_str());
        }
      }
    }
  }
  std::printf(
      "files %zu (%zu with a compiled form the cache opens), ids %zu, answers that differ %zu\n",
      files, compiled, ids, differ);
  return differ == 0 ? 0 : 1;
}
