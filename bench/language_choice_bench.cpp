// How the choice of a language by a typed name (localemgr::ChooseLanguage, what Switch and
// localehost's `switch` use) grows with hostile input: a typed name of N bytes against a
// display name of 5N/6 bytes (a language file may hold anything), at N and 2N. Linear work
// doubles; the product of the two lengths would grow by four.
//
//   localemgr_language_choice_bench [N]     (N: bytes, 60000 unless given)
#include <LocaleMgr/LocaleMgrLanguage.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Seconds for one choice among a few ordinary languages and one with a huge name, the best of
// five.
double TimeChoice(std::size_t size) {
  std::vector<localemgr::Language> languages = {
      {"Deutsch", "_de-de", false, {}},
      {"English", "_en-us", false, {}},
      {"العربية", "_ar-kw", true, {}},
      {std::string(size * 5 / 6, 'x'), "_xx-xx", false, {}}};
  const std::string typed(size, 'y');
  double best = 1e9;
  std::size_t found = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const localemgr::LanguageChoice choice = localemgr::ChooseLanguage(languages, typed);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    found += choice.matches.size() + choice.close.size();
    best = std::min(best, took.count());
  }
  if (found != 0) std::printf("(unexpected: %zu languages chosen)\n", found);
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60000;
  const double once = TimeChoice(size), twice = TimeChoice(size * 2);
  std::printf("choose_language %zu bytes: %.3f ms\n", size, once * 1e3);
  std::printf("choose_language %zu bytes: %.3f ms\n", size * 2, twice * 1e3);
  std::printf("choose_language growth at 2x: %.2f (target <= 2.5: %s)\n", twice / once,
              twice / once <= 2.5 ? "met" : "NOT MET");
  return 0;
}
