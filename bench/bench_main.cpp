// localemgr_bench: the locale manager against its peers, in one run, on the same strings.
//
// Runs from the generated install tree (scripts/bench.sh puts it there): the plug-in library
// lies in Plugins/LocaleMgrPlugin/ beside this program, as for any host.
//
//   localemgr_bench [--rounds N] [--sample-ms MS] [--trials N] [--before PLUGIN]
//                   [--langconv LANGCONV]
//
// With --langconv, the tree's compiled forms are made once by `LANGCONV compile` (timed), and
// every round also starts the service and looks the module up with them in place (they are
// moved aside, as `<file>.lmc.off`, for every other figure), beside gettext's first lookup in a
// catalogue not loaded yet (a fresh text domain per round, a copy of the same catalogue).
//
// Every figure is timed once per round, in turn (the starting figure rotates from round to
// round), and each figure's sample lasts a few milliseconds. A figure is the median of its
// samples; a ratio is the median of the per-round ratios, which holds far better than absolute
// times on a shared machine. Resident memory is measured in a fresh child process
// (--memory), five times, median. Then the thread table: hot lookups of the same ids on 1, 2,
// 4, 8 and the machine's core count of threads at once, GetString on one service beside glibc's
// dgettext, trial by trial in turn (--trials, median).
#include <libintl.h>
#include <unicode/ures.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "LocaleMgr/LocaleMgrHost.hpp"
#include "corpus.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using U16Map = std::map<std::u16string, std::u16string>;

namespace {

// ---- Small helpers ------------------------------------------------------------------------

volatile std::uint64_t sink = 0;  // keeps every looked-up text alive for the optimiser

double NanosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Takes its argument by value, because sorting the caller's samples in place would lose the round
// order that Results::At depends on. An even count averages the two middle values: {4, 1, 3, 2}
// sorts to 1, 2, 3, 4 and gives 2.5, while {4, 1, 3} gives 3. An empty list gives NaN rather than
// a plausible zero.
double Median(std::vector<double> values) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The stream is tested after the copy, so a file that could not be opened is reported here as
// well. An empty file is not an error and gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return bytes.str();
}

// Follows the kernel's link to the running program, so the install tree is found whatever the
// working directory or argv[0] are.
fs::path ExecutablePath() { return fs::read_symlink("/proc/self/exe"); }

std::u16string ToLm(std::string_view ascii) { return bench::Utf16(ascii); }

// Resident set size of this process, in bytes.
std::uint64_t ResidentBytes() {
  // The first two numbers of statm are counted in pages, not bytes. The total size comes first and
  // is read just to step over it, and the resident count is then multiplied by the page size.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// ---- The host side of the plug-in -----------------------------------------------------------

class DeviceManager final : public localemgr::MultiDeviceMgrBase {
 public:
  // GetCustomizeName hands out a pointer into this string, so a change to it can leave that
  // pointer dangling. The benchmark changes it between sessions, never while one is alive.
  std::string customize;
  const char* GetDeviceName() override { return ""; }
  const char* GetCustomizeName() override { return customize.c_str(); }
};

// Answers the single request this benchmark supports, the device manager. The manager is a member,
// so the pointer handed out is good for as long as the framework lives, and the framework must
// therefore outlive each session it is given to.
class Framework final : public localemgr::HostFrameworkBase {
 public:
  DeviceManager devices;
  // Both the guid and the id must match. On any other request, a null guid included, the result is
  // false and `out` is left untouched.
  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    if (guid != nullptr && std::strcmp(guid, localemgr::kMultiDeviceMgrGuid) == 0 &&
        id == localemgr::kMultiDeviceMgrServiceId) {
      *out = &devices;
      return true;
    }
    return false;
  }
};

// One life of the plug-in: CreatePlugin to Release.
struct Session {
  // The constructor performs the host's steps in order: create, set the framework, initialise,
  // query the service. It either ends with a usable service or throws, so code holding a Session
  // need not test `service` for null.
  IBasePlugin* plugin = nullptr;
  ILocaleMgrService* service = nullptr;
  double startupNs = 0;

