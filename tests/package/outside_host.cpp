// The smallest host: loads the plug-in from its own tree and prints the current language.
#include <cstdio>
#include <filesystem>
#include <string>

#include <LocaleMgr/LocaleMgrHost.hpp>

int main() {
  const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  localemgr::PluginLibrary library;
  std::string error;
  if (!library.Load((dir / "Plugins/LocaleMgrPlugin/LocaleMgrPlugin.so").string(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  localemgr::PluginHandle plugin;
  if (!plugin.Start(library, nullptr, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const localemgr::Text code = plugin.Service().CurrentLanguage();
  std::string narrow(code.begin(), code.end());
  std::printf("current language: %s\n", narrow.c_str());
  return narrow == "_en-us" ? 0 : 1;
}
