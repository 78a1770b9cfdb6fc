// The operand thing: a list of operands seen as a thing whose attributes are the operands,
// what it passes on of the list and the node, and what happens when either goes away.
#include "vl_COperandThing.h"

#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CGlobalNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_ChainTestSupport.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_CThingNotification.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The iterator fills the reference itself, so First comes before the first IsDone check and a
// thing with no attributes gives an empty vector. The names are copied into strings that outlive
// the iterator.
std::vector<std::string> AttributeNames(const vl_COperandThing& thing)
{
    std::vector<std::string> names;
    std::unique_ptr<vl_CAttributeIterator> it = thing.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        names.emplace_back(ref.GetName());
    return names;
}

// Uses EXPECT rather than ASSERT because ASSERT needs a function returning void. A name that is
// not found fails the test, but the reference is still returned and the caller runs on.
vl_CAttributeReference Bound(const vl_COperandThing& thing, const char* name)
{
    vl_CAttributeReference ref;
    EXPECT_TRUE(thing.FindAttribute(name, ref, false)) << name;
    return ref;
}

// A borrowing list of three operands, two of them shown as attributes: "pValue" (priority
// 3), "df" (priority 2, hidden) and "mean" (priority 1). The list keeps them by decreasing
// priority.
class VlOperandThing : public ::testing::Test {
protected:
    vl_COperand pValue{"pValue", "pValue", 0.25, 3, true};
    vl_COperand df{"df", "df", 19.0, 2, false};
    vl_COperand mean{"sampleMean", "mean", 0.5, 1, true};
    // Declared after the operands, so it is destroyed before them. With false the list does not
    // delete what is added, which it must not do to members of the fixture.
    vl_COperandList list{false};
    void SetUp() override
    {
        for (vl_COperand* operand : {&pValue, &df, &mean})
            list.Add(*operand);
    }
};

} // namespace

TEST_F(VlOperandThing, ShowsTheMarkedOperandsFromTheLastToTheFirst)
{
    vl_COperandThing thing(&list, nullptr, nullptr);
    // The list holds pValue (3), df (2), mean (1). Walked from its end and without the hidden df,
    // that gives mean, then pValue.
    EXPECT_EQ(AttributeNames(thing), (std::vector<std::string>{"mean", "pValue"}));
    // The count is the list's, hidden operands included.
    EXPECT_EQ(thing.GetAttributeCount(), 3);
    const vl_CAttributeReference ref = Bound(thing, "mean");
    const auto* attribute = dynamic_cast<const vl_COperandThingAttribute*>(ref.GetAttribute());
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetOperand(), &mean);
    // The internal name is the operand's first constructor argument and differs here from the name
    // used for the lookup, so a mix-up of the two would show.
    EXPECT_EQ(attribute->GetInternalName(), "sampleMean");
    EXPECT_EQ(attribute->GetSortPriority(), 1);
    vl_CDataElement value;
    attribute->GetValue(value);
    EXPECT_DOUBLE_EQ(value.GetReal(), 0.5);
}