  Session(const localemgr::PluginLibrary& library, Framework& framework) {
    const auto start = Clock::now();
    plugin = library.CreatePlugin();
    IBaseInterface* base = nullptr;
    if (plugin != nullptr) {
      plugin->SetFramework(&framework);
      if (plugin->Initialize()) plugin->QueryService(localemgr::kLocaleMgrServiceId, &base);
    }
    // The clock stops before the cast and the null test, so startupNs covers the plug-in's own
    // calls and not this program's checks.
    startupNs = NanosecondsSince(start);
    // A failed creation, initialisation or query leaves `base` null, and a dynamic_cast of null is
    // null, so this one test covers those failures and an object of the wrong type alike.
    service = dynamic_cast<ILocaleMgrService*>(base);
    if (service == nullptr) throw std::runtime_error("the plug-in offers no service");
  }
  ~Session() {
    if (plugin != nullptr) plugin->Release();
  }
  // A copy would hold the same plug-in pointer, and both destructors would release it.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// ---- The strings ----------------------------------------------------------------------------

struct Corpus {
  // The tree and the language must be set before BuildCorpus runs, since it picks the items and
  // the module's file from them. The lists `order`, `order16`, `expected` and `expectedCustomised`
  // run in parallel: index i means the same id in each, and the lookups and checks rely on it.
  fs::path tree;
  std::string language;                            // the library's current language, "_de-de"
  std::vector<bench::Item> items;                  // the German Workbench file
  std::vector<std::string> order;                  // every plain id, shuffled
  std::vector<std::u16string> order16;             // the same ids in UTF-16
  std::vector<std::u16string> expected;            // answer for each id of `order`
  std::vector<std::u16string> expectedCustomised;  // ... with the customisation suffix
  std::string moduleFile;                          // bytes of the German Workbench file
  std::vector<fs::path> startupFiles;              // the files start-up reads
  bool listAvailable = false;                      // GetLanguageList answers (not null)
};

// Splits the items into plain ones and customised ones, shuffles the plain ones, and records for
// each the answer expected without and with the customisation. It appends to the lists, so it is
// meant to run once per Corpus.
void BuildCorpus(Corpus& corpus) {
  corpus.items = bench::ModuleItems(bench::kBenchModule, bench::FindLanguage(corpus.language),
                                    bench::kModuleItems);
  std::map<std::string, std::string> custom;
  const std::string suffix = "_" + std::string(bench::kCustomization);
  for (const auto& item : corpus.items) {
    // A customised item's id is the plain id plus the suffix, so cutting the suffix length off the
    // end gives the key of the item it overrides. With a suffix of 4 characters, an id of 14 is
    // cut to its first 10.
    if (item.customised) custom[item.id.substr(0, item.id.size() - suffix.size())] = item.text;
  }
  std::vector<const bench::Item*> plain;
  for (const auto& item : corpus.items) {
    if (!item.customised) plain.push_back(&item);
  }
  // A constant seed gives the same order on each run of the same build, so runs can be compared.
  // The shuffle keeps lookups from walking the ids in the order the file lists them, which would
  // flatter structures that keep neighbours together.
  std::mt19937_64 random(20240611);
  std::shuffle(plain.begin(), plain.end(), random);
  for (const auto* item : plain) {
    corpus.order.push_back(item->id);
    corpus.order16.push_back(bench::Utf16(item->id));
    corpus.expected.push_back(bench::Utf16(item->text));
    const auto c = custom.find(item->id);
    // An id without a customised form is expected to give its plain text, so the customised check
    // covers the fallback as well as the override.
    corpus.expectedCustomised.push_back(bench::Utf16(c != custom.end() ? c->second : item->text));
  }
  const std::string name = std::string(bench::kBenchModule) + corpus.language;
  corpus.moduleFile =
      ReadFile(corpus.tree / "Plugins" / std::string(bench::kBenchModule) / (name + ".lang"));
}

// Size of the bare character data, ids and texts together, without terminators or any container
// overhead. An id of 8 units with a text of 12 counts 20 units, that is 40 bytes. It is the
// yardstick the added memory is divided by.
std::uint64_t Utf16Bytes(const std::vector<bench::Item>& items) {
  std::uint64_t units = 0;
  for (const auto& item : items) {
    units += bench::Utf16(item.id).size() + bench::Utf16(item.text).size();
  }
  return units * 2;
}

// ---- Peers ----------------------------------------------------------------------------------

struct Peers {
  // The same items held in each rival form. The path pieces are kept apart because the naive
  // lookup has to join them again on each call. The ICU bundle is owned here and closed by the
  // destructor.
  U16Map map;
  std::unordered_map<std::u16string, std::u16string> hashMap;
  std::map<std::u16string, U16Map> outer;  // 80 file paths, the naive two-level cache
  std::u16string prefix, module, language, extension;
  std::string gettextLocale;
  UResourceBundle* bundle = nullptr;
  ~Peers() {
    if (bundle != nullptr) ures_close(bundle);
  }
};

// Fills the maps, then opens the gettext catalogue and the ICU bundle and checks each item's text
// against both. A wrong or missing answer throws, so no peer can look fast merely because its
// lookups miss.
void SetUpPeers(const Corpus& corpus, Peers& peers) {
  for (const auto& item : corpus.items) {
    peers.map[bench::Utf16(item.id)] = bench::Utf16(item.text);
    peers.hashMap[bench::Utf16(item.id)] = bench::Utf16(item.text);
  }

  // The naive cache: 80 file paths under one long install prefix, the key built anew for
  // every call.
  peers.prefix = ToLm("/opt/ExampleVendor/ExampleProduct/Application/Plugins/");
  // These pieces must be joined in exactly the same way when the table is filled here and when the
  // lookup in Round builds its key, or the naive figure would time misses.
  peers.module = ToLm(bench::kBenchModule);
  peers.language = ToLm(bench::kBenchLanguage);
  peers.extension = ToLm(".lang");
  // Filler tables Module00 to Module78, 20 entries each, plus the real module added after the loop
  // make 80 keys. They share one long prefix, so each comparison in the outer map has to read past
  // it before two paths differ.
  for (int m = 0; m < 79; ++m) {
    char name[16];
    std::snprintf(name, sizeof name, "Module%02d", m);
    const std::u16string module = ToLm(name);
    U16Map& table =
        peers.outer[peers.prefix + module + u"/" + module + peers.language + peers.extension];
    for (int i = 0; i < 20; ++i) table[ToLm("IDS_ITEM_" + std::to_string(i))] = module;
  }
  peers
      .outer[peers.prefix + peers.module + u"/" + peers.module + peers.language + peers.extension] =
      peers.map;

  // gettext: the language's catalog chosen through the locale, so that it is really used.
  const fs::path data = corpus.tree / "bench-data";
  const std::string language = bench::PeerLanguage(corpus.language);
  const std::string locale = bench::PosixLocale(corpus.language);
  ::setenv("LOCPATH", (data / "locales").c_str(), 1);
  ::unsetenv("LANGUAGE");
  // setlocale returns null when the locale cannot be loaded. LOCPATH has to be set before this
  // call, since glibc reads it to find the tree's own locales, and LANGUAGE is cleared because it
  // would override the language of the locale chosen here.
  if (std::setlocale(LC_MESSAGES, locale.c_str()) != nullptr) {
    peers.gettextLocale = locale;
  } else if (std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr) {
    ::setenv("LANGUAGE", language.c_str(), 1);  // honoured in every locale but C
    peers.gettextLocale = "C.UTF-8 with LANGUAGE=" + language;
  } else {
    // In the plain C locale gettext translates nothing, so going on without either locale would
    // time untranslated answers.
    throw std::runtime_error("no locale for gettext");
  }
  ::bindtextdomain("workbench", (data / "locale").c_str());
  ::bind_textdomain_codeset("workbench", "UTF-8");
  for (const auto& item : corpus.items) {
    // dgettext returns the id itself when it finds no translation, so comparing the text is the
    // way to notice a catalogue that was not loaded. The bound UTF-8 codeset makes the bytes
    // comparable with the item's text.
    if (item.text != ::dgettext("workbench", item.id.c_str())) {
      throw std::runtime_error("dgettext does not answer the translated text of " + item.id);
    }
  }

  // ICU: the bundle compiled by genrb.
  UErrorCode status = U_ZERO_ERROR;
  const std::string icuPath = (data / "icu").string() + "/";
  // ures_openDirect opens the named bundle with fallback turned off, so a missing language shows
  // up as an error instead of another language's texts.
  peers.bundle = ures_openDirect(icuPath.c_str(), language.c_str(), &status);
  if (U_FAILURE(status))
    throw std::runtime_error("ures_openDirect: " + std::string(u_errorName(status)));
  for (const auto& item : corpus.items) {
    int32_t length = 0;
    // ICU functions return at once when the status passed in already holds a failure, so it is
    // reset before each call.
    status = U_ZERO_ERROR;
    const UChar* text = ures_getStringByKey(peers.bundle, item.id.c_str(), &length, &status);
    // The status is tested first, because text and length mean nothing after a failure. The view
    // uses the length ICU reports instead of searching for a terminator.
    if (U_FAILURE(status) ||
        std::u16string_view(text, static_cast<std::size_t>(length)) != bench::Utf16(item.text)) {
      throw std::runtime_error("ures_getStringByKey does not answer the text of " + item.id);
    }
  }
}

// ---- The library's checks -----------------------------------------------------------------

const std::u16string kModule = ToLm(bench::kBenchModule);

// Asks the service for each plain id and counts the answers that are null or differ from
// `expected`, which must follow the order of corpus.order16. The first three wrong ids are
// printed, so that a broken build does not flood the output, but counting goes on to the end.
std::size_t CheckAnswers(ILocaleMgrService* service, const Corpus& corpus,
                         const std::vector<std::u16string>& expected) {
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < corpus.order16.size(); ++i) {
    const LMChar* text = service->GetString(corpus.order16[i].c_str(), kModule.c_str(), nullptr);
    if (text == nullptr || expected[i] != text) {
      if (wrong < 3) {
        std::cerr << "# wrong answer for " << corpus.order[i] << "\n";
      }
      ++wrong;
    }
  }
  return wrong;
}

// Walks the list once and releases it. A null list and an empty one both give 0, and callers read
// 0 as the list not being available.
std::size_t ListSize(ILocaleMgrService* service) {
  ILanguageName* list = service->GetLanguageList();
  if (list == nullptr) return 0;
  std::size_t count = 0;
  // MoveFirst gives false for a list without entries, so the loop then counts nothing.
  for (bool more = list->MoveFirst(); more; more = list->MoveNext()) ++count;
  list->Release();
  return count;
}

// The files start-up reads for display names: every XFramePlugin file once the list is
// built, otherwise the current language's file alone.
std::vector<fs::path> StartupFiles(const fs::path& tree, bool listAvailable,
                                   std::string_view current) {
  // Paths are built from the language table and not tested for existence. RunMemoryChild repeats
  // the same language filter when it adds up the strings, so the two conditions must stay alike.
  std::vector<fs::path> files;
  const fs::path directory = tree / "Plugins" / std::string(bench::kFrameModule);
  for (const auto& language : bench::Languages()) {
    if (!listAvailable && language.code != current) continue;
    files.push_back(directory / (std::string(bench::kFrameModule) + language.code + ".lang"));
  }
  return files;
}

