// locale_service.h: a locale manager service for programs that inspect an install (the tools,
// the fuzzers): the plug-in's own service, built on the install and the host they name. The
// caller owns the service it is given; the service never touches the library's module-wide
// state.
#ifndef LOCALEMGR_SERVICE_LOCALE_SERVICE_H
#define LOCALEMGR_SERVICE_LOCALE_SERVICE_H

#include <memory>

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/ILocaleMgrService.h"
#include "support/paths.h"

namespace lm {

// The service of the install at `paths`, as a host whose framework pointer is `framework`
// (read at every call, may be null; it must outlive the service) would see it once it has
// started. Throws std::bad_alloc; the service itself throws nothing.
std::unique_ptr<ILocaleMgrService> CreateLocaleService(InstallPaths paths,
                                                       IHostFramework* const& framework);

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_LOCALE_SERVICE_H
