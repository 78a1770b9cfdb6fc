// The stacked attributes origin: wide to long stacking (order, empty values, names), its
// watch of the source, the lock, failures, and its stored layer.
#include "vl_CStackAttributesOrigin.h"

#include "ViewTestSupport.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CDataElement.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;
// A source attribute's values by case; nullopt leaves the case's value empty.
using Column = std::vector<std::optional<double>>;

// A collection whose values of one attribute can be made to fail, as a store that runs
// out of memory part way would.
class CFailingCollection : public vl_CCollection {
public:
    void GetValue(int32_t i, const vl_CAttributeReference& ref, vl_CDataElement& value,
                  int32_t unitMode) const override
    {
        if (ref.GetName() == failing)
            throw qel_XMemoryError("no room for the value");
        vl_CCollection::GetValue(i, ref, value, unitMode);
    }
    std::string failing;
};

class VlStackAttributesOrigin : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
    }

    static void AddColumn(vl_CCollection& collection, const char* name, const Column& values)
    {
        if (collection.GetCaseCount() < static_cast<int32_t>(values.size()))
            collection.InsertCases(collection.GetCaseCount(),
                                   static_cast<int32_t>(values.size()) - collection.GetCaseCount(), 0);
        vl_CAttributeReference ref;
        collection.AddAttribute(ref, name, 0);
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i])
                collection.SetNumber(static_cast<int32_t>(i), ref, *values[i]);
    }
    static std::vector<std::string> Names(const vl_CCaseDataNode& node)
    {
        std::vector<std::string> names;
        const auto attributes = node.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (attributes->First(ref); !attributes->IsDone(); attributes->Next(ref))
            if (!ref.IsEligibleAttribute())
                names.emplace_back(ref.GetAttribute()->GetName());
        return names;
    }
    // The (group, value) texts of the stacked cases, read through the first two plain
    // attributes.
    static Cases Stacked(const vl_CCaseDataNode& node)
    {
        const std::vector<std::string> names = Names(node);
        Cases cases;
        if (names.size() < 2)
            return cases;
        vl_CAttributeReference group, value;
        node.FindAttribute(names[0], group, false);
        node.FindAttribute(names[1], value, false);
        for (int32_t i = 0; i < node.GetCaseCount(); ++i) {
            vl_CDataElement g, v;
            node.GetValue(i, group, g, kUnitModeAsStored);
            node.GetValue(i, value, v, kUnitModeAsStored);
            qel_CString gText, vText;
            g.GetText(gText);
            v.GetText(vText);
            cases.emplace_back(gText, vText);
        }
        return cases;
    }

    vl_CStringListsScope texts{{519, 580, 1026}, {vl_CStackAttributesOrigin::kStackingFailedText}};
    vl_CCollection source;
    vl_CCollection stacked;
};

} // namespace