// The current language's code as ASCII text.
std::string CurrentLanguage(ILocaleMgrService* service) {
  // A null pointer from the service gives an empty string. The narrowing below keeps the low byte
  // of each unit, which is exact for ASCII codes.
  std::string code;
  for (const LMChar* c = service->GetCurrentLanguage(); c != nullptr && *c != 0; ++c) {
    code += static_cast<char>(*c);
  }
  return code;
}

// ---- Resident memory (child process) -------------------------------------------------------

// The compiled forms of the tree put in place (`on`) or moved aside, as `<file>.lmc.off`.
void SetCompiledForms(const fs::path& tree, bool on) {
  const std::string kOff = ".off";
  // The files are gathered first and renamed afterwards, because renaming entries while the
  // iterator walks their folder leaves it unspecified whether the new names turn up again.
  std::vector<fs::path> moves;
  for (const auto& entry : fs::recursive_directory_iterator(tree / "Plugins")) {
    const std::string name = entry.path().filename().string();
    // Each direction matches names in the opposite state: `X.lang.lmc.off` when putting in place,
    // `X.lang.lmc` when moving aside. A second call with the same argument therefore finds nothing
    // to do, and callers need not track the current state.
    if (on ? name.ends_with(".lang.lmc" + kOff) : name.ends_with(".lang.lmc")) {
      moves.push_back(entry.path());
    }
  }
  for (const fs::path& from : moves) {
    const std::string name = from.string();
    fs::rename(from, on ? name.substr(0, name.size() - kOff.size()) : name + kOff);
  }
}

// Prints three numbers on one line for MeasureMemory to parse: the bytes added by one session with
// one lookup, the bytes of the strings it should hold, and the number of language files behind
// them. Nothing else may go to standard output here.
int RunMemoryChild(const fs::path& tree) {
  localemgr::PluginLibrary library;
  std::string error;
  if (!library.Load((tree / "Plugins/LocaleMgrPlugin/LocaleMgrPlugin.so").string(), error)) {
    std::cerr << error << "\n";
    return 1;
  }
  Framework framework;
  // The id is prepared before the first reading, so the memory used to generate it is not charged
  // to the service.
  const std::u16string id = bench::Utf16(
      bench::ModuleItems(bench::kBenchModule, bench::FindLanguage(bench::kBenchLanguage), 1)[0].id);
  // Taken after the library is loaded and the framework exists, so the difference covers starting
  // the service and loading one module, not mapping the library file.
  const std::uint64_t before = ResidentBytes();
  std::uint64_t after = 0;
  bool listAvailable = false;
  std::string current;
  {
    Session session(library, framework);
    sink = sink + static_cast<std::uint64_t>(
                      session.service->GetString(id.c_str(), kModule.c_str(), nullptr)[0]);
    // Read while the session is alive and before the language list is asked for, so neither the
    // release of the service nor the list object changes the figure.
    after = ResidentBytes();
    listAvailable = ListSize(session.service) > 0;
    current = CurrentLanguage(session.service);
  }
  // The expected strings are worked out after both readings, since building them takes memory of
  // its own. They use the language the service settled on, which can differ from the one the
  // benchmark asked for.
  std::uint64_t strings = Utf16Bytes(
      bench::ModuleItems(bench::kBenchModule, bench::FindLanguage(current), bench::kModuleItems));
  const auto files = StartupFiles(tree, listAvailable, current);
  for (const auto& language : bench::Languages()) {
    if (!listAvailable && language.code != current) continue;
    strings += Utf16Bytes(bench::ModuleItems(bench::kFrameModule, language, bench::kFrameItems));
  }
  // One is added for the module's own file, which the start-up list does not contain.
  std::printf("%" PRIu64 " %" PRIu64 " %zu\n", after - before, strings, files.size() + 1);
  return 0;
}

// `added` is a median over the child runs, in bytes. `strings` is also in bytes and serves as its
// divisor in the memory target.
struct MemoryFigures {
  double added = 0, strings = 0, files = 0;
};

// Runs this program again five times with --memory and takes the median growth. Each run needs a
// new process: memory released by one session may stay with the allocator, and a second session in
// the same process would then seem to add little.
MemoryFigures MeasureMemory(const fs::path& self, const fs::path& tree, bool compiled) {
  SetCompiledForms(tree, compiled);
  // Moves the compiled forms aside on every way out, including the throws below, so the other
  // figures do not pick them up.
  struct Aside {
    const fs::path& tree;
    ~Aside() { SetCompiledForms(tree, false); }
  } aside{tree};
  std::vector<double> added;
  MemoryFigures figures;
  for (int run = 0; run < 5; ++run) {
    const std::string command = "'" + self.string() + "' --memory";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start the memory child");
    unsigned long long a = 0, s = 0;
    std::size_t f = 0;
    const int fields = std::fscanf(pipe, "%llu %llu %zu", &a, &s, &f);
    // A run counts only if the child exited with 0 and printed all three numbers. Half a line or a
    // crash after printing stops the benchmark.
    if (::pclose(pipe) != 0 || fields != 3) throw std::runtime_error("the memory child failed");
    added.push_back(static_cast<double>(a));
    // The child derives these two from the tree and the language rather than measuring them, so
    // the last run's values are kept and no median is taken.
    figures.strings = static_cast<double>(s);
    figures.files = static_cast<double>(f);
  }
  figures.added = Median(added);
  return figures;
}

// ---- The rounds -----------------------------------------------------------------------------

struct Figure {
  std::string unit;
  std::vector<double> samples;  // one per round
};

// Collects the samples by figure name. Round r must add exactly one sample per name, since
// At(name, r) finds a round's sample by its position alone.
class Results {
 public:
  void Add(const std::string& name, const std::string& unit, double value) {
    auto& figure = figures_[name];
    // An empty unit marks a figure not seen before, so each figure needs a non-empty unit, or its
    // name would be listed again in every round. The separate name list keeps the order of first
    // appearance, which the sorted map would lose.
    if (figure.unit.empty()) {
      figure.unit = unit;
      order_.push_back(name);
    }
    figure.samples.push_back(value);
  }
  bool Has(const std::string& name) const { return figures_.count(name) != 0; }
  // at() throws for a name never added, so figures that depend on an option are asked for under
  // the same condition that adds them, or after Has.
  double Value(const std::string& name) const { return Median(figures_.at(name).samples); }
  const std::string& Unit(const std::string& name) const { return figures_.at(name).unit; }
  const std::vector<std::string>& Names() const { return order_; }
  // Median over rounds of a per-round ratio.
  double Ratio(const std::function<double(std::size_t)>& ratio, std::size_t rounds) const {
    std::vector<double> values;
    for (std::size_t r = 0; r < rounds; ++r) values.push_back(ratio(r));
    return Median(values);
  }
  double At(const std::string& name, std::size_t round) const {
    return figures_.at(name).samples.at(round);
  }

 private:
  std::map<std::string, Figure> figures_;
  std::vector<std::string> order_;
};

// State shared by all rounds: the strings, the peers, the loaded libraries and the calibrated
// repeat counts. Both libraries are given the same framework, so a customisation name set there
// applies to whichever build is started next.
struct Bench {
  Corpus corpus;
  Peers peers;
  localemgr::PluginLibrary library;
  localemgr::PluginLibrary before;  // --before: another build of the plug-in, for getstring_hot
  bool hasBefore = false;
  Framework framework;
  double sampleNs = 3e6;
  std::map<std::string, std::size_t> repeats;  // calibrated repetitions per sample
  std::vector<std::string> startupBytes;       // the start-up files, read once
  std::size_t listed = 0;
  bool compiled = false;         // --langconv: the tree has compiled forms (moved aside)
  // Each compiled round takes the next number and never reuses one, because gettext keeps a loaded
  // catalogue and a second lookup in the same domain would not be cold. Run must have made at
  // least as many copies as there are rounds.
  std::size_t coldDomains = 0;   // gettext's text domains used for a first lookup so far
  std::string gettextDirectory;  // the catalogues' folder (bindtextdomain)

