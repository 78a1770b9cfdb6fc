/*
 * Writes, reads and damages a small preferences file in a temporary folder, and checks that a
 * failed load or save comes back as false. The fixture points XDG_CONFIG_HOME at that folder
 * before a test body runs; the order matters, because a CTestPreferencesFile settles its path when
 * it is constructed. Write puts the header from WriteHeader in front of the streamed settings
 * object. Read hands the stream to ReadHeader first and goes on to the object only when that
 * returns true.
 */
#include "qel_CPreferencesFile.h"

#include "qel_CAppPreferences.h"
#include "qel_Exceptions.h"
#include "qel_FileTestSupport.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr qel_FourCC kMagic = qel_FourChar("QPrf");
constexpr qel_FourCC kFnSz = qel_FourChar("FnSz");

// Sets an environment variable for one test and restores it afterwards.
class CEnvironmentVariable {
public:
    explicit CEnvironmentVariable(const char* name) : mName(name)
    {
        // getenv returns a pointer into the environment, which a later setenv may invalidate, so
        // the text is copied. A null result leaves mSaved empty, which keeps an unset variable
        // apart from one set to "".
        if (const char* value = std::getenv(name))
            mSaved = value;
    }
    ~CEnvironmentVariable()
    {
        if (mSaved)
            ::setenv(mName, mSaved->c_str(), 1);
        else
            ::unsetenv(mName);
    }
    // A copy would hold the same saved value and restore the variable a second time, perhaps over
    // a newer one.
    CEnvironmentVariable(const CEnvironmentVariable&) = delete;
    CEnvironmentVariable& operator=(const CEnvironmentVariable&) = delete;

    void Set(const std::string& value) { ::setenv(mName, value.c_str(), 1); }
    void Unset() { ::unsetenv(mName); }

private:
    // Only the pointer is kept, so the name must outlive the object; the fixture passes string
    // literals.
    const char* mName;
    std::optional<std::string> mSaved;
};

// A preferences file whose header is one four-character code and a version number; it
// accepts version 1 only.
class CTestPreferencesFile : public qel_CPreferencesFile {
public:
    // The version goes only into the written header. ReadHeader compares with 1, so a file written
    // with version 2 is refused by this same class.
    explicit CTestPreferencesFile(qel_MStreamable& settings, uint16_t version = 1)
        : qel_CPreferencesFile(settings, qel_CString("Quarlo Preferences"), qel_FourChar("Qrlo"), qel_FourChar("pref")),
          mVersion(version)
    {
    }

protected:
    bool ReadHeader(qel_CReadStream& stream) override
    {
        // The operands run left to right: four bytes of code, then two of version, the order
        // WriteHeader uses. After a wrong code the version is not read at all.
        return stream.ReadUInt32() == kMagic && stream.ReadUInt16() == 1;
    }
    void WriteHeader(qel_CWriteStream& stream) override
    {
        stream.WriteUInt32(kMagic);
        stream.WriteUInt16(mVersion);
    }

private:
    uint16_t mVersion;
};

// A settings object whose writing fails in its layer, after a few bytes.
class CFailingSettings : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Fail");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CFailingSettings, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    // The layer announces 8 bytes, but WriteLayer gets through only 4 before it throws, so the
    // failure falls in the middle of the object.
    int32_t GetLayerSize() const { return 8; }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteUInt32(1);
        throw qel_XPlatformError(28, "disk full");
    }
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

class QelPreferencesFile : public qel_CCoreClassesTest {
protected:
    void SetUp() override
    {
        qel_CCoreClassesTest::SetUp();
        mConfig.Set(mFolder.Path().string());
    }

    fs::path FilePath() const { return mFolder.Path() / "Quarlo" / "Quarlo Preferences"; }

    // Members are destroyed in reverse order, so both variables are restored before the folder
    // object goes.
    CTempFolder mFolder;
    CEnvironmentVariable mConfig{"XDG_CONFIG_HOME"};
    // SetUp leaves HOME alone; this member saves its value at construction so that a test may
    // change it.
    CEnvironmentVariable mHome{"HOME"};
};

