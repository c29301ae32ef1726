// The plug-in object and the service object as a host sees them through the built library.
#include <gtest/gtest.h>

#include <functional>

#include "install_tree.h"
#include "language_files.h"

using namespace lmtest;

namespace {

// A non-null marker that stands for no object and must not be dereferenced. It lets a test tell an
// out parameter that was left alone from one that was set to null, since QueryService does the
// first before Initialize and the second for an unknown id on a running plug-in.
IBaseInterface* const kUntouched = reinterpret_cast<IBaseInterface*>(0x1234);

}  // namespace

TREE_TEST(PluginShell, CreatePluginReturnsOneObjectUntilReleased) {
  PluginLibrary library(tree.InstallPlugin());
  ASSERT_TRUE(library.ok()) << library.error();
  IBasePlugin* first = library.CreatePlugin();
  ASSERT_NE(first, nullptr);
  // Both calls hand out the same object, and the single Release further down ends it, so
  // CreatePlugin does not add a reference that a caller would have to give back.
  EXPECT_EQ(library.CreatePlugin(), first);
  EXPECT_NE(dynamic_cast<IDestroyEvent*>(first), nullptr);

  // After Release the old object is never handed out again: a fresh one starts at error 0.
  IBaseInterface* out = nullptr;
  // The unknown id 1 is asked for only to leave -1 in the error code, as a mark on this object.
  // That works even though Initialize was not called.
  first->QueryService(1, &out);
  ASSERT_EQ(first->GetErrorCode(), -1);
  first->Release();
  IBasePlugin* second = library.CreatePlugin();
  ASSERT_NE(second, nullptr);
  // The error code tells the objects apart where addresses could not: a new object may be placed
  // where the released one was, but it would not carry the -1.
  EXPECT_EQ(second->GetErrorCode(), 0);
  EXPECT_EQ(library.CreatePlugin(), second);
  second->Release();
}

TREE_TEST(PluginShell, IdentityValues) {
  PluginLibrary library(tree.InstallPlugin());
  ASSERT_TRUE(library.ok()) << library.error();
  IBasePlugin* plugin = library.CreatePlugin();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->GetPluginType(), 1);
  EXPECT_STREQ(plugin->GetPluginGuid(), "140B81C0-F62B-4ee0-9897-BDC3F8F03B18");
  EXPECT_EQ(plugin->GetPluginVersion(), 257);
  EXPECT_STREQ(plugin->GetPluginName(), "LocaleMgrPlugin");
  EXPECT_TRUE(plugin->IsAvailable());
  plugin->Release();
}

TREE_TEST(PluginShell, QueryServiceBeforeInitializeLeavesEverythingAlone) {
  PluginLibrary library(tree.InstallPlugin());
  ASSERT_TRUE(library.ok()) << library.error();
  IBasePlugin* plugin = library.CreatePlugin();
  ASSERT_NE(plugin, nullptr);
  // The id is the right one here, but there is no service yet. The call fails without writing the
  // out parameter and without raising the error code, so a host sees only the false result.
  IBaseInterface* out = kUntouched;
  EXPECT_FALSE(plugin->QueryService(16452, &out));
  EXPECT_EQ(out, kUntouched);
  EXPECT_EQ(plugin->GetErrorCode(), 0);
  plugin->Release();
}