  // Finds how often `run` must repeat to fill one sample, and remembers it under `name`. The count
  // is set the first time and then kept, so samples of different rounds do the same work. Each
  // workload needs a name of its own, or it would inherit another's count.
  std::size_t Repeats(const std::string& name, const std::function<double(std::size_t)>& run) {
    auto found = repeats.find(name);
    if (found != repeats.end()) return found->second;
    run(1);  // warm
    const double once = run(1);
    // With a 3 ms sample and a single run of 400000 ns, 3e6 / 4e5 is 7.5, rounded up to 8. The
    // floor of 1 ns avoids dividing by zero when the clock shows no time passing.
    const auto n = static_cast<std::size_t>(std::ceil(sampleNs / std::max(once, 1.0)));
    return repeats[name] = std::max<std::size_t>(n, 1);
  }

  // Times `passes` passes over the shuffled ids; ns per lookup.
  template <class Lookup>
  double Lookups(const std::string& name, Lookup lookup) {
    const std::size_t n = corpus.order.size();
    auto run = [&](std::size_t passes) {
      // The lookups return a piece of the text found, and the sum goes to `sink` once the clock is
      // stopped. This keeps the optimiser from dropping the lookups without putting a volatile
      // write inside the timed loop.
      std::uint64_t sum = 0;
      const auto start = Clock::now();
      for (std::size_t p = 0; p < passes; ++p) {
        for (std::size_t i = 0; i < n; ++i) sum += lookup(i);
      }
      const double ns = NanosecondsSince(start);
      sink = sink + sum;
      return ns;
    };
    const std::size_t passes = Repeats(name, run);
    // 5 passes over 1000 ids in 200000 ns come out as 40 ns per lookup.
    return run(passes) / static_cast<double>(passes * n);
  }

  // Bare pugixml parses of `files` from memory, in place; ns for one parse of them all.
  double Parses(const std::string& name, const std::vector<const std::string*>& files,
                unsigned options) {
    auto run = [&](std::size_t times) {
      // Parsing in place overwrites the buffer, so each parse needs a fresh copy. The copies are
      // made before any clock starts, and `c` walks them in the same order they were pushed.
      std::vector<std::string> copies;
      for (std::size_t t = 0; t < times; ++t) {
        for (const auto* file : files) copies.push_back(*file);
      }
      double ns = 0;
      std::size_t c = 0;
      for (std::size_t t = 0; t < times; ++t) {
        for (std::size_t f = 0; f < files.size(); ++f, ++c) {
          std::string& bytes = copies[c];
          // Each file is timed on its own and the spans are added up. The inner block ends the
          // document's life before the clock is read, so freeing the tree counts as part of the
          // parse.
          const auto start = Clock::now();
          {
            pugi::xml_document document;
            const auto result = document.load_buffer_inplace(bytes.data(), bytes.size(), options,
                                                             pugi::encoding_utf8);
            if (!result) throw std::runtime_error("pugixml cannot parse a file");
            sink = sink + static_cast<std::uint64_t>(result.offset);
          }
          ns += NanosecondsSince(start);
        }
      }
      return ns;
    };
    const std::size_t times = Repeats(name, run);
    // One unit here is a parse of the whole list of files, not of a single file.
    return run(times) / static_cast<double>(times);
  }
};

// The options the language files need: entities, CDATA, blank-only texts kept, line breaks
// kept as written.
constexpr unsigned kFileOptions = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_ws_pcdata;

