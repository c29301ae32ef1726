// pseudo_register.h: `langconv pseudo --register`, the pseudo languages made ones the service
// offers.
//
// Both pseudo languages are added to LangAreaForShort.xml and to the common list of
// LocaleMgrConfig.xml, through the XML library (config_edit.h). Both edits are made and checked
// in memory first; when either cannot be made, neither file is written, and a failed second
// write puts the first file back. Then a service of the tree says whether it offers them; every
// failure goes through the session's Fail.
#ifndef LOCALEMGR_TOOLS_LANGCONV_COMMANDS_PSEUDO_REGISTER_H
#define LOCALEMGR_TOOLS_LANGCONV_COMMANDS_PSEUDO_REGISTER_H

#include "session.h"

namespace langconv {

void RegisterPseudoLanguages(Session& session);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_COMMANDS_PSEUDO_REGISTER_H
