// IBaseInterface.h: the root of every interface that crosses the library boundary.
//
// Slot 0 is Release, slot 1 GetErrorCode. There is deliberately no virtual destructor: objects
// are destroyed by their owners through Release (or, for the locale manager service, through
// the destructor that ILocaleMgrService itself declares). Hosts narrow IBaseInterface pointers
// with dynamic_cast, so every implementation carries run-time type information.
//
// Frozen: the slot order of this and every derived interface is part of the binary contract.
#ifndef LOCALEMGR_IBASEINTERFACE_H
#define LOCALEMGR_IBASEINTERFACE_H

#include <cstdint>

class IBaseInterface {
 public:
  virtual void Release() = 0;          // slot 0
  virtual int32_t GetErrorCode() = 0;  // slot 1
};

#endif  // LOCALEMGR_IBASEINTERFACE_H