TEST_F(VlOperandThing, FindsOperandsByTheirExactName)
{
    vl_COperandThing thing(&list, nullptr, nullptr);
    // Rows: a shown operand, a hidden one (it exists, but has no attribute to bind), other
    // case, the internal name, an unknown name.
    struct SRow {
        const char* name;
        bool has;
        bool found;
    };
    const SRow rows[] = {
        {"mean", true, true},   {"df", true, false},          {"Mean", false, false},
        {"MEAN", false, false}, {"sampleMean", false, false}, {"nothing", false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(thing.HasAttribute(row.name), row.has);
        // A fresh reference for each row, so that a binding left from an earlier row cannot pass
        // for a result of this one.
        vl_CAttributeReference ref;
        EXPECT_EQ(thing.FindAttribute(row.name, ref, true), row.found);
        EXPECT_EQ(ref.IsBound(), row.found);
    }
}

TEST_F(VlOperandThing, ReadsAndWritesTheOperandsThroughTheirAttributes)
{
    vl_COperandThing thing(&list, nullptr, nullptr);
    // The recorder listens to the thing and not to the operand, so an entry in its log proves that
    // the thing passed the change on.
    vl_CNotificationRecorder heard(&thing, {"NVvc"});
    const vl_CAttributeReference ref = Bound(thing, "mean");
    EXPECT_DOUBLE_EQ(thing.GetNumber(ref), 0.5);
    thing.SetNumber(ref, 2.5);
    EXPECT_DOUBLE_EQ(mean.GetNumericValue(), 2.5);
    EXPECT_DOUBLE_EQ(thing.GetNumber(ref), 2.5);
    // The operand's change comes out of the thing, with the thing as sender.
    ASSERT_EQ(heard.log, std::vector<std::string>{"NVvc"});
    // Both sides are compared as pointers to the notifier base, since a base subobject can have
    // another address than the whole object.
    EXPECT_EQ(heard.senders[0], static_cast<qel_MNotifier*>(&thing));

    // A number-required operand refuses a text through the thing as it does itself.
    mean.SetNumberRequired(true);
    // Drops the entry of the SetNumber above, so the log below holds just what the refused text
    // causes.
    heard.Clear();
    vl_CDataElement text;
    text.SetString("abc");
    thing.SetValue(ref, text);
    EXPECT_DOUBLE_EQ(mean.GetNumericValue(), 2.5);
    // The refusal is announced too: the value stays 2.5, yet one value change is sent.
    EXPECT_EQ(heard.log, std::vector<std::string>{"NVvc"});
}

TEST_F(VlOperandThing, AnswersNothingForAnAttributeWithoutOperand)
{
    vl_COperandThing thing(&list, nullptr, nullptr);
    vl_CAttributeReference added;
    // The thing owns this attribute although no operand of the list stands behind it. Each query
    // below has to cope with a null operand.
    thing.AddAttribute(added, "stray", 0);
    ASSERT_TRUE(thing.OwnsAttribute(added));
    EXPECT_EQ(thing.FindOperandOf(added), nullptr);
    EXPECT_TRUE(std::isnan(thing.GetNumber(added)));
    // There is no operand to write to, so the call has to return without effect.
    thing.SetNumber(added, 4);
    EXPECT_FALSE(thing.AttributeHasFormula(added));
    EXPECT_FALSE(thing.CanEditValue(added));
    EXPECT_EQ(thing.GetAttributeFormula(added), nullptr);
    // An attribute added by hand comes after those built from the list.
    EXPECT_EQ(AttributeNames(thing), (std::vector<std::string>{"mean", "pValue", "stray"}));
    thing.RemoveAttribute(added);
    EXPECT_EQ(AttributeNames(thing), (std::vector<std::string>{"mean", "pValue"}));
    // A reference to an attribute of another owner names nothing here.
    vl_CAttributeReference unbound;
    EXPECT_FALSE(thing.OwnsAttribute(unbound));
    thing.RemoveAttribute(unbound);
    // The count is the list's three operands again; removing an unbound reference changed nothing.
    EXPECT_EQ(thing.GetAttributeCount(), 3);
}

TEST_F(VlOperandThing, RebuildsBeforeTheRenameReachesItsReceivers)
{
    vl_COperandThing thing(&list, nullptr, nullptr);
    std::vector<std::string> namesAtRename;
    // The callback runs while a notification is being delivered, so it captures the names as a
    // receiver would find them at that moment and not after the rename has finished.
    vl_CNotificationRecorder heard(&thing, {"Talc", "NVnc"}, [&](const qel_CNotification& n) {
        if (n.GetCode() == kNotifyNameChanged)
            namesAtRename = AttributeNames(thing);
        return std::string();
    });
    thing.RenameAttribute(Bound(thing, "mean"), "average");
    EXPECT_EQ(mean.GetName(), "average");
    // The order matters: the attribute list change goes out before the name change, so whoever
    // reacts to the new name by looking it up already finds "average".
    EXPECT_EQ(heard.log, (std::vector<std::string>{"Talc", "NVnc"}));
    EXPECT_EQ(namesAtRename, (std::vector<std::string>{"average", "pValue"}));
}

TEST_F(VlOperandThing, FollowsOperandsThatComeAndGo)
{
    vl_COperandThing thing(&list, nullptr, nullptr);
    vl_CNotificationRecorder heard(&thing, {"Talc"});
    {
        // Lives only in this block; its destructor takes it out of the list. Priority 5 puts it at
        // the front of the list and therefore last among the attributes.
        vl_COperand extra("", "extra", 1.0, 5, true);
        list.Add(extra);
        EXPECT_EQ(AttributeNames(thing), (std::vector<std::string>{"mean", "pValue", "extra"}));
        EXPECT_EQ(thing.GetAttributeCount(), 4);
    }
    // Destroyed, it left the list, and the thing lost its attribute.
    EXPECT_EQ(AttributeNames(thing), (std::vector<std::string>{"mean", "pValue"}));
    // One entry for the operand's arrival and one for its departure.
    EXPECT_EQ(heard.log, (std::vector<std::string>{"Talc", "Talc"}));
    // pValue itself lives on as a member of the fixture and only leaves the list. What remains is
    // df, which is hidden, and mean.
    list.Remove(pValue);
    EXPECT_EQ(AttributeNames(thing), std::vector<std::string>{"mean"});
}

TEST_F(VlOperandThing, ReplacesItsListOnlyWhenItDiffers)
{
    vl_COperandThing thing(&list, nullptr, nullptr);
    vl_CNotificationRecorder heard(&thing, {"Talc", "NVvc"});
    // Setting the list it already has must not rebuild anything, so receivers hear nothing.
    thing.SetOperandList(&list);
    EXPECT_TRUE(heard.log.empty());

    // Declared after the thing, so at the end of the test the list goes first and the thing has to
    // let go of it.
    vl_COperandList other(false);
    vl_COperand slope("", "slope", 2.0, 0, true);
    other.Add(slope);
    thing.SetOperandList(&other);
    // A replacement is announced once, not once for each attribute lost or gained.
    EXPECT_EQ(heard.log, std::vector<std::string>{"Talc"});
    EXPECT_EQ(AttributeNames(thing), std::vector<std::string>{"slope"});
    // The old list is no longer heard.
    heard.Clear();
    // mean is still in the old list and still announces its change there, so silence here shows
    // that the thing stopped listening to that list.
    mean.SetNumericValue(7);
    EXPECT_TRUE(heard.log.empty());
    slope.SetNumericValue(3);
    EXPECT_EQ(heard.log, std::vector<std::string>{"NVvc"});
}

TEST_F(VlOperandThing, ForgetsAListThatEnds)
{
    auto owned = std::make_unique<vl_COperandList>(true);
    // With true the list owns its operands, so this one has no delete of its own and ends with the
    // list.
    owned->Add(*new vl_COperand("", "intercept", 1.0, 0, true));
    vl_COperandThing thing(owned.get(), nullptr, nullptr);
    // Shows that the attribute was there beforehand; otherwise the empty result after the reset
    // would prove nothing.
    ASSERT_EQ(AttributeNames(thing), std::vector<std::string>{"intercept"});
    owned.reset();
    // Its attributes pointed at the operands that went with the list.
    EXPECT_EQ(thing.GetOperandList(), nullptr);
    EXPECT_TRUE(AttributeNames(thing).empty());
    EXPECT_EQ(thing.GetAttributeCount(), 0);
    EXPECT_FALSE(thing.HasAttribute("intercept"));
}

TEST_F(VlOperandThing, HandsFormulasToOperandsThatTakeThem)
{
    vl_CollectionTest::RegisterFunctions();
    vl_CFormula plain(std::make_unique<vl_CGlobalNamespace>());
    plain.TypeTextClassic("2*3");
    vl_CFormulaValue level("level", "level", plain);
    // level is a local in the fixture's list, which outlives it. The thing is declared later and
    // so is destroyed before level.
    list.Add(level);
    vl_COperandThing thing(&list, nullptr, nullptr);

    const vl_CAttributeReference levelRef = Bound(thing, "level");
    EXPECT_TRUE(thing.AllowsFormula(levelRef));
    EXPECT_TRUE(thing.AttributeHasFormula(levelRef));
    // An operand with a formula takes another formula but no typed value, as the formula
    // determines the value.
    EXPECT_FALSE(thing.CanEditValue(levelRef));
    EXPECT_TRUE(levelRef.GetAttribute()->HasFormula());
    // Compares pointers: the thing hands out the operand's own formula for editing, not a copy.
    EXPECT_EQ(thing.GetAttributeFormula(levelRef), level.GetFormulaForEditing());
    EXPECT_DOUBLE_EQ(thing.GetNumber(levelRef), 6);

    auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CGlobalNamespace>());
    formula->TypeTextClassic("10+1");
    // The formula is moved in and must not be used here afterwards. It replaces 2*3, so the
    // operand and the thing both go from 6 to 11.
    thing.SetAttributeFormula(levelRef, std::move(formula));
    EXPECT_DOUBLE_EQ(level.GetNumericValue(), 11);
    EXPECT_DOUBLE_EQ(thing.GetNumber(levelRef), 11);

    // A plain operand takes no formula and keeps its value.
    const vl_CAttributeReference meanRef = Bound(thing, "mean");
    EXPECT_FALSE(thing.AllowsFormula(meanRef));
    auto ignored = std::make_unique<vl_CFormula>(std::make_unique<vl_CGlobalNamespace>());
    ignored->TypeTextClassic("4");
    // Handed over by move even though it is refused; the value stays 0.5 instead of becoming 4.
    thing.SetAttributeFormula(meanRef, std::move(ignored));
    EXPECT_FALSE(thing.AttributeHasFormula(meanRef));
    EXPECT_DOUBLE_EQ(mean.GetNumericValue(), 0.5);
}

