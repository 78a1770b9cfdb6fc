// Typing a display value of a case (where its icon sits, its caption): the change, undo and
// redo, the parts found again through the collection's own display composite, and
// ordinary attributes that share a part's name left alone.
#include "vl_CChangeDisplayValueCmd.h"

#include "ViewTestSupport.h"
#include "qel_ExpectThrow.h"
#include "qel_HistoryOwner.h"
#include "qel_IconTestSupport.h"
#include "qel_UServices.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CDataElement.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNode.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Memory surfaces for the captions' text measures.
class CMemoryPorts : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t /*depth*/) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

// Lists one known icon. The fixture declares it ahead of the collection, so the source is in place
// before any case gets an appearance.
struct CKnownIcons : CInstalledIconSource {
    CKnownIcons() { source.known = {{381, 0xFFD700}}; }
};

// Fixture of three cases that have both display parts and an ordinary attribute "x". Member order
// matters: the ports and icons are constructed before the collection and outlive it, and the
// appearances, which refer to the collection, are destroyed before it.
class VlChangeDisplayValueCmd : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CIconPtrHandler::Register();
        vl_CollectionTest::RegisterFunctions();
        texts.emplace(std::initializer_list<int16_t>{519, 577, 644});
        // An ordinary attribute named as the origin's part: typing "x" in the display table
        // must never reach it.
        collection.AddAttribute(userX, "x", 0);
        // Valid case indexes are 0 to 2, which makes 3 and -1 the nearest invalid ones for the
        // refusal test.
        collection.InsertCases(0, 3, 0);
        // Although x is passed as NaN, the cases must end up with real origins: the tests compare
        // them by equality, and NaN never equals itself.
        appearances.PlaceNewCases(0, 3, qel_CPoint(std::numeric_limits<double>::quiet_NaN(), 0));
    }

    // A missing value reads as NaN, which is how the tests see that the ordinary attribute was
    // left alone.
    double UserX(int32_t i) const { return collection.GetNumber(i, userX); }

    // Optional so that the string lists are put in at the end of the registrations and not when
    // the fixture is constructed.
    std::optional<vl_CStringListsScope> texts;
    CMemoryPorts ports;
    CKnownIcons icons;
    CHistoryOwner owner;
    vl_CCollection collection;
    vl_CCollectionAppearances appearances{collection};
    vl_CAttributeReference userX;
};

TEST_F(VlChangeDisplayValueCmd, ChangesUndoesAndRedoesTheCasesPart)
{
    vl_CAttributeReference originX, originY, caption;
    ASSERT_TRUE(appearances.FindOriginX(originX));
    ASSERT_TRUE(appearances.FindOriginY(originY));
    ASSERT_TRUE(appearances.FindCaption(caption));
    // Read before any command runs, since placement chose these values and the test cannot know
    // them in advance.
    const qel_CPoint before = appearances.GetOrigin(1);
    const qel_CPoint other = appearances.GetOrigin(0);
    const qel_CString captionBefore = appearances.GetCaptionText(1);

    // These commands live on the stack and are driven by hand, without the history. All three are
    // built before the first one runs, so each has to change and restore its own part whatever the
    // others do.
    vl_CChangeDisplayValueCmd moveX(&owner, collection, originX, 1, "150");
    vl_CChangeDisplayValueCmd moveY(&owner, collection, originY, 1, "75");
    vl_CChangeDisplayValueCmd rename(&owner, collection, caption, 1, "tall plant");
    EXPECT_EQ(moveX.GetUndoText(), qel_CString("&Undo Value Change"));
    moveX.DoIt();
    moveY.DoIt();
    rename.DoIt();
    EXPECT_EQ(appearances.GetOrigin(1).x, 150);
    EXPECT_EQ(appearances.GetOrigin(1).y, 75);
    EXPECT_EQ(appearances.GetCaptionText(1), qel_CString("tall plant"));
    // Only case 1 moved, and the attribute "x" of the cases kept its missing values.
    EXPECT_EQ(appearances.GetOrigin(0).x, other.x);
    EXPECT_EQ(appearances.GetOrigin(0).y, other.y);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isnan(UserX(i))) << i;

    // Undone in reverse order, as a history would do it.
    rename.UndoIt();
    moveY.UndoIt();
    moveX.UndoIt();
    EXPECT_EQ(appearances.GetOrigin(1).x, before.x);
    EXPECT_EQ(appearances.GetOrigin(1).y, before.y);
    EXPECT_EQ(appearances.GetCaptionText(1), captionBefore);

    // Only the x move is redone, so x is 150 again while y stays at its old value: a command for
    // one coordinate must not write the other.
    moveX.RedoIt();
    EXPECT_EQ(appearances.GetOrigin(1).x, 150);
    EXPECT_EQ(appearances.GetOrigin(1).y, before.y);
}

