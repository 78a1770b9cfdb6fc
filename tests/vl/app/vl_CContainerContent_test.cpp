/*
 * Takes documents that hold vl_CContainerContent through saving, opening, undo and showing in a
 * window, and compares the results as bytes and as text. The fixture installs the memory ports and
 * the content factory before a test makes its document, and takes them out afterwards.
 * Components() and Frames() turn a content's state into lists to compare, while Difference()
 * compares files without their owner tokens, which vary between documents. The last tests cover
 * what is kept under an owner id, icons and global values, and how it ends with its document.
 */
#include "vl_CContainerContent.h"

#include "ViewTestSupport.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CPictureComponent.h"
#include "bdl_CTextComponent.h"
#include "bdl_CUnrecognizedComponent.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CUndoHistory.h"
#include "vl_AppTestSupport.h"
#include "vl_CDocument.h"
#include "vl_CCollection.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_COperand.h"
#include "vl_DIBTestBytes.h"
#include "vl_MDocumentIconStore.h"
#include "vl_UAppClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
// Offscreen surfaces in memory, for the content's own page and for pictures.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    // The third argument is ignored: the memory port is made from the width and height alone.
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

// The file with the owner field of each component reference ('CmRf': tag, length, owner,
// component) set to 0: it holds the writing session's token of the document, which
// readers replace by the document they read into.
std::vector<uint8_t> WithoutOwnerTokens(std::vector<uint8_t> bytes)
{
    static const char kTag[] = "CmRf";
    // The array ends in a null, so the search is given just the 4 tag bytes. After a hit the scan
    // goes on behind the tag.
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), kTag, kTag + 4)) != bytes.end(); at += 4) {
        // The tag takes 4 bytes and the length 2, so the owner lies at offsets 6 to 9. A tag too
        // near the end to have a full owner field is left as it is.
        if (bytes.end() - at >= 10)
            std::fill(at + 6, at + 10, 0);
    }
    return bytes;
}

// Where two files first differ, with the bytes from there, for failure messages; empty
// when they are the same.
std::string Difference(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    const std::vector<uint8_t> a = WithoutOwnerTokens(first);
    const std::vector<uint8_t> b = WithoutOwnerTokens(second);
    if (a == b)
        return {};
    size_t at = 0;
    // If one file is the beginning of the other, this stops at the shorter length, and the sizes
    // in the text show why they differ.
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    std::string text = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
                       std::to_string(at) + ":";
    for (const std::vector<uint8_t>* bytes : {&a, &b}) {
        text += "\n ";
        // Shows up to 8 bytes before the difference and 24 from it on: for a difference at 100,
        // bytes 92 to 123. Below 8 it starts at 0, because the unsigned subtraction would wrap.
        for (size_t i = at >= 8 ? at - 8 : 0; i < std::min(bytes->size(), at + 24); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", (*bytes)[i]);
            text += hex;
        }
    }
    return text;
}

