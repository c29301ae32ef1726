// LocaleMgrPlugin.h: everything a host needs to load and use the locale manager plug-in.
#ifndef LOCALEMGR_LOCALEMGRPLUGIN_H
#define LOCALEMGR_LOCALEMGRPLUGIN_H

#include "IBaseInterface.h"
#include "IBasePlugin.h"
#include "IHostFramework.h"
#include "ILocaleMgrService.h"
#include "LocaleMgrIds.h"
#include "LocaleTypes.h"

#endif  // LOCALEMGR_LOCALEMGRPLUGIN_H