// Rows: the source's columns and the stacked cases expected. Covers the plain example (A's
// values first, in case order, then B's), an empty value skipped, a column with only empty
// values, a source without cases and a single attribute.
TEST_F(VlStackAttributesOrigin, StacksEachAttributeInTurnSkippingEmptyValues)
{
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, Column>> columns;
        Cases expected;
    };
    const Row rows[] = {
        {"A and B of three cases",
         {{"A", {1, 2, 3}}, {"B", {4, 5, 6}}},
         {{"A", "1"}, {"A", "2"}, {"A", "3"}, {"B", "4"}, {"B", "5"}, {"B", "6"}}},
        {"one empty B value",
         {{"A", {1, 2, 3}}, {"B", {4, std::nullopt, 6}}},
         {{"A", "1"}, {"A", "2"}, {"A", "3"}, {"B", "4"}, {"B", "6"}}},
        {"an empty column",
         {{"A", {std::nullopt, std::nullopt}}, {"B", {7, 8}}},
         {{"B", "7"}, {"B", "8"}}},
        {"no cases", {{"A", {}}, {"B", {}}}, {}},
        {"one attribute", {{"Height", {1.5}}}, {{"Height", "1.5"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection wide;
        for (const auto& [name, values] : row.columns)
            AddColumn(wide, name, values);
        vl_CCollection long_;
        vl_CStackAttributesOrigin origin(&long_, &wide);
        ASSERT_TRUE(origin.Stack(&wide, long_, "Group", "Value"));
        EXPECT_EQ(Stacked(long_), row.expected);
        // Without stacked cases the collection gets no attributes either.
        const std::vector<std::string> names =
            row.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{"Group", "Value"};
        EXPECT_EQ(Names(long_), names);
    }
}

// Rows: the names typed, the attributes the stacked collection already has, and the
// names the group and value attributes get. Covers the defaults, names equal but for
// letter case, a space, names cleared (the collection's current ones, or the defaults
// when it has none) and one name cleared.
TEST_F(VlStackAttributesOrigin, ChoosesLegalDistinctNames)
{
    struct Row {
        const char* name;
        const char* group;
        const char* value;
        std::vector<const char*> existing;
        const char* expectedGroup;
        const char* expectedValue;
    };
    const Row rows[] = {
        {"defaults", "Group", "Value", {}, "Group", "Value"},
        {"equal but for case", "Size", "size", {}, "Size", "size_"},
        {"the same name", "x", "x", {}, "x", "x_"},
        {"a space", "my group", "the value", {}, "my_group", "the_value"},
        {"both cleared, new collection", "", "", {}, "Group", "Value"},
        {"both cleared, stacked before", "", "", {"Kind", "Amount"}, "Kind", "Amount"},
        {"value cleared", "Kind", "", {"Kind", "Amount"}, "Kind", "Amount"},
        {"cleared, one attribute", "", "", {"Kind"}, "Kind", "Value"},
    };
    AddColumn(source, "A", {1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection long_;
        for (const char* name : row.existing) {
            vl_CAttributeReference ref;
            long_.AddAttribute(ref, name, 0);
        }
        vl_CStackAttributesOrigin origin(&long_, &source);
        origin.Stack(&source, long_, row.group, row.value);
        vl_CAttributeReference group, value;
        ASSERT_TRUE(long_.FindAttribute(row.expectedGroup, group, false));
        ASSERT_TRUE(long_.FindAttribute(row.expectedValue, value, false));
        ASSERT_EQ(long_.GetCaseCount(), 1);
        vl_CDataElement g;
        long_.GetValue(0, group, g, kUnitModeAsStored);
        qel_CString text;
        g.GetText(text);
        EXPECT_EQ(text, "A");
        EXPECT_EQ(long_.GetNumber(0, value), 1);
    }
}

// The stored names stay as typed; only the stacking's copies are made legal.
TEST_F(VlStackAttributesOrigin, KeepsTheTypedNames)
{
    AddColumn(source, "A", {1});
    vl_CStackAttributesOrigin origin(&stacked, &source);
    EXPECT_EQ(origin.GetGroupName(), "Group");
    EXPECT_EQ(origin.GetValueName(), "Value");
    origin.SetGroupName("my kind");
    origin.SetValueName("MY_KIND");
    origin.Regenerate(0, 0, true);
    EXPECT_EQ(Names(stacked), (std::vector<std::string>{"my_kind", "MY_KIND_"}));
    EXPECT_EQ(origin.GetGroupName(), "my kind");
    EXPECT_EQ(origin.GetValueName(), "MY_KIND");
}

// The stacked collection follows its source: a new case, a changed value and a removed
// source each stack again; attributes the user added to the stack stay. Each stacking is
// one change batch that ends with 'Tvch'.
TEST_F(VlStackAttributesOrigin, StacksAgainWhenTheSourceChanges)
{
    AddColumn(source, "A", {1, 2});
    AddColumn(source, "B", {3, 4});
    vl_CStackAttributesOrigin origin(&stacked, &source);
    origin.Regenerate(0, 0, true);
    ASSERT_EQ(stacked.GetCaseCount(), 4);
    vl_CAttributeReference note;
    stacked.AddAttribute(note, "Note", 0);

    vl_CNotificationRecorder recorder(&stacked, {"NSbg", "NSen", "Tvch"});
    vl_CAttributeReference a;
    source.FindAttribute("A", a, false);
    source.SetNumber(0, a, 10);
    EXPECT_EQ(Stacked(stacked), (Cases{{"A", "10"}, {"A", "2"}, {"B", "3"}, {"B", "4"}}));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"NSbg", "Tvch", "NSen"}));

    source.InsertCases(2, 1, 0);
    source.SetNumber(2, a, 5);
    EXPECT_EQ(Stacked(stacked), (Cases{{"A", "10"}, {"A", "2"}, {"A", "5"}, {"B", "3"}, {"B", "4"}}));
    EXPECT_EQ(Names(stacked), (std::vector<std::string>{"Group", "Value", "Note"}));

    origin.SetSource(nullptr);
    origin.Regenerate(0, 0, true);
    EXPECT_EQ(stacked.GetCaseCount(), 0) << "without a source the stack is empty";
}

