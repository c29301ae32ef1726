// The host layer's hot lookup: LocaleModule::Get, UTF-8 in and out, over every id of the
// benchmark tree's Workbench module, the module loaded by one pass first. Diagnostics stay off
// (LOCALEMGR_DEBUG unset), as in a release host. Run from the benchmark tree (the plug-in in
// Plugins/LocaleMgrPlugin/ beside the program, as scripts/bench.sh lays it out); prints the
// median of the rounds in nanoseconds per lookup.
//
//   localemgr_host_lookup_bench [ROUNDS]
#include <LocaleMgr/LocaleMgrHost.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ids of a language file: every name="..." of an item.
std::vector<std::string> IdsOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string bytes = read.str();
  std::vector<std::string> ids;
  const std::string open = "<item name=\"";
  for (std::size_t at = bytes.find(open); at != std::string::npos; at = bytes.find(open, at)) {
    at += open.size();
    const std::size_t end = bytes.find('"', at);
    if (end == std::string::npos) break;
    ids.push_back(bytes.substr(at, end - at));
  }
  return ids;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  localemgr::Locale locale;
  if (!locale.Load()) {
    std::fprintf(stderr, "localemgr_host_lookup_bench: %s\n", locale.Error().c_str());
    return 1;
  }
  const std::vector<std::string> ids =
      IdsOf(localemgr::ExecutableDirectory() / "Plugins/Workbench/Workbench_en-us.lang");
  if (ids.empty()) {
    std::fprintf(stderr, "localemgr_host_lookup_bench: no ids (run it from the bench tree)\n");
    return 1;
  }
  const localemgr::LocaleModule workbench = locale.Module("Workbench");
  std::size_t bytes = 0;
  for (const std::string& id : ids) bytes += workbench.Get(id).size();  // loads the module

  std::vector<double> perLookup;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < 20; ++pass) {
      for (const std::string& id : ids) bytes += workbench.Get(id).size();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    perLookup.push_back(took.count() / (20.0 * static_cast<double>(ids.size())));
  }
  std::sort(perLookup.begin(), perLookup.end());
  // The language through the host layer's UTF-8 conversion, as any host shows texts: a
  // program whose only conversion is the lookup's would measure the compiler's choice to inline
  // a function called once.
  const std::string language = localemgr::ToUtf8(locale.CurrentLanguage());
  std::printf("host_get_hot %.1f ns/lookup (median of %d rounds over %zu ids of %s; %zu bytes)\n",
              perLookup[perLookup.size() / 2], rounds, ids.size(), language.c_str(), bytes);
  return 0;
}
