// fake_install.h: an install on the fake platform (platform/platform_fake.h) for the unit tests
// of the layers above it: a fresh, empty disk per test with the executable in kRoot, and
// helpers that write its files by their paths below the root.
#ifndef LOCALEMGR_TESTS_FAKE_FAKE_INSTALL_H
#define LOCALEMGR_TESTS_FAKE_FAKE_INSTALL_H

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform_fake.h"
#include "platform/unicode.h"
#include "support/paths.h"

namespace lmtest {

// The module directory, as a Windows install would have it (both separators are taken).
inline const lm::WString kRoot = u"C:\\Program Files\\Zelt/";

inline lm::WString W16(const std::string& utf8) { return lm::Utf8ToUtf16(utf8); }
inline std::string U8of(lm::WStringView text) { return lm::Utf16ToUtf8(text); }

// A language file holding `items` (id, text) in one module element.
inline std::string LangFile(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string xml = "<zeltdoc><module>";
  for (const auto& [id, text] : items) xml += "<item name=\"" + id + "\">" + text + "</item>";
  return xml + "</module></zeltdoc>";
}

class FakeInstall : public testing::Test {
 protected:
  void SetUp() override {
    lm::platform::fake::Reset();
    lm::ResetModuleDirectoryCache();
    lm::platform::fake::SetExecutablePath(kRoot + u"Zelt.exe");
  }
  void TearDown() override {
    lm::platform::fake::Reset();
    lm::ResetModuleDirectoryCache();
  }
  static lm::WString At(const std::string& relative) { return kRoot + W16(relative); }
  static void Write(const std::string& relative, const std::string& bytes) {
    lm::platform::fake::AddFile(At(relative), bytes);
  }
  // Plugins/<module>/<module><code>.lang, code as "_de-de".
  static void WriteLang(const std::string& module, const std::string& code,
                        const std::vector<std::pair<std::string, std::string>>& items) {
    Write("Plugins/" + module + "/" + module + code + ".lang", LangFile(items));
  }
  static std::string Read(const std::string& relative) {
    return lm::platform::fake::FileBytes(At(relative)).value_or("<none>");
  }
};

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_FAKE_FAKE_INSTALL_H