// Builds a list of figures as closures and runs each once, starting at a place that depends on the
// round. The closures capture locals by reference, which holds because they are run before this
// function returns.
void Round(Bench& b, Results& results, std::size_t round) {
  const Corpus& c = b.corpus;
  Peers& p = b.peers;
  std::vector<std::function<void()>> figures;

  figures.push_back([&] {
    results.Add("map_lookup", "ns/lookup", b.Lookups("map", [&](std::size_t i) {
      const auto it = p.map.find(c.order16[i]);
      // A miss adds 0 instead of failing. The maps are filled from the same items the ids come
      // from, so a hit is what is timed.
      return it != p.map.end() ? static_cast<std::uint64_t>(it->second[0]) : 0;
    }));
  });
  figures.push_back([&] {
    results.Add("unordered_map_lookup", "ns/lookup", b.Lookups("umap", [&](std::size_t i) {
      const auto it = p.hashMap.find(c.order16[i]);
      return it != p.hashMap.end() ? static_cast<std::uint64_t>(it->second[0]) : 0;
    }));
  });
  figures.push_back([&] {
    results.Add("naive_two_maps_lookup", "ns/lookup", b.Lookups("naive", [&](std::size_t i) {
      // Joining the path is deliberately inside the lookup: building this string on each call is
      // part of what the naive cache costs.
      const std::u16string key = p.prefix + p.module + u"/" + p.module + p.language + p.extension;
      const auto file = p.outer.find(key);
      if (file == p.outer.end()) return std::uint64_t{0};
      const auto it = file->second.find(c.order16[i]);
      return it != file->second.end() ? static_cast<std::uint64_t>(it->second[0]) : 0;
    }));
  });
  figures.push_back([&] {
    results.Add("dgettext_lookup", "ns/lookup", b.Lookups("dgettext", [&](std::size_t i) {
      // Going through unsigned char keeps a UTF-8 byte such as 0xC3 at 195, where a signed char
      // would widen to a huge number.
      return static_cast<std::uint64_t>(
          static_cast<unsigned char>(::dgettext("workbench", c.order[i].c_str())[0]));
    }));
  });
  figures.push_back([&] {
    results.Add("ures_getStringByKey_lookup", "ns/lookup", b.Lookups("icu", [&](std::size_t i) {
      int32_t length = 0;
      UErrorCode status = U_ZERO_ERROR;
      const UChar* text = ures_getStringByKey(p.bundle, c.order[i].c_str(), &length, &status);
      return U_SUCCESS(status) ? static_cast<std::uint64_t>(text[0]) : 0;
    }));
  });
  figures.push_back([&] {
    const double ns = b.Parses("pugi_module", {&c.moduleFile}, kFileOptions);
    // Bytes per nanosecond times 1000 is MB/s: 2000000 bytes in 10000000 ns is 0.2 bytes per ns,
    // so 200 MB/s.
    results.Add("pugixml_parse_module", "MB/s",
                static_cast<double>(c.moduleFile.size()) / ns * 1e3);
  });
  figures.push_back([&] {
    // The same bytes under pugixml's default options, to show how much of the parse time is due to
    // the options the language files need.
    const double ns = b.Parses("pugi_module_default", {&c.moduleFile}, pugi::parse_default);
    results.Add("pugixml_parse_module_default_options", "MB/s",
                static_cast<double>(c.moduleFile.size()) / ns * 1e3);
  });
  figures.push_back([&] {
    // Pointers into startupBytes are enough, since Run fills that list before the first round and
    // it is not changed afterwards.
    std::vector<const std::string*> files;
    for (const auto& bytes : b.startupBytes) files.push_back(&bytes);
    results.Add("pugixml_parse_startup_files", "us",
                b.Parses("pugi_startup", files, kFileOptions) / 1e3);
  });
  figures.push_back([&] {
    // Start-up, then the module's first lookup, then hot lookups on the same service.
    b.framework.devices.customize.clear();
    {
      // These figures form one closure because they share a service and depend on their order: the
      // cold lookup must be the first call after start-up, and the hot lookups must come after it.
      Session session(b.library, b.framework);
      results.Add("startup_to_service", "us", session.startupNs / 1e3);
      ILocaleMgrService* service = session.service;
      const auto start = Clock::now();
      const LMChar* first = service->GetString(c.order16[0].c_str(), kModule.c_str(), nullptr);
      const double coldNs = NanosecondsSince(start);
      sink = sink + static_cast<std::uint64_t>(first[0]);
      // The one cold measurement is stored twice. Microseconds compare with gettext's first
      // lookup, and MB/s compares with the bare pugixml parse of the same file.
      results.Add("getstring_cold_module_xml", "us", coldNs / 1e3);
      results.Add("getstring_cold_module", "MB/s",
                  static_cast<double>(c.moduleFile.size()) / coldNs * 1e3);
      results.Add("getstring_hot", "ns/lookup", b.Lookups("getstring", [&](std::size_t i) {
        return static_cast<std::uint64_t>(
            service->GetString(c.order16[i].c_str(), kModule.c_str(), nullptr)[0]);
      }));
      // Without a list there is nothing to divide by, so the figure is never added, and Run
      // reports it as pending when Has finds no entry.
      if (b.listed > 0) {
        auto run = [&](std::size_t times) {
          const auto t0 = Clock::now();
          for (std::size_t t = 0; t < times; ++t) {
            ILanguageName* list = service->GetLanguageList();
            if (list != nullptr) list->Release();
          }
          return NanosecondsSince(t0);
        };
        // The time covers fetching and releasing the list, and is spread over its languages: 100
        // rounds of a 20-language list in 400000 ns are 200 ns per language.
        const std::size_t times = b.Repeats("list", run);
        results.Add("getlanguagelist", "ns/language",
                    run(times) / static_cast<double>(times * b.listed));
      }
    }
    // The same lookups while the host runs a customisation.
    b.framework.devices.customize = std::string(bench::kCustomization);
    {
      // A new service is started once the name is set, so it cannot have settled on the empty name
      // used before.
      Session session(b.library, b.framework);
      ILocaleMgrService* service = session.service;
      // An untimed lookup loads the module first. Calibration warms things up in the first round
      // alone; in later rounds Lookups goes straight to its timed passes, and the load would fall
      // inside the sample.
      sink = sink + static_cast<std::uint64_t>(
                        service->GetString(c.order16[0].c_str(), kModule.c_str(), nullptr)[0]);
      results.Add("getstring_hot_suffix", "ns/lookup",
                  b.Lookups("getstring_suffix", [&](std::size_t i) {
                    return static_cast<std::uint64_t>(
                        service->GetString(c.order16[i].c_str(), kModule.c_str(), nullptr)[0]);
                  }));
    }
    // Cleared again because other figures, in this round or the next, start services that are
    // expected to run without a customisation.
    b.framework.devices.customize.clear();
    // The same hot lookups through the other build, on a fresh service of its own.
    if (b.hasBefore) {
      // The other build gets the same framework, ids and untimed first lookup, so the library is
      // the one thing that differs from getstring_hot.
      Session session(b.before, b.framework);
      ILocaleMgrService* service = session.service;
      sink = sink + static_cast<std::uint64_t>(
                        service->GetString(c.order16[0].c_str(), kModule.c_str(), nullptr)[0]);
      results.Add("getstring_hot_before", "ns/lookup",
                  b.Lookups("getstring_before", [&](std::size_t i) {
                    return static_cast<std::uint64_t>(
                        service->GetString(c.order16[i].c_str(), kModule.c_str(), nullptr)[0]);
                  }));
    }
  });

  if (b.compiled) {
    figures.push_back([&] {
      // Start-up and the module's first lookup with the compiled forms in place.
      SetCompiledForms(c.tree, true);
      {
        // The forms are put in place before this session and moved aside after its block ends, so
        // the service is gone by the time the files are renamed.
        Session session(b.library, b.framework);
        results.Add("startup_to_service_compiled", "us", session.startupNs / 1e3);
        const auto start = Clock::now();
        const LMChar* first =
            session.service->GetString(c.order16[0].c_str(), kModule.c_str(), nullptr);
        results.Add("getstring_cold_module_compiled", "us", NanosecondsSince(start) / 1e3);
        // Checked after the time is recorded, so the comparison costs the figure nothing. The full
        // check that follows stops the run, because figures from wrong answers would be worthless.
        if (c.expected[0] != first) throw std::runtime_error("a compiled form answers wrong");
        if (CheckAnswers(session.service, c, c.expected) != 0) {
          throw std::runtime_error("the compiled forms answer wrong");
        }
        results.Add("getstring_hot_compiled", "ns/lookup",
                    b.Lookups("getstring_compiled", [&](std::size_t i) {
                      return static_cast<std::uint64_t>(session.service->GetString(
                          c.order16[i].c_str(), kModule.c_str(), nullptr)[0]);
                    }));
      }
      SetCompiledForms(c.tree, false);
      // gettext's first lookup in a catalogue it has not loaded: a text domain of its own.
      const std::string domain = "workbench_cold" + std::to_string(b.coldDomains++);
      ::bindtextdomain(domain.c_str(), b.gettextDirectory.c_str());
      ::bind_textdomain_codeset(domain.c_str(), "UTF-8");
      // Binding the domain happens before the clock starts, so the figure covers finding and
      // loading the catalogue plus one lookup.
      const auto start = Clock::now();
      const char* text = ::dgettext(domain.c_str(), c.order[0].c_str());
      results.Add("dgettext_cold_catalog", "us", NanosecondsSince(start) / 1e3);
      // gettext gives the id back when it has no catalogue, so an answer equal to the id means the
      // copy for this domain was not found and the time is that of a failure.
      if (text == c.order[0]) throw std::runtime_error("no catalogue for " + domain);
    });
  }

  const std::size_t n = figures.size();
  // With 9 figures, round 3 runs them as 3, 4, up to 8, then 0, 1, 2. Over the rounds each figure
  // takes each place in turn, so none gains from following the same neighbour or from running
  // first.
  for (std::size_t k = 0; k < n; ++k) figures[(round + k) % n]();
}

// ---- Lookups from many threads ------------------------------------------------------------

// getstring_hot/map_lookup measured by this program on the code before lookups from any thread
// (one thread, the same tree): the single-thread target is at most 1.15 times it.
constexpr double kSingleThreadBaseline = 0.392;

// `threads` threads at once, each making `passes` passes over the shuffled ids (each from its
// own place in them): millions of lookups per second, all threads together, from the moment
// they are let go to the moment the last one is done.
template <class Lookup>
double Throughput(const Corpus& corpus, std::size_t threads, std::size_t passes, Lookup lookup) {
  const std::size_t n = corpus.order.size();
  // Threads report in through `waiting` and then spin on `go`, so the cost of creating them stays
  // outside the measured span.
  std::atomic<bool> go{false};
  std::atomic<std::size_t> waiting{0};
  // Sized in advance so that each thread writes a slot of its own without a lock. The slots are
  // read after the joins.
  std::vector<Clock::time_point> ends(threads);
  std::vector<std::thread> running;
  for (std::size_t t = 0; t < threads; ++t) {
    // The index is captured by value because the loop goes on changing it. Everything else is
    // captured by reference, which is valid since this function joins the threads before
    // returning.
    running.emplace_back([&, t] {
      waiting.fetch_add(1);
      // Spins instead of sleeping, so that threads begin as close together as possible. The
      // acquire load pairs with the release store that sets the flag.
      while (!go.load(std::memory_order_acquire)) {
      }
      std::uint64_t sum = 0;
      // Spreads the starting points evenly: with 1000 ids and 8 threads they are 0, 125, 250 and
      // so on to 875. Threads then do not ask for the same id in step. The modulo below wraps each
      // one around to a full pass.
      const std::size_t first = t * n / threads;
      for (std::size_t p = 0; p < passes; ++p) {
        for (std::size_t k = 0; k < n; ++k) sum += lookup((first + k) % n);
      }
      ends[t] = Clock::now();
      sink = sink + sum;
    });
  }
  while (waiting.load() < threads) std::this_thread::yield();
  // Read before the flag is set, so no lookup can begin before the clock does.
  const auto start = Clock::now();
  go.store(true, std::memory_order_release);
  for (std::thread& thread : running) thread.join();
  // The span runs to the slowest thread's own end time, so the time taken by the joins is left
  // out.
  const auto end = *std::max_element(ends.begin(), ends.end());
  const double ns = std::chrono::duration<double, std::nano>(end - start).count();
  // Lookups per nanosecond times 1000 is millions per second: 8 threads with 10 passes over 1000
  // ids in 400000 ns make 80000 / 400000 = 0.2 per ns, so 200.
  return static_cast<double>(threads * passes * n) / ns * 1e3;
}

