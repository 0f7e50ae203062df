#ifndef KIVO_TESTS_TOOLBAR_SCENARIO_H
#define KIVO_TESTS_TOOLBAR_SCENARIO_H

#include <set>
#include <string>

#include "simulated_host.h"

namespace kivotest {

// Everything a host program and the IDE do with toolbar items: make both
// kinds, set every property, draw with and without image, destroy.
void RunToolbarScenario();

// The entries the host's interface marks for one deliverable ("Tabrin" or
// "Movora"), from the table written out in host_entry_table.h.
std::set<std::string> EntriesBoundBy(const std::string& deliverable);

}  // namespace kivotest

#endif
