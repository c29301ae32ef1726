// stand_in_service.h: a locale manager service that a test's host hands out in place of the
// plug-in's own, to see what the library asks of "the service the host hands out".
#ifndef LOCALEMGR_TESTS_HOST_STAND_IN_SERVICE_H
#define LOCALEMGR_TESTS_HOST_STAND_IN_SERVICE_H

#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "LocaleMgr/ILocaleMgrService.h"
#include "test_host.h"

namespace lmtest {

// Answers GetString from `texts`, keyed "module/id" (an empty text when absent, or, with
// `echo`, the key itself); throws from GetString when `throws` is set; tells `rightToLeft`.
class StandInLocaleService final : public ILocaleMgrService {
 public:
  std::map<std::string, std::string> texts;
  bool echo = false;
  bool throws = false;
  bool rightToLeft = false;
  std::vector<std::string> asked;  // "module/id" of every GetString, in order
  int releases = 0;

  void Release() override { ++releases; }
  int32_t GetErrorCode() override { return 0; }
  bool SetCurrentLanguage(const LMChar*) override { return false; }
  const LMChar* GetLanguageName() override { return Keep(""); }
  const LMChar* GetCurrentLanguage() override { return Keep(""); }
  ILanguageName* GetLanguageList() override { return nullptr; }
  const LMChar* GetString(const LMChar* id, const LMChar* module, const LMChar*) override {
    const std::string key = U8(module) + "/" + U8(id);
    asked.push_back(key);
    if (throws) throw std::runtime_error("stand-in service failed");
    auto found = texts.find(key);
    return Keep(found != texts.end() ? found->second : echo ? key : "");
  }
  bool IsRightToLeft() override { return rightToLeft; }

 private:
  const LMChar* Keep(const std::string& text) { return kept_.emplace_back(W(text)).c_str(); }
  std::deque<std::basic_string<LMChar>> kept_;
};

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_HOST_STAND_IN_SERVICE_H
