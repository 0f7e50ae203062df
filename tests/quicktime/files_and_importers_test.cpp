// Files as QuickTime for Windows sees them: FSSpecs over native
// paths, Finder types judged from content and name, movie files opened with
// a permission, aliases, and the importers that claim a file.
#include <cstring>
#include <filesystem>
#include <string>

#include "quicktime_test.h"

namespace {

std::string FileFixture(const std::string& name) { return FixturePath("../files/" + name); }

OSErr SpecFor(const std::string& path, FSSpec* spec) {
    std::string text = path;
    return NativePathNameToFSSpec(&text[0], spec, 0);
}

class Files : public QuickTimeTest {};

struct FileCase {
    const char* path;    // under the fixtures
    OSType finderType;   // FSpGetFInfo's file type
    bool movieImporter;  // with graphics importers left out
    bool anyImporter;    // graphics importers considered
    bool graphicsImporter;
};

class EachFile : public Files, public ::testing::WithParamInterface<FileCase> {};

TEST_P(EachFile, IsJudgedByContentThenName) {
    const FileCase& c = GetParam();
    FSSpec spec;
    ASSERT_EQ(SpecFor(FixturePath(c.path), &spec), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, c.finderType);

    AliasHandle alias = nullptr;
    ASSERT_EQ(QTNewAlias(&spec, &alias, 1), noErr);
    ASSERT_NE(alias, nullptr);
    for (bool graphicsToo : {false, true}) {
        Component importer = reinterpret_cast<Component>(1);
        int32_t flags = graphicsToo ? 0 : kGetMovieImporterDontConsiderGraphicsImporters;
        OSErr err = GetMovieImporterForDataRef(rAliasType, reinterpret_cast<Handle>(alias), flags, &importer);
        bool expected = graphicsToo ? c.anyImporter : c.movieImporter;
        EXPECT_EQ(err == noErr, expected) << "graphics importers considered: " << graphicsToo;
        EXPECT_EQ(importer != nullptr, expected);
    }
    DisposeHandle(reinterpret_cast<Handle>(alias));

    ComponentInstance gi = reinterpret_cast<ComponentInstance>(1);
    OSErr err = GetGraphicsImporterForFile(&spec, &gi);
    EXPECT_EQ(err == noErr, c.graphicsImporter);
    EXPECT_EQ(gi != nullptr, c.graphicsImporter);
    if (gi) CloseComponent(gi);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EachFile,
                         ::testing::Values(FileCase{"animation-rle.mov", FourCC("MooV"), true, true, false},
                                           FileCase{"animation-with-sound.mov", FourCC("MooV"), true, true, false},
                                           // The header still says QuickTime movie.
                                           FileCase{"../files/truncated.mov", FourCC("MooV"), true, true, false},
                                           FileCase{"../files/clip.mp4", FourCC("mpg4"), true, true, false},
                                           FileCase{"../files/picture.png", FourCC("PNGf"), false, true, true},
                                           FileCase{"../files/picture.jpg", FourCC("JPEG"), false, true, true},
                                           FileCase{"../files/notes.txt", FourCC("TEXT"), false, false, false},
                                           FileCase{"../files/empty.bin", FourCC("????"), false, false, false}));

TEST_F(Files, AMissingFileOrFolderIsNotFound) {
    FSSpec spec;
    EXPECT_EQ(SpecFor(FileFixture("no-such-file.mov"), &spec), fnfErr);
    // The folder exists, so the spec names the file that could be made there.
    std::string name(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
    EXPECT_EQ(name, "no-such-file.mov");
    FInfo info;
    EXPECT_EQ(FSpGetFInfo(&spec, &info), fnfErr);
    int16_t refNum = 77;
    EXPECT_EQ(OpenMovieFile(&spec, &refNum, fsRdPerm), fnfErr);
    EXPECT_EQ(refNum, 0);
    AliasHandle alias = nullptr;
    EXPECT_EQ(QTNewAlias(&spec, &alias, 1), fnfErr);
    EXPECT_EQ(alias, nullptr);
    EXPECT_EQ(SpecFor(FileFixture("no-such-folder/clip.mov"), &spec), fnfErr);
}

TEST_F(Files, AFolderHasASpecButIsNoFile) {
    FSSpec spec;
    ASSERT_EQ(SpecFor(FixturePath("../files"), &spec), noErr);
    FInfo info;
    EXPECT_EQ(FSpGetFInfo(&spec, &info), fnfErr);
    int16_t refNum = 0;
    EXPECT_EQ(OpenMovieFile(&spec, &refNum, fsRdPerm), fnfErr);
    ComponentInstance gi = nullptr;
    EXPECT_NE(GetGraphicsImporterForFile(&spec, &gi), noErr);
    EXPECT_EQ(gi, nullptr);
}

TEST_F(Files, AMovieFileOpensAMovieThatOutlivesItsReferenceNumber) {
    FSSpec spec;
    ASSERT_EQ(SpecFor(FixturePath("animation-rle.mov"), &spec), noErr);
    int16_t refNum = 0;
    ASSERT_EQ(OpenMovieFile(&spec, &refNum, fsRdPerm), noErr);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveMovieFiles), 1);
    Movie movie = nullptr;
    int16_t resId = 0;
    ASSERT_EQ(NewMovieFromFile(&movie, refNum, &resId, nullptr, newMovieActive, nullptr), noErr);
    EXPECT_EQ(CloseMovieFile(refNum), noErr);
    EXPECT_EQ(QTSubstituteLiveCount(kQTSubstituteLiveMovieFiles), 0);
    EXPECT_EQ(CloseMovieFile(refNum), -51) << "a closed reference number is no longer one";
    std::map<std::string, std::string> figures = ReadFigures("animation-rle.mov");
    EXPECT_EQ(GetMovieTimeScale(movie), std::stoi(figures.at("movie.time_scale")));
    EXPECT_EQ(GetMovieTrackCount(movie), std::stoi(figures.at("format.nb_streams")));
    EXPECT_EQ(QTSubstituteMovieFlags(movie), newMovieActive);
    EXPECT_EQ(QTSubstituteMovieDataRefType(movie), rAliasType);
    DisposeMovie(movie);
}

