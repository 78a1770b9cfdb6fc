/*
 * Checks which kinds of plot are offered for the attributes placed on a graph, and that the
 * offered kinds can be built. The fixture makes three attributes and turns short entries into a
 * placement; the tests pass that to the listing, first-match and still-applicable functions and
 * compare names in list order. Others look creators up by class id or name, or build a plot from
 * each one. They read one registered list, so a kind added to it changes the order and count
 * expected here.
 */
#include "vl_CPlotCreator.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_CAttributePlacement.h"
#include "vl_CDescPlot.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class VlPlotCreator : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        source.AddAttribute(a, "a", 0);
        source.AddAttribute(b, "b", 0);
        source.AddAttribute(c, "c", 0);
    }

    // A placement from (place, attribute, numeric) entries; a second entry of a place is
    // appended.
    struct SEntry {
        int32_t place;
        char name;
        bool numeric;
    };
    vl_CAttributePlacement Placement(const std::vector<SEntry>& entries) const
    {
        vl_CAttributePlacement placement;
        for (const SEntry& entry : entries) {
            const vl_CAttributeReference& ref = entry.name == 'a' ? a : entry.name == 'b' ? b : c;
            // The count is taken before the call changes the place: {H, a} then {H, b} gives 0 (no
            // append), then 1 (append), and the place ends up with both.
            placement.SetEntry(entry.place, ref, entry.numeric, placement.CountNamed(entry.place) > 0);
        }
        return placement;
    }
    // Keeps the order of the creators, so comparing the result checks order as well as membership.
    static std::vector<std::string> Names(const std::vector<vl_CInquiryCreator*>& creators)
    {
        std::vector<std::string> names;
        for (const vl_CInquiryCreator* creator : creators) {
            qel_CString name;
            creator->GetName(name);
            names.emplace_back(name.c_str());
        }
        return names;
    }

    vl_CTestSource source{{1, 2}};
    vl_CAttributeReference a, b, c;
};

constexpr int32_t H = vl_CAttributePlacement::kHorizontal;
constexpr int32_t V = vl_CAttributePlacement::kVertical;
constexpr int32_t L = vl_CAttributePlacement::kLegend;
constexpr int32_t A = vl_CAttributePlacement::kPlotArea;

const std::vector<std::string> kUnivariate = {"Dot Plot",  "Line Plot",       "Histogram",           "Ntigram",
                                              "Box Plot", "Percentile Plot", "Normal Quantile Plot"};

// Both vectors are filled in one pass, so the same index means the same creator: index 9 is
// Histogram with order 2. The five kinds of order 0 and the four of order 1 are ties, which the
// sort must leave as they were added.
TEST_F(VlPlotCreator, ListSortsByOrderNumberKeepingTheOrderOfAdding)
{
    std::vector<std::string> names;
    std::vector<int32_t> orders;
    for (const auto& creator : GetPlotCreatorList().GetSorted()) {
        qel_CString name;
        creator->GetName(name);
        names.emplace_back(name.c_str());
        orders.push_back(creator->GetOrder());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Empty Plot", "Dot Plot", "Bar Chart", "Breakdown Plot", "Scatter Plot",
                                               "Function Plot", "Line Scatter Plot", "Line Plot", "Ribbon Chart",
                                               "Histogram", "Ntigram", "Box Plot", "Percentile Plot",
                                               "Normal Quantile Plot", "Descriptive Statistics Plot"}));
    EXPECT_EQ(orders, (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7}));
    vl_RegisterPlotCreators();
    EXPECT_EQ(GetPlotCreatorList().GetCount(), 15) << "registering again adds nothing";
}

