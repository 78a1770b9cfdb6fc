// The test model over a real collection and test node: the empty test of each kind, the
// switch that keeps assigned attributes, assignment and removal, pruning of attributes
// that left the collection, the selection, the verbose choice and the 'STmd' layer.
#include "vl_CStatModel.h"

#include "qel_CMenu.h"
#include "qel_CTableControlText.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAppPreferences.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CStatSharedModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestArchiver.h"
#include "vl_CStatTestNode.h"
#include "vl_CStatTestRegistry.h"
#include "vl_NotificationRecorder.h"
#include "vl_StatModelFixture.h"

#include "../graph/vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

using VlStatModel = vl_CStatModelFixture;
using Log = std::vector<std::string>;

// The text is looked up from the index that the current test reports, so it follows the test
// object and not the name last asked for. That matters because SwitchTestByName silently ignores a
// name it can't use: callers compare this text right after a switch to know that the switch
// happened.
std::string MenuNameOf(const vl_CStatModel& model)
{
    return vl_CStatTestRegistry::GetMenuName(model.GetTest().GetMenuNameIndex());
}

// The reference starts out null and GetFirstInRole fills it in. For a role that holds nothing the
// name comes out as "", which the removal and pruning tests compare against.
std::string FirstInRole(const vl_CStatModel& model, int32_t role)
{
    vl_CAttributeReference first;
    model.GetFirstInRole(role, first);
    return first.GetName();
}

// The bytes are copied out because the sink ends with this function. The layer tests use the
// result in two ways: as the expected bytes of a nested test, and for its length when working out
// where a layer may be cut.
qel_Bytes Archived(const vl_CStatTest& test)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    vl_CStatTestArchiver::Instance().Write(stream, test);
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

} // namespace

// One model per kind is made over the same node, one after the other. The checks cover both
// directions: what the model says about its test, and what the node takes from the model, namely
// its name and its operand list.
TEST_F(VlStatModel, StartsWithTheEmptyTestOfItsKind)
{
    struct SRow {
        int32_t kind;
        const char* classID;
        const char* menuName;
        const char* nodeName;
    };
    const SRow rows[] = {
        {kStatEstimate, "EsNl", "Empty Estimate", "Estimate of Heights"},
        {kStatHypothesisTest, "TsNl", "Empty Test", "Test of Heights"},
        {kStatLinearModel, "SMNl", "Empty Model", "Model of Heights"},
    };
    // The model of a row is destroyed at the end of its pass, before the next one is made. After
    // the last pass no model is left, which is the state that the check behind the loop needs.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.classID);
        std::unique_ptr<vl_CStatModel> model = MakeModel(row.kind);
        EXPECT_EQ(model->GetKind(), row.kind);
        EXPECT_EQ(qel_FourCharText(model->GetTest().GetClassID()), row.classID);
        EXPECT_EQ(MenuNameOf(*model), row.menuName);
        qel_CString name;
        node.GetName(name);
        EXPECT_EQ(name, row.nodeName);
        // The cast turns the fixture's collection into the base pointer that the model returns, so
        // that both sides compare as the same type.
        EXPECT_EQ(model->GetSourceNode(), static_cast<vl_CCaseDataNode*>(&collection));
        // This compares addresses, not contents: the node has to point at the list inside the
        // model's current test. A node still pointing there after the model is destroyed would
        // dangle.
        EXPECT_EQ(node.GetOperandList(), &model->GetTest().GetOperandList());
    }
    // The node no longer borrows the operands of a model that is gone.
    EXPECT_EQ(node.GetOperandList(), nullptr);
}

TEST_F(VlStatModel, KeepsTheAssignedAttributesAcrossASwitch)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    model->SwitchTestByName("Test Mean");
    ASSERT_EQ(MenuNameOf(*model), "Test Mean");
    model->AssignAttribute(0, height, -1, -1, 0);
    EXPECT_EQ(FirstInRole(*model, 0), "height");
    EXPECT_TRUE(model->GetTest().HasAttribute(0, 0));

    // The names lead away from "Test Mean" and back to it, so the attribute has to survive two
    // switches. The loop also leaves "Test Mean" current, which the no-change checks below start
    // from.
    for (const char* name : {"Compare Means", "Test Mean"}) {
        SCOPED_TRACE(name);
        model->SwitchTestByName(name);
        EXPECT_EQ(MenuNameOf(*model), name);
        EXPECT_EQ(FirstInRole(*model, 0), "height");
        EXPECT_TRUE(model->GetTest().HasAttribute(0, 0));
    }

    // The current test's own name, and a name of no test of the kind, change nothing.
    vl_CNotificationRecorder heard(model.get(), {"STtc", "STsc"});
    // The address is kept because a name check alone would not notice a test that was replaced by
    // a new one of the same class. "Estimate Mean" is a real name, but of an estimate, and this
    // model holds hypothesis tests.
    const vl_CStatTest* before = &model->GetTest();
    model->SwitchTestByName("Test Mean");
    model->SwitchTestByName("Estimate Mean");
    model->SwitchTestByName("No Such Test");
    EXPECT_EQ(&model->GetTest(), before);
    EXPECT_TRUE(heard.log.empty());
}

