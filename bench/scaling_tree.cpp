// localemgr_scaling_tree: writes the install trees of the scaling figures
// (scripts/bench_scaling.sh), each sized by a count N.
//
//   localemgr_scaling_tree config N DIR     N language names in LocaleMgrConfig.xml's common list
//   localemgr_scaling_tree sysconfig N DIR  N language names in SysConfig.dat (name1 ... nameN)
//   localemgr_scaling_tree oneline N DIR    an Editor module of N ids, English and German, each
//                                           file on one line (as a minifier writes it)
//
// Every tree has XFramePlugin_en-us.lang and XFramePlugin_de-de.lang. For the name lists,
// LangAreaForShort.xml gives each of the N names a short form; English and German are the
// first two, the others name languages without a file. The plug-in library and the programs
// are added by the script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFrameFiles(const fs::path& root) {
  for (const auto& [code, name] :
       {std::pair{"_en-us", "English"}, std::pair{"_de-de", "Deutsch"}}) {
    Write(root / "Plugins/XFramePlugin" / (std::string("XFramePlugin") + code + ".lang"),
          std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n") +
              "    <item name=\"IDS_LANGUAGE_NAME\">" + name + "</item>\n" +
              "    <item name=\"IDS_LAYOUT_STYLE\">LTR</item>\n  </module>\n</zeltdoc>\n");
  }
}

// The i-th language name (from 1) and its short form: English and German first.
std::string LanguageName(std::size_t i) {
  if (i == 1) return "English";
  if (i == 2) return "German";
  return "Language " + std::to_string(i);
}
std::string ShortForm(std::size_t i) {
  if (i == 1) return "en-us";
  if (i == 2) return "de-de";
  return "x" + std::to_string(i) + "-zz";
}

void WriteNameLists(const fs::path& root, std::size_t count, bool inConfig) {
  std::string shortForms = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n";
  std::string config =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <common>\n"
      "    <LanguageList>\n";
  std::string sysConfig = "[language]\r\n";
  for (std::size_t i = 1; i <= count; ++i) {
    shortForms += "    <item lang=\"" + LanguageName(i) + "\">" + ShortForm(i) + "</item>\n";
    config += "      <item name=\"" + LanguageName(i) + "\"/>\n";
    sysConfig += "name" + std::to_string(i) + "=" + LanguageName(i) + "\r\n";
  }
  shortForms += "  </module>\n</zeltdoc>\n";
  config += "    </LanguageList>\n  </common>\n</zeltdoc>\n";
  Write(root / "LangAreaForShort.xml", shortForms);
  if (inConfig) {
    Write(root / "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml", config);
  } else {
    Write(root / "SysConfig.dat", sysConfig);
  }
}

// One line, no break anywhere: the column of the last item is about 60 times N.
void WriteOneLineModule(const fs::path& root, std::size_t count) {
  for (const auto& [code, word] :
       {std::pair{"_en-us", "Close the window"}, std::pair{"_de-de", "Fenster schließen"}}) {
    std::string file = "<?xml version=\"1.0\" encoding=\"utf-8\"?><zeltdoc><module>";
    for (std::size_t i = 1; i <= count; ++i) {
      file += "<item name=\"IDS_ITEM_" + std::to_string(i) + "\">" + word + " " +
              std::to_string(i) + "</item>";
    }
    file += "</module></zeltdoc>";
    Write(root / "Plugins/Editor" / (std::string("Editor") + code + ".lang"), file);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: localemgr_scaling_tree config|sysconfig|oneline N DIR\n";
    return 2;
  }
  try {
    const std::string kind = argv[1];
    const std::size_t count = std::stoul(argv[2]);
    const fs::path root = argv[3];
    WriteFrameFiles(root);
    if (kind == "config" || kind == "sysconfig") {
      WriteNameLists(root, count, kind == "config");
    } else if (kind == "oneline") {
      WriteOneLineModule(root, count);
    } else {
      std::cerr << "localemgr_scaling_tree: unknown kind " << kind << "\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "localemgr_scaling_tree: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
