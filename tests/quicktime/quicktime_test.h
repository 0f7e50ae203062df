// What every QuickTime conformance test shares: a fresh QuickTime with its
// preferences in a folder of the test's own, a check at the end that nothing
// was left live, and the movie fixtures with ffprobe's figures.
#ifndef KIVO_TESTS_QUICKTIME_QUICKTIME_TEST_H
#define KIVO_TESTS_QUICKTIME_QUICKTIME_TEST_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "movie_fixtures.h"
#include "qt_api.h"
#include "qt_substitute_control.h"
#include "quicktime_audit.h"

class QuickTimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder for this test alone, under the build's own folder.
    std::string TestFolder() const;
};

using kivotest::ExpectMisuses;
using kivotest::FixturePath;
using kivotest::FixtureUrl;
using kivotest::ReadFigures;
using kivotest::ReadFixture;

// A 'ptr ' data reference over bytes the caller keeps.
Handle PointerDataRef(const void* data, Size size);
Handle NewHandleWith(const void* bytes, Size size);

constexpr OSType FourCC(const char (&text)[5]) { return QT_FOUR_CHAR(text[0], text[1], text[2], text[3]); }

extern const char* const kMovieFixtures[4];

#endif
