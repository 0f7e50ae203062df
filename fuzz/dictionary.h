// The fuzzer's dictionary (libFuzzer's -dict): the names the plug-ins
// registered, the QuickTime codes they and the calls use, and the texts the
// calls choose from, one entry a line, sorted.
#ifndef KIVO_FUZZ_DICTIONARY_H
#define KIVO_FUZZ_DICTIONARY_H

#include <string>

#include "registrations.h"

namespace fuzz {

// From what is registered now and what QuickTime has registered now.
std::string Dictionary(const Registered& registered);

}  // namespace fuzz

#endif
