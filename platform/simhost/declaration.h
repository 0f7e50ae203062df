// The host's reading of a declaration string:
//   name ["(" parameter {", " parameter} ")"] [" as " type]
//   parameter = ["byref "] name " as " type ["=" default]
#ifndef SIMHOST_DECLARATION_H
#define SIMHOST_DECLARATION_H

#include <string>
#include <vector>

namespace simhost {

struct Parameter {
    std::string name, type;  // type in lower case
    bool byReference = false;
    bool hasDefault = false;
    std::string defaultValue;
};

struct Declaration {
    bool valid = false;
    std::string error;
    std::string name;
    bool hasParentheses = false;
    std::vector<Parameter> parameters;
    std::string resultType;  // lower case; empty for none
};

Declaration ParseDeclaration(const std::string& text);

// "integer", "boolean", "single", "double", "string"; every other type is a class.
bool IsClassType(const std::string& lowerCaseType);

std::string LowerCase(std::string text);

}  // namespace simhost

#endif