// Standard attributes and attributes with sub-attributes are not stacked.
TEST_F(VlStackAttributesOrigin, SkipsStandardAndCompositeAttributes)
{
    AddColumn(source, "A", {1});
    vl_CAttributeReference builtIn;
    source.AddAttribute(builtIn, "Built", vl_CAttribute::kStandard);
    source.SetNumber(0, builtIn, 9);
    auto composite = source.GetCases().NewCompositeAttribute();
    composite->SetName("Parts");
    auto part = source.GetCases().NewCaseAttribute();
    part->SetName("p1");
    composite->GetSubAttributes()->Append(std::move(part));
    source.GetCases().GetAttributeList()->Append(std::move(composite));
    AddColumn(source, "C", {2});
    vl_CStackAttributesOrigin origin(&stacked, &source);
    origin.Regenerate(0, 0, true);
    EXPECT_EQ(Stacked(stacked), (Cases{{"A", "1"}, {"C", "2"}}));
}

// A locked stack keeps its cases however the source changes.
TEST_F(VlStackAttributesOrigin, LeavesALockedCollectionAlone)
{
    AddColumn(source, "A", {1, 2});
    vl_CStackAttributesOrigin origin(&stacked, &source);
    origin.Regenerate(0, 0, true);
    stacked.SetLockFlags(vl_CCaseDataNode::kLockValues);
    source.InsertCases(0, 3, 0);
    origin.Regenerate(0, 0, true);
    EXPECT_EQ(stacked.GetCaseCount(), 2);
}

// A stacking that fails part way tells the user and keeps the cases made before the
// failure; the program goes on.
TEST_F(VlStackAttributesOrigin, ReportsAFailedStackingAndKeepsWhatWasDone)
{
    CFailingCollection failing;
    AddColumn(failing, "A", {1, 2});
    AddColumn(failing, "B", {3, 4});
    vl_CStackAttributesOrigin origin(&stacked, &failing);
    origin.Regenerate(0, 0, true);
    ASSERT_EQ(stacked.GetCaseCount(), 4);

    failing.failing = "B";
    CAlertRecorder alerts;
    origin.Regenerate(0, 0, true);
    EXPECT_EQ(alerts.alerts, (std::vector<std::string>{"note: An unknown error occurred while stacking the data."}));
    EXPECT_EQ(stacked.GetCaseCount(), 0) << "the old cases were deleted before the failure";
    QEL_EXPECT_THROW_MSG(origin.Stack(&failing, stacked, "Group", "Value"), qel_XMemoryError,
                             "no room for the value");
}

// Titles: "Stacked <source>" as the collection's name, "Stack" as the panel's.
TEST_F(VlStackAttributesOrigin, NamesTheCollectionAfterItsSource)
{
    source.SetName("Heights");
    vl_CStackAttributesOrigin origin(&stacked, &source);
    qel_CString name, panel;
    EXPECT_TRUE(origin.GetDefaultCollectionName(name));
    EXPECT_EQ(name, "Stacked Heights");
    EXPECT_EQ(origin.GetPanelCount(), 1);
    origin.GetPanelTitle(0, panel);
    EXPECT_EQ(panel, "Stack");
    EXPECT_EQ(origin.GetItemCount(), 1);
}