// Every document of these tests holds the container content.
class VlContainerContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        bdl_RegisterContainerClasses();
        // Install returns the factory it replaces, which TearDown puts back. mPorts is a member of
        // the fixture, so it must not stay installed after the fixture is gone.
        mPreviousPorts = qel_MPortFactory::Install(&mPorts);
        // Documents take their content from this factory, so it has to be set before a test
        // constructs one.
        vl_CDocument::SetContentFactory([] { return std::make_unique<vl_CContainerContent>(); });
    }
    void TearDown() override
    {
        vl_CDocument::SetContentFactory(nullptr);
        qel_MPortFactory::Install(mPreviousPorts);
    }

    static vl_CContainerContent& Content(vl_CDocument& document)
    {
        // Throws std::bad_cast if the document holds another kind of content.
        return dynamic_cast<vl_CContainerContent&>(document.GetContent());
    }
    // The components of the content, in id order.
    static std::vector<bdl_CComponent*> Components(const vl_CContainerContent& content)
    {
        std::vector<bdl_CComponent*> components;
        const bdl_MDocument& document = content.GetComponents();
        for (bdl_CComponent* c = document.GetFirstComponent(); c != nullptr; c = document.GetNextComponent(c))
            components.push_back(c);
        return components;
    }
    // Each frame's class, component id and place on the page, back to front.
    static std::vector<std::string> Frames(const vl_CContainerContent& content)
    {
        std::vector<std::string> frames;
        const bdl_COverlapFrameContainer& page = content.GetPage();
        for (const bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            const qel_CRect r = f->GetFrameInCanvas();
            const qel_FourCC id = f->GetArchiveID();
            const std::string code = id == 0xFFFFFFFF ? "????" : std::string{char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
            // The casts cut off fractions. An entry reads "TxtF 1 20,30,195,80": class, component
            // id, left, top, right, bottom.
            frames.push_back(code + " " + std::to_string(f->GetComponentReference().GetComponentID()) + " " +
                             std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," +
                             std::to_string(int(r.right)) + "," + std::to_string(int(r.bottom)));
        }
        return frames;
    }

    // A document with the text box "hello" at (20, 30) and a red 4 by 3 picture at (250, 40).
    void MakeTextAndPicture(vl_CDocument& document)
    {
        vl_CContainerContent& content = Content(document);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(content.CreateComponent(bdl_CTextComponent::kClassID, 20, 30));
        ASSERT_TRUE(content.CreateComponent(bdl_CPictureComponent::kClassID, 250, 40));
        const std::vector<bdl_CComponent*> components = Components(content);
        ASSERT_EQ(components.size(), 2u);
        // The list is in id order, so entry 0 is the text box made first and entry 1 the picture.
        // The unchecked casts rely on that.
        static_cast<bdl_CTextComponent*>(components[0])->GetTextContent()->SetText("hello");
        auto bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, 4, 3), 32);
        for (int32_t v = 0; v < 3; ++v)
            for (int32_t h = 0; h < 4; ++h)
                bitmap->GetPort().SetPixel(h, v, qel_CColor::From8Bit(255, 0, 0));
        static_cast<bdl_CPictureComponent*>(components[1])->GetPictureContent()->SetBitmap(std::move(bitmap));
    }

    CMemoryPortFactory mPorts;
    qel_MPortFactory* mPreviousPorts = nullptr;
    vl_CTempFolder mFolder;
};

TEST_F(VlContainerContent, SavesATextBoxAndAPictureAndReadsThemBackByteForByte)
{
    vl_CDocument document;
    MakeTextAndPicture(document);
    EXPECT_TRUE(document.IsChanged());
    const std::vector<std::string> placed = Frames(Content(document));
    // A new text box is 175 by 50 and a new picture 300 by 245, so the right edges are 20 + 175 =
    // 195 and 250 + 300 = 550.
    EXPECT_EQ(placed, (std::vector<std::string>{"TxtF 1 20,30,195,80", "PctF 2 250,40,550,285"}));
    double width = 0;
    double height = 0;
    Content(document).GetContentSize(width, height);
    // The content reaches to the farthest right and bottom edges of its frames, here both those of
    // the picture.
    EXPECT_EQ(width, 550);
    EXPECT_EQ(height, 285);

    const auto first = mFolder / "first.qro";
    document.SaveAs(qel_CFileSpec(first));
    EXPECT_FALSE(document.IsChanged());
    const std::vector<uint8_t> saved = vl_CTempFolder::ReadFile(first);

    vl_CDocument reopened;
    const vl_CDocument::SOpenResult result = reopened.Open(qel_CFileSpec(first));
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.message, "");
    EXPECT_FALSE(reopened.IsChanged());
    const std::vector<bdl_CComponent*> components = Components(Content(reopened));
    ASSERT_EQ(components.size(), 2u);
    auto* text = dynamic_cast<bdl_CTextComponent*>(components[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextContent()->GetText(), "hello");
    auto* picture = dynamic_cast<bdl_CPictureComponent*>(components[1]);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->GetPictureContent()->HasBitmap());
    EXPECT_EQ(picture->GetPictureContent()->GetImageSize().x, 4);
    EXPECT_EQ(picture->GetPictureContent()->GetImageSize().y, 3);
    EXPECT_EQ(picture->GetPictureContent()->GetBitmap()->GetPort().GetPixel(3, 2), qel_CColor::From8Bit(255, 0, 0));
    EXPECT_EQ(Frames(Content(reopened)), placed);

    const auto second = mFolder / "second.qro";
    reopened.SaveAs(qel_CFileSpec(second));
    // Comparing the text of Difference with an empty string makes a failure print the bytes around
    // the first difference.
    EXPECT_EQ(Difference(vl_CTempFolder::ReadFile(second), saved), "");
}

