// Every public header, in a translation unit that must be C++17 exactly: the package asks its
// consumers for no more.
#include <LocaleMgr/IBaseInterface.h>
#include <LocaleMgr/IBasePlugin.h>
#include <LocaleMgr/IHostFramework.h>
#include <LocaleMgr/ILocaleMgrService.h>
#include <LocaleMgr/LocaleMgrIds.h>
#include <LocaleMgr/LocaleMgrPlugin.h>
#include <LocaleMgr/LocaleTypes.h>
#include <LocaleMgr/MessageBoxParams.h>
#include <LocaleMgr/HostFrameworkBase.hpp>
#include <LocaleMgr/LocaleMgrFormat.hpp>
#include <LocaleMgr/LocaleMgrHost.hpp>
#include <LocaleMgr/LocaleMgrLanguage.hpp>
#include <LocaleMgr/LocaleMgrLibrary.hpp>
#include <LocaleMgr/LocaleMgrPlural.hpp>
#include <LocaleMgr/LocaleMgrText.hpp>

static_assert(__cplusplus == 201703L, "the outside host is built as C++17");
