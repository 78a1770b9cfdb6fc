// The check of attributes dropped on a component: its own attributes stand for its
// source's, a drop from a component derived from it is a circular reference, and the
// content has the last word. And the horizontal kind of an alignment.
#include "vl_UAttributeDrops.h"

#include "qel_CTextAlignment.h"
#include "vl_CAttributeFormat.h"
#include "vl_InspectorTableTestSupport.h"

#include <string>
#include <vector>

namespace {

class VlAttributeDrops : public CInspectorTableFixture {
protected:
    void SetUp() override
    {
        CInspectorTableFixture::SetUp();
        Fill({"x", "y"}, 2);
        source = &AddSource();
        table = &AddTable();
        table->SetSourceDirect(Ref(*source));
    }
    // The attribute of that name, dragged from the component.
    void Drag(vl_CAttributeFormat& format, const bdl_CComponent& from, const char* name) const
    {
        format.AddEntry(Ref(from), Attribute(name));
    }

    CAlertRecorder alerts;
    CSourceComponent* source = nullptr;
    vl_CTableComponent* table = nullptr;
};

} // namespace

// Dropping the source's attribute on the table that shows it goes on; the table's own
// attribute stands for the source's and the drop is rewritten to it.
TEST_F(VlAttributeDrops, TakesTheSourcesAttributesAndStandsOwnOnesForThem)
{
    vl_CAttributeFormat fromSource;
    Drag(fromSource, *source, "x");
    EXPECT_TRUE(vl_CheckAttributeDropSource(fromSource, *table));

    vl_CAttributeFormat own;
    Drag(own, *table, "y");
    EXPECT_TRUE(vl_CheckAttributeDropSource(own, *table));
    bdl_CComponentReference component;
    vl_CAttributeReference attribute;
    own.GetEntry(0, component, attribute);
    EXPECT_EQ(component, Ref(*source)) << "rewritten to the source";
    EXPECT_EQ(attribute.GetName(), "y");
    EXPECT_TRUE(attribute.IsBound());
    EXPECT_TRUE(alerts.alerts.empty());
}

// A drop from a component that reads from the receiver would make a circle: refused with
// its alert. So is an empty drop, without one.
TEST_F(VlAttributeDrops, RefusesCircularReferences)
{
    vl_CTableComponent& downstream = AddTable();
    downstream.SetSourceDirect(Ref(*table));
    vl_CAttributeFormat circular;
    Drag(circular, downstream, "x");
    EXPECT_FALSE(vl_CheckAttributeDropSource(circular, *table));
    EXPECT_EQ(alerts.alerts, (std::vector<std::string>{"stop: Circular references among objects are not allowed."}));

    alerts.alerts.clear();
    vl_CAttributeFormat empty;
    EXPECT_FALSE(vl_CheckAttributeDropSource(empty, *table));
    EXPECT_TRUE(alerts.alerts.empty());
    downstream.SetSourceDirect(bdl_CComponentReference());
}

// Only the horizontal modes 1 and 2 count; every other value is 0.
TEST(VlAttributeDropsAlignment, KeepsOnlyTheTwoHorizontalModes)
{
    const std::vector<std::pair<int32_t, int32_t>> rows = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {48, 0}};
    for (const auto& [mode, kind] : rows) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(vl_GetHorizontalAlignmentKind(qel_CTextAlignment(mode, 48)), kind);
    }
}