TEST_F(VlContainerContent, KeepsTheBytesOfAnUnknownComponentAndItsFrame)
{
    // A text box renamed into classes this build does not have: 'zzzz' with content
    // 'zzzn' and frame 'zzzf', as a later version would write them.
    const auto original = mFolder / "text.qro";
    {
        vl_CDocument document;
        ASSERT_TRUE(Content(document).CreateComponent(bdl_CTextComponent::kClassID, 20, 30));
        // The text must not contain a tag that is replaced below, or the count of 5 would no
        // longer hold.
        static_cast<bdl_CTextComponent*>(Components(Content(document))[0])->GetTextContent()->SetText("later");
        document.SaveAs(qel_CFileSpec(original));
    }
    std::vector<uint8_t> bytes = vl_CTempFolder::ReadFile(original);
    int renamed = 0;
    // Each new tag is as long as the old one, so the lengths stored in the file still fit.
    for (const auto& [from, to] : {std::pair{"text", "zzzz"}, {"TxCn", "zzzn"}, {"TxtF", "zzzf"}}) {
        for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from, from + 4)) != bytes.end(); at += 4) {
            std::copy(to, to + 4, at);
            ++renamed;
        }
    }
    // The record's class and the object's layer of each class.
    EXPECT_EQ(renamed, 5);
    const auto unknown = mFolder / "unknown.qro";
    vl_CTempFolder::WriteFile(unknown, bytes);
    // The text box's font stays in the font table on saving: the placeholder's kept bytes
    // name it by its position there.

    vl_CDocument document;
    const vl_CDocument::SOpenResult result = document.Open(qel_CFileSpec(unknown));
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.message, "");
    const std::vector<bdl_CComponent*> components = Components(Content(document));
    ASSERT_EQ(components.size(), 1u);
    EXPECT_NE(dynamic_cast<bdl_CUnrecognizedComponent*>(components[0]), nullptr);
    EXPECT_EQ(Frames(Content(document)), (std::vector<std::string>{"???? 1 20,30,195,80"}));

    // Saved: the same bytes, each record's class id now the fallback's (the objects keep
    // their own class layers); saved again from the copy, the same once more.
    std::vector<uint8_t> expected = bytes;
    for (const char* code : {"zzzz", "zzzf"}) {
        const auto record = std::search(expected.begin(), expected.end(), code, code + 4);
        ASSERT_NE(record, expected.end());
        std::fill(record, record + 4, 0xFF);
    }
    const auto copy = mFolder / "copy.qro";
    document.SaveAs(qel_CFileSpec(copy));
    EXPECT_EQ(Difference(vl_CTempFolder::ReadFile(copy), expected), "");

    vl_CDocument again;
    ASSERT_TRUE(again.Open(qel_CFileSpec(copy)).opened);
    const auto twice = mFolder / "twice.qro";
    again.SaveAs(qel_CFileSpec(twice));
    // The copy already names the fallback class, so saving it again must change nothing more.
    EXPECT_EQ(Difference(vl_CTempFolder::ReadFile(twice), expected), "");
}

