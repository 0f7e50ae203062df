/*
 * Splits a declaration string into name, parameters and result type by searching for fixed
 * separators, without a tokenizer. ParseDeclaration cuts off the name, then the list in
 * parentheses, then the result, and passes each parameter to ParseParameter. The first error ends
 * the work through Fail. Separators must match exactly in case and spacing, while type names are
 * lowered so that callers can compare them directly.
 */
#include "declaration.h"

#include <cctype>

namespace simhost {

std::string LowerCase(std::string text) {
    // The cast matters: tolower is undefined for negative values, which a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Expects lower case; "Integer" would count as a class.
bool IsClassType(const std::string& type) {
    return type != "integer" && type != "boolean" && type != "single" && type != "double" && type != "string";
}

namespace {

bool IsIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// Starts from a fresh Declaration, so no half-parsed parts escape with the error.
Declaration Fail(const std::string& why) {
    Declaration d;
    d.error = why;
    return d;
}

bool ParseParameter(const std::string& text, Parameter& p, std::string& error) {
    std::string rest = text;
    if (rest.compare(0, 6, "byref ") == 0) {
        p.byReference = true;
        rest = rest.substr(6);
    }
    size_t as = rest.find(" as ");
    if (as == std::string::npos) return error = "parameter without type: " + text, false;
    p.name = rest.substr(0, as);
    std::string type = rest.substr(as + 4);
    // From "count as integer=5" come the name count, the type integer and the default 5.
    size_t equals = type.find('=');
    if (equals != std::string::npos) {
        p.hasDefault = true;
        p.defaultValue = type.substr(equals + 1);
        type = type.substr(0, equals);
        if (p.defaultValue.empty()) return error = "empty default: " + text, false;
    }
    p.type = LowerCase(type);
    if (!IsIdentifier(p.name)) return error = "bad parameter name: " + text, false;
    if (!IsIdentifier(p.type)) return error = "bad parameter type: " + text, false;
    return true;
}

}  // namespace

Declaration ParseDeclaration(const std::string& text) {
    Declaration d;
    std::string rest = text;

    size_t open = rest.find('(');
    size_t as = rest.find(" as ");
    // A separator that is not found is npos, the largest value, so the minimum picks the one
    // present. In "Move(x as integer)" the parenthesis at 4 beats " as " at 6.
    size_t nameEnd = std::min(open, as);
    d.name = rest.substr(0, nameEnd);
    if (!IsIdentifier(d.name)) return Fail("bad name: " + text);
    rest = nameEnd == std::string::npos ? std::string() : rest.substr(nameEnd);

    if (!rest.empty() && rest[0] == '(') {
        size_t close = rest.find(')');
        if (close == std::string::npos) return Fail("unclosed parameter list: " + text);
        d.hasParentheses = true;
        std::string list = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        size_t start = 0;
        // "()" skips the loop but still sets hasParentheses.
        while (!list.empty()) {
            size_t comma = list.find(", ", start);
            Parameter p;
            // For the last parameter comma is npos, and the huge length makes substr take the
            // rest.
            if (!ParseParameter(list.substr(start, comma - start), p, d.error)) return Fail(d.error);
            d.parameters.push_back(p);
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    if (!rest.empty()) {
        if (rest.compare(0, 4, " as ") != 0) return Fail("unexpected text: " + text);
        d.resultType = LowerCase(rest.substr(4));
        if (!IsIdentifier(d.resultType)) return Fail("bad result type: " + text);
    }
    d.valid = true;
    return d;
}

}  // namespace simhost