// Role 0 of "Test Mean" holds one attribute. Assigning height and then weight leaves weight at
// position 0, and looking for height gives -1, so the second assignment replaced the first and did
// not append to it.
TEST_F(VlStatModel, ReplacesTheAttributeOfARoleThatTakesOne)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    model->SwitchTestByName("Test Mean");
    // Created after the switch, so that notifications from the switch are not counted among those
    // of the two assignments.
    vl_CNotificationRecorder heard(model.get(), {"STsc"});
    model->AssignAttribute(0, height, -1, -1, 0);
    model->AssignAttribute(0, weight, -1, -1, 0);
    EXPECT_EQ(FirstInRole(*model, 0), "weight");
    EXPECT_EQ(model->FindInRole(0, height), -1);
    EXPECT_EQ(model->FindInRole(0, weight), 0);
    // Each assignment tells (the test's own state changes come through as well).
    EXPECT_GE(std::count(heard.log.begin(), heard.log.end(), "STsc"), 2);
    qel_CString names;
    model->GetRoleAttributeNames(0, names);
    EXPECT_EQ(names, "weight");

    model->RemoveAttribute(0, weight);
    EXPECT_EQ(FirstInRole(*model, 0), "");
    EXPECT_FALSE(model->GetTest().HasAttribute(0, 0));
    // An empty role reads differently through the two calls: the joined names give the word
    // "unassigned", while the first reference has an empty name.
    model->GetRoleAttributeNames(0, names);
    EXPECT_EQ(names, "unassigned");
    // Removing what the role does not hold changes nothing.
    heard.Clear();
    // Height was pushed out when weight was assigned, and weight has just been removed, so the
    // role is empty here. The log was cleared first, since the removal of weight may have left
    // entries in it.
    model->RemoveAttribute(0, height);
    EXPECT_TRUE(heard.log.empty());
}

// The attribute is removed from the collection and not through the model, so the model has to find
// out by itself, warn, and then clean up three places: the role's references, the test's attribute
// and the selection.
TEST_F(VlStatModel, DropsAnAttributeThatLeftTheCollection)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    model->SwitchTestByName("Test Mean");
    model->AssignAttribute(0, height, -1, -1, 0);
    // Selecting the role puts its attribute into the selection, giving a count of 1. Without this
    // the count of 0 at the end would prove nothing.
    model->SelectRole(0);
    ASSERT_EQ(model->GetSelectionCount(), 1);
    // Warned while the role still holds it, so that the step that removed it can give it
    // back on undo.
    std::string heldAtWarning;
    // The callback looks into the model while the notification is being delivered, which is the
    // one moment when the role's content before the pruning can be seen. It writes to
    // heldAtWarning by reference, so that string is declared ahead of the recorder and outlives
    // it.
    vl_CNotificationRecorder heard(model.get(), {"STar"}, [&](const qel_CNotification&) {
        heldAtWarning = FirstInRole(*model, 0);
        return std::string();
    });
    collection.RemoveAttribute(height);
    EXPECT_EQ(heard.log, Log{"STar"});
    EXPECT_EQ(heldAtWarning, "height");
    EXPECT_EQ(FirstInRole(*model, 0), "");
    EXPECT_FALSE(model->GetTest().HasAttribute(0, 0));
    EXPECT_EQ(model->GetSelectionCount(), 0);
}

