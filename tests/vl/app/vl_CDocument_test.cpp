/*
 * Checks how vl_CDocument opens, saves, reverts and names documents, mostly by comparing the bytes
 * on disk and the message texts. FileWith builds a document file by hand, which the tests write to
 * a temporary folder, open and compare with what a save leaves there. The content of a document
 * comes from a static factory that the fixture sets before a test and clears after it, and one
 * test swaps in content that fails while writing. The last two tests call static functions and
 * need no document.
 */
#include "qel_ExpectThrow.h"
#include "vl_CDocument.h"

#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_AppTestSupport.h"
#include "vl_CEmptyPageContent.h"
#include "vl_MDocumentContent.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

namespace {
// The version the program writes itself. Files built with it can be compared byte for byte with
// saved ones.
const std::vector<uint16_t> kOwnVersion{2, 4, 0, 15, 3, 1};

// Puts together header, empty content root, nextID, component count, components and frames. In
// these tests nextID is the highest component id used, or 0 for an empty document. The count
// follows the list of components, while the frames are a separate list that may be shorter, which
// makes a file that is read in part.
vl_CBytes FileWith(uint32_t nextID, const std::vector<vl_CBytes>& components, const std::vector<vl_CBytes>& frames)
{
    vl_CBytes file = vl_DocumentHeader("Qrlo", "VDoc", kOwnVersion).Add(vl_EmptyContentRoot());
    file.U32(nextID).U32(static_cast<uint32_t>(components.size()));
    for (const vl_CBytes& component : components)
        file.Add(component);
    return file.Add(vl_Frames(frames));
}

// Documents of these tests keep unknown objects, as the container will.
class VlDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        // The factory is static and serves all documents made after this, so it is set before a
        // test creates one.
        vl_CDocument::SetContentFactory([] {
            auto content = std::make_unique<vl_CEmptyPageContent>();
            // The components written by these tests are of unknown classes, so the component
            // counts and the byte comparisons rest on this flag.
            content->SetKeepUnknownObjects(true);
            return content;
        });
    }
    // Without this the factory would stay in force for tests outside this fixture.
    void TearDown() override { vl_CDocument::SetContentFactory(nullptr); }

    vl_CTempFolder mFolder;
};

// A file without window bounds is saved with them, which adds four 32-bit values at its end and
// changes nothing else. Saving the reopened copy with the same bounds must give the same bytes, so
// the old bounds are replaced and not followed by a second set.
TEST_F(VlDocument, SavesThenOpensTheSameBytes)
{
    const vl_CBytes original = FileWith(2, {vl_UnknownComponent(1), vl_UnknownComponent(2)},
                                        {vl_UnknownFrame(1), vl_UnknownFrame(2)});
    vl_CTempFolder::WriteFile(mFolder / "lesson.qro", original.Get());

    vl_CDocument document;
    const vl_CDocument::SOpenResult result = document.Open(qel_CFileSpec(mFolder / "lesson.qro"));
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(document.GetTitle(), "lesson.qro");
    EXPECT_TRUE(document.IsWritable());
    EXPECT_FALSE(document.IsChanged());
    EXPECT_EQ(document.GetContent().CountComponents(), 2);

    const vl_UDocumentFile::SBounds bounds{40, 60, 840, 660};
    document.SaveAs(qel_CFileSpec(mFolder / "copy.qro"), &bounds);
    vl_CBytes expected = original;
    expected.U32(40).U32(60).U32(840).U32(660);
    EXPECT_EQ(vl_CTempFolder::ReadFile(mFolder / "copy.qro"), expected.Get());
    // Save As moves the document to the new file, so the title changes with it.
    EXPECT_EQ(document.GetTitle(), "copy.qro");

    vl_CDocument again;
    const vl_CDocument::SOpenResult reopened = again.Open(qel_CFileSpec(mFolder / "copy.qro"));
    ASSERT_TRUE(reopened.opened);
    ASSERT_TRUE(reopened.bounds.has_value());
    EXPECT_EQ(*reopened.bounds, bounds);
    again.Save(&bounds);
    EXPECT_EQ(vl_CTempFolder::ReadFile(mFolder / "copy.qro"), expected.Get());
}

