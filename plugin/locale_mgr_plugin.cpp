/*
 * Holds the library's one plug-in object and the host framework pointer, and lends out the service
 * the object owns. ObtainPluginInstance makes the object on demand, Initialize builds the service,
 * and only then can QueryService succeed; Release ends both. Host calls report failure through
 * their result and errorCode, which a later successful call resets to 0.
 */
#include "plugin/locale_mgr_plugin.h"

#include <new>

#include "LocaleMgr/LocaleMgrIds.h"
#include "service/locale_mgr_impl.h"

namespace lm {

CLocaleMgrPluginImpl* pluginInstance = nullptr;
IHostFramework* hostFramework = nullptr;

CLocaleMgrPluginImpl* ObtainPluginInstance() noexcept {
  // A failed allocation leaves the pointer null, so the next call tries again.
  if (pluginInstance == nullptr) pluginInstance = new (std::nothrow) CLocaleMgrPluginImpl();
  return pluginInstance;
}

CLocaleMgrPluginImpl::~CLocaleMgrPluginImpl() = default;

void CLocaleMgrPluginImpl::Release() {
  try {
    service.reset();
  } catch (...) {
  }
  // A released object is never handed out again; the next CreatePlugin builds a fresh one.
  if (pluginInstance == this) pluginInstance = nullptr;
  delete this;
}

int32_t CLocaleMgrPluginImpl::GetErrorCode() { return errorCode; }

void CLocaleMgrPluginImpl::SetFramework(IHostFramework* framework) { hostFramework = framework; }

bool CLocaleMgrPluginImpl::Initialize() {
  try {
    // A repeated call keeps the existing service, so pointers already lent out stay valid.
    if (!service) service = std::make_unique<CLocaleMgrImpl>(InstallPaths(), hostFramework);
    errorCode = 0;
    return true;
  } catch (...) {
    return false;
  }
}

bool CLocaleMgrPluginImpl::QueryService(int32_t id, IBaseInterface** out) {
  if (id != localemgr::kLocaleMgrServiceId) {
    if (out != nullptr) *out = nullptr;
    errorCode = -1;
    return false;
  }
  // Before Initialize, *out and errorCode stay untouched, whereas a wrong id stores null;
  // PluginQueryService in core_table.cpp reports the two differently.
  if (!service) return false;
  if (out == nullptr) {  // nowhere to put the service: a caller's error, not a success
    errorCode = -1;
    return false;
  }
  *out = service.get();
  errorCode = 0;
  return true;
}

int32_t CLocaleMgrPluginImpl::GetPluginType() {
  errorCode = 0;
  return localemgr::kPluginType;
}

const char* CLocaleMgrPluginImpl::GetPluginGuid() {
  errorCode = 0;
  return localemgr::kPluginGuid;
}

int32_t CLocaleMgrPluginImpl::GetPluginVersion() {
  errorCode = 0;
  return localemgr::kPluginVersion;
}

const char* CLocaleMgrPluginImpl::GetPluginName() {
  errorCode = 0;
  return localemgr::kPluginName;
}

bool CLocaleMgrPluginImpl::IsAvailable() { return true; }

void CLocaleMgrPluginImpl::OnDestroy() {}

}  // namespace lm