// A movie file's movie is in its data fork: resource id 0 (the first movie)
// and movieInDataForkResID (-1) find it, and on return the id is -1; any
// other id names a movie resource the file does not have.
TEST_F(Files, TheMovieOfAFileIsFoundByResourceIdZeroOrTheDataFork) {
    FSSpec spec;
    ASSERT_EQ(SpecFor(FixturePath("animation-rle.mov"), &spec), noErr);
    int16_t refNum = 0;
    ASSERT_EQ(OpenMovieFile(&spec, &refNum, fsRdPerm), noErr);
    for (int16_t asked : {int16_t{0}, int16_t{-1}, int16_t{1}, int16_t{128}}) {
        Movie movie = nullptr;
        int16_t resId = asked;
        OSErr err = NewMovieFromFile(&movie, refNum, &resId, nullptr, 0, nullptr);
        if (asked == 0 || asked == -1) {
            EXPECT_EQ(err, noErr) << asked;
            EXPECT_EQ(resId, -1) << asked;
            DisposeMovie(movie);
        } else {
            EXPECT_EQ(err, -192) << asked;  // resNotFound
            EXPECT_EQ(movie, nullptr) << asked;
        }
    }
    CloseMovieFile(refNum);
}

TEST_F(Files, AFileThatHoldsNoMovieOpensButMakesNone) {
    for (const char* name : {"truncated.mov", "notes.txt", "empty.bin", "picture.png"}) {
        FSSpec spec;
        ASSERT_EQ(SpecFor(FileFixture(name), &spec), noErr) << name;
        int16_t refNum = 0;
        ASSERT_EQ(OpenMovieFile(&spec, &refNum, fsRdPerm), noErr) << name;
        Movie movie = reinterpret_cast<Movie>(1);
        EXPECT_NE(NewMovieFromFile(&movie, refNum, nullptr, nullptr, 0, nullptr), noErr) << name;
        EXPECT_EQ(movie, nullptr);
        EXPECT_NE(GetMoviesError(), noErr);
        CloseMovieFile(refNum);
    }
}

TEST_F(Files, AReadOnlyFileOpensForReadingOnly) {
    namespace fs = std::filesystem;
    fs::create_directories(TestFolder());
    std::string path = TestFolder() + "/read-only.mov";
    fs::remove(path);
    fs::copy_file(FixturePath("animation-rle.mov"), path);
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    FSSpec spec;
    ASSERT_EQ(SpecFor(fs::absolute(path).string(), &spec), noErr);
    int16_t refNum = 0;
    EXPECT_EQ(OpenMovieFile(&spec, &refNum, fsRdWrPerm), permErr);
    EXPECT_EQ(refNum, 0);
    ASSERT_EQ(OpenMovieFile(&spec, &refNum, fsRdPerm), noErr);
    CloseMovieFile(refNum);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(OpenMovieFile(&spec, &refNum, fsRdWrPerm), noErr);
    CloseMovieFile(refNum);
    fs::remove(path);
}

