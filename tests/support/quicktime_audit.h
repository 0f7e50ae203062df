// The end of every test that runs QuickTime.qts: nothing of QuickTime's left
// live, and no object used after its disposal or never made (no misuse).
#ifndef KIVO_TESTS_QUICKTIME_AUDIT_H
#define KIVO_TESTS_QUICKTIME_AUDIT_H

#include <stdint.h>

namespace kivotest {

// Adds a failure for each kind of object left live and for the misuses
// counted, with the substitute's report of them.
void ExpectQuickTimeClean();

// For a test that misuses QuickTime on purpose: exactly `count` misuses so
// far, which are then forgotten.
void ExpectMisuses(int32_t count, const char* why);

}  // namespace kivotest

#endif
