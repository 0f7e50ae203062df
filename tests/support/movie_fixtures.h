// The movie files made with ffmpeg for the tests, and the figures ffprobe
// gave for each, written beside it as "key=value" lines.
#ifndef KIVO_TESTS_MOVIE_FIXTURES_H
#define KIVO_TESTS_MOVIE_FIXTURES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kivotest {

std::string FixturePath(const std::string& name);
std::string FixtureUrl(const std::string& name);
std::vector<uint8_t> ReadFixture(const std::string& name);
// Quotes around a value are removed.
std::map<std::string, std::string> ReadFigures(const std::string& name);

}  // namespace kivotest

#endif
