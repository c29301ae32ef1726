// IHostFramework.h: the host's side of the contract. Implemented by the host.
//
// The library calls only the named slots; the reserved ones exist so that the named ones land
// on their numbers. Objects handed out through GetPluginService are given back with Release
// right after each use. The texts of IMultiDeviceMgr are copied at once and must never be
// null (an empty text means none).
#ifndef LOCALEMGR_IHOSTFRAMEWORK_H
#define LOCALEMGR_IHOSTFRAMEWORK_H

#include <cstdint>

#include "IBaseInterface.h"

class IHostFramework : public IBaseInterface {
 public:
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  virtual void Reserved6() = 0;
  virtual void Reserved7() = 0;
  virtual void Reserved8() = 0;
  virtual void Reserved9() = 0;
  virtual void Reserved10() = 0;
  virtual void Reserved11() = 0;
  virtual void Reserved12() = 0;
  virtual void Reserved13() = 0;
  // Slot 14: the service `id` of the plug-in `guid`, in *out (which the caller sets to null
  // first); *out stays null when there is none.
  virtual bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) = 0;
};

class IMultiDeviceMgr : public IBaseInterface {
 public:
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual const char* GetDeviceName() = 0;     // slot 4
  virtual const char* GetCustomizeName() = 0;  // slot 5
};

class INotifyService : public IBaseInterface {
 public:
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual bool NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) = 0;    // 4
  virtual bool NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) = 0;  // 5
  virtual bool NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) = 0;             // 6
};

#endif  // LOCALEMGR_IHOSTFRAMEWORK_H