TREE_TEST(PluginShell, ErrorCodeAfterAnUnknownServiceId) {
  // Which calls clear the -1 left by an unknown service id, and which keep it.
  struct Case {
    const char* call;
    std::function<void(IBasePlugin*)> run;
    int32_t errorAfter;
  };
  // The cases run in this order on one plug-in object that is already initialised, so the
  // Initialize entry is a repeated call. One lambda captures the test itself to reach its host.
  const Case cases[] = {
      {"GetPluginName", [](IBasePlugin* p) { p->GetPluginName(); }, 0},
      {"GetPluginType", [](IBasePlugin* p) { p->GetPluginType(); }, 0},
      {"GetPluginGuid", [](IBasePlugin* p) { p->GetPluginGuid(); }, 0},
      {"GetPluginVersion", [](IBasePlugin* p) { p->GetPluginVersion(); }, 0},
      {"QueryService(16452)",
       [](IBasePlugin* p) {
         IBaseInterface* out = nullptr;
         EXPECT_TRUE(p->QueryService(16452, &out));
       },
       0},
      {"Initialize", [](IBasePlugin* p) { EXPECT_TRUE(p->Initialize()); }, 0},
      {"IsAvailable", [](IBasePlugin* p) { p->IsAvailable(); }, -1},
      {"GetErrorCode", [](IBasePlugin* p) { p->GetErrorCode(); }, -1},
      {"SetFramework", [this](IBasePlugin* p) { p->SetFramework(&host); }, -1},
      {"OnDestroy", [](IBasePlugin* p) { dynamic_cast<IDestroyEvent&>(*p).OnDestroy(); }, -1},
  };
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  for (const auto& c : cases) {
    // Every round starts by asking for 16453, one above the real id, which sets the error code to
    // -1 again. The outcome of a case therefore does not depend on the case before it. A failed
    // query also overwrites the marker with null here.
    IBaseInterface* out = kUntouched;
    EXPECT_FALSE(session->plugin->QueryService(16453, &out));
    EXPECT_EQ(out, nullptr);
    // Reading the code does not clear it, as the GetErrorCode case shows, so this check leaves the
    // -1 in place for the call under test.
    ASSERT_EQ(session->plugin->GetErrorCode(), -1);
    c.run(session->plugin);
    EXPECT_EQ(session->plugin->GetErrorCode(), c.errorAfter) << "after " << c.call;
  }
}

TREE_TEST(PluginShell, SecondInitializeKeepsTheService) {
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  // Constructing a service sends requests to the host, so an unchanged count after the second
  // Initialize shows that none was constructed. The pointer comparison at the end then shows that
  // the first service is still the one handed out.
  const auto requests = host.requests.size();
  EXPECT_TRUE(session->plugin->Initialize());
  EXPECT_EQ(host.requests.size(), requests) << "a second service was constructed";
  IBaseInterface* again = nullptr;
  ASSERT_TRUE(session->plugin->QueryService(16452, &again));
  EXPECT_EQ(dynamic_cast<ILocaleMgrService*>(again), session->service);
}

TREE_TEST(PluginShell, InitializeAsksTheHostForTheCustomisationAndGivesItBack) {
  host.devices.customizeName = "kiosk";
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  // Counts the requests for the multi-device manager by guid and id together, since the host
  // records requests for other services in the same list.
  int asked = 0;
  for (const auto& [guid, id] : host.requests) {
    if (guid == published::kMultiDeviceMgrGuid && id == published::kMultiDeviceMgrServiceId)
      ++asked;
  }
  // The number of requests is left open, but each one must be paired with a release: two managers
  // obtained would need two releases.
  EXPECT_GE(asked, 1);
  EXPECT_EQ(host.devices.releases, asked) << "every multi-device manager obtained is released";
}

TREE_TEST(PluginShell, ReleaseKeepsTheFrameworkForTheNextPlugin) {
  // The framework given to a released plug-in object stays the library's: a new object,
  // initialised without SetFramework, still computes its customisation through that host.
  host.devices.customizeName = "kiosk";
  // The file answers "customised" only if the "_kiosk" suffix was worked out from the host. A
  // service that had lost the framework would answer "plain".
  tree.Write(LangPath("Custom", "_en-us"),
             LangFile(Item("IDS_X", "plain") + Item("IDS_X_kiosk", "customised")));
  // The library is driven by hand instead of through tree.Start, so that the second object can be
  // initialised with no SetFramework call of its own.
  PluginLibrary library(tree.InstallPlugin());
  ASSERT_TRUE(library.ok()) << library.error();
  IBasePlugin* first = library.CreatePlugin();
  ASSERT_NE(first, nullptr);
  first->SetFramework(&host);
  ASSERT_TRUE(first->Initialize());
  first->Release();
  // Emptied after the first object is gone, so that any request found later was made for the
  // second one.
  host.requests.clear();

  IBasePlugin* second = library.CreatePlugin();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(second->Initialize());
  IBaseInterface* out = nullptr;
  ASSERT_TRUE(second->QueryService(published::kLocaleMgrServiceId, &out));
  auto* service = dynamic_cast<ILocaleMgrService*>(out);
  ASSERT_NE(service, nullptr);
  EXPECT_FALSE(host.requests.empty()) << "the new service asked the host nothing";
  EXPECT_EQ(U8(service->GetString(W("IDS_X").c_str(), W("Custom").c_str(), nullptr)), "customised");
  second->Release();
}

