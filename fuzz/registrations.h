// What the plug-ins registered with the simulated host, read back from their
// records: the functions a host program can call and the properties and
// events it can use, by owner.
#ifndef KIVO_FUZZ_REGISTRATIONS_H
#define KIVO_FUZZ_REGISTRATIONS_H

#include <string>
#include <vector>

#include "declaration.h"
#include "host/kivo_records.h"

namespace fuzz {

struct Method {
    const MethodDefinition* record;
    simhost::Declaration declaration;
    bool firstOfItsName;  // a call by name reaches only the first of an overloaded name
};

struct Owner {
    std::string name;  // class, control or extended host class, lower case for extensions
    std::vector<Method> methods;
    const PropertyDefinition* properties = nullptr;
    uint32_t propertyCount = 0;
    std::vector<std::string> events;  // names
};

struct Registered {
    std::vector<Method> moduleMethods;
    std::vector<Owner> classes, extensions, controls;
};

// What the host holds registered now.
Registered ReadRegistrations();
// The same, read once for each set of records and declarations the host
// holds (a plug-in registers the same records every time it starts on the
// same host): the reading is kept for as long as the process runs.
const Registered& RegisteredNow();

}  // namespace fuzz

#endif
