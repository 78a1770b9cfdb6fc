#include "vl_UAttributeMatching.h"

#include "qel_PinnedLocale.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CDataElement.h"
#include "vl_NotificationRecorder.h"
#include "vl_TestUnitRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A source of collected values (a measures thing, an experiment's sensors) and the
// collection that gathers them.
class VlAttributeMatching : public ::testing::Test {
protected:
    vl_CAttributeReference Source(const char* name, const char* internal, double value, uint32_t flags = 0)
    {
        vl_CAttributeReference ref;
        mSource.AddAttribute(ref, name, flags);
        if (internal != nullptr)
            ref.GetAttribute()->SetInternalName(internal);
        vl_CDataElement cell;
        cell.SetReal(value);
        mSource.SetValue(ref, cell);
        return ref;
    }
    vl_CAttributeReference Target(const char* name, const char* internal = nullptr)
    {
        vl_CAttributeReference ref;
        mTarget.AddAttribute(ref, name, 0);
        if (internal != nullptr)
            ref.GetAttribute()->SetInternalName(internal);
        return ref;
    }
    void Match()
    {
        const std::unique_ptr<vl_CAttributeIterator> source = mSource.NewAttributeIterator();
        vl_UAttributeMatching::MatchAttributes(mTarget, *source, mTargets, mSources);
    }
    // "display/internal" of each top-level target attribute, in order.
    std::vector<std::string> TargetNames() const
    {
        std::vector<std::string> names;
        const vl_CAttributeList* list = mTarget.GetConstAttributeList();
        for (auto at = list->Begin(); at != list->End(); ++at)
            names.push_back(std::string((*at)->GetName()) + "/" + std::string((*at)->GetInternalName()));
        return names;
    }
    double Value(int32_t i, const vl_CAttributeReference& ref) const { return mTarget.GetNumber(i, ref); }

    qel_CPinnedLocale mLocale;
    vl_CComplexThing mSource;
    vl_CCollection mTarget;
    std::vector<vl_CAttributeReference> mTargets;
    std::vector<vl_CAttributeReference> mSources;
};

} // namespace

