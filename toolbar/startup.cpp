// Start-up: the controls are offered only on hosts that can show toolbar
// items: from 2008.01 everywhere, from 5.9 in the development environment.
#include "toolbar_controls.h"

namespace kivo {

namespace {

const double kToolbarItemsEverywhere = 2008.01;
const double kToolbarItemsInDevelopmentEnvironment = 5.9;

// A version that does not compare (NaN) counts as below.
bool AtLeast(double version, double threshold) { return version >= threshold; }

bool HostOffersToolbarItems() {
    if (AtLeast(KIVOGetKXVersion(), kToolbarItemsEverywhere)) return true;
    if (KIVOinRuntime()) return false;
    return AtLeast(KIVOGetKXVersion(), kToolbarItemsInDevelopmentEnvironment);
}

}  // namespace

void PluginStartUp() {
    if (!HostOffersToolbarItems()) return;
#define TABRIN_REGISTER(record) PluginRegisterControl(&tabrin::record);
    TABRIN_CONTROLS(TABRIN_REGISTER)
#undef TABRIN_REGISTER
}

}  // namespace kivo
