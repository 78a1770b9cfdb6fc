// The Stack Attributes item of a collection box: when it is enabled, the stacked
// collection it makes, its single undo step, and the stack read back from a document.
#include "vl_CStackAttributesHandler.h"

#include "qel_CUndoHistory.h"
#include "../app/vl_MemoryPorts.h"
#include "../app/vl_PageTestSupport.h"
#include "qel_CMemorySink.h"
#include "qel_CPushButtonView.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CReadStream.h"
#include "qel_MEventHandler.h"
#include "qel_IconTestSupport.h"
#include "vl_CAttribute.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CDataElement.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CStackAttributesOrigin.h"
#include "vl_UCollectionRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class VlStackAttributesHandler : public vl_CPageTest {
protected:
    VlStackAttributesHandler()
    {
        vl_RegisterCollectionLayer();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        icons.source.known[381] = 0xFFD700;
    }

    // A collection box named "Data" with the attributes, three cases of values 1, 2, 3 in
    // the first, 10, 20, 30 in the second and so on.
    vl_CCollectionComponent* AddData(const std::vector<const char*>& attributes)
    {
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), vl_CNewComponentCreator::kCollection,
                                                    "", qel_CRect(10, 20, 110, 90), 0);
        EXPECT_TRUE(command->Do(true));
        auto* component = dynamic_cast<vl_CCollectionComponent*>(command->GetComponent());
        if (component == nullptr)
            return nullptr;
        component->SetName("Data");
        vl_CCollection& collection = component->GetCollectionContent()->GetCollection();
        collection.SetName("Data");
        collection.InsertCases(0, 3, 0);
        double scale = 1;
        for (const char* name : attributes) {
            vl_CAttributeReference ref;
            collection.AddAttribute(ref, name, 0);
            for (int32_t i = 0; i < 3; ++i)
                collection.SetNumber(i, ref, scale * (i + 1));
            scale *= 10;
        }
        return component;
    }
    // The bytes with the next-id field of the components block taken from other.
    std::vector<uint8_t> WithNextIDOf(std::vector<uint8_t> bytes, const std::vector<uint8_t>& other)
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        mDocument.GetContentRoot()->Write(stream);
        const auto at = static_cast<size_t>(sink.GetLength());
        for (size_t i = at; i < at + 4; ++i)
            bytes[i] = other[i];
        return bytes;
    }
    vl_CCollectionFrame& FrameOf(bdl_CComponent* component)
    {
        return dynamic_cast<vl_CCollectionFrame&>(*Page().FindFrameOfComponent(component));
    }
    // "group value" per case.
    static std::vector<std::string> Cases(const vl_CCollection& collection)
    {
        vl_CAttributeReference group, value;
        std::vector<std::string> cases;
        if (!collection.FindAttribute("Group", group, false) || !collection.FindAttribute("Value", value, false))
            return cases;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i) {
            vl_CDataElement element;
            collection.GetValue(i, group, element, kUnitModeAsStored);
            qel_CString text;
            element.GetText(text);
            cases.push_back(std::string(text) + " " + std::to_string(static_cast<int>(collection.GetNumber(i, value))));
        }
        return cases;
    }

    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
};

} // namespace

