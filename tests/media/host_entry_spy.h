// A resolver for Movora that hands out the simulated host's entries and
// stands between the plug-in and a few of them: it notes each call of the
// entries that start-up makes (with what a registration hands over, as the
// host sees it at that moment), and it can answer string conversions as a
// host that really converts UTF-16 text does.
#ifndef KIVO_TESTS_MEDIA_HOST_ENTRY_SPY_H
#define KIVO_TESTS_MEDIA_HOST_ENTRY_SPY_H

#include <string>
#include <vector>

#include "host/kivo_records.h"

namespace kivotest {

struct SpiedCall {
    std::string entry;                      // the entry's name
    std::string name;                       // the record's name (a module method's declaration)
    std::vector<std::string> declarations;  // a class's or extension's method declarations at that moment
};

// Calls of KIVOenterMovies, PluginRegisterClass, PluginRegisterClassExtension
// and PluginRegisterMethod since the last ResetSpy, in order.
const std::vector<SpiedCall>& SpiedCalls();
void ResetSpy();

// From now on KIVOConvertString converts a UTF-16 text (encoding 0x100, two
// bytes a character, low byte first) into Mac Roman or ASCII itself: each
// character below 0x80 becomes its byte; U+00A9 (the copyright sign) becomes
// 0xA9 in Mac Roman and has no ASCII form, which gives nil. Every other
// conversion goes to the simulated host. ResetSpy turns it off.
void SpyConvertsUtf16();

// The resolver to load Movora with.
HostEntryResolver SpyingResolver();

}  // namespace kivotest

#endif
