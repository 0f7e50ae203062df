#include "demo_quicktime_names.h"

#include "qt_api.h"

namespace kivohost {

namespace {

struct Named {
    int32_t value;
    const char* name;
    const char* meaning;
};

#define KIVO_NAMED(constant) \
    { constant, #constant, nullptr }

// The movie controller actions QuickTime's interface declares, each by its
// own name.
const Named kActions[] = {
    KIVO_NAMED(mcActionIdle),
    KIVO_NAMED(mcActionDraw),
    KIVO_NAMED(mcActionActivate),
    KIVO_NAMED(mcActionDeactivate),
    KIVO_NAMED(mcActionMouseDown),
    KIVO_NAMED(mcActionKey),
    KIVO_NAMED(mcActionPlay),
    KIVO_NAMED(mcActionGoToTime),
    KIVO_NAMED(mcActionSetVolume),
    KIVO_NAMED(mcActionGetVolume),
    KIVO_NAMED(mcActionStep),
    KIVO_NAMED(mcActionSetLooping),
    KIVO_NAMED(mcActionGetLooping),
    KIVO_NAMED(mcActionSetSelectionBegin),
    KIVO_NAMED(mcActionSetSelectionDuration),
    KIVO_NAMED(mcActionSetKeysEnabled),
    KIVO_NAMED(mcActionGetKeysEnabled),
    KIVO_NAMED(mcActionSetPlaySelection),
    KIVO_NAMED(mcActionGetPlaySelection),
    KIVO_NAMED(mcActionSetPlayEveryFrame),
    KIVO_NAMED(mcActionGetPlayEveryFrame),
    KIVO_NAMED(mcActionGetPlayRate),
    KIVO_NAMED(mcActionMovieEdited),
    KIVO_NAMED(mcActionGetSelectionBegin),
    KIVO_NAMED(mcActionGetSelectionDuration),
    KIVO_NAMED(mcActionShowStatusString),
};

#undef KIVO_NAMED

// QuickTime's connection speeds (kDataRate...Rate), in bits per second
// divided by 10.
const Named kConnectionSpeeds[] = {
    {1400, "kDataRate144ModemRate", "14.4 kbit/s modem"},
    {2800, "kDataRate288ModemRate", "28.8 kbit/s modem"},
    {5600, "kDataRateISDNRate", "ISDN, 56 kbit/s"},
    {11200, "kDataRateDualISDNRate", "dual ISDN, 112 kbit/s"},
    {25600, "kDataRate256kbpsRate", "256 kbit/s"},
    {38400, "kDataRate384kbpsRate", "384 kbit/s"},
    {51200, "kDataRate512kbpsRate", "512 kbit/s"},
    {76800, "kDataRate768kbpsRate", "768 kbit/s"},
    {100000, "kDataRate1MbpsRate", "1 Mbit/s"},
    {150000, "kDataRateT1Rate", "T1, 1.5 Mbit/s"},
    {0x7FFFFFFF, "kDataRateInfiniteRate", "no limit, a local network"},
};

template <size_t N>
const Named* Find(const Named (&table)[N], int32_t value) {
    for (const Named& named : table) {
        if (named.value == value) return &named;
    }
    return nullptr;
}

}  // namespace

std::string ActionText(int32_t action) {
    const Named* named = Find(kActions, action);
    return std::to_string(action) + " (" + (named ? named->name : "an action without a name here") + ")";
}

std::string ConnectionSpeedText(int32_t speed) {
    const Named* named = Find(kConnectionSpeeds, speed);
    return std::to_string(speed) + " (" +
           (named ? std::string(named->name) + ", " + named->meaning : std::string("none of QuickTime's rates")) + ")";
}

}  // namespace kivohost