// `ahead` cannot be recomputed from the two speeds: it is the median of ratios taken trial by
// trial, not the ratio of the medians.
struct ThreadRow {
  std::size_t threads;
  double getstring;  // Mlookups/s
  double dgettext;
  double ahead;  // median of the per-trial getstring/dgettext
};

// The thread table. Every trial times GetString and dgettext at every count, in turn.
std::vector<ThreadRow> ThreadTable(Bench& b, std::size_t trials) {
  const Corpus& c = b.corpus;
  std::vector<std::size_t> counts = {1, 2, 4, 8};
  // hardware_concurrency may return 0 when the count is unknown. It is then taken as 1, which the
  // list already holds.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // Added only if new, so no count is measured twice; a 6-core machine gives 1, 2, 4, 6, 8. The
  // sort keeps 1 at the front, and Run takes the first row as its single-thread reference.
  if (std::find(counts.begin(), counts.end(), cores) == counts.end()) counts.push_back(cores);
  std::sort(counts.begin(), counts.end());

  b.framework.devices.customize.clear();
  // One service is shared by all the threads of every trial, so the figure includes whatever
  // contention there is inside it.
  Session session(b.library, b.framework);
  ILocaleMgrService* service = session.service;
  const auto getString = [&](std::size_t i) {
    return static_cast<std::uint64_t>(
        service->GetString(c.order16[i].c_str(), kModule.c_str(), nullptr)[0]);
  };
  const auto dgettext = [&](std::size_t i) {
    return static_cast<std::uint64_t>(
        static_cast<unsigned char>(::dgettext("workbench", c.order[i].c_str())[0]));
  };
  // About 20 ms for one thread, calibrated on one pass.
  const auto passesFor = [&](auto lookup) {
    // The first call is thrown away: it loads what the lookups need, so the second one times warm
    // lookups.
    Throughput(c, 1, 1, lookup);
    // Ids divided by millions per second gives microseconds: 1000 ids at 50 M/s take 20 us, and
    // 20000 us / 20 us gives 1000 passes. The result is at least 1 even when a single pass takes
    // longer than 20 ms.
    const double perPass = static_cast<double>(c.order.size()) / Throughput(c, 1, 1, lookup);
    return std::max<std::size_t>(1, static_cast<std::size_t>(20e3 / perPass));
  };
  const std::size_t getStringPasses = passesFor(getString);
  const std::size_t dgettextPasses = passesFor(dgettext);

  std::map<std::size_t, std::vector<double>> ours, theirs, ahead;
  for (std::size_t trial = 0; trial < trials; ++trial) {
    for (std::size_t threads : counts) {
      // Each thread makes the calibrated number of passes whatever the thread count, so total work
      // grows with the threads, and perfect scaling would keep the elapsed time constant.
      const double g = Throughput(c, threads, getStringPasses, getString);
      const double d = Throughput(c, threads, dgettextPasses, dgettext);
      ours[threads].push_back(g);
      theirs[threads].push_back(d);
      // The two measurements were taken back to back at the same thread count, so their ratio
      // suffers least from changes in the machine's load.
      ahead[threads].push_back(g / d);
    }
  }
  std::vector<ThreadRow> rows;
  for (std::size_t threads : counts) {
    rows.push_back(
        {threads, Median(ours[threads]), Median(theirs[threads]), Median(ahead[threads])});
  }
  return rows;
}

// One line of the verdict table. `comparison` is both printed and used to pick the test, and
// `note` is appended after the verdict, so it brings its own leading space.
struct Target {
  std::string name;
  double value;
  std::string comparison;  // "<", "<=", ">", ">="
  double limit;
  std::string note;
};

// One of the library's figures repeated for about five seconds and nothing else, for a
// profiler: "hot" and "suffix" look ids up, "cold" starts the service and loads the module,
// "startup" only starts the service (with the compiled forms when they are in place).
int RunProfile(Bench& b, const fs::path& pluginPath, const std::string& what) {
  // Meant to run alone under a profiler, so it skips the peers and the checks. It still starts one
  // service first, because the corpus depends on the language that service reports.
  std::string error;
  if (!b.library.Load(pluginPath.string(), error)) throw std::runtime_error(error);
  {
    Session session(b.library, b.framework);
    b.corpus.language = CurrentLanguage(session.service);
  }
  BuildCorpus(b.corpus);
  // The deadline is set once the corpus is built, so the five seconds go to the chosen work.
  const auto end = Clock::now() + std::chrono::seconds(5);
  if (what == "cold") {
    while (Clock::now() < end) {
      Session session(b.library, b.framework);
      sink = sink + static_cast<std::uint64_t>(session.service->GetString(
                        b.corpus.order16[0].c_str(), kModule.c_str(), nullptr)[0]);
    }
    return 0;
  }
  if (what == "startup") {
    while (Clock::now() < end) {
      const Session session(b.library, b.framework);
      // Feeds the start-up time to `sink`, though it is the session's life itself that is being
      // exercised.
      sink = sink + static_cast<std::uint64_t>(session.startupNs);
    }
    return 0;
  }
  // An unknown name ends with the same exit code as a usage error.
  if (what != "hot" && what != "suffix") return 2;
  if (what == "suffix") b.framework.devices.customize = std::string(bench::kCustomization);
  Session session(b.library, b.framework);
  std::uint64_t sum = 0;
  std::uint64_t count = 0;
  const auto begin = Clock::now();
  // The clock is read once per full pass, which keeps its cost out of the profile. The run may
  // therefore go past the deadline by up to one pass.
  while (Clock::now() < end) {
    for (const auto& id : b.corpus.order16) {
      sum += static_cast<std::uint64_t>(
          session.service->GetString(id.c_str(), kModule.c_str(), nullptr)[0]);
    }
    count += b.corpus.order16.size();
  }
  sink = sink + sum;
  std::printf("%.1f ns/lookup\n", NanosecondsSince(begin) / static_cast<double>(count));
  return 0;
}