TEST_F(VlOperandThing, AnswersTheOperandsFlags)
{
    mean.SetMainValue(true);
    pValue.SetEditable(false);
    vl_COperandThing thing(&list, nullptr, nullptr);
    EXPECT_TRUE(thing.IsMainValue("mean"));
    EXPECT_FALSE(thing.IsMainValue("pValue"));
    // A name without an operand answers false instead of failing.
    EXPECT_FALSE(thing.IsMainValue("nothing"));
    EXPECT_TRUE(thing.IsAttributeEditable(Bound(thing, "mean")));
    EXPECT_TRUE(thing.CanEditValue(Bound(thing, "mean")));
    EXPECT_FALSE(thing.IsAttributeEditable(Bound(thing, "pValue")));
    // Without a formula, whether the value can be edited follows the operand's editable flag
    // alone.
    EXPECT_FALSE(thing.CanEditValue(Bound(thing, "pValue")));
}

TEST_F(VlOperandThing, MakesTheNamespaceOfItsNode)
{
    vl_CTestSource source({1, 2, 3});
    vl_COperandThing withNode(&list, nullptr, &source);
    vl_COperandThing withoutNode(&list, nullptr, nullptr);
    std::unique_ptr<vl_CNamespace> caseData = withNode.MakeNamespace();
    std::unique_ptr<vl_CNamespace> global = withoutNode.MakeNamespace();
    EXPECT_NE(dynamic_cast<vl_CCaseDataNamespace*>(caseData.get()), nullptr);
    ASSERT_NE(dynamic_cast<vl_CGlobalNamespace*>(global.get()), nullptr);
    // Checked besides the cast above, so that a case-data namespace could not pass for a plain
    // global one.
    EXPECT_EQ(dynamic_cast<vl_CCaseDataNamespace*>(global.get()), nullptr);

    // A rename on the node is passed on; once the node is replaced it is not.
    vl_CNotificationRecorder heard(&withNode, {"Tanc"});
    vl_CThingNotification renamed(kNotifyAttributeRenamed, source.x);
    source.Broadcast(renamed);
    EXPECT_EQ(heard.log, std::vector<std::string>{"Tanc"});
    withNode.SetCaseDataNode(nullptr);
    // The namespace is made from the node held at the time of the call, so dropping the node
    // changes the next one made.
    EXPECT_NE(dynamic_cast<vl_CGlobalNamespace*>(withNode.MakeNamespace().get()), nullptr);
    source.Broadcast(renamed);
    // Still the single entry of the first broadcast; the second, from the node just dropped, did
    // not arrive.
    EXPECT_EQ(heard.log, std::vector<std::string>{"Tanc"});
}

TEST_F(VlOperandThing, ForgetsANodeThatEnds)
{
    // Held on the heap so that the node can end while the thing still refers to it.
    auto source = std::make_unique<vl_CTestSource>(std::vector<double>{1, 2});
    vl_COperandThing thing(&list, nullptr, source.get());
    source.reset();
    EXPECT_EQ(thing.GetCaseDataNode(), nullptr);
    std::unique_ptr<vl_CNamespace> ns = thing.MakeNamespace();
    EXPECT_EQ(dynamic_cast<vl_CCaseDataNamespace*>(ns.get()), nullptr);
}
