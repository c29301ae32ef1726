// Planted: a tool reaching into the service facade.
#include "LocaleMgr/ILocaleMgrService.h"
#include "service/locale_mgr_impl.h"
#include "service/locale_service.h"