// The origin through the origin archiver: its class id, then the layers 'ClOr' (replace
// flag), 'DrCO' (the empty source reference; the content keeps the real one) and 'SAOr'
// (group name, value name).
TEST_F(VlStackAttributesOrigin, WritesTheGoldenRecord)
{
    vl_CStackAttributesOrigin origin(&stacked, &source);
    origin.SetGroupName("Kind");
    origin.SetValueName("Amount");
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    vl_CCollectionOriginArchiver::Instance().WriteObject(out, origin);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(bytes, qel_HexBytes("'SAOr'"                                       // archiver: class id
                                  "0000 0003 'ClOr' 0001 'DrCO' 0012 'SAOr' 000C" // layer table
                                  "01"                                            // 'ClOr': replaces cases
                                  "0000 0001 'CmRf' 0008 00000000 00000000"       // 'DrCO': empty reference
                                  "04 'Kind' 06 'Amount'"));                      // 'SAOr': the names
    EXPECT_EQ(vl_CCollectionOriginArchiver::Instance().GetObjectSize(origin), static_cast<int32_t>(bytes.size()));

    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CStackAttributesOrigin back(nullptr, nullptr);
        const qel_Bytes object(bytes.begin() + 4, bytes.end());
        EXPECT_EQ(qel_ReadObject(back, object, variant), static_cast<int32_t>(object.size()));
        EXPECT_EQ(back.GetGroupName(), "Kind");
        EXPECT_EQ(back.GetValueName(), "Amount");
    }
}

// Empty stored names keep the defaults.
TEST_F(VlStackAttributesOrigin, ReadsEmptyNamesAsTheDefaults)
{
    const qel_Bytes object = qel_HexBytes("0000 0003 'ClOr' 0001 'DrCO' 0012 'SAOr' 0002 00"
                                          "0000 0001 'CmRf' 0008 00000000 00000000 00 00");
    vl_CStackAttributesOrigin back(nullptr, nullptr);
    back.SetGroupName("Old");
    qel_ReadObject(back, object);
    EXPECT_EQ(back.GetGroupName(), "Old");
    EXPECT_EQ(back.GetValueName(), "Value");
    EXPECT_FALSE(back.GetReplaceExistingCases());
}

// The object cut at every length throws and leaves the names as they were: the stream's
// underflow (which carries no text) within the first two bytes, the format error of the
// layered object after them.
TEST_F(VlStackAttributesOrigin, RejectsTheRecordCutAtEveryLength)
{
    vl_CStackAttributesOrigin origin(&stacked, &source);
    origin.SetGroupName("Kind");
    origin.SetValueName("Amount");
    const qel_Bytes bytes = qel_WrittenBytes(origin);
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        vl_CStackAttributesOrigin back(nullptr, nullptr);
        if (n < 2)
            EXPECT_THROW(qel_ReadObject(back, cut), qel_XUnderflowError);
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(back, cut), qel_XFormatError, "qel_MStreamable: ");
        EXPECT_EQ(back.GetGroupName(), "Group");
        EXPECT_EQ(back.GetValueName(), "Value");
    }
}

// An 'SAOr' layer whose length claims fewer bytes than its names hold: the read stops at
// the layer's end with the format error, and the names keep their defaults.
TEST_F(VlStackAttributesOrigin, RejectsANameRunningPastItsLayer)
{
    const qel_Bytes object = qel_HexBytes("0000 0003 'ClOr' 0001 'DrCO' 0012 'SAOr' 0008 01"
                                          "0000 0001 'CmRf' 0008 00000000 00000000"
                                          "04 'Kind' 06 'Am'"); // the value name is cut by the layer
    vl_CStackAttributesOrigin back(nullptr, nullptr);
    QEL_EXPECT_THROW_MSG(qel_ReadObject(back, object), qel_XFormatError,
                         "qel_CString: string length: 6 bytes claimed at byte 47, but only 2 bytes remain");
    EXPECT_EQ(back.GetGroupName(), "Group");
    EXPECT_EQ(back.GetValueName(), "Value");
}