// Selection works on two levels, the role and the references within it. The steps go from nothing
// selected, to a role with its attribute, to a role without it, and back to nothing, and compare
// the calls that depend on one level or the other.
TEST_F(VlStatModel, SelectsARoleWithItsAttributes)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    model->SwitchTestByName("Compare Means");
    model->AssignAttribute(0, height, -1, -1, 0);
    model->AssignAttribute(1, weight, -1, -1, 0);
    vl_CNotificationRecorder heard(model.get(), {"STac"});
    EXPECT_EQ(model->GetRemovableCount(), 0);
    vl_CAttributeReference selected;
    // With no role selected the reference comes back null, so a caller has to test IsNull before
    // using it.
    model->GetSelectedReference(0, selected);
    EXPECT_TRUE(selected.IsNull());
    EXPECT_FALSE(model->HasSelectableReference());

    model->SelectRole(1);
    EXPECT_FALSE(heard.log.empty());
    EXPECT_EQ(model->GetSelectedRole(), 1);
    EXPECT_EQ(model->GetSelectionCount(), 1);
    model->GetSelectedReference(0, selected);
    EXPECT_EQ(selected.GetName(), "weight");
    EXPECT_EQ(model->GetRemovableCount(), 1);

    // With the role selected but its attribute taken out of the selection, the role's
    // first attribute still stands for it.
    model->GetSharedModel().SelectReference(1, weight, false);
    EXPECT_EQ(model->GetSelectionCount(), 0);
    model->GetSelectedReference(0, selected);
    EXPECT_EQ(selected.GetName(), "weight");
    EXPECT_TRUE(model->HasSelectableReference());
    EXPECT_EQ(model->GetRemovableCount(), 0);
    model->ClearSelection();
    EXPECT_EQ(model->GetSelectedRole(), -1);
}

TEST_F(VlStatModel, TogglesVerboseForItsTest)
{
    vl_CAppPreferences& preferences = GetAppPreferences();
    // The preference is shared by the whole program, so its value is kept here and put back at the
    // end. The checks in between are EXPECTs, which do not leave the function, so a failing one
    // does not skip the restoring line.
    const bool saved = preferences.GetNewStatObjectsVerbose();
    for (const bool verbose : {true, false}) {
        SCOPED_TRACE(verbose);
        preferences.SetNewStatObjectsVerbose(verbose);
        // The preference must be set before the model is made, because a new model takes its
        // verbose state from it.
        std::unique_ptr<vl_CStatModel> model = MakeModel(kStatLinearModel);
        EXPECT_EQ(model->IsVerbose(), verbose);
        EXPECT_EQ(model->GetTest().IsVerbose(), verbose);
        vl_CNotificationRecorder heard(model.get(), {"STvc"});
        model->ToggleVerbose();
        EXPECT_EQ(model->IsVerbose(), !verbose);
        EXPECT_EQ(model->GetTest().IsVerbose(), !verbose);
        EXPECT_EQ(heard.log, Log{"STvc"});
        // Compares which text object is returned. The toggle has already happened: a model that
        // started verbose now shows the terse text, and one that started terse shows the verbose
        // text.
        EXPECT_EQ(&model->GetResultText(),
                  verbose ? &model->GetTest().GetTerseText() : &model->GetTest().GetVerboseText());
    }
    preferences.SetNewStatObjectsVerbose(saved);
}

// The expected layer is put together by hand: a four-byte zero count, an empty estimate, the
// verbose byte, FF, 01, the empty model and the kind. The estimate leads even though the model is
// of another kind, so a reader has to go on to the second test to get the real one.
TEST_F(VlStatModel, WritesAnEmptyModelBehindAnEmptyEstimate)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatLinearModel);
    const vl_CStatTestRegistry& registry = vl_CStatTestRegistry::Instance();
    // An index of -1 asks the registry for the empty test of the kind, the same one a new model
    // starts with.
    const qel_Bytes lead = Archived(*registry.MakeTest(kStatEstimate, -1, nullptr));
    const qel_Bytes current = Archived(*registry.MakeTest(kStatLinearModel, -1, nullptr));
    qel_Bytes expected = qel_HexBytes("00000000");  // no role references
    expected.insert(expected.end(), lead.begin(), lead.end());
    // The verbose byte is taken from the model because it depends on the preference in force when
    // the model was made.
    const qel_Bytes middle = qel_HexBytes(std::string(model->IsVerbose() ? "01" : "00") +
                                          " FF"    // no further references: compact -1
                                          " 01");  // the current test follows
    expected.insert(expected.end(), middle.begin(), middle.end());
    expected.insert(expected.end(), current.begin(), current.end());
    expected.push_back(0x02);  // kind 2 as a compact integer
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    model->WriteLayer(stream);
    EXPECT_EQ(qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end()), expected);
    EXPECT_EQ(model->GetLayerSize(), static_cast<int32_t>(expected.size()));

    // Made as an estimate on purpose of contrast: the linear model kind found after reading can
    // then only have come from the bytes.
    vl_CStatModel read(nullptr, kStatEstimate);
    qel_ReadObject(read, qel_WrittenBytes(*model));
    EXPECT_EQ(read.GetKind(), kStatLinearModel);
    EXPECT_EQ(read.GetTest().GetClassID(), qel_FourChar("SMNl"));
}

