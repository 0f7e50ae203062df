// The substitute's own tables of operations and component calls, held
// against the SDK's selectors and parameter order: the substitute routes and
// answers by them, so a wrong row would make it agree with a wrong client.
#include <gtest/gtest.h>

#include <sstream>

#include "abi_facts.h"
#include "qt_api.h"

namespace {

struct Row {
    const char* name;
    int64_t selector;
    const char* parameters;
};

#define QT_OPERATION(selector, result, name, parameters, arguments) {#name, selector, #parameters},
const Row kOperations[] = {
#include "qt_operation_table.h"
};
#undef QT_OPERATION

#define QT_COMPONENT_CALL(what, result, name, parameters, arguments) {#name, what, #arguments},
const Row kComponentCalls[] = {
#include "component_calls.def"
};
#undef QT_COMPONENT_CALL

// "(mc, action, params)" without the instance: action and params.
std::vector<std::string> ParametersAfterTheInstance(std::string arguments) {
    std::vector<std::string> names;
    std::stringstream split(arguments.substr(1, arguments.size() - 2));
    std::string name;
    while (std::getline(split, name, ',')) names.push_back(name.substr(name.find_first_not_of(' ')));
    names.erase(names.begin());
    return names;
}

TEST(SubstituteTables, EachOperationHasTheSdksSelector) {
    for (const Row& row : kOperations) {
        auto fact = qtabi::Selectors().find(row.name);
        if (fact == qtabi::Selectors().end()) {
            ADD_FAILURE() << row.name << " is no operation of QuickTime's";
            continue;
        }
        EXPECT_EQ(static_cast<uint32_t>(row.selector), fact->second) << row.name;
    }
}

TEST(SubstituteTables, EachComponentCallHasTheSdksSelectorAndParameterOrder) {
    for (const Row& row : kComponentCalls) {
        auto fact = qtabi::ComponentCalls().find(row.name);
        if (fact == qtabi::ComponentCalls().end()) {
            ADD_FAILURE() << row.name << " is no component call of QuickTime's";
            continue;
        }
        EXPECT_EQ(static_cast<int16_t>(row.selector), fact->second.what) << row.name;
        EXPECT_EQ(ParametersAfterTheInstance(row.parameters), fact->second.parameters) << row.name;
    }
}

}  // namespace
