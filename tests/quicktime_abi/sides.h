// What each side of the boundary declares of QuickTime's records and
// constants, as measured by its own compiler: Movora (media/core) and the
// QuickTime substitute (platform/quicktime), each in a file of its own since
// both name the same records.
#ifndef KIVO_TESTS_QUICKTIME_ABI_SIDES_H
#define KIVO_TESTS_QUICKTIME_ABI_SIDES_H

#include <cstddef>
#include <iterator>

#include "abi_facts.h"

namespace qtabi {

struct Side {
    const char* name;
    const Measured* layouts;
    size_t layoutCount;
    const Valued* constants;
    size_t constantCount;
};

}  // namespace qtabi

extern const qtabi::Side kMovora;
extern const qtabi::Side kSubstitute;

#endif