TEST_F(Files, ReferenceNumbersAreReusedOnceClosed) {
    FSSpec spec;
    ASSERT_EQ(SpecFor(FixturePath("raw-rgb.mov"), &spec), noErr);
    int16_t a = 0, b = 0, c = 0;
    ASSERT_EQ(OpenMovieFile(&spec, &a, fsRdPerm), noErr);
    ASSERT_EQ(OpenMovieFile(&spec, &b, fsRdPerm), noErr);
    EXPECT_NE(a, b);
    CloseMovieFile(a);
    ASSERT_EQ(OpenMovieFile(&spec, &c, fsRdPerm), noErr);
    EXPECT_EQ(c, a);
    CloseMovieFile(b);
    CloseMovieFile(c);
}

TEST_F(Files, ASpecThisQuickTimeNeverMadeIsRefused) {
    FSSpec forged{-1, 0x7FFF, {4, 'x', '.', 'm', 'o'}};
    FInfo info;
    EXPECT_EQ(FSpGetFInfo(&forged, &info), paramErr);
    int16_t refNum = 0;
    EXPECT_EQ(OpenMovieFile(&forged, &refNum, fsRdPerm), paramErr);
    EXPECT_EQ(FSpGetFInfo(nullptr, &info), paramErr);
    Handle notAnAlias = NewHandleWith("garbage", 7);
    Component importer = nullptr;
    EXPECT_NE(GetMovieImporterForDataRef(rAliasType, notAnAlias, 0, &importer), noErr);
    EXPECT_EQ(importer, nullptr);
    DisposeHandle(notAnAlias);
}

TEST_F(Files, AMovieFromAPointerDataReferenceHasAnImporterToo) {
    std::vector<uint8_t> bytes = ReadFixture("animation-rle.mov");
    Handle ref = PointerDataRef(bytes.data(), static_cast<Size>(bytes.size()));
    Component importer = nullptr;
    EXPECT_EQ(GetMovieImporterForDataRef(PointerDataHandlerSubType, ref, 0, &importer), noErr);
    ComponentDescription description;
    ASSERT_EQ(GetComponentInfo(importer, &description, nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(description.componentType, MovieImportType);
    EXPECT_EQ(description.componentSubType, MovieFileType);
    DisposeHandle(ref);
}

struct PropertyCase {
    QTPropertyClass propClass;
    QTPropertyID propID;
    ByteCount size;
    OSStatus expected;
};

class MovieProperties : public Files, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(MovieProperties, AreKeptOnTheMovieWhenKnown) {
    FSSpec spec;
    ASSERT_EQ(SpecFor(FixturePath("animation-with-sound.mov"), &spec), noErr);
    int16_t refNum = 0;
    ASSERT_EQ(OpenMovieFile(&spec, &refNum, fsRdPerm), noErr);
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromFile(&movie, refNum, nullptr, nullptr, 0, nullptr), noErr);
    CloseMovieFile(refNum);
    int32_t value = 0x01020304;
    EXPECT_EQ(QTSetMovieProperty(movie, GetParam().propClass, GetParam().propID, GetParam().size, &value),
              GetParam().expected);
    int32_t read = 0;
    ByteCount used = 0;
    OSStatus err = QTGetMovieProperty(movie, GetParam().propClass, GetParam().propID, sizeof read, &read, &used);
    if (GetParam().expected == noErr) {
        EXPECT_EQ(err, noErr);
        EXPECT_EQ(used, GetParam().size);
        EXPECT_EQ(std::memcmp(&read, &value, used), 0);
    } else {
        EXPECT_NE(err, noErr);
    }
    DisposeMovie(movie);
}

INSTANTIATE_TEST_SUITE_P(Kept, MovieProperties,
                         ::testing::Values(PropertyCase{FourCC("audi"), FourCC("qual"), 4, noErr},
                                           PropertyCase{FourCC("scda"), FourCC("qlty"), 4, noErr},
                                           PropertyCase{FourCC("audi"), FourCC("aucp"), 1, noErr},
                                           PropertyCase{FourCC("audi"), FourCC("qual"), 2, kQTPropertyBadValueSizeErr},
                                           PropertyCase{FourCC("audi"), FourCC("zzzz"), 4,
                                                        kQTPropertyNotSupportedErr}));

}  // namespace