// For a class it does not make, CreateComponent returns false and leaves no component, frame,
// changed mark or undo step behind.
TEST_F(VlContainerContent, MakesOnlyTextBoxesAndPictures)
{
    vl_CDocument document;
    for (const qel_FourCC code : {qel_FourChar("graf"), qel_FourChar("TblC"), qel_FourChar("DCol"), qel_FourChar("zzzz")}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Content(document).CreateComponent(code, 10, 10));
    }
    EXPECT_EQ(Content(document).CountComponents(), 0);
    EXPECT_EQ(Content(document).CountFrames(), 0);
    EXPECT_FALSE(document.IsChanged());
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
}

TEST_F(VlContainerContent, UndoesAndRedoesAPlacementInTheDocumentsHistory)
{
    vl_CDocument document;
    vl_CContainerContent& content = Content(document);
    ASSERT_TRUE(content.CreateComponent(bdl_CTextComponent::kClassID, 40, 50));
    ASSERT_TRUE(document.GetUndoHistory().CanUndo());
    EXPECT_EQ(content.GetPage().GetTarget(), content.GetPage().GetFirstFrame());

    // Cleared so that the check after Undo shows a mark set by the undo and not one left from the
    // placement.
    document.SetChanged(false);
    document.GetUndoHistory().Undo();
    EXPECT_EQ(content.CountComponents(), 0);
    EXPECT_EQ(content.CountFrames(), 0);
    EXPECT_TRUE(document.IsChanged());

    document.GetUndoHistory().Redo();
    EXPECT_EQ(content.CountComponents(), 1);
    // Redo brings back the component under its old id 1 and at its old place: 40 + 175 = 215 and
    // 50 + 50 = 100.
    EXPECT_EQ(Frames(content), (std::vector<std::string>{"TxtF 1 40,50,215,100"}));
}

TEST_F(VlContainerContent, MovesItsFramesOntoAWindowAndBack)
{
    vl_CDocument document;
    MakeTextAndPicture(document);
    vl_CContainerContent& content = Content(document);
    const std::vector<std::string> before = Frames(content);

    CTestWindow window(700, 500);
    // The frames move to the view's container, and GetPage answers that container from here on, so
    // a page reference taken earlier no longer names the page in use.
    bdl_CFrameContainerView& view = content.ShowOn(window, qel_CRect(0, 0, 700, 500));
    EXPECT_EQ(window.GetFrameView(), &view);
    EXPECT_EQ(content.GetShownWindow(), &window);
    EXPECT_EQ(&content.GetPage(), &view.GetContainer());
    EXPECT_EQ(Frames(content), before);
    for (const bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr;
         f = content.GetPage().GetFrameAfter(f)) {
        EXPECT_EQ(f->GetPlatformWindow(), &window);
        EXPECT_NE(f->GetComponent(), nullptr);
    }
    ASSERT_NE(bdl_CDefContainerInterface::GetInstalled(), nullptr);
    // The installed interface finds the document by its window; after Unshow the same question is
    // answered with 0.
    EXPECT_EQ(bdl_CDefContainerInterface::GetInstalled()->FindDocumentOfWindow(&window), content.GetOwnerID());

    // Placed on the shown page, written from it.
    ASSERT_TRUE(content.CreateComponent(bdl_CTextComponent::kClassID, 100, 300));
    const auto shown = mFolder / "shown.qro";
    document.SaveAs(qel_CFileSpec(shown));

    content.Unshow();
    EXPECT_EQ(content.GetShownWindow(), nullptr);
    // The view outlives Unshow but is left empty. All three frames, with the one placed while
    // shown, are back on the content's own page.
    EXPECT_EQ(view.GetContainer().CountFrames(), 0);
    EXPECT_EQ(content.CountFrames(), 3);
    EXPECT_EQ(bdl_CDefContainerInterface::GetInstalled()->FindDocumentOfWindow(&window), 0u);
    const auto back = mFolder / "back.qro";
    document.SaveAs(qel_CFileSpec(back));
    // Where the frames are shown must not affect the file, so both pages have to write the same
    // bytes.
    EXPECT_EQ(Difference(vl_CTempFolder::ReadFile(back), vl_CTempFolder::ReadFile(shown)), "");
}