TEST_F(QelPreferencesFile, FindsTheFolderInTheUsersConfiguration)
{
    struct SRow {
        const char* name;
        const char* config;
        const char* home;
        const char* folder;
    };
    // Relative and empty values are not locations and fall through.
    const SRow rows[] = {
        {"configuration folder", "/cfg", "/home/ann", "/cfg/Quarlo"},
        {"relative configuration folder", "cfg", "/home/ann", "/home/ann/.config/Quarlo"},
        {"empty configuration folder", "", "/home/ann", "/home/ann/.config/Quarlo"},
        {"no configuration folder", nullptr, "/home/ann", "/home/ann/.config/Quarlo"},
        {"nothing", nullptr, nullptr, ""},
        {"relative home", nullptr, "ann", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A null entry unsets the variable while "" sets it to an empty value, two cases the rows
        // tell apart.
        row.config ? mConfig.Set(row.config) : mConfig.Unset();
        row.home ? mHome.Set(row.home) : mHome.Unset();
        // The lookup is called without a file object, since constructing one also creates the
        // folder.
        EXPECT_EQ(qel_CPreferencesFile::FindPreferencesFolder(), fs::path(row.folder));
    }
}

TEST_F(QelPreferencesFile, MissingFileLeavesTheDefaults)
{
    qel_CAppPreferences preferences;
    // 9 differs from the 0 that qel_CInt0Property answers by default, so finding it after the
    // failed Read shows that the value was neither replaced nor reset.
    preferences.GetPropertyList().SetPropertyValue<qel_CInt0Property>(kFnSz, 9);
    CTestPreferencesFile file(preferences);
    ASSERT_TRUE(file.IsSpecified());
    EXPECT_TRUE(fs::is_directory(mFolder.Path() / "Quarlo")) << "the folder was not created";
    EXPECT_EQ(file.GetSpec().GetPath(), FilePath());
    EXPECT_FALSE(fs::exists(FilePath())) << "construction must not touch the file";
    EXPECT_FALSE(file.Read());
    EXPECT_EQ(preferences.GetPropertyList().GetPropertyValue<qel_CInt0Property>(kFnSz), 9);
}

TEST_F(QelPreferencesFile, SavesTheHeaderAndTheObjectAndLoadsThemBack)
{
    qel_CAppPreferences saved;
    saved.GetPropertyList().SetPropertyValue<qel_CInt0Property>(kFnSz, 14);
    ASSERT_TRUE(CTestPreferencesFile(saved).Write());

    // Big-endian: the header, then the preferences object as it streams.
    qel_Bytes expected = qel_HexBytes("'QPrf' 00 01");
    const qel_Bytes object = qel_WrittenBytes(saved);
    expected.insert(expected.end(), object.begin(), object.end());
    const std::string content = CTempFolder::Read(FilePath());
    EXPECT_EQ(qel_Bytes(content.begin(), content.end()), expected);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(FilePath().parent_path()), fs::directory_iterator()), 1);

    qel_CAppPreferences loaded;
    // A second preferences object and a second file object take part, so the 14 can only have come
    // from disk.
    EXPECT_TRUE(CTestPreferencesFile(loaded).Read());
    EXPECT_EQ(loaded.GetPropertyList().GetPropertyValue<qel_CInt0Property>(kFnSz), 14);
}

TEST_F(QelPreferencesFile, RefusedHeaderLeavesTheObjectUnread)
{
    qel_CAppPreferences saved;
    saved.GetPropertyList().SetPropertyValue<qel_CInt0Property>(kFnSz, 14);
    // The file holds 14 under version 2, while the loading object below holds 9. The 9 at the end
    // tells a refused header from an object that was read or reset.
    ASSERT_TRUE(CTestPreferencesFile(saved, 2).Write());
    qel_CAppPreferences loaded;
    loaded.GetPropertyList().SetPropertyValue<qel_CInt0Property>(kFnSz, 9);
    EXPECT_FALSE(CTestPreferencesFile(loaded).Read());
    EXPECT_EQ(loaded.GetPropertyList().GetPropertyValue<qel_CInt0Property>(kFnSz), 9);
}

TEST_F(QelPreferencesFile, DamagedFileIsReportedAndDoesNotStopTheProgram)
{
    // The damaged files are written before a CTestPreferencesFile exists that would create the
    // folder.
    fs::create_directories(FilePath().parent_path());
    struct SRow {
        const char* name;
        const char* bytes;
    };
    // A header cut short, a list count past the end, and more than 64 layers.
    const SRow rows[] = {
        {"short header", "'QPrf' 00"},
        {"count past the end", "'QPrf' 00 01  00 00 00 01 'QAPr' 00 14  00 00 00 02 'PrLs' 00 00 'SPrL' 00 04"
                               "7F FF FF FF"},
        {"too many layers", "'QPrf' 00 01  00 00 00 41"},
    };
    // The first row has 5 of the 6 header bytes. In the second the lengths agree (00 14 is 20 = 4
    // + 6 + 6 + 4 bytes) and only the innermost count is too large. The third claims 65 layers,
    // one above the limit.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes bytes = qel_HexBytes(row.bytes);
        mFolder.Write("Quarlo/Quarlo Preferences", std::string(bytes.begin(), bytes.end()));
        qel_CAppPreferences loaded;
        EXPECT_FALSE(CTestPreferencesFile(loaded).Read());
    }
}

TEST_F(QelPreferencesFile, FailedSaveKeepsTheOldFile)
{
    qel_CAppPreferences saved;
    ASSERT_TRUE(CTestPreferencesFile(saved).Write());
    const std::string before = CTempFolder::Read(FilePath());

    CFailingSettings failing;
    // The header and the first bytes of the object come before the exception, so a save that wrote
    // straight into the old file would already have changed it.
    EXPECT_FALSE(CTestPreferencesFile(failing).Write());
    EXPECT_EQ(CTempFolder::Read(FilePath()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(FilePath().parent_path()), fs::directory_iterator()), 1)
        << "the temporary file was left behind";
}

TEST_F(QelPreferencesFile, WithoutAFolderNothingHappens)
{
    mConfig.Unset();
    mHome.Unset();
    qel_CAppPreferences preferences;
    CTestPreferencesFile file(preferences);
    EXPECT_FALSE(file.IsSpecified());
    EXPECT_FALSE(file.Write());
    EXPECT_FALSE(file.Read());

    // A configuration "folder" that is a file cannot hold the preferences folder.
    mConfig.Set(mFolder.Write("plain", "x").string());
    // The preferences folder would have to be plain/Quarlo, which cannot be created below a
    // regular file. The object is built after the variable has changed, so that it looks there.
    CTestPreferencesFile blocked(preferences);
    EXPECT_FALSE(blocked.IsSpecified());
    EXPECT_FALSE(blocked.Write());
}

} // namespace
