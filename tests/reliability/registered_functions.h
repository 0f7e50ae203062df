// Every function a plug-in hands the host, named the way the reliability
// table names it:
//   module method            Name(param, ...)         or Name without parameters
//   class or extension method Class.Name(param, ...)
//   property-style pair      Class.Name and Class.Name=
//   property functions       Class.Property and Class.Property=
//   constructor, destructor  "Class constructor", "Class destructor"
//   control behaviour        "Control draw", "Control slot 9", ...
#ifndef KIVO_TESTS_RELIABILITY_REGISTERED_FUNCTIONS_H
#define KIVO_TESTS_RELIABILITY_REGISTERED_FUNCTIONS_H

#include <set>
#include <string>

#include "host/kivo_records.h"

namespace kivotest {

// What the host has been handed so far, by every plug-in loaded.
std::set<std::string> RegisteredFunctions();

// The function of one method record found by its whole declaration, for the
// overloaded names that a call by name cannot choose between.
const MethodDefinition* MethodByDeclaration(const std::string& recordName, const std::string& declaration);

}  // namespace kivotest

#endif