TEST_F(VlDocument, OpensReadOnlyUnlessTheNameEndsInQro)
{
    // Read-only documents save through Save As; the sibling program's files never get
    // written over.
    struct SRow {
        const char* name;
        bool writable;
    };
    // The last extension decides, in either case: "A.QRO" is writable, "a.qro.bak" is not.
    const std::vector<SRow> rows{{"a.qro", true},  {"A.QRO", true},    {"a.zb", false},    {"a.zbl", false},
                                 {"a.txt", false}, {"noextension", false}, {"a.qro.bak", false}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CTempFolder::WriteFile(mFolder / row.name, FileWith(0, {}, {}).Get());
        vl_CDocument document;
        ASSERT_TRUE(document.Open(qel_CFileSpec(mFolder / row.name)).opened);
        EXPECT_EQ(document.IsWritable(), row.writable);
        EXPECT_EQ(document.NeedsSaveAs(), !row.writable);
        // These documents are unchanged, so a writable one has nothing to save, while a read-only
        // one can still be saved under another name.
        EXPECT_EQ(document.CanSave(), !row.writable);
    }
}

TEST_F(VlDocument, OpensAPartialReadUntitledAndChanged)
{
    // Two components, one frame: both components come back, but no file is behind the
    // document, so Save cannot write less over the original.
    const vl_CBytes file =
        FileWith(2, {vl_UnknownComponent(1), vl_UnknownComponent(2)}, {vl_UnknownFrame(1)});
    vl_CTempFolder::WriteFile(mFolder / "part.qro", file.Get());
    vl_CDocument document;
    const vl_CDocument::SOpenResult result = document.Open(qel_CFileSpec(mFolder / "part.qro"));
    ASSERT_TRUE(result.opened);
    // The message counts one object of two because one frame is missing, although the content
    // holds both components, as checked below.
    EXPECT_EQ(result.message,
              "Part of the specified file could not be read.\n1 of 2 objects were at least partially restored.");
    EXPECT_FALSE(document.GetFile().IsSpecified());
    EXPECT_TRUE(document.NeedsSaveAs());
    EXPECT_TRUE(document.IsChanged());
    EXPECT_EQ(document.GetContent().CountComponents(), 2);
    // Callers have to ask NeedsSaveAs first: Save on a document without a file is a logic error
    // and not a message for the user.
    QEL_EXPECT_THROW_MSG(document.Save(), std::logic_error, "vl_CDocument::Save: the document has no file it may write");
    EXPECT_EQ(vl_CTempFolder::ReadFile(mFolder / "part.qro"), file.Get());
}

TEST_F(VlDocument, DoesNotOpenWhatYieldedNothing)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        bool exists;
        std::string message;
    };
    // The error number is put in through ENOENT, so the text follows the platform's value. The
    // file that is too old consists of a header alone, which suffices because its version is
    // judged before any content is read.
    const std::vector<SRow> rows{
        {"missing", {}, false,
         "The specified file could not be found.\nCheck the file and its disk and try again.\nError Code: " +
             std::to_string(ENOENT)},
        {"not a document", vl_CBytes().Tag("Abcd").Tag("Efgh").Get(), true,
         "This file is not a valid document.\nTry opening a different file."},
        {"too old", vl_DocumentHeader("Qrlo", "VDoc", {1, 0, 0, 0, 0, 0}).Get(), true,
         "This document is too old to be opened.\nTry opening a different file."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path path = mFolder / (std::string(row.name) + ".qro");
        // The "missing" row leaves its file unwritten, so opening fails in the file system and not
        // in the reader.
        if (row.exists)
            vl_CTempFolder::WriteFile(path, row.bytes);
        vl_CDocument document;
        const vl_CDocument::SOpenResult result = document.Open(qel_CFileSpec(path));
        EXPECT_FALSE(result.opened);
        EXPECT_EQ(result.message, row.message);
    }
}

// A page whose frames fail halfway through writing.
class CFailingContent : public vl_CEmptyPageContent {
public:
    // Writes a value before it throws, so the failure comes when part of the file has already gone
    // out.
    void WriteFrames(qel_CWriteStream& stream) const override
    {
        stream.WriteUInt32(0);
        throw qel_XPlatformError(ENOSPC);
    }
};

