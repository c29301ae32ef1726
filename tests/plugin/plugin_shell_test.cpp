// The plug-in object on the fake platform, as a host drives it: its identity, the service it
// hands out and when, the errors it reports, and the module-wide state it keeps.
#include <gtest/gtest.h>

#include <cstring>

#include "LocaleMgr/LocaleMgrIds.h"
#include "fake/fake_install.h"
#include "plugin/locale_mgr_plugin.h"
#include "test_host.h"

namespace lm {
namespace {

namespace published = lmtest::published;

class PluginShell : public lmtest::FakeInstall {
 protected:
  void SetUp() override {
    FakeInstall::SetUp();
    WriteLang("XFramePlugin", "_en-us", {{"IDS_LANGUAGE_NAME", "English"}});
    WriteLang("XFramePlugin", "_de-de", {{"IDS_LANGUAGE_NAME", "Deutsch"}});
    Write("RunInfo.ini", "[language]\r\nactive=_de-de\r\n");
    // As CreatePlugin makes it.
    plugin_ = pluginInstance = new CLocaleMgrPluginImpl();
  }
  void TearDown() override {
    if (pluginInstance != nullptr) pluginInstance->Release();
    hostFramework = nullptr;
    FakeInstall::TearDown();
  }
  CLocaleMgrPluginImpl* plugin_ = nullptr;
  lmtest::FakeHost host_;
};

TEST_F(PluginShell, IdentityAsPublished) {
  EXPECT_STREQ(plugin_->GetPluginGuid(), published::kPluginGuid);
  EXPECT_EQ(plugin_->GetPluginType(), localemgr::kPluginType);
  EXPECT_EQ(plugin_->GetPluginVersion(), localemgr::kPluginVersion);
  EXPECT_STREQ(plugin_->GetPluginName(), localemgr::kPluginName);
  EXPECT_TRUE(plugin_->IsAvailable());
  EXPECT_EQ(plugin_->GetErrorCode(), 0);
}

TEST_F(PluginShell, TheServiceAfterInitializeAndOnlyUnderItsId) {
  IBaseInterface* out = reinterpret_cast<IBaseInterface*>(&host_);  // not left as it was
  const struct {
    const char* when;
    int32_t id;
    bool withOut;
    bool answer;
    int32_t errorCode;
  } before[] = {
      {"before Initialize", published::kLocaleMgrServiceId, true, false, 0},
      {"another id", published::kLocaleMgrServiceId + 1, true, false, -1},
  };
  for (const auto& c : before) {
    EXPECT_EQ(plugin_->QueryService(c.id, c.withOut ? &out : nullptr), c.answer) << c.when;
    EXPECT_EQ(plugin_->GetErrorCode(), c.errorCode) << c.when;
  }
  EXPECT_EQ(out, nullptr) << "another id clears the out pointer";

  plugin_->SetFramework(&host_);
  EXPECT_EQ(hostFramework, &host_);
  ASSERT_TRUE(plugin_->Initialize());
  EXPECT_FALSE(plugin_->QueryService(published::kLocaleMgrServiceId, nullptr));
  EXPECT_EQ(plugin_->GetErrorCode(), -1);
  ASSERT_TRUE(plugin_->QueryService(published::kLocaleMgrServiceId, &out));
  EXPECT_EQ(plugin_->GetErrorCode(), 0);
  auto* service = dynamic_cast<ILocaleMgrService*>(out);
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(lmtest::U8of(service->GetCurrentLanguage()), "_de-de");
  service->Release();  // does nothing: the plug-in owns it

  // A second Initialize keeps the service it made.
  ASSERT_TRUE(plugin_->Initialize());
  IBaseInterface* again = nullptr;
  ASSERT_TRUE(plugin_->QueryService(published::kLocaleMgrServiceId, &again));
  EXPECT_EQ(again, out);
}

// The service asks the host the plug-in was given last, whenever it asks.
TEST_F(PluginShell, TheServiceReadsTheFrameworkTheHostSetLast) {
  ASSERT_TRUE(plugin_->Initialize());  // no framework yet
  IBaseInterface* out = nullptr;
  ASSERT_TRUE(plugin_->QueryService(published::kLocaleMgrServiceId, &out));
  auto* service = dynamic_cast<ILocaleMgrService*>(out);
  ASSERT_NE(service, nullptr);
  plugin_->SetFramework(&host_);
  ASSERT_TRUE(service->SetCurrentLanguage(u"English"));
  ASSERT_EQ(host_.notifier.calls.size(), 2u) << "announced to the framework set after start";
  plugin_->SetFramework(nullptr);
  ASSERT_TRUE(service->SetCurrentLanguage(u"Deutsch"));
  EXPECT_EQ(host_.notifier.calls.size(), 2u);
}

TEST_F(PluginShell, ReleaseForgetsTheInstance) {
  ASSERT_TRUE(plugin_->Initialize());
  plugin_->Release();
  EXPECT_EQ(pluginInstance, nullptr);
  // A plug-in object that is not the instance leaves the instance alone.
  auto* other = new CLocaleMgrPluginImpl();
  pluginInstance = plugin_ = new CLocaleMgrPluginImpl();
  other->Release();
  EXPECT_EQ(pluginInstance, plugin_);
}

}  // namespace
}  // namespace lm
