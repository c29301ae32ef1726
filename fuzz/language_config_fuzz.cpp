// The language configuration with the short-form file and the fallback list: the input holds
// "LocaleMgrConfig.xml", "LangAreaForShort.xml" and "SysConfig.dat", split at "\n--\n", and
// the host has a device and a customisation name. Every code the reader lets through must be
// empty or "_" and a short form, and a second read must give the same set.
#include <string>

#include "LocaleMgr/HostFrameworkBase.hpp"
#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/LocaleMgrIds.h"
#include "fuzz_support.h"
#include "plugin/host_services.h"
#include "service/locale_mgr_impl.h"

namespace {

class Devices final : public localemgr::MultiDeviceMgrBase {
 public:
  const char* GetDeviceName() override { return "kiosk-small"; }
  const char* GetCustomizeName() override { return "branch-br"; }
};

class Host final : public localemgr::HostFrameworkBase {
 public:
  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    if (std::string(guid) != localemgr::kMultiDeviceMgrGuid ||
        id != localemgr::kMultiDeviceMgrServiceId) {
      return false;
    }
    *out = &devices;
    return true;
  }
  Devices devices;
};

Host host;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view config = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view shortForms = lmfuzz::TakePart(input, "\n--\n");
  lmfuzz::WriteBeside("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml", config);
  lmfuzz::WriteBeside("LangAreaForShort.xml", shortForms);
  lmfuzz::WriteBeside("SysConfig.dat", input);

  lm::hostFramework = &host;
  lm::CLocaleMgrImpl service;
  lm::LanguageCodeSet codes;
  service.ReadLanguageConfig(codes);
  for (const lm::WString& code : codes) {
    lmfuzz::Check(code.empty() || (code[0] == LM_TEXT('_') && code.size() > 1),
                  "a code is empty or \"_\" and a short form");
  }
  // Reading again gives the same set: nothing is left over from the first read.
  lm::LanguageCodeSet again;
  service.ReadLanguageConfig(again);
  lmfuzz::Check(again == codes, "the configuration reads the same twice");
  lm::hostFramework = nullptr;
  return 0;
}
