// localemgr_bench_tree: writes the benchmark's install tree.
//
//   localemgr_bench_tree DIR
//
// DIR/RunInfo.ini                                  the current language, _de-de
// DIR/Plugins/XFramePlugin/XFramePlugin_<code>.lang  40 languages, 2,000 strings each
// DIR/Plugins/Workbench/Workbench_<code>.lang        40 languages, 5,000 strings each
// DIR/bench-data/src/workbench_de.po               the German Workbench strings for msgfmt
// DIR/bench-data/src/de.txt                        the same strings for genrb
// (and the same two for English, _en-us)
//
// The plug-in library, the benchmark program and the compiled catalogs are added by
// scripts/bench.sh.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "corpus.h"
#include "tools/common/tool_support.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A string of an ICU resource bundle source: quotes and backslashes escaped, control
// characters as \uXXXX.
std::string IcuQuoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: localemgr_bench_tree DIR\n";
    return 2;
  }
  try {
    const fs::path root = argv[1];
    Write(root / "RunInfo.ini", "[language]\nactive=" + std::string(bench::kBenchLanguage) + "\n");
    std::size_t number = 0;
    for (const auto& language : bench::Languages()) {
      // Some files start with a byte-order mark, as editors write them.
      const bool bom = number++ % 5 == 3;
      for (const auto& [module, count] : {std::pair{bench::kFrameModule, bench::kFrameItems},
                                          std::pair{bench::kBenchModule, bench::kModuleItems}}) {
        const std::string name = std::string(module) + language.code + ".lang";
        Write(root / "Plugins" / std::string(module) / name,
              bench::LanguageFile(bench::ModuleItems(module, language, count), bom));
      }
    }

    for (const auto code : bench::kPeerLanguages) {
      const auto items =
          bench::ModuleItems(bench::kBenchModule, bench::FindLanguage(code), bench::kModuleItems);
      const std::string language = bench::PeerLanguage(code);
      std::string po =
          "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
      std::string icu = language + ":table(nofallback) {\n";
      for (const auto& item : items) {
        po += "msgid " + toolsupport::PoQuoted(item.id) + "\nmsgstr " +
              toolsupport::PoQuoted(item.text) + "\n\n";
        icu += "    " + item.id + " { " + IcuQuoted(item.text) + " }\n";
      }
      icu += "}\n";
      Write(root / "bench-data" / "src" / ("workbench_" + language + ".po"), po);
      Write(root / "bench-data" / "src" / (language + ".txt"), "\xEF\xBB\xBF" + icu);
    }
  } catch (const std::exception& e) {
    std::cerr << "localemgr_bench_tree: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
