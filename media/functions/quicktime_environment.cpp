// QuickTime-wide facilities that belong to no particular movie: its last
// error, Gestalt, idle-time processing, the user's connection speed and
// access keys. Each passes QuickTime's own answer on.
#include "core/conversions.h"
#include "core/movora.h"
#include "core/quicktime.h"
#include "host/host_string.h"
#include "module_methods.h"
#include "movie_task_poll.h"

namespace movora {

using namespace kivo;

namespace {

const qt::OSType kConnectionSpeed = qt::FourCC("cspd");
const int32_t kDefaultConnectionSpeed = 2800;

int32_t StoredSpeed(qt::QTAtomContainer container) {
    qt::QTAtom atom = qt::QTFindChildByIndex(container, 0, kConnectionSpeed, 1, nullptr);
    if (atom == 0) return kDefaultConnectionSpeed;
    int32_t size = 0;
    qt::Ptr data = nullptr;
    qt::QTGetAtomDataPtr(container, atom, &size, &data);
    if (size != 4 || data == nullptr) return kDefaultConnectionSpeed;
    int32_t speed;
    __builtin_memcpy(&speed, data, sizeof speed);  // as stored: no byte swapping
    return speed;
}

typedef qt::OSErr (*AccessKeyOperation)(qt::ConstStr255Param, int32_t, qt::Handle);

// A key type that does not fit in a Pascal string would name another key.
int32_t WithAccessKey(AccessKeyOperation operation, HostString keyType, int32_t flags, HostString key) {
    const uint8_t* type = PascalText(keyType);
    if (type == nullptr) return kPluginCheckFailed;
    qt::Handle keyBytes = nullptr;
    qt::OSErr copied = qt::PtrToHand(TextBytes(key), &keyBytes, TextLength(key));
    if (copied != 0) return copied;
    qt::OSErr answer = operation(type, flags, keyBytes);
    qt::DisposeHandle(keyBytes);
    return answer;
}

}  // namespace

int32_t KIVO_CALL LastQuickTimeError() { return qt::GetMoviesError(); }

uint8_t KIVO_CALL GestaltQuery(HostString code, int32_t* result) {
    return qt::Gestalt(HostStringToFourCC(code), result) == 0 ? 1 : 0;
}

void KIVO_CALL QuickTimePoll() { MovieTaskPoll(nullptr); }

int32_t KIVO_CALL QuickTimeGetUsersConnectionSpeed() {
    qt::QTAtomContainer container = nullptr;
    if (qt::GetQuickTimePreference(kConnectionSpeed, &container) != 0) return kDefaultConnectionSpeed;
    int32_t speed = StoredSpeed(container);
    qt::QTDisposeAtomContainer(container);
    return speed;
}

uint8_t KIVO_CALL QuickTimeSetUsersConnectionSpeed(int32_t newSpeed) {
    qt::QTAtomContainer container = nullptr;
    if (qt::QTNewAtomContainer(&container) != 0) return 0;
    qt::OSErr answer = qt::QTInsertChild(container, 0, kConnectionSpeed, 1, 0, sizeof newSpeed, &newSpeed, nullptr);
    if (answer == 0) answer = qt::SetQuickTimePreference(kConnectionSpeed, container);
    qt::QTDisposeAtomContainer(container);
    return answer == 0 ? 1 : 0;
}

int32_t KIVO_CALL QTRegisterAccessKeyMethod(HostString keyType, int32_t flags, HostString key) {
    return WithAccessKey(&qt::QTRegisterAccessKey, keyType, flags, key);
}

int32_t KIVO_CALL QTUnregisterAccessKeyMethod(HostString keyType, int32_t flags, HostString key) {
    return WithAccessKey(&qt::QTUnregisterAccessKey, keyType, flags, key);
}

}  // namespace movora
