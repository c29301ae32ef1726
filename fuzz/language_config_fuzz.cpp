// The language configuration with the short-form file and the fallback list: the input holds
// "LocaleMgrConfig.xml", "LangAreaForShort.xml" and "SysConfig.dat", split at "\n--\n", and
// the host has a device and a customisation name. The reader gets the two XML documents as
// bytes; SysConfig.dat is written beside the program and read by the profile reader. Every code
// the reader lets through must be empty or "_" and a short form, a second read must give the
// same set, and a traced read the same set again.
#include <string>
#include <vector>

#include "config/language_config.h"
#include "fuzz_support.h"
#include "support/constants.h"
#include "support/profile.h"

namespace {

class Sources final : public lm::ConfigSources {
 public:
  Sources(std::string_view config, std::string_view shortForms)
      : config_(config), shortForms_(shortForms) {}
  bool ReadConfigFile(std::string& bytes) override {
    bytes.assign(config_);
    return true;
  }
  bool ReadShortForms(std::string& bytes) override {
    bytes.assign(shortForms_);
    return true;
  }
  std::vector<lm::WString> ReadSysConfigNames() override {
    return lm::ReadProfileList(lm::kLanguageSection, lm::kNameKeyPrefix, lm::kSysConfigFile);
  }

 private:
  std::string_view config_;
  std::string_view shortForms_;
};

class Steps final : public lm::ConfigTrace {
 public:
  void Step(const lm::ConfigStep&) override { ++count; }
  int count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view config = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view shortForms = lmfuzz::TakePart(input, "\n--\n");
  lmfuzz::WriteBeside("SysConfig.dat", input);

  Sources sources(config, shortForms);
  const std::string device = "kiosk-small";
  const std::string customize = "branch-br";
  lm::LanguageCodeSet codes;
  lm::ReadLanguageConfig(sources, device, customize, codes);
  for (const lm::WString& code : codes) {
    lmfuzz::Check(code.empty() || (code[0] == LM_TEXT('_') && code.size() > 1),
                  "a code is empty or \"_\" and a short form");
  }
  // Reading again gives the same set: nothing is left over from the first read.
  lm::LanguageCodeSet again{LM_TEXT("_left-over")};
  lm::ReadLanguageConfig(sources, device, customize, again);
  lmfuzz::Check(again == codes, "the configuration reads the same twice");
  // A trace watches; it changes nothing.
  Steps steps;
  lm::LanguageCodeSet traced;
  lm::ReadLanguageConfig(sources, device, customize, traced, &steps);
  lmfuzz::Check(traced == codes && steps.count > 0, "a traced reading gives the same set");
  return 0;
}
