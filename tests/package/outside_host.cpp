// The README's complete host: strings, a formatted string, a plural, the language list, and a
// switch to the language named on the command line followed by the user interface.
#include <LocaleMgr/LocaleMgrHost.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  localemgr::Locale locale;  // the plug-in from Plugins/LocaleMgrPlugin/ beside this program
  if (!locale.Load()) return std::fprintf(stderr, "%s\n", locale.Error().c_str()), 1;
  const auto editor = locale.Module("Editor");
  const auto show = [&] {  // the user interface, in the current language
    std::printf("%s%s\n", editor.Get("IDS_TITLE").c_str(), locale.IsRightToLeft() ? " (RTL)" : "");
    std::printf("%s\n", editor.Format("IDS_STATUS_COUNT", {"12", "80"}).text.c_str());
    std::printf("%s\n", editor.Plural("IDS_FILES_SELECTED", 5).text.c_str());
  };
  locale.OnChange([&](const localemgr::LanguageChange& change) {
    if (!change.deferred) return show();  // switched now: the user interface again
    std::printf("%s at the next start\n", change.name.c_str());
  });
  for (const auto& l : locale.LanguageList())
    std::printf("%s %s\n", l.code.c_str(), l.name.c_str());
  show();
  if (argc < 2) return 0;
  const auto outcome = locale.Switch(argv[1]);  // Deutsch, deutsch, de-de or _de-de
  if (!outcome) return std::fprintf(stderr, "%s\n", outcome.reason.c_str()), 1;
}