TEST_F(VlChangeDisplayValueCmd, RunsThroughTheUndoHistory)
{
    vl_CAttributeReference originX;
    ASSERT_TRUE(appearances.FindOriginX(originX));
    const double before = appearances.GetOrigin(2).x;
    // Allocated with new and not deleted here, because Undo and Redo below still need the command
    // after Do has returned.
    ASSERT_TRUE((new vl_CChangeDisplayValueCmd(&owner, collection, originX, 2, "12"))->Do(true));
    EXPECT_EQ(appearances.GetOrigin(2).x, 12);
    owner.history.Undo();
    EXPECT_EQ(appearances.GetOrigin(2).x, before);
    owner.history.Redo();
    EXPECT_EQ(appearances.GetOrigin(2).x, 12);
}

TEST_F(VlChangeDisplayValueCmd, RefusesWhatIsNotADisplayValue)
{
    // An ordinary attribute is not a display part, and a display value needs a case.
    EXPECT_THROW(vl_CChangeDisplayValueCmd(&owner, collection, userX, 0, "3"), std::invalid_argument);
    // An empty reference is refused by the constructor, like the other bad arguments, so no
    // command exists that could reach the history.
    EXPECT_THROW(vl_CChangeDisplayValueCmd(&owner, collection, vl_CAttributeReference(), 0, "3"),
                 std::invalid_argument);
    vl_CAttributeReference originX;
    ASSERT_TRUE(appearances.FindOriginX(originX));
    EXPECT_THROW(vl_CChangeDisplayValueCmd(&owner, collection, originX, 3, "3"), std::invalid_argument);
    EXPECT_THROW(vl_CChangeDisplayValueCmd(&owner, collection, originX, -1, "3"), std::invalid_argument);
}

TEST_F(VlChangeDisplayValueCmd, FindsThePartOfTheHolderByItsPath)
{
    vl_CAttributeReference originX;
    ASSERT_TRUE(appearances.FindOriginX(originX));
    // The path is taken from one case's own node, where the reference from FindOriginX can be
    // found, and is then looked up again from the collection.
    const std::vector<qel_CString> path = vl_CChangeDisplayValueCmd::FindDisplayPath(
        *collection.GetStorageCase(0).node, originX);
    // One name for the holder and one for the part inside it. Asserted because path[0] is used
    // again below.
    ASSERT_EQ(path.size(), 2u);
    vl_CAttributeReference bound;
    EXPECT_TRUE(vl_CChangeDisplayValueCmd::BindDisplayPath(collection, path, bound));
    // Binding yields a different attribute object with the same lookup name: the collection's
    // counterpart of the part, not the one the path was taken from.
    EXPECT_NE(bound.GetAttribute(), originX.GetAttribute());
    EXPECT_EQ(bound.GetAttribute()->GetLookupName(), originX.GetAttribute()->GetLookupName());
    // The first name still resolves and only the second does not, so a partial match has to count
    // as failure.
    EXPECT_FALSE(vl_CChangeDisplayValueCmd::BindDisplayPath(collection, {path[0], "no such part"}, bound));
    // The ordinary "x" shares its name with a display part, yet gets an empty path: the search
    // goes by the attribute itself, not by its name.
    EXPECT_TRUE(vl_CChangeDisplayValueCmd::FindDisplayPath(collection, userX).empty());
}

} // namespace