TEST_F(VlDocument, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    const vl_CBytes old = FileWith(1, {vl_UnknownComponent(1)}, {vl_UnknownFrame(1)});
    vl_CTempFolder::WriteFile(mFolder / "kept.qro", old.Get());
    // Replaces the fixture's factory, so the flag for unknown objects has to be set again. Reading
    // is not overridden, and the file still opens normally.
    vl_CDocument::SetContentFactory([] {
        auto content = std::make_unique<CFailingContent>();
        content->SetKeepUnknownObjects(true);
        return content;
    });
    vl_CDocument document;
    ASSERT_TRUE(document.Open(qel_CFileSpec(mFolder / "kept.qro")).opened);
    // A failed save must not clear this mark, since the changes are still unsaved.
    document.MarkChanged();
    // Caught by hand to compare the whole text. An exception of another type is not caught here
    // and fails the test.
    try {
        document.Save();
        ADD_FAILURE() << "saved although writing failed";
    } catch (const qel_XErrorReport& report) {
        EXPECT_EQ(std::string(report.what()),
                  "The document could not be saved because the disk is full.\nTry saving the file in another "
                  "location.\nError Code: " +
                      std::to_string(ENOSPC));
    }
    EXPECT_TRUE(document.IsChanged());
    EXPECT_EQ(vl_CTempFolder::ReadFile(mFolder / "kept.qro"), old.Get());
    // The folder holds the old file only: no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder.Path()), std::filesystem::directory_iterator()),
              1);
}

TEST_F(VlDocument, SaveAsReplacesAnExistingFileOnlyWhenComplete)
{
    // Three bytes that are no document. Nothing of them may remain after the save.
    vl_CTempFolder::WriteFile(mFolder / "target.qro", {1, 2, 3});
    vl_CDocument document;
    document.SaveAs(qel_CFileSpec(mFolder / "target.qro"));
    // No bounds were given, so the file ends after its frames and equals the bare empty document.
    EXPECT_EQ(vl_CTempFolder::ReadFile(mFolder / "target.qro"), FileWith(0, {}, {}).Get());
    EXPECT_FALSE(document.IsChanged());
    EXPECT_FALSE(document.NeedsSaveAs());

    // Into a folder that is gone: the message, and the document keeps its file.
    try {
        document.SaveAs(qel_CFileSpec(mFolder / "gone" / "x.qro"));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const qel_XErrorReport& report) {
        // The first 68 characters are exactly the first sentence. The advice and the error code
        // after it are not compared here.
        EXPECT_EQ(std::string(report.what()).substr(0, 68),
                  "The document could not be saved because its file could not be found.");
    }
    // The failed Save As must not move the document to the new name.
    EXPECT_EQ(document.GetTitle(), "target.qro");
}

TEST_F(VlDocument, RevertReadsTheFileAgainAndClearsTheHistory)
{
    const vl_CBytes saved = FileWith(1, {vl_UnknownComponent(1)}, {vl_UnknownFrame(1)});
    vl_CTempFolder::WriteFile(mFolder / "r.qro", saved.Get());
    vl_CDocument document;
    ASSERT_TRUE(document.Open(qel_CFileSpec(mFolder / "r.qro")).opened);
    document.GetContent().Clear();
    document.GetUndoHistory().NoteNonUndoableChange();
    document.MarkChanged();
    // Shows that the content is really empty, so the component found after Revert can only come
    // from the file.
    EXPECT_EQ(document.GetContent().CountComponents(), 0);

    document.Revert();
    EXPECT_EQ(document.GetContent().CountComponents(), 1);
    EXPECT_FALSE(document.IsChanged());
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());

    // A file that can no longer be read: the document stays as it is.
    vl_CTempFolder::WriteFile(mFolder / "r.qro", {'x'});
    document.GetContent().Clear();
    document.MarkChanged();
    // The file is replaced by a single byte, so reading it fails. The checks below find the state
    // from just before the call: no components, and still marked as changed.
    QEL_EXPECT_THROW_MSG(document.Revert(), qel_XErrorReport, "This file is not a valid document.\nTry opening a different file.");
    EXPECT_EQ(document.GetContent().CountComponents(), 0);
    EXPECT_TRUE(document.IsChanged());
}