TEST_F(VlStatModel, ReadsBackTheTestAndItsAttributes)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    model->SwitchTestByName("Compare Means");
    model->AssignAttribute(0, height, -1, -1, 0);
    model->AssignAttribute(1, weight, -1, -1, 0);
    const qel_Bytes bytes = qel_WrittenBytes(*model);
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        // The model is made without a node. Its references can be read by name right away, while
        // the test's own attributes are checked after SetTestNode has connected it to a node.
        vl_CStatModel read(nullptr, kStatHypothesisTest);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(MenuNameOf(read), "Compare Means");
        EXPECT_EQ(FirstInRole(read, 0), "height");
        EXPECT_EQ(FirstInRole(read, 1), "weight");
        read.SetTestNode(&node);
        EXPECT_TRUE(read.GetTest().HasAttribute(0, 0));
        EXPECT_TRUE(read.GetTest().HasAttribute(1, 0));
        // Disconnects the model from the fixture's node before the model is destroyed at the end
        // of the pass, so that the next variant starts with a free node.
        read.SetTestNode(nullptr);
    }
}

TEST_F(VlStatModel, ReadsLayersCutShort)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatLinearModel);
    const qel_Bytes bytes = qel_WrittenBytes(*model);
    // An older layer ends after the verbose byte: 4 + the lead test + 1.
    const size_t older = 4 + Archived(*vl_CStatTestRegistry::Instance().MakeTest(kStatEstimate, -1, nullptr)).size() + 1;
    // Only the kind is missing once the layer is one byte short.
    const size_t withoutKind = static_cast<size_t>(model->GetLayerSize()) - 1;
    // The factory makes a linear model, whose test is "SMNl", so an early cut that leaves the
    // object untouched can be told from one that has already taken over the leading "EsNl".
    vl_ExpectShortLayersHandled(
        bytes, "STmd", [] { return std::make_unique<vl_CStatModel>(nullptr, kStatLinearModel); },
        [older, withoutKind](qel_MStreamable& object, size_t length) {
            auto& read = dynamic_cast<vl_CStatModel&>(object);
            // Cut before the verbose byte, the model stays as it was made; from it on, the
            // empty estimate that leads stands until the empty model behind it is whole.
            const bool lead = length >= older && length < withoutKind;
            EXPECT_EQ(read.GetTest().GetClassID(), qel_FourChar(lead ? "EsNl" : "SMNl"));
            // The model's kind has to agree with the test it ended up with, also when the cut left
            // an estimate in an object that was made as a linear model.
            EXPECT_EQ(read.GetKind(), read.GetTest().GetKind());
        });
}

TEST_F(VlStatModel, LabelsEachRoleAsItsTestNamesIt)
{
    // Rows: the empty test (the base's words), tests of one and two roles of each kind.
    struct SRow {
        int32_t kind;
        const char* test;
        int32_t role;
        const char* label;
        const char* hint;
    };
    const SRow rows[] = {
        {kStatHypothesisTest, "Empty Test", 0, "Attribute: ", "numeric"},
        {kStatHypothesisTest, "Test Mean", 0, "Attribute", "numeric"},
        {kStatHypothesisTest, "Compare Means", 0, "First attribute", "numeric"},
        {kStatHypothesisTest, "Compare Means", 1, "Second attribute", "numeric or categorical"},
        {kStatEstimate, "Estimate Mean", 0, "Attribute", "numeric"},
        {kStatEstimate, "Difference of Means", 1, "Second attribute", "numeric or categorical"},
        {kStatLinearModel, "Simple Regression", 0, "Predictor attribute", "numeric"},
        {kStatLinearModel, "Simple Regression", 1, "Response attribute", "numeric"},
    };
    // The assertion on the menu name guards the rest of the row: after a switch that did not take,
    // the labels would be those of the empty test. In the first row the switch names the test
    // already current and changes nothing.
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.test) + " " + std::to_string(row.role));
        std::unique_ptr<vl_CStatModel> model = MakeModel(row.kind);
        model->SwitchTestByName(row.test);
        ASSERT_EQ(MenuNameOf(*model), row.test);
        qel_CString text;
        model->GetRoleLabel(row.role, text);
        EXPECT_EQ(text, row.label);
        model->GetRoleHint(row.role, text);
        EXPECT_EQ(text, row.hint);
        model->GetRoleAttributeNames(row.role, text);
        EXPECT_EQ(text, "unassigned");
    }
}

