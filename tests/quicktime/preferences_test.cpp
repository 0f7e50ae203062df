#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quicktime_test.h"

namespace {

class PreferencesTest : public QuickTimeTest {
protected:
    OSErr StoreSpeed(int32_t speed) {
        QTAtomContainer container = nullptr;
        EXPECT_EQ(QTNewAtomContainer(&container), noErr);
        EXPECT_EQ(QTInsertChild(container, 0, FourCC("cspd"), 1, 0, 4, &speed, nullptr), noErr);
        OSErr err = SetQuickTimePreference(FourCC("cspd"), container);
        QTDisposeAtomContainer(container);
        return err;
    }

    int32_t ReadSpeed(OSErr* err) {
        QTAtomContainer container = nullptr;
        *err = GetQuickTimePreference(FourCC("cspd"), &container);
        if (*err != noErr) return 0;
        int32_t speed = 0;
        QTAtom atom = QTFindChildByIndex(container, 0, FourCC("cspd"), 1, nullptr);
        QTCopyAtomDataToPtr(container, atom, 0, 4, &speed, nullptr);
        QTDisposeAtomContainer(container);
        return speed;
    }
};

TEST_F(PreferencesTest, AStoredPreferenceIsReadBackFromTheFile) {
    OSErr err;
    ReadSpeed(&err);
    EXPECT_NE(err, noErr);
    ASSERT_EQ(StoreSpeed(14400), noErr);
    EXPECT_EQ(ReadSpeed(&err), 14400);
    EXPECT_EQ(err, noErr);
    char path[512];
    ASSERT_TRUE(QTSubstituteGetPreferencesFile(path, sizeof path));
    EXPECT_EQ(std::string(path), TestFolder() + "/QuickTime.qtp");
    std::FILE* file = std::fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

TEST_F(PreferencesTest, ACorruptFileHoldsNoPreferences) {
    ASSERT_EQ(StoreSpeed(1), noErr);
    char path[512];
    ASSERT_TRUE(QTSubstituteGetPreferencesFile(path, sizeof path));
    const unsigned char kCorrupt[][12] = {
        {'Q', 'T', 'P', 'F', 'c', 's', 'p', 'd', 0x7F, 0xFF, 0xFF, 0xFF},  // a record longer than the file
        {'Q', 'T', 'P', 'F', 'c', 's', 'p', 'd', 0, 0, 0, 0},              // a record that is no container
        {'n', 'o', 'p', 'e'},
    };
    for (const auto& bytes : kCorrupt) {
        std::FILE* file = std::fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        OSErr err;
        ReadSpeed(&err);
        EXPECT_NE(err, noErr);
    }
}

TEST_F(PreferencesTest, TheEnvironmentNamesTheFolderWhenNoneIsSet) {
    std::string folder = TestFolder() + "-from-environment";
#ifdef _WIN32
    _putenv_s("QTSUBSTITUTE_PREFERENCES", folder.c_str());
#else
    setenv("QTSUBSTITUTE_PREFERENCES", folder.c_str(), 1);
#endif
    QTSubstituteSetPreferencesFolder(nullptr);
    char path[512];
    ASSERT_TRUE(QTSubstituteGetPreferencesFile(path, sizeof path));
    EXPECT_EQ(std::string(path), folder + "/QuickTime.qtp");
#ifdef _WIN32
    _putenv_s("QTSUBSTITUTE_PREFERENCES", "");
#else
    unsetenv("QTSUBSTITUTE_PREFERENCES");
#endif
}

TEST_F(PreferencesTest, AHandleThatIsNotAContainerIsNotStored) {
    Handle h = NewHandleWith("junk", 4);
    EXPECT_NE(SetQuickTimePreference(FourCC("cspd"), h), noErr);
    DisposeHandle(h);
}

}  // namespace