// Each way a source attribute finds its target: by display name only, by lookup name
// with the same display name in another case, by lookup name under another display name
// (whose namesake gives way), and not at all (a new attribute).
TEST_F(VlAttributeMatching, MatchesByLookupNameThenDisplayName)
{
    const auto mean = Source("Mean", "mean_x", 1);
    const auto sd = Source("SD", "sd_x", 2);
    const auto a = Source("A", "a_key", 3);
    const auto fresh = Source("Count", "count_x", 4);

    const auto targetMean = Target("Mean");
    const auto targetSd = Target("sd", "sd_x");
    const auto targetB = Target("B", "a_key");
    Target("A");
    Match();

    EXPECT_EQ(TargetNames(), (std::vector<std::string>{"Mean/mean_x", "sd/sd_x", "A/a_key", "Count/count_x"}));
    ASSERT_EQ(mTargets.size(), 4u);
    ASSERT_EQ(mSources.size(), 4u);
    EXPECT_EQ(mTargets[0].GetAttribute(), targetMean.GetAttribute());
    EXPECT_EQ(mTargets[1].GetAttribute(), targetSd.GetAttribute());
    EXPECT_EQ(mTargets[2].GetAttribute(), targetB.GetAttribute());
    EXPECT_EQ(std::string(mTargets[2].GetName()), "A");
    EXPECT_EQ(mSources[0].GetAttribute(), mean.GetAttribute());
    EXPECT_EQ(mSources[1].GetAttribute(), sd.GetAttribute());
    EXPECT_EQ(mSources[2].GetAttribute(), a.GetAttribute());
    EXPECT_EQ(mSources[3].GetAttribute(), fresh.GetAttribute());

    // A second round finds every attribute again and makes none.
    std::vector<const vl_CAttribute*> first;
    for (const vl_CAttributeReference& ref : mTargets)
        first.push_back(ref.GetAttribute());
    mTargets.clear();
    mSources.clear();
    Match();
    EXPECT_EQ(TargetNames().size(), 4u);
    ASSERT_EQ(mTargets.size(), 4u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(mTargets[i].GetAttribute(), first[i]) << i;
}

TEST_F(VlAttributeMatching, PassesOverBuiltInAndCompositeAttributes)
{
    Source("Note", nullptr, 0, vl_CAttribute::kStandard);
    auto composite = std::make_unique<vl_CStdCompositeAttribute>(nullptr, 0);
    composite->SetName("Position");
    auto part = std::make_unique<vl_CThingAttribute>(nullptr, 0);
    part->SetName("x");
    composite->GetSubAttributes()->Append(std::move(part));
    mSource.GetAttributeList().Append(std::move(composite));
    const auto plain = Source("Reading", nullptr, 5);

    Match();
    EXPECT_EQ(TargetNames(), (std::vector<std::string>{"Reading/Reading"}));
    ASSERT_EQ(mSources.size(), 1u);
    EXPECT_EQ(mSources[0].GetAttribute(), plain.GetAttribute());
}

TEST_F(VlAttributeMatching, RecordValuesAddsOrOverwritesTheLastCase)
{
    const auto mean = Source("Mean", nullptr, 1.5);
    const auto sd = Source("SD", nullptr, 0.25);
    Match();

    // Without cases and without adding one nothing can be set.
    vl_UAttributeMatching::RecordValues(mTarget, mTargets, mSources, false);
    EXPECT_EQ(mTarget.GetCaseCount(), 0);

    vl_UAttributeMatching::RecordValues(mTarget, mTargets, mSources, true);
    vl_CDataElement cell;
    cell.SetReal(7);
    mSource.SetValue(mean, cell);
    vl_UAttributeMatching::RecordValues(mTarget, mTargets, mSources, true);
    ASSERT_EQ(mTarget.GetCaseCount(), 2);
    EXPECT_DOUBLE_EQ(Value(0, mTargets[0]), 1.5);
    EXPECT_DOUBLE_EQ(Value(0, mTargets[1]), 0.25);
    EXPECT_DOUBLE_EQ(Value(1, mTargets[0]), 7);

    cell.SetReal(9);
    mSource.SetValue(sd, cell);
    vl_UAttributeMatching::RecordValues(mTarget, mTargets, mSources, false);
    ASSERT_EQ(mTarget.GetCaseCount(), 2);
    EXPECT_DOUBLE_EQ(Value(1, mTargets[1]), 9);
    EXPECT_DOUBLE_EQ(Value(0, mTargets[1]), 0.25);
}

namespace {

// Values of two attributes for a block of cases, case after case; a unit of 0 is none.
struct SGivenCase {
    double a;
    double b;
    uint16_t unitOfA = 0;
    bool bEmpty = false;
};

std::vector<vl_CDataElement> GivenValues(const std::vector<SGivenCase>& cases)
{
    std::vector<vl_CDataElement> values;
    for (const SGivenCase& c : cases) {
        vl_CDataElement& a = values.emplace_back();
        a.SetReal(c.a);
        a.SetUnit(c.unitOfA);
        vl_CDataElement& b = values.emplace_back();
        if (!c.bEmpty)
            b.SetReal(c.b);
    }
    return values;
}

// What a target holds: per case and attribute the number (NaN when empty) and its unit,
// then each attribute's unit.
std::vector<std::string> Contents(const vl_CCollection& target, const std::vector<vl_CAttributeReference>& refs)
{
    std::vector<std::string> contents;
    for (int32_t i = 0; i < target.GetCaseCount(); ++i) {
        for (const vl_CAttributeReference& ref : refs) {
            vl_CDataElement value;
            target.GetValue(i, ref, value, kUnitModeAsStored);
            contents.push_back(std::to_string(i) + ":" + (value.IsEmpty() ? "empty" : std::to_string(value.GetReal())) +
                               "/" + std::to_string(value.GetUnit()));
        }
    }
    for (const vl_CAttributeReference& ref : refs)
        contents.push_back("unit " + std::to_string(target.GetUnit(ref)));
    return contents;
}

} // namespace

// Recording a block of cases at once leaves the target as recording them one by one does,
// announced as one insertion of cases that hold their values, in one batch; where a value
// would give a unitless attribute its unit, the cases go one by one with that unit's
// notice. Rows: plain numbers, an empty value, a unit the attribute already has, a unit
// arriving in the third case, one case, none; each after two cases already there.
TEST_F(VlAttributeMatching, RecordGivenCasesLeavesWhatCaseByCaseRecordingLeaves)
{
    static const uint16_t metres = vl_TestSupport::AddStandardUnit("test:length:m", "m", 0, 1);
    struct SRow {
        const char* name;
        std::vector<SGivenCase> cases;
        bool unitBefore;
        bool oneByOne;
    };
    const SRow rows[] = {
        {"plain numbers", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, false, false},
        {"an empty value", {{1, 2}, {3, 0, 0, true}, {5, 6}}, false, false},
        {"a unit the attribute has", {{1, 2, metres}, {3, 4, metres}}, true, false},
        {"a unit arriving", {{1, 2}, {3, 4}, {5, 6, metres}, {7, 8, metres}}, false, true},
        {"one case", {{9, 10}}, false, false},
        {"no case", {}, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<vl_CDataElement> values = GivenValues(row.cases);
        const auto cases = static_cast<int32_t>(row.cases.size());
        std::vector<std::vector<std::string>> contents;
        for (const bool block : {false, true}) {
            vl_CCollection target;
            std::vector<vl_CAttributeReference> refs(2);
            target.AddAttribute(refs[0], "A", 0);
            target.AddAttribute(refs[1], "B", 0);
            target.AppendCases(2, 0);
            target.SetNumber(0, refs[0], -1);
            if (row.unitBefore)
                target.SetUnit(refs[0], metres);
            vl_CNotificationRecorder heard(target.AsNotifier(), {"Ccin", "Ccvl", "Tarc", "NSbg"});
            if (block) {
                vl_UAttributeMatching::RecordGivenCases(target, refs, values, cases);
            } else {
                for (int32_t k = 0; k < cases; ++k) {
                    const std::vector<vl_CDataElement> one(values.begin() + 2 * k, values.begin() + 2 * k + 2);
                    vl_UAttributeMatching::RecordGivenValues(target, refs, one, true);
                }
            }
            contents.push_back(Contents(target, refs));
            if (!block || cases == 0)
                continue;
            const auto count = [&](const char* code) { return std::count(heard.log.begin(), heard.log.end(), code); };
            if (row.oneByOne) {
                EXPECT_EQ(count("Ccin"), cases);
                EXPECT_EQ(count("Tarc"), 1);
            } else {
                EXPECT_EQ(heard.log, (std::vector<std::string>{"NSbg", "Ccin"}));
            }
        }
        EXPECT_EQ(contents[1], contents[0]);
        EXPECT_EQ(contents[0].size(), 2 * (2 + row.cases.size()) + 2);
    }
}