// Each row gives the full offer in order, so a missing, extra or misplaced kind fails it. A legend
// changes nothing in these rows, while a numeric in the plot area takes the bar chart away and
// leaves the ribbon chart.
TEST_F(VlPlotCreator, OffersFollowThePlacement)
{
    struct SRow {
        const char* name;
        std::vector<SEntry> entries;
        std::vector<std::string> offers;
    };
    std::vector<std::string> univariate = kUnivariate;
    const SRow rows[] = {
        {"nothing placed", {}, {"Empty Plot", "Function Plot"}},
        {"only a legend", {{L, 'a', false}}, {"Empty Plot", "Function Plot"}},
        {"one numeric", {{H, 'a', true}}, univariate},
        {"one numeric on the vertical axis", {{V, 'a', true}}, univariate},
        {"two numerics on one axis", {{H, 'a', true}, {H, 'b', true}}, univariate},
        {"numeric with a categorical", {{H, 'a', true}, {V, 'b', false}}, univariate},
        {"categorical with a numeric", {{H, 'a', false}, {V, 'b', true}}, univariate},
        {"one categorical", {{H, 'a', false}}, {"Bar Chart", "Ribbon Chart"}},
        {"categorical on each axis", {{H, 'a', false}, {V, 'b', false}}, {"Bar Chart", "Breakdown Plot"}},
        {"numeric on each axis", {{H, 'a', true}, {V, 'b', true}}, {"Scatter Plot", "Line Scatter Plot"}},
        {"numeric on each axis and a categorical legend",
         {{H, 'a', true}, {V, 'b', true}, {L, 'c', false}},
         {"Scatter Plot", "Line Scatter Plot"}},
        {"two categoricals on one axis", {{H, 'a', false}, {H, 'b', false}}, {}},
        {"a categorical in the plot area", {{H, 'a', false}, {A, 'c', false}}, {"Bar Chart", "Ribbon Chart"}},
        {"a numeric in the plot area", {{H, 'a', false}, {A, 'c', true}}, {"Ribbon Chart"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CAttributePlacement placement = Placement(row.entries);
        std::vector<vl_CInquiryCreator*> creators;
        ListApplicablePlotCreators(placement, creators);
        EXPECT_EQ(Names(creators), row.offers);
        // The single finder must agree with the listing: the first kind listed, or null when there
        // is none, as for two categoricals on one axis.
        vl_CInquiryCreator* first = FindFirstApplicablePlotCreator(placement);
        EXPECT_EQ(first, creators.empty() ? nullptr : creators.front());
    }
}

TEST_F(VlPlotCreator, EmptyPlacementMakesTheEmptyPlot)
{
    vl_CInquiryCreator* creator = FindFirstApplicablePlotCreator(vl_CAttributePlacement());
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GetClassID(), qel_FourChar("plnl"));
    const std::unique_ptr<vl_CPlot> plot = static_cast<vl_CPlotCreator*>(creator)->MakePlot(nullptr, nullptr, nullptr);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetClassID(), qel_FourChar("plnl"));
    EXPECT_NE(plot->GetAnalysisEngine(), nullptr) << "made with its engine";

    // The plot suits the empty placement and stops suiting once a numeric is on an axis. A null
    // plot is not applicable even to the empty placement, which does have offers.
    EXPECT_TRUE(IsPlotStillApplicable(plot.get(), vl_CAttributePlacement()));
    EXPECT_FALSE(IsPlotStillApplicable(plot.get(), Placement({{H, 'a', true}})));
    EXPECT_FALSE(IsPlotStillApplicable(nullptr, vl_CAttributePlacement()));
}

TEST_F(VlPlotCreator, DescriptivePlotIsNeverOfferedButFoundByItsId)
{
    vl_CInquiryCreator* creator = FindPlotCreatorByClassID(qel_FourChar("plds"));
    ASSERT_NE(creator, nullptr);
    // One numeric on an axis gets seven offers, yet this creator refuses it. The lookup by class
    // id takes no placement, so the plot can still be made.
    EXPECT_FALSE(creator->AppliesTo(Placement({{H, 'a', true}})));
    const std::unique_ptr<vl_CPlot> plot = static_cast<vl_CPlotCreator*>(creator)->MakePlot(nullptr, nullptr, nullptr);
    ASSERT_NE(dynamic_cast<vl_CDescPlot*>(plot.get()), nullptr);
    EXPECT_EQ(plot->GetAnalysisEngine()->GetClassID(), qel_FourChar("ands"));

    // An id or a name that no creator has gives null. The next check compares pointers: both
    // lookups must return the same creator object.
    EXPECT_EQ(FindPlotCreatorByClassID(qel_FourChar("dsnc")), nullptr);
    EXPECT_EQ(FindPlotCreatorByName(qel_CString("Dot Plot")), FindPlotCreatorByClassID(qel_FourChar("pldt")));
    EXPECT_EQ(FindPlotCreatorByName(qel_CString("Line Plot"))->GetClassID(), qel_FourChar("plod"));
    EXPECT_EQ(FindPlotCreatorByName(qel_CString("Pie Chart")), nullptr);
}

TEST_F(VlPlotCreator, EveryKindMakesItsPlot)
{
    // Every kind the list offers is built: each creator makes a plot of its own kind,
    // with an engine.
    for (const auto& creator : GetPlotCreatorList().GetSorted()) {
        SCOPED_TRACE(qel_FourCharText(creator->GetClassID()));
        // Made through the general interface with null arguments, which each creator in the list
        // must accept. The result owns the plot, so the pointer below is valid for this pass of
        // the loop.
        std::unique_ptr<vl_CInquiry> made = creator->MakeInquiry(nullptr, nullptr, nullptr);
        auto* plot = dynamic_cast<vl_CPlot*>(made.get());
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->GetClassID(), creator->GetClassID());
        EXPECT_NE(plot->GetAnalysisEngine(), nullptr);
    }
}

} // namespace