TEST_F(VlContainerContent, GivesComponentsOfAPartlyReadFileDefaultFrames)
{
    vl_CDocument document;
    MakeTextAndPicture(document);
    const auto full = mFolder / "full.qro";
    document.SaveAs(qel_CFileSpec(full));
    std::vector<uint8_t> bytes = vl_CTempFolder::ReadFile(full);
    // Cut inside the frames object: the components are whole, their frames are not.
    const auto frames = std::search(bytes.begin(), bytes.end(), "SFms", "SFms" + 4);
    ASSERT_NE(frames, bytes.end());
    // Keeps 40 bytes from the tag on, so the frames object begins but ends too early.
    bytes.resize(static_cast<size_t>(frames - bytes.begin()) + 40);
    const auto cut = mFolder / "cut.qro";
    vl_CTempFolder::WriteFile(cut, bytes);

    vl_CDocument partial;
    const vl_CDocument::SOpenResult result = partial.Open(qel_CFileSpec(cut));
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(result.message, vl_UDocumentFile::MakePartialReadText(0, 2));
    // A partly read document is not tied to the cut file, and it counts as changed from the start.
    EXPECT_FALSE(partial.GetFile().IsSpecified());
    EXPECT_TRUE(partial.IsChanged());
    EXPECT_EQ(Content(partial).CountComponents(), 2);
    // Default frames are 300 by 245, side by side in component order with a gap of 10: 6 + 300 =
    // 306, then 316. The text box thus loses its 175 by 50.
    EXPECT_EQ(Frames(Content(partial)), (std::vector<std::string>{"TxtF 1 6,15,306,260", "PctF 2 316,15,616,260"}));
}
} // namespace

// The pictures pasted into a document travel in its icon table: a saved document's icons
// come back under the document that opens it, are saved again byte for byte, and leave
// the store with the document.
TEST_F(VlContainerContent, KeepsTheDocumentsIconsAcrossSaveAndOpen)
{
    vl_MDocumentIconStore& store = vl_MDocumentIconStore::Get();
    const auto first = mFolder / "icons.qro";
    // Between them the two icons cover a mask and no mask, a second value set and left alone, and
    // a height of -4, which in a DIB marks rows stored top down.
    std::vector<vl_SStoredIcon> icons(2);
    icons[0].id = 65537;
    icons[0].picture = vl_MakeDIB(2, 2, 24);
    icons[0].mask = vl_MakeDIB(2, 2, 1);
    icons[1].id = 65538;
    icons[1].secondValue = 9;
    icons[1].picture = vl_MakeDIB(4, -4, 32);
    // Declared outside the block because the id is needed after the document has ended.
    uint32_t savedOwner = 0;
    {
        vl_CDocument document;
        MakeTextAndPicture(document);
        savedOwner = Content(document).GetOwnerID();
        // The store keeps icons by owner id and the save picks up those of its document, so they
        // have to be added before SaveAs.
        store.AddIcons(savedOwner, icons);
        document.SaveAs(qel_CFileSpec(first));
    }
    EXPECT_TRUE(store.GetIcons(savedOwner).empty());

    uint32_t openedOwner = 0;
    {
        vl_CDocument reopened;
        ASSERT_TRUE(reopened.Open(qel_CFileSpec(first)).opened);
        openedOwner = Content(reopened).GetOwnerID();
        // Ids, masks and pictures are the same as before, but are now found under the reopened
        // document's own id.
        EXPECT_EQ(store.GetIcons(openedOwner), icons);
        EXPECT_EQ(Components(Content(reopened)).size(), 2u);
        const auto second = mFolder / "again.qro";
        reopened.SaveAs(qel_CFileSpec(second));
        EXPECT_EQ(Difference(vl_CTempFolder::ReadFile(second), vl_CTempFolder::ReadFile(first)), "");
    }
    EXPECT_TRUE(store.GetIcons(openedOwner).empty());
}

