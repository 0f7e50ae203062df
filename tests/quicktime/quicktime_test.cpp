#include "quicktime_test.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

const char* const kMovieFixtures[4] = {"animation-rle.mov", "animation-rle-faststart.mov", "raw-rgb.mov",
                                       "animation-with-sound.mov"};

void QuickTimeTest::SetUp() {
  QTSubstituteReset();
  QTSubstituteSetPreferencesFolder(TestFolder().c_str());
  std::remove((TestFolder() + "/QuickTime.qtp").c_str());
}

void QuickTimeTest::TearDown() {
  for (int kind = 0; kind < kQTSubstituteLiveKindCount; ++kind)
    EXPECT_EQ(QTSubstituteLiveCount(static_cast<QTSubstituteLiveKind>(kind)), 0) << "live objects of kind " << kind;
  QTSubstituteReset();
}

std::string QuickTimeTest::TestFolder() const {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string("qt-test-prefs/") + info->test_suite_name() + "." + info->name();
}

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

Handle PointerDataRef(const void* data, Size size) {
  PointerDataRefRecord record{const_cast<void*>(data), size};
  return NewHandleWith(&record, sizeof record);
}

Handle NewHandleWith(const void* bytes, Size size) {
  Handle h = nullptr;
  EXPECT_EQ(PtrToHand(bytes, &h, size), noErr);
  return h;
}
