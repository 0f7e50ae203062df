// The host's reading of declaration strings: a name, an optional parameter
// list in parentheses with ", " between parameters, an optional " as " result;
// parameters may be byref and may carry "=default" right after their type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration.h"

namespace kivotest {
namespace {

// A default is compared as the text that was written, such as "-1" or "nil", not as a converted
// value.
struct ExpectedParameter {
    std::string name, type;
    bool byReference;
    const char* defaultValue;  // null for none
};

// Names are expected in the case they were written in, types in lower case: "OpenZVK(f as
// FolderItem=nil) as EditableMovie" gives the types folderitem and editablemovie. An empty
// resultType means that there is no result.
struct WellFormed {
    const char* text;
    std::string name;
    bool hasParentheses;
    std::vector<ExpectedParameter> parameters;
    std::string resultType;
};

class WellFormedDeclaration : public ::testing::TestWithParam<WellFormed> {};

TEST_P(WellFormedDeclaration, ReadsAsWritten) {
    const WellFormed& c = GetParam();
    simhost::Declaration d = simhost::ParseDeclaration(c.text);
    // Stops here when the text was rejected, and prints the parser's reason, since the other
    // fields are of no use then.
    ASSERT_TRUE(d.valid) << d.error;
    EXPECT_EQ(d.name, c.name);
    // Tells "CloseTrack" from "Action()", which both have an empty parameter list.
    EXPECT_EQ(d.hasParentheses, c.hasParentheses);
    EXPECT_EQ(d.resultType, c.resultType);
    // Has to stop the test on a mismatch, because the loop indexes d.parameters by the expected
    // count.
    ASSERT_EQ(d.parameters.size(), c.parameters.size());
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        const simhost::Parameter& p = d.parameters[i];
        const ExpectedParameter& e = c.parameters[i];
        // Puts the parameter's name into failure messages, which would otherwise not say which one
        // differed.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(p.name, e.name);
        EXPECT_EQ(p.type, e.type);
        EXPECT_EQ(p.byReference, e.byReference);
        EXPECT_EQ(p.hasDefault, e.defaultValue != nullptr);
        // The text is compared just where one is expected; a null pointer must not be compared
        // with a string.
        if (e.defaultValue != nullptr) {
            EXPECT_EQ(p.defaultValue, e.defaultValue);
        }
    }
}

// In the GestaltZVK case "byref result as integer" must give the name result with byReference set,
// so the keyword is not part of the name. The long OpenAsMovieWithPropertiesZVK text is two
// literals that the compiler joins; the blank at the end of the first one belongs to the ", "
// between parameters, and without it the declaration would be malformed.
INSTANTIATE_TEST_SUITE_P(
    Declarations, WellFormedDeclaration,
    ::testing::Values(WellFormed{"CloseTrack", "CloseTrack", false, {}, ""},
                      WellFormed{"Handle() as Integer", "Handle", true, {}, "integer"},
                      WellFormed{"NextComponent as boolean", "NextComponent", false, {}, "boolean"},
                      WellFormed{"EditableZVK as boolean", "EditableZVK", false, {}, "boolean"},
                      WellFormed{"Action()", "Action", true, {}, ""},
                      WellFormed{"Action(message as string, flags as integer) as boolean",
                                 "Action",
                                 true,
                                 {{"message", "string", false, nullptr}, {"flags", "integer", false, nullptr}},
                                 "boolean"},
                      WellFormed{"GestaltZVK(code as string, byref result as integer) as Boolean",
                                 "GestaltZVK",
                                 true,
                                 {{"code", "string", false, nullptr}, {"result", "integer", true, nullptr}},
                                 "boolean"},
                      WellFormed{"OpenAsMovieWithPropertiesZVK(RateChangesPreservePitch as boolean=false, "
                                 "Async as boolean=false, quality as integer=-1) as movie",
                                 "OpenAsMovieWithPropertiesZVK",
                                 true,
                                 {{"RateChangesPreservePitch", "boolean", false, "false"},
                                  {"Async", "boolean", false, "false"},
                                  {"quality", "integer", false, "-1"}},
                                 "movie"},
                      WellFormed{"Attach(mplayer as movieplayer) as integer",
                                 "Attach",
                                 true,
                                 {{"mplayer", "movieplayer", false, nullptr}},
                                 "integer"},
                      WellFormed{"OpenZVK(f as FolderItem=nil) as EditableMovie",
                                 "OpenZVK",
                                 true,
                                 {{"f", "folderitem", false, "nil"}},
                                 "editablemovie"},
                      // " as " inside a name is not the result marker.
                      WellFormed{"BasAlias as Double", "BasAlias", false, {}, "double"}));

// The parameter is the bare text, as there is nothing to expect of a rejected declaration beyond
// its error.
class MalformedDeclaration : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedDeclaration, IsRejected) {
    simhost::Declaration d = simhost::ParseDeclaration(GetParam());
    EXPECT_FALSE(d.valid);
    // A rejection has to come with a reason, because that is what a caller can print, as
    // ReadsAsWritten does.
    EXPECT_FALSE(d.error.empty());
}

// Several cases are a small slip away from a valid text: "Foo(a as integer,b as integer)" lacks
// one space and "Foo(a as integer = -1)" has two too many, so the parser must neither supply nor
// skip blanks. Others put valid pieces in the wrong place, such as the parameter list after the
// result in "Foo as Integer()".
INSTANTIATE_TEST_SUITE_P(Declarations, MalformedDeclaration,
                         ::testing::Values("",                                // no name
                                           "(a as integer)",                  // no name
                                           "Foo (a as integer)",              // space before "("
                                           "Foo(a as integer",                // unclosed
                                           "Foo(a as integer))",              // text after ")"
                                           "Foo(a integer)",                  // no " as "
                                           "Foo(a as integer,b as integer)",  // "," without space
                                           "Foo(, a as integer)",             // empty parameter
                                           "Foo(a as integer, )",             // empty parameter
                                           "Foo(a as integer = -1)",          // spaces round "="
                                           "Foo(a as integer=)",              // empty default
                                           "Foo(byref as integer)",           // byref without a name
                                           "Foo(a as integer) integer",       // result without " as "
                                           "Foo as",                          // " as " without type
                                           "Foo() as",                        // " as " without type
                                           "Foo as Integer as Integer",       // two results
                                           "Foo as Integer()",                // list after result
                                           "1Foo",                            // name starts with digit
                                           "Foo-Bar as integer"));            // not a name

}  // namespace
}  // namespace kivotest
