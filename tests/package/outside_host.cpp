// The minimal host of the README: loads the plug-in from beside itself, lists the languages,
// switches to the one named on the command line and gets a string.
#include <LocaleMgr/LocaleMgrHost.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  localemgr::Locale locale;  // the plug-in from Plugins/LocaleMgrPlugin/ beside this program
  if (!locale.Load()) return std::fprintf(stderr, "%s\n", locale.Error().c_str()), 1;
  for (const auto& l : locale.LanguageList())
    std::printf("%s %s\n", l.code.c_str(), l.name.c_str());
  if (argc > 1 && !locale.Switch(argv[1])) return 1;  // a display name, such as Deutsch
  std::printf("%s\n", locale.Module("Editor").Get("IDS_TITLE").c_str());
}