TEST_F(VlStatModel, OffersItsItemsAndTheTestsInTheObjectMenu)
{
    // Rows: a hypothesis test adds its distribution item; an estimate adds nothing.
    struct SRow {
        int32_t kind;
        const char* test;
        std::vector<std::pair<std::string, int32_t>> items;
    };
    // Pairs of item text and command number, in menu order. A separator is written as an empty
    // text with command 0, so its position is compared as well.
    const std::vector<std::pair<std::string, int32_t>> common = {
        {"Verbose", 10985}, {"Remove Attribute", 10986}, {"Collect Results As Measures", 10987}};
    std::vector<std::pair<std::string, int32_t>> withDistribution = common;
    withDistribution.emplace_back("", 0);
    withDistribution.emplace_back("Show Test Statistic Distribution", 10984);
    const SRow rows[] = {
        {kStatHypothesisTest, "Test Mean", withDistribution},
        {kStatEstimate, "Estimate Mean", common},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.test);
        std::unique_ptr<vl_CStatModel> model = MakeModel(row.kind);
        model->SwitchTestByName(row.test);
        // The menu starts without items, so the entries found afterwards are those the model
        // added.
        qel_CMenu menu(3584, "&Test");
        model->AddMenuItems(menu);
        std::vector<std::pair<std::string, int32_t>> items;
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            if (menu.IsSeparator(i)) {
                items.emplace_back("", 0);
                continue;
            }
            qel_CString text;
            menu.GetItemText(i, text);
            items.emplace_back(text, menu.GetItemCommand(i));
        }
        EXPECT_EQ(items, row.items);
    }
}

// The removal goes straight to the test and names both role and attribute. Weight sits in role 1,
// so asking role 0 to drop it must leave height alone; asking role 1 empties that role and still
// leaves role 0 as it was.
TEST_F(VlStatModel, LetsTheTestDropAnAttributeByReference)
{
    std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
    model->SwitchTestByName("Compare Means");
    model->AssignAttribute(0, height, -1, -1, 0);
    model->AssignAttribute(1, weight, -1, -1, 0);
    vl_CStatTest& test = model->GetTest();
    test.RemoveAttributeReference(0, weight);
    EXPECT_TRUE(test.HasAttribute(0, 0));
    test.RemoveAttributeReference(1, weight);
    EXPECT_FALSE(test.HasAttribute(1, 0));
    EXPECT_TRUE(test.HasAttribute(0, 0));
}

// A value typed into the tested attribute reaches the test once, through its node, and
// every object on the way (the node, the model and what they tell) hears it once too.
TEST_F(VlStatModel, OneTypedValueReachesTheTestOnce)
{
    struct SRow {
        int32_t kind;
        const char* test;
    };
    const SRow rows[] = {
        {kStatHypothesisTest, "Test Mean"},
        {kStatHypothesisTest, "Compare Means"},
        {kStatEstimate, "Estimate Mean"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.test);
        std::unique_ptr<vl_CStatModel> model = MakeModel(row.kind);
        model->SwitchTestByName(row.test);
        ASSERT_EQ(MenuNameOf(*model), row.test);
        model->AssignAttribute(0, height, -1, -1, 0);
        ASSERT_TRUE(model->GetTest().HasAttribute(0, 0));

        // Counting starts after the switch and the assignment, both of which may notify too. What
        // is counted therefore stems from the one SetValue below.
        vl_CDeliveryCounter counter({kNotifyCaseValuesChanged});
        vl_CDataElement value;
        value.SetReal(200);
        collection.SetValue(1, height, value);
        EXPECT_EQ(counter.To(&model->GetTest()), 1) << "test";
        // The test might be reached once while some other object hears the change twice, for
        // example by listening to two senders that pass it on. Going through all recorded
        // receivers catches that, and the type name tells which one it was.
        for (const auto& [receiver, count] : counter.Receivers())
            EXPECT_EQ(count, 1) << typeid(*receiver).name();
    }
}