// The order of the steps matters: memory is measured before this process loads the plug-in, the
// language must be known before the corpus is built, the corpus before the peers, and the start-up
// files before the rounds.
int Run(int argc, char** argv) {
  Bench b;
  std::size_t rounds = 101;
  std::size_t trials = 15;
  std::string beforePath;
  bool memoryChild = false;
  std::string profile;
  std::string langconv;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that takes a value matches only if another argument follows. Given last, it falls
    // through to the usage message and exit code 2.
    if (arg == "--rounds" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, so the lower bound of 1 makes sure there is a
      // round to take medians from.
      rounds = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
    } else if (arg == "--sample-ms" && i + 1 < argc) {
      // Milliseconds to nanoseconds: 3 becomes 3e6, which is also the default.
      b.sampleNs = std::atof(argv[++i]) * 1e6;
    } else if (arg == "--trials" && i + 1 < argc) {
      trials = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
    } else if (arg == "--before" && i + 1 < argc) {
      beforePath = argv[++i];
    } else if (arg == "--langconv" && i + 1 < argc) {
      langconv = argv[++i];
    } else if (arg == "--memory") {
      // Set by MeasureMemory when it starts this program as its own child, and left out of the
      // usage text.
      memoryChild = true;
    } else if (arg == "--profile" && i + 1 < argc) {
      profile = argv[++i];
    } else {
      std::cerr << "usage: localemgr_bench [--rounds N] [--sample-ms MS] [--trials N] "
                   "[--before PLUGIN] [--langconv LANGCONV] [--profile hot|suffix|cold|startup]\n";
      return 2;
    }
  }
  const fs::path self = ExecutablePath();
  b.corpus.tree = self.parent_path();
  const fs::path pluginPath = b.corpus.tree / "Plugins/LocaleMgrPlugin/LocaleMgrPlugin.so";
  if (!fs::exists(pluginPath)) {
    std::cerr << "localemgr_bench: no " << pluginPath.string()
              << ": run it from its install tree (scripts/bench.sh)\n";
    return 1;
  }
  // The child branches off here, before the compile step, so it finds the compiled forms just as
  // its parent left them.
  if (memoryChild) return RunMemoryChild(b.corpus.tree);

  if (!profile.empty()) return RunProfile(b, pluginPath, profile);

  // The compiled forms, made once, then moved aside but for the figures that use them.
  double compileMs = 0;
  std::uint64_t languageBytes = 0, compiledBytes = 0;
  if (!langconv.empty()) {
    // Forms moved aside by an earlier run get their proper names back first, so the compile step
    // meets them where they belong.
    SetCompiledForms(b.corpus.tree, true);
    const std::string command =
        "'" + langconv + "' compile --root '" + b.corpus.tree.string() + "' > /dev/null";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("langconv compile failed");
    compileMs = NanosecondsSince(start) / 1e6;
    for (const auto& entry : fs::recursive_directory_iterator(b.corpus.tree / "Plugins")) {
      const std::string name = entry.path().filename().string();
      // The two tests cannot both match: `X.lang.lmc` does not end in `.lang`, so the source bytes
      // and the compiled bytes are added up separately.
      if (name.ends_with(".lang")) languageBytes += entry.file_size();
      if (name.ends_with(".lang.lmc")) compiledBytes += entry.file_size();
    }
    SetCompiledForms(b.corpus.tree, false);
    b.compiled = true;
  }
  const MemoryFigures memory = MeasureMemory(self, b.corpus.tree, false);
  const MemoryFigures memoryCompiled =
      b.compiled ? MeasureMemory(self, b.corpus.tree, true) : MemoryFigures();

  std::string error;
  if (!b.library.Load(pluginPath.string(), error)) throw std::runtime_error(error);
  if (!beforePath.empty()) {
    if (!b.before.Load(beforePath, error)) throw std::runtime_error(error);
    b.hasBefore = true;
  }
  {
    // A short session whose one purpose is to learn which language the library settles on. The
    // corpus and the peers are built for that language rather than for the one named in the
    // configuration.
    Session session(b.library, b.framework);
    b.corpus.language = CurrentLanguage(session.service);
  }
  // Checked before the peers are set up, so that a language without catalogues gives this message
  // instead of a less direct gettext or ICU failure.
  if (std::find(std::begin(bench::kPeerLanguages), std::end(bench::kPeerLanguages),
                b.corpus.language) == std::end(bench::kPeerLanguages)) {
    throw std::runtime_error("the library settled on " + b.corpus.language +
                             ", for which the tree has no peer catalogs");
  }
  BuildCorpus(b.corpus);
  SetUpPeers(b.corpus, b.peers);
  if (b.compiled) {
    // A copy of the catalogue per round and a few more, each a text domain gettext loads once.
    const fs::path messages = b.corpus.tree / "bench-data/locale" /
                              bench::PeerLanguage(b.corpus.language) / "LC_MESSAGES";
    // Each round uses one copy, numbered from 0. With 101 rounds the loop writes workbench_cold0
    // to workbench_cold101, and the rounds use up to workbench_cold100.
    for (std::size_t k = 0; k < rounds + 1; ++k) {
      fs::copy_file(messages / "workbench.mo",
                    messages / ("workbench_cold" + std::to_string(k) + ".mo"),
                    fs::copy_options::overwrite_existing);
    }
    b.gettextDirectory = (b.corpus.tree / "bench-data/locale").string();
  }

  // The library must answer every id right, with and without the customisation.
  std::size_t wrong = 0, wrongCustomised = 0;
  {
    Session session(b.library, b.framework);
    wrong = CheckAnswers(session.service, b.corpus, b.corpus.expected);
    // Taken from a plain session. It decides which files count as read at start-up, whether Round
    // times the list, and the notes printed beside two of the targets.
    b.listed = ListSize(session.service);
  }
  b.framework.devices.customize = std::string(bench::kCustomization);
  {
    Session session(b.library, b.framework);
    wrongCustomised = CheckAnswers(session.service, b.corpus, b.corpus.expectedCustomised);
  }
  b.framework.devices.customize.clear();
  b.corpus.listAvailable = b.listed > 0;
  b.corpus.startupFiles = StartupFiles(b.corpus.tree, b.corpus.listAvailable, b.corpus.language);
  // Read once into memory, so the parse figure in Round times pugixml and no disk access.
  for (const auto& file : b.corpus.startupFiles) b.startupBytes.push_back(ReadFile(file));
  std::uint64_t startupFileBytes = 0;
  for (const auto& bytes : b.startupBytes) startupFileBytes += bytes.size();

  std::printf("# tree %s\n", b.corpus.tree.c_str());
  std::printf("# current language %s (the tree's RunInfo.ini names %s)\n",
              b.corpus.language.c_str(), std::string(bench::kBenchLanguage).c_str());
  std::printf("# module %s%s: %zu items, %zu plain ids looked up in shuffled order, %zu bytes\n",
              std::string(bench::kBenchModule).c_str(), b.corpus.language.c_str(),
              b.corpus.items.size(), b.corpus.order.size(), b.corpus.moduleFile.size());
  std::printf("# gettext locale %s; dgettext and ures_getStringByKey answer every text\n",
              b.peers.gettextLocale.c_str());
  std::printf("# GetString: %zu wrong answers, %zu wrong with suffix _%s\n", wrong, wrongCustomised,
              std::string(bench::kCustomization).c_str());
  std::printf("# GetLanguageList: %s\n",
              b.listed > 0 ? (std::to_string(b.listed) + " languages").c_str()
                           : "null (start-up reads the current language's file only)");
  std::printf("# start-up files: %zu, %" PRIu64 " bytes\n", b.startupBytes.size(),
              startupFileBytes);
  std::printf("# %zu interleaved rounds\n", rounds);
  // Flushed so that the header is visible during the rounds even when the output goes to a file or
  // a pipe.
  std::fflush(stdout);

  Results results;
  for (std::size_t r = 0; r < rounds; ++r) Round(b, results, r);

  for (const auto& name : results.Names()) {
    std::printf("%s %.4g %s\n", name.c_str(), results.Value(name), results.Unit(name).c_str());
  }
  std::printf("memory_added %.1f KiB\n", memory.added / 1024.0);
  std::printf("memory_strings_utf16 %.1f KiB\n", memory.strings / 1024.0);
  if (b.compiled) {
    std::printf("memory_added_compiled %.1f KiB\n", memoryCompiled.added / 1024.0);
    std::printf("langconv_compile_tree %.1f ms (%.1f MB of language files, %.1f MB compiled)\n",
                compileMs, static_cast<double>(languageBytes) / 1e6,
                static_cast<double>(compiledBytes) / 1e6);
  }

  // Shorthand for the median per-round ratio of two named figures. Both must have a sample in
  // every round, or At throws.
  auto ratio = [&](const std::string& a, const std::string& bName) {
    return results.Ratio([&](std::size_t r) { return results.At(a, r) / results.At(bName, r); },
                         rounds);
  };
  std::printf("\nratios (median of per-round ratios)\n");
  for (const auto* peer : {"unordered_map_lookup", "dgettext_lookup", "ures_getStringByKey_lookup",
                           "naive_two_maps_lookup", "getstring_hot", "getstring_hot_suffix"}) {
    std::printf("%s/map_lookup %.3f\n", peer, ratio(peer, "map_lookup"));
  }
  // Both figures are speeds, so a value below 1 means the language files' options make parsing
  // slower.
  std::printf("pugixml_parse_module/pugixml_parse_module_default_options %.3f\n",
              ratio("pugixml_parse_module", "pugixml_parse_module_default_options"));
  if (b.compiled) {
    std::printf("getstring_cold_module_xml/dgettext_cold_catalog %.3f\n",
                ratio("getstring_cold_module_xml", "dgettext_cold_catalog"));
    std::printf("getstring_hot_compiled/getstring_hot %.3f\n",
                ratio("getstring_hot_compiled", "getstring_hot"));
  }

  const std::vector<ThreadRow> rows = ThreadTable(b, trials);
  double loads[3] = {0, 0, 0};
  // getloadavg returns how many averages it could fill in. With fewer than three, the table says
  // the load is unknown instead of printing zeros.
  const bool loadKnown = ::getloadavg(loads, 3) == 3;
  std::printf(
      "\nthreads (hot GetString on one service and dgettext, every thread over all %zu ids; "
      "%u cores, load average %s; median of %zu trials)\n",
      b.corpus.order.size(), std::thread::hardware_concurrency(),
      loadKnown ? std::to_string(loads[0]).substr(0, 5).c_str() : "unknown", trials);
  std::printf("%-8s %14s %14s %19s %12s %12s\n", "threads", "getstring_M/s", "dgettext_M/s",
              "getstring/dgettext", "getstring_xN", "dgettext_xN");
  // The first row is the one-thread row because ThreadTable sorts its counts, and the last two
  // columns are speed-ups against it.
  const ThreadRow& single = rows.front();
  for (const ThreadRow& row : rows) {
    std::printf("%-8zu %14.2f %14.2f %19.2f %12.2f %12.2f\n", row.threads, row.getstring,
                row.dgettext, row.ahead, row.getstring / single.getstring,
                row.dgettext / single.dgettext);
  }

  std::vector<Target> targets;
  // The faster peer is chosen anew in each round, so a value below 1 means beating the better of
  // the two at that moment rather than one fixed rival.
  targets.push_back({"getstring_hot/min(dgettext,ures_getStringByKey)",
                     results.Ratio(
                         [&](std::size_t r) {
                           return results.At("getstring_hot", r) /
                                  std::min(results.At("dgettext_lookup", r),
                                           results.At("ures_getStringByKey_lookup", r));
                         },
                         rounds),
                     "<", 1.0, ""});
  if (b.hasBefore) {
    targets.push_back({"getstring_hot/getstring_hot_before",
                       ratio("getstring_hot", "getstring_hot_before"), "<=", 1.15,
                       " (--before " + beforePath + ")"});
  } else {
    // Without another build to run, the stored ratio stands in for it. Both sides are relative to
    // map_lookup, which evens out the speed of the machine: 0.45 / 0.392 is about 1.148 and just
    // meets the limit of 1.15.
    targets.push_back({"(getstring_hot/map_lookup)/before_threads",
                       ratio("getstring_hot", "map_lookup") / kSingleThreadBaseline, "<=", 1.15,
                       " (before: 0.392; --before PLUGIN compares in the same run)"});
  }
  // ThreadTable measures 8 threads once whatever the core count, so this adds exactly one target.
  // On a machine with few cores a speed-up of 4 may be out of reach.
  for (const ThreadRow& row : rows) {
    if (row.threads == 8) {
      targets.push_back({"getstring_threads_8/getstring_threads_1",
                         row.getstring / single.getstring, ">=", 4.0, ""});
    }
  }
  for (const ThreadRow& row : rows) {
    targets.push_back({"getstring_threads_" + std::to_string(row.threads) + "/dgettext_threads_" +
                           std::to_string(row.threads),
                       row.ahead, ">", 1.0, ""});
  }
  targets.push_back({"getstring_hot/unordered_map_lookup",
                     ratio("getstring_hot", "unordered_map_lookup"), "<=", 2.0, ""});
  targets.push_back({"getstring_hot_suffix/getstring_hot",
                     ratio("getstring_hot_suffix", "getstring_hot"), "<=", 1.3, ""});
  // Both sides are speeds, so a limit of one third means that the cold lookup may take up to three
  // times as long as the bare parse of the same file.
  targets.push_back({"getstring_cold_module/pugixml_parse_module",
                     ratio("getstring_cold_module", "pugixml_parse_module"), ">=", 1.0 / 3.0, ""});
  targets.push_back({"startup_to_service/pugixml_parse_startup_files",
                     ratio("startup_to_service", "pugixml_parse_startup_files"), "<=", 2.0,
                     b.listed > 0 ? "" : " (provisional: GetLanguageList is null, one file read)"});
  // Bytes of resident growth per byte of string data: 300 KiB added for 120 KiB of strings is 2.5
  // and meets the limit.
  targets.push_back({"memory_added/memory_strings_utf16", memory.added / memory.strings, "<=", 3.0,
                     b.listed > 0 ? "" : " (provisional: GetLanguageList is null, one file read)"});
  if (b.compiled) {
    targets.push_back({"getstring_cold_module_compiled/dgettext_cold_catalog",
                       ratio("getstring_cold_module_compiled", "dgettext_cold_catalog"), "<=", 4.0,
                       " (the source's digest counted)"});
    targets.push_back({"startup_to_service_compiled/startup_to_service",
                       ratio("startup_to_service_compiled", "startup_to_service"), "<=", 0.2, ""});
    targets.push_back({"memory_added_compiled/memory_added", memoryCompiled.added / memory.added,
                       "<=", 1.0, " (mapped pages counted as resident)"});
  }
  // This target is an absolute time rather than a ratio, so unlike the others it depends on the
  // speed of the machine.
  if (results.Has("getlanguagelist")) {
    targets.push_back(
        {"getlanguagelist_ns_per_language", results.Value("getlanguagelist"), "<", 1000.0, ""});
  }
  std::printf("\ntargets\n");
  for (const auto& t : targets) {
    // Any comparison other than the first three is treated as `>=`. A NaN value fails all four
    // tests and so is reported as not met.
    const bool met = t.comparison == "<"    ? t.value < t.limit
                     : t.comparison == "<=" ? t.value <= t.limit
                     : t.comparison == ">"  ? t.value > t.limit
                                            : t.value >= t.limit;
    std::printf("%s %.3f target %s %.3g: %s%s\n", t.name.c_str(), t.value, t.comparison.c_str(),
                t.limit, met ? "met" : "NOT MET", t.note.c_str());
  }
  if (!results.Has("getlanguagelist")) {
    std::printf(
        "getlanguagelist_ns_per_language n/a target < 1000: pending (GetLanguageList "
        "returns null in this build)\n");
  }
  // The exit code reflects the correctness of the answers alone. A missed target is printed but
  // still ends with 0, because timings on a shared machine vary.
  return wrong + wrongCustomised == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Setup and measurement failures are thrown as exceptions and end here as one line on standard
    // error with exit code 1, the same code that wrong answers give.
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "localemgr_bench: " << e.what() << "\n";
    return 1;
  }
}