TREE_TEST(PluginShell, InitializeWithoutFrameworkStillCreatesTheService) {
  PluginLibrary library(tree.InstallPlugin());
  ASSERT_TRUE(library.ok()) << library.error();
  IBasePlugin* plugin = library.CreatePlugin();
  ASSERT_NE(plugin, nullptr);
  // No SetFramework comes before this, so there is no host to ask. Initialize must succeed all the
  // same, and the service must be available under its usual id.
  EXPECT_TRUE(plugin->Initialize());
  IBaseInterface* out = nullptr;
  EXPECT_TRUE(plugin->QueryService(16452, &out));
  EXPECT_NE(dynamic_cast<ILocaleMgrService*>(out), nullptr);
  plugin->Release();
}

TREE_TEST(ServiceObject, ReleaseAndErrorCodeLeaveTheServiceUsable) {
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  ILocaleMgrService* service = session->service;
  EXPECT_EQ(service->GetErrorCode(), 0);
  // If Release counted references, two calls could bring the count to zero and the calls below
  // would reach a destroyed object. A holder of this pointer may call Release without ending the
  // service.
  service->Release();
  service->Release();
  EXPECT_EQ(service->GetErrorCode(), 0);
  EXPECT_EQ(U8(service->GetCurrentLanguage()), "_en-us");
  EXPECT_EQ(U8(service->GetString(nullptr, nullptr, nullptr)), "");
  // A failed lookup leaves the error code alone too.
  EXPECT_EQ(U8(service->GetString(W("IDS_NONE").c_str(), W("Nowhere").c_str(), nullptr)), "");
  EXPECT_EQ(service->GetErrorCode(), 0);
}

TREE_TEST(ServiceObject, NoLanguageFilesGiveEmptyAnswers) {
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  EXPECT_EQ(U8(session->service->GetLanguageName()), "");
  EXPECT_FALSE(session->service->IsRightToLeft());
  // Having no languages is reported as a null list, not as a list without records, so a caller has
  // to test the pointer before MoveFirst.
  EXPECT_EQ(session->service->GetLanguageList(), nullptr);
}

namespace {

// The items go into the module element unchanged, so the caller passes finished markup and
// controls each character of a text, such as the trailing blank in one of the cases below.
std::string FrameFile(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc><module>" + items +
         "</module></zeltdoc>\n";
}

}  // namespace

TREE_TEST(ServiceObject, LayoutDirectionIsRightToLeftOnlyForExactlyRTL) {
  // The text is compared as it stands: another letter case or a trailing blank already makes it
  // left-to-right, and so does an empty text or a file without the item.
  const struct {
    const char* items;
    bool rightToLeft;
  } cases[] = {
      {"<item name=\"IDS_LAYOUT_STYLE\">RTL</item>", true},
      {"<item name=\"IDS_LAYOUT_STYLE\">rtl</item>", false},
      {"<item name=\"IDS_LAYOUT_STYLE\">RTL </item>", false},
      {"<item name=\"IDS_LAYOUT_STYLE\">LTR</item>", false},
      {"<item name=\"IDS_LAYOUT_STYLE\"></item>", false},
      {"<item name=\"IDS_OTHER\">RTL</item>", false},
  };
  for (const auto& c : cases) {
    // The file is rewritten for each case, and a new host and session follow, because a service
    // does not read a loaded file again and would keep giving the first answer.
    tree.Write("Plugins/XFramePlugin/XFramePlugin_en-us.lang", FrameFile(c.items));
    FakeHost fresh;
    auto session = tree.Start(fresh);
    ASSERT_TRUE(session->ok());
    EXPECT_EQ(session->service->IsRightToLeft(), c.rightToLeft) << c.items;
  }
}

TREE_TEST(ServiceObject, LanguageNameIsTheFrameworksLanguageNameString) {
  tree.Write("Plugins/XFramePlugin/XFramePlugin_en-us.lang",
             FrameFile("<item name=\"IDS_LANGUAGE_NAME\">English</item>"));
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  // Pins the actual text first, so that the comparison below cannot pass merely because both calls
  // return nothing.
  EXPECT_EQ(U8(session->service->GetLanguageName()), "English");
  EXPECT_EQ(U8(session->service->GetLanguageName()),
            U8(session->service->GetString(W("IDS_LANGUAGE_NAME").c_str(),
                                           W("XFramePlugin").c_str(), nullptr)));
}
