// scripted_message_box.h: the scripted message-box library (tests/doubles) in a test's
// install tree: installing it, choosing its answer and reading back what it was handed.
#ifndef LOCALEMGR_TESTS_HOST_SCRIPTED_MESSAGE_BOX_H
#define LOCALEMGR_TESTS_HOST_SCRIPTED_MESSAGE_BOX_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LocaleMgr/MessageBoxParams.h"
#include "install_tree.h"
#include "tools/xmessagebox/message_box_text.h"

namespace lmtest {

// The name the library is looked for under, beside the executable.
std::string MessageBoxFileName();

// Built variants, told apart by the "library" field of their log.
enum class MessageBoxBuild { kScriptedA, kScriptedB, kWithoutEntry };
std::string BuiltFileName(MessageBoxBuild build);

// Copies a built variant into the tree as `relative` (by default beside the executable),
// removing the old file first so that a library still mapped is never overwritten.
void InstallMessageBox(const InstallTree& tree, MessageBoxBuild build = MessageBoxBuild::kScriptedA,
                       const std::string& relative = MessageBoxFileName());

// What the next calls answer: a number, or "throw".
void ScriptMessageBoxAnswer(const InstallTree& tree, const std::string& answer);

// One call as the library wrote it down: field name to value ("text", "style", "slot11", ...).
struct MessageBoxCall {
  std::map<std::string, std::string> fields;
  // The value of a field, "<absent>" when the record did not have it.
  std::string operator[](const std::string& name) const;
};
std::vector<MessageBoxCall> MessageBoxCalls(const InstallTree& tree);
void ClearMessageBoxCalls(const InstallTree& tree);

// The "record-hash" value the library writes for these bytes.
std::string RecordHash(const MessageBoxParams& record);

// Texts in the log have backslashes and line breaks escaped; this escapes an expected text the
// same way.
using xmb::LogEscaped;

// True when a library of this file name is loaded into the process.
bool IsLibraryMapped(const std::string& fileName);

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_HOST_SCRIPTED_MESSAGE_BOX_H
