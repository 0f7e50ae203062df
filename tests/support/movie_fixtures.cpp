#include "movie_fixtures.h"

#include <fstream>
#include <iterator>

namespace kivotest {

std::string FixturePath(const std::string& name) { return std::string(KIVO_MOVIE_FIXTURES) + "/" + name; }

std::string FixtureUrl(const std::string& name) {
    std::string path = FixturePath(name);
    return "file://" + std::string(path[0] == '/' ? "" : "/") + path;
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(FixturePath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> ReadFigures(const std::string& name) {
    std::map<std::string, std::string> figures;
    std::ifstream file(FixturePath(name + ".figures"));
    std::string line;
    while (std::getline(file, line)) {
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        figures[line.substr(0, equals)] = value;
    }
    return figures;
}

}  // namespace kivotest
