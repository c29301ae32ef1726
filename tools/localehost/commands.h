// commands.h: localehost's commands, one function each, run on a plug-in that is up.
//
// Each writes its answer to `out` (printed by the caller once the command is done) and its
// warnings to standard error, and returns the exit status; a failure goes through Fail, which
// writes the message itself (standard output in JSON, standard error otherwise).
#ifndef LOCALEMGR_TOOLS_LOCALEHOST_COMMANDS_H
#define LOCALEMGR_TOOLS_LOCALEHOST_COMMANDS_H

#include <ostream>
#include <string>

#include "host_framework.h"
#include "options.h"

namespace localehost {

// What a command runs on: the command line, the plug-in, and what the host received.
struct Session {
  const Options& options;
  localemgr::Locale& locale;  // Switch remembers what it stored for the next start
  const Notifier& notifier;
};

// Writes `message` as an error ({"error": ...} in JSON) and returns `status`.
int Fail(const Options& options, int status, const std::string& message);

int RunInfo(const Session& session, std::ostream& out);    // info
int RunList(const Session& session, std::ostream& out);    // list
int RunGet(const Session& session, std::ostream& out);     // get ID
int RunSwitch(const Session& session, std::ostream& out);  // switch LANGUAGE
int RunPlural(const Session& session, std::ostream& out);  // plural ID N

}  // namespace localehost

#endif  // LOCALEMGR_TOOLS_LOCALEHOST_COMMANDS_H