// Rows: the box's attributes and whether the item is enabled. Stacking needs two plain
// attributes: none, one, and a standard attribute beside a plain one are not enough.
TEST_F(VlStackAttributesHandler, NeedsTwoPlainAttributes)
{
    struct Row {
        const char* name;
        std::vector<const char*> plain;
        bool withStandard;
        bool enabled;
    };
    const Row rows[] = {
        {"none", {}, false, false},
        {"one", {"A"}, false, false},
        {"one and a standard one", {"A"}, true, false},
        {"two", {"A", "B"}, false, true},
        {"two and a standard one", {"A", "B"}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionComponent* data = AddData(row.plain);
        ASSERT_NE(data, nullptr);
        if (row.withStandard) {
            vl_CAttributeReference ref;
            data->GetCollectionContent()->GetCollection().AddAttribute(ref, "Built", vl_CAttribute::kStandard);
        }
        vl_CStackAttributesHandler handler(FrameOf(data));
        EXPECT_EQ(handler.IsItemEnabled(), row.enabled);
    }
}

// The box's own handlers serve the item: it is enabled in the menus, and choosing it makes
// the stack.
TEST_F(VlStackAttributesHandler, TheBoxServesTheItem)
{
    vl_CCollectionComponent* data = AddData({"A", "B"});
    ASSERT_NE(data, nullptr);
    vl_CCollectionFrame& frame = FrameOf(data);
    qel_CMenu menu(1, "Collection");
    menu.InsertItem(0, "S&tack Attributes", vl_CStackAttributesHandler::kCommand);
    qel_CTempMenuBar bar(menu);
    bar.DisableAllItems();
    DeliverUpdateMenus(&frame, &bar, true);
    EXPECT_TRUE(menu.IsItemEnabled(0));

    const int32_t components = mDocument.CountComponents();
    EXPECT_TRUE(DeliverCommand(&frame, qel_CMenuEvent(vl_CStackAttributesHandler::kCommand, 1, 1, nullptr)));
    EXPECT_EQ(mDocument.CountComponents(), components + 1);
}

// The stacked collection: six cases, A's first, under "Group" and "Value", named after its
// source, whose component is its source; it follows the source's changes.
TEST_F(VlStackAttributesHandler, MakesAStackedCollectionOfTheBox)
{
    vl_CCollectionComponent* data = AddData({"A", "B"});
    ASSERT_NE(data, nullptr);
    vl_CStackAttributesHandler handler(FrameOf(data));
    vl_CCollectionComponent* stacked = handler.MakeStackedCollection();
    ASSERT_NE(stacked, nullptr);
    ASSERT_NE(stacked, data);
    vl_CCollectionContent& content = *stacked->GetCollectionContent();
    EXPECT_EQ(content.GetOrigin().GetClassID(), vl_CStackAttributesOrigin::kClassID);
    EXPECT_TRUE(content.IsSource(bdl_CComponentReference(data)));
    qel_CString name;
    content.GetCollection().GetName(name);
    EXPECT_EQ(name, "Stacked Data");
    EXPECT_EQ(Cases(content.GetCollection()),
              (std::vector<std::string>{"A 1", "A 2", "A 3", "B 10", "B 20", "B 30"}));
    EXPECT_NE(Page().FindFrameOfComponent(stacked), nullptr);

    vl_CCollection& source = data->GetCollectionContent()->GetCollection();
    source.RemoveCases(0, 1);
    EXPECT_EQ(Cases(content.GetCollection()), (std::vector<std::string>{"A 2", "A 3", "B 20", "B 30"}));
}

// One undo step: undo takes the stacked collection and its frame away and leaves the
// document as it was, byte for byte but for the next component id; redo brings back the
// same stack.
TEST_F(VlStackAttributesHandler, UndoAndRedoRestoreTheDocument)
{
    vl_CCollectionComponent* data = AddData({"A", "B"});
    ASSERT_NE(data, nullptr);
    const std::vector<uint8_t> before = DocumentBytes();
    vl_CStackAttributesHandler handler(FrameOf(data));
    vl_CCollectionComponent* stacked = handler.MakeStackedCollection();
    ASSERT_NE(stacked, nullptr);
    const std::vector<uint8_t> after = DocumentBytes();
    ASSERT_NE(after, before);

    // Ids are never handed out twice: the next id stays counted.
    const std::vector<uint8_t> undone = WithNextIDOf(before, after);
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(DocumentBytes(), undone);
    EXPECT_EQ(Page().FindFrameOfComponent(stacked), nullptr);
    mDocument.GetUndoHistory().Redo();
    EXPECT_EQ(DocumentBytes(), after);
    EXPECT_EQ(Cases(stacked->GetCollectionContent()->GetCollection()),
              (std::vector<std::string>{"A 1", "A 2", "A 3", "B 10", "B 20", "B 30"}));
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(DocumentBytes(), undone);
}

// A document saved with a stack opens with the stack's cases and names, and the stack
// watches its source again.
TEST_F(VlStackAttributesHandler, StackReadFromADocumentFollowsItsSource)
{
    vl_CCollectionComponent* data = AddData({"A", "B"});
    ASSERT_NE(data, nullptr);
    vl_CStackAttributesHandler handler(FrameOf(data));
    vl_CCollectionComponent* stacked = handler.MakeStackedCollection();
    ASSERT_NE(stacked, nullptr);
    auto& origin = dynamic_cast<vl_CStackAttributesOrigin&>(stacked->GetCollectionContent()->GetOrigin());
    origin.SetGroupName("Kind");
    std::vector<uint8_t> bytes = DocumentBytes();

    bdl_MDocument reopened{bdl_CComponentContainer::AllocateOwnerID()};
    reopened.ResetContentRoot();
    qel_CMemorySink in(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(in, true);
    reopened.ReadDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, &reopened));
    auto* copy = dynamic_cast<vl_CCollectionComponent*>(reopened.FindComponent(stacked->GetID()));
    auto* copiedData = dynamic_cast<vl_CCollectionComponent*>(reopened.FindComponent(data->GetID()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copiedData, nullptr);
    auto* copiedOrigin = dynamic_cast<vl_CStackAttributesOrigin*>(&copy->GetCollectionContent()->GetOrigin());
    ASSERT_NE(copiedOrigin, nullptr);
    EXPECT_EQ(copiedOrigin->GetGroupName(), "Kind");
    EXPECT_EQ(copiedOrigin->GetValueName(), "Value");
    EXPECT_EQ(copiedOrigin->GetSource(), copiedData->GetCollectionContent()->GetOutputNode());
    vl_CCollection& copiedStack = copy->GetCollectionContent()->GetCollection();
    EXPECT_EQ(copiedStack.GetCaseCount(), 6);

    vl_CCollection& source = copiedData->GetCollectionContent()->GetCollection();
    source.RemoveCases(0, 2);
    vl_CAttributeReference kind;
    ASSERT_TRUE(copiedStack.FindAttribute("Kind", kind, false));
    EXPECT_EQ(copiedStack.GetCaseCount(), 2);
    // The new cases have their places on the grid, though no box shows them yet.
    vl_CCollectionAppearances& appearances = copy->GetCollectionContent()->GetAppearances();
    for (int32_t i = 0; i < copiedStack.GetCaseCount(); ++i) {
        SCOPED_TRACE(i);
        const qel_CPoint place = appearances.GetOrigin(i);
        EXPECT_TRUE(std::isfinite(place.x) && std::isfinite(place.y));
    }
    EXPECT_NE(appearances.GetOrigin(0).x, appearances.GetOrigin(1).x);
}