// The page's document has its scope of global values from its start to its end.
TEST_F(VlContainerContent, DocumentOwnsItsScopeOfGlobalValues)
{
    uint32_t ownerId = 0;
    {
        // A bare content is enough here: the scope does not depend on a vl_CDocument around it.
        vl_CContainerContent content;
        ownerId = content.GetOwnerID();
        ASSERT_NE(vl_CGlobalValueScope::GetScopeFor(ownerId), nullptr);
        vl_COperand speed("", "speed", 3.0);
        vl_CGlobalValueScope::GetScopeFor(ownerId)->AddValue(speed);
        // The same address comes back, so the scope refers to the operand itself and not to a
        // copy.
        EXPECT_EQ(vl_CGlobalValueScope::GetScopeFor(ownerId)->FindValueByName("speed"), &speed);
    }
    EXPECT_FALSE(vl_CGlobalValueScope::HasScopeEntry(ownerId));
}

namespace {
// An engine component whose content holds a collection made with the component's
// namespace owner, as the collection components make theirs.
class CCollectionComponent : public vl_CComponent {
public:
    using vl_CComponent::vl_CComponent;
    class CContent : public vl_CContent {
    public:
        explicit CContent(void* namespaceOwner) : collection(namespaceOwner) {}
        vl_CCollection collection;
    };
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tCol"); }
    qel_FourCC GetFrameClassID() const override { return qel_FourChar("tCoF"); }
    // The unchecked cast holds because MakeContent below makes a CContent.
    vl_CCollection& Collection() const { return static_cast<CContent*>(GetContent())->collection; }

protected:
    std::unique_ptr<bdl_CContent> MakeContent() override { return std::make_unique<CContent>(GetNamespaceOwner()); }
};
}  // namespace

// A formula of a collection in a document reads that document's global values: by the
// value's name once it is there, following its changes, and never another document's.
TEST_F(VlContainerContent, CollectionFormulasReadTheirDocumentsGlobalValues)
{
    vl_RegisterAppClasses();
    vl_CContainerContent content;
    vl_CContainerContent other;
    // Declared after both contents, so the components are destroyed before the documents they were
    // made for.
    CCollectionComponent component(&content.GetComponents());
    component.Initialize();
    CCollectionComponent stranger(&other.GetComponents());
    stranger.Initialize();
    vl_CAttributeReference doubled = vl_CollectionTest::SetAttributeFormula(component.Collection(), "doubled", "speed*2");
    vl_CAttributeReference elsewhere = vl_CollectionTest::SetAttributeFormula(stranger.Collection(), "doubled", "speed*2");
    component.Collection().InsertCases(0, 1, 0);
    stranger.Collection().InsertCases(0, 1, 0);
    // The formula is accepted although no value named speed exists yet; it gives NaN until the
    // name can be found.
    EXPECT_TRUE(std::isnan(component.Collection().GetNumber(0, doubled)));

    vl_COperand speed("", "speed", 3.0);
    vl_CGlobalValueScope::GetScopeFor(content.GetOwnerID())->AddValue(speed);
    // The value is found without setting the formula again: 3 * 2 = 6.
    EXPECT_EQ(component.Collection().GetNumber(0, doubled), 6.0);
    vl_CDataElement five;
    five.SetReal(5.0);
    speed.SetValue(five);
    // The change is made on the operand alone, and the next read gives 5 * 2 = 10.
    EXPECT_EQ(component.Collection().GetNumber(0, doubled), 10.0);
    EXPECT_TRUE(std::isnan(stranger.Collection().GetNumber(0, elsewhere)));
    // speed is destroyed before content, whose scope refers to it by address, so it is taken out
    // of the scope first.
    vl_CGlobalValueScope::GetScopeFor(content.GetOwnerID())->RemoveValue(speed);
}
