// ShowMessageBox called directly, for what the plug-in itself never does: hand over a record
// of the caller's. Each test runs in its own install tree (this program links the library's
// code, so the tree's copy of it is "the executable" beside which the box is looked for).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "install_tree.h"
#include "scripted_message_box.h"
#include "service/message_box.h"
#include "stand_in_service.h"

using namespace lmtest;

namespace {

const std::vector<std::string> kFetchOrder = {
    "IDS_OK",      "IDS_CANCEL",    "IDS_ABORT",    "IDS_RETRY",    "IDS_IGNORE",
    "IDS_YES",     "IDS_NO",        "IDS_HELP",     "IDS_CONTINUE", "IDS_SKIP",
    "IDS_SKIPALL", "IDS_IGNOREALL", "IDS_YESTOALL", "IDS_NOTOALL",  "IDS_REPORT"};
const int kSlotOf[] = {11, 1, 0, 13, 7, 17, 9, 6, 2, 14, 15, 8, 18, 10, 12};

void SetSlot(MessageBoxParams& record, int slot, const std::string& text) {
  std::memset(record.captions[slot], 0, sizeof record.captions[slot]);
  const auto wide = W(text);
  std::memcpy(record.captions[slot], wide.data(), wide.size() * sizeof(LMChar));
}

// A caller's record with something in every field.
std::unique_ptr<MessageBoxParams> CallersRecord() {
  auto record = std::make_unique<MessageBoxParams>();
  for (int i = 0; i < 10; ++i) record->fields0[i] = i + 1;
  record->field560 = 560;
  record->field1084 = -1084;
  for (int i = 0; i < 5; ++i) record->fields2128[i] = 2128 + i;
  record->text0[0] = LM_TEXT('t');
  record->text3[259] = LM_TEXT('z');
  record->captionFlag = 0;
  for (int slot = 0; slot < 21; ++slot) SetSlot(*record, slot, "caller " + std::to_string(slot));
  return record;
}

int32_t Show(IHostFramework* framework, MessageBoxParams* record) {
  return lm::ShowMessageBox(framework, W("Message").c_str(), W("Caption").c_str(), 0x21, record);
}

}  // namespace

TREE_TEST(ShowMessageBox, CallersRecordWithoutFrameworkReachesTheLibraryUntouched) {
  InstallMessageBox(tree);
  for (const char* answer : {"1", "6", "11"}) {
    SCOPED_TRACE(answer);
    ClearMessageBoxCalls(tree);
    ScriptMessageBoxAnswer(tree, answer);
    auto record = CallersRecord();
    const auto expected = CallersRecord();

    EXPECT_EQ(Show(nullptr, record.get()), std::stoi(answer));
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["text"], "Message");
    EXPECT_EQ(calls[0]["caption"], "Caption");
    EXPECT_EQ(calls[0]["record-hash"], RecordHash(*expected));
    EXPECT_EQ(std::memcmp(record.get(), expected.get(), sizeof *record), 0);
  }
}

TREE_TEST(ShowMessageBox, CallersRecordWithFrameworkGainsFlagAndCaptions) {
  InstallMessageBox(tree);
  const struct {
    const char* served;
    bool allIds;  // the service has every caption id, else only IDS_OK
  } cases[] = {{"every id", true}, {"only IDS_OK", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.served);
    ClearMessageBoxCalls(tree);
    FakeHost framework;
    StandInLocaleService service;
    for (const auto& id : kFetchOrder) {
      if (c.allIds || id == "IDS_OK") service.texts["XFramePlugin/" + id] = "text of " + id;
    }
    framework.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, &service);
    auto record = CallersRecord();
    // The fifteen slots take the service's texts (an id without one empties its slot); the
    // flag becomes 1; everything else keeps the caller's values.
    auto expected = CallersRecord();
    expected->captionFlag = 1;
    for (std::size_t i = 0; i < kFetchOrder.size(); ++i) {
      SetSlot(*expected, kSlotOf[i],
              c.allIds || kFetchOrder[i] == "IDS_OK" ? "text of " + kFetchOrder[i] : "");
    }

    Show(&framework, record.get());
    std::vector<std::string> expectedAsks;
    for (const auto& id : kFetchOrder) expectedAsks.push_back("XFramePlugin/" + id);
    EXPECT_EQ(service.asked, expectedAsks);
    EXPECT_EQ(service.releases, 1);
    EXPECT_EQ(std::memcmp(record.get(), expected.get(), sizeof *record), 0);
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["record-hash"], RecordHash(*expected));
  }
}

TREE_TEST(ShowMessageBox, WithoutTheHostsLocaleServiceCaptionsStayEmpty) {
  // Nothing served, another kind of object served (given back unused), or the service put in
  // *out by a host that answers false (not handed over: neither asked nor given back): the box
  // still shows, with captionFlag 1 and empty captions.
  enum class Served { kNothing, kOtherObject, kServiceButFalse };
  const struct {
    const char* what;
    Served served;
  } cases[] = {
      {"nothing served", Served::kNothing},
      {"another object", Served::kOtherObject},
      {"the service, answered false", Served::kServiceButFalse},
  };
  InstallMessageBox(tree);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessageBoxCalls(tree);
    FakeHost framework;
    StandInLocaleService service;
    service.echo = true;
    if (c.served == Served::kOtherObject) {
      framework.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, &framework.devices);
    } else if (c.served == Served::kServiceButFalse) {
      framework.ServeButAnswerFalse(published::kPluginGuid, published::kLocaleMgrServiceId,
                                    &service);
    }

    Show(&framework, nullptr);
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["record"], "present");
    EXPECT_EQ(calls[0]["captionFlag"], "1");
    EXPECT_EQ(calls[0]["other-bytes-zero"], "1");
    for (int slot = 0; slot < 21; ++slot) {
      EXPECT_EQ(calls[0]["slot" + std::to_string(slot)], "") << slot;
    }
    EXPECT_EQ(framework.devices.releases, c.served == Served::kOtherObject ? 1 : 0);
    EXPECT_TRUE(service.asked.empty());
    EXPECT_EQ(service.releases, 0);
  }
}

TREE_TEST(ShowMessageBox, FailureWhilePreparingCaptionsReachesTheCaller) {
  InstallMessageBox(tree);
  FakeHost framework;
  StandInLocaleService service;
  service.throws = true;
  framework.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, &service);

  EXPECT_THROW(Show(&framework, nullptr), std::runtime_error);
  EXPECT_TRUE(MessageBoxCalls(tree).empty()) << "nothing is shown after a failure";
  EXPECT_EQ(service.releases, 1) << "the service is given back on the way out";
  EXPECT_FALSE(IsLibraryMapped(MessageBoxFileName()));
}
