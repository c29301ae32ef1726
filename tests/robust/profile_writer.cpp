// A program that switches the stored language for ever: it writes "active" of "[language]" in
// the RunInfo.ini beside itself, alternating between the two codes named on its command line,
// through the library's profile layer. The durability test kills it at random moments.
#include <string>

#include "platform/wstring.h"
#include "support/profile.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const lm::WString codes[2] = {lm::WString(argv[1], argv[1] + std::string(argv[1]).size()),
                                lm::WString(argv[2], argv[2] + std::string(argv[2]).size())};
  for (unsigned long n = 0;; ++n) {
    if (!lm::WriteProfileString(LM_TEXT("language"), LM_TEXT("active"), codes[n % 2],
                                LM_TEXT("RunInfo.ini"))) {
      return 1;
    }
  }
}