TEST_F(VlDocument, NamesUntitledDocumentsByTheFirstFreeName)
{
    std::set<std::string> inUse;
    // Captures the set by reference, so names added or removed later count in the next call.
    auto used = [&](const std::string& title) { return inUse.count(title) > 0; };
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        vl_CDocument document;
        document.NameUntitled(used);
        names.push_back(document.GetTitle());
        inUse.insert(document.GetTitle());
    }
    // The first name has no number and the second starts at 2, so there is no "Untitled 1".
    EXPECT_EQ(names, (std::vector<std::string>{"Untitled", "Untitled 2", "Untitled 3"}));
    // Frees a name in the middle. The next document takes it although "Untitled 3" is still in
    // use, so the search starts from the beginning and does not continue from the highest number.
    inUse.erase("Untitled 2");
    vl_CDocument fourth;
    fourth.NameUntitled(used);
    EXPECT_EQ(fourth.GetTitle(), "Untitled 2");
}

TEST(VlDocumentRules, EnsuresTheDocumentExtension)
{
    struct SRow {
        const char* name;
        bool replace;
        const char* expected;
    };
    // With replace set, ".vl" gives way to ".qro" in either case, while another extension such as
    // ".txt" is kept and ".qro" added after it. Without replace, ".vl" is kept as well. A name
    // that already ends in the extension keeps its spelling, and "Untitled", which has no
    // extension, comes back unchanged.
    const std::vector<SRow> rows{
        {"Report.vl", true, "Report.qro"},   {"Report.vl", false, "Report.vl.qro"},
        {"data.txt", true, "data.txt.qro"},  {"Untitled", true, "Untitled"},
        {"results.QRO", false, "results.QRO"}, {"a.b.qro", true, "a.b.qro"},
        {"x.VL", true, "x.qro"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_CDocument::EnsureDocumentExtension(row.name, row.replace), row.expected);
    }
}

TEST(VlDocumentRules, MapsSystemErrorsToTheMessagesOfTheTables)
{
    // This test has no fixture, so it installs the resources itself.
    vl_InstallProgramResources();
    auto open = [](int code) { return vl_CDocument::MakeOpenErrorText(std::make_exception_ptr(qel_XPlatformError(code))); };
    auto save = [](int code) { return vl_CDocument::MakeSaveErrorText(std::make_exception_ptr(qel_XPlatformError(code))); };
    // Cuts the text at the first line break. A text without one is returned whole, because substr
    // then gets npos as its length.
    auto first = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    struct SRow {
        int code;
        const char* openText;
        const char* saveText;
    };
    // The two directions map the same code differently: ENOSPC has a text of its own for saving
    // but the general one for opening, and ENOMEM the other way round. EIO has none in either.
    const std::vector<SRow> rows{
        {ENOENT, "The specified file could not be found.", "The document could not be saved because its file could not be found."},
        {ENOSPC, "An error occurred while opening the specified file.", "The document could not be saved because the disk is full."},
        {EACCES, "An error occurred while opening the specified file.", "The document could not be saved because its file, folder, or disk is locked."},
        {EROFS, "An error occurred while opening the specified file.", "The document could not be saved because its file, folder, or disk is locked."},
        {ENOMEM, "There is not enough memory to open the specified file.", "An error occurred while saving the document."},
        {EIO, "An error occurred while opening the specified file.", "An error occurred while saving the document."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(first(open(row.code)), row.openText);
        EXPECT_EQ(first(save(row.code)), row.saveText);
        // The code is whatever follows the last space, so "Error Code: 5" gives "5". It is shown
        // for codes with the general text too.
        EXPECT_EQ(open(row.code).substr(open(row.code).rfind(' ') + 1), std::to_string(row.code));
    }
    // A failed allocation carries no system code but gets the same sentence as ENOMEM, which is 54
    // characters long.
    EXPECT_EQ(vl_CDocument::MakeOpenErrorText(std::make_exception_ptr(std::bad_alloc())).substr(0, 54),
              "There is not enough memory to open the specified file.");
    // An exception without a system code gives the general text with code 0, and its own text "x"
    // does not appear.
    EXPECT_EQ(vl_CDocument::MakeOpenErrorText(std::make_exception_ptr(std::runtime_error("x"))),
              "An error occurred while opening the specified file.\nCheck the file and its disk and try again.\nError "
              "Code: 0");
}
} // namespace
