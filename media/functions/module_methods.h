// The thirteen module methods, called by the host with their declared
// parameters (Booleans as 32-bit words of which the low byte counts).
#ifndef MOVORA_MODULE_METHODS_H
#define MOVORA_MODULE_METHODS_H

#include "host/host_binders.h"

namespace movora {

// QuickTime's environment
int32_t KIVO_CALL LastQuickTimeError();
int32_t KIVO_CALL QuickTimeGetUsersConnectionSpeed();
uint8_t KIVO_CALL QuickTimeSetUsersConnectionSpeed(int32_t newSpeed);
void KIVO_CALL QuickTimePoll();
uint8_t KIVO_CALL GestaltQuery(HostString code, int32_t* result);
int32_t KIVO_CALL QTRegisterAccessKeyMethod(HostString keyType, int32_t flags, HostString key);
int32_t KIVO_CALL QTUnregisterAccessKeyMethod(HostString keyType, int32_t flags, HostString key);

// Movies in memory
HostObject KIVO_CALL OpenMovieFromMemoryBlock(HostObject block, int32_t offset, int32_t size, HostString name,
                                              HostString mime);
HostObject KIVO_CALL OpenMovieFromString(HostString data, HostString name, HostString mime);

// Movies from handles and URLs
HostObject KIVO_CALL OpenMovieHandle(int32_t movieHandle);
HostObject KIVO_CALL OpenEditableMovieHandle(int32_t movieHandle);
HostObject KIVO_CALL OpenMovieURL(HostString url, int32_t flags);
HostObject KIVO_CALL OpenURLMovie(HostString url);

}  // namespace movora

#endif
