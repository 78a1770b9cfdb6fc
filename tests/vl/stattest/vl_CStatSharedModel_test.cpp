// The attribute selection of a test object: which role is selected, which references of it,
// and when the selection tells its receivers.
#include "vl_CStatSharedModel.h"

#include "vl_CAttributeReference.h"
#include "vl_CComplexThing.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Bound references of the attributes of two things; the same name in both things gives
// two references to different attributes with equal names.
vl_CComplexThing gThings[2];

// Each name is added to its thing on first use and found there afterwards, so two calls with the
// same name and thing refer to the same attribute. The things are globals and outlive the fixture,
// so an attribute added in one test is still there in the next.
vl_CAttributeReference Named(const char* name, int32_t thing = 0)
{
    vl_CAttributeReference ref;
    if (!gThings[thing].FindAttribute(name, ref, false))
        gThings[thing].AddAttribute(ref, name, 0);
    return ref;
}

std::vector<std::string> Selected(const vl_CStatSharedModel& model)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < model.GetSelectedCount(); ++i)
        names.emplace_back(model.GetSelectedReference(i).GetName());
    return names;
}

class VlStatSharedModel : public ::testing::Test {
protected:
    vl_CStatSharedModel model;
    // The recorder is given the model's address, so it is declared after the model: members are
    // built in this order and destroyed in reverse.
    vl_CNotificationRecorder heard{&model, {"SMsc"}};
};

} // namespace

TEST_F(VlStatSharedModel, StartsWithNothingSelected)
{
    EXPECT_EQ(model.GetSelectedRole(), -1);
    EXPECT_EQ(model.GetSelectedCount(), 0);
    // Clearing a selection that is already empty changes nothing and must stay silent.
    model.ClearSelection();
    EXPECT_TRUE(heard.log.empty());
}

TEST_F(VlStatSharedModel, SelectingARoleAgainKeepsItsReferences)
{
    model.SelectReference(0, Named("height"), true);
    // Drops the message from the selection above, so the log shows only what SelectRole sends.
    heard.Clear();
    model.SelectRole(0);
    EXPECT_TRUE(heard.log.empty());
    EXPECT_EQ(Selected(model), std::vector<std::string>{"height"});

    // Moving to another role empties the reference list and sends one message for both changes.
    model.SelectRole(1);
    EXPECT_EQ(heard.log, Log{"SMsc"});
    EXPECT_EQ(model.GetSelectedRole(), 1);
    EXPECT_TRUE(Selected(model).empty());
    model.ClearSelection();
    // The log was not cleared in between, so the second entry belongs to ClearSelection, which
    // also puts the role back to -1.
    EXPECT_EQ(heard.log, (Log{"SMsc", "SMsc"}));
    EXPECT_EQ(model.GetSelectedRole(), -1);
}

TEST_F(VlStatSharedModel, SelectsReferencesByName)
{
    // Rows run in order on one model, role 0 selected at first with "height".
    struct SRow {
        const char* name;
        int32_t role;
        const char* reference;
        int32_t thing;
        bool selected;
        bool changed;
        std::vector<std::string> after;
    };
    model.SelectReference(0, Named("height"), true);
    // References are matched by name, not by attribute. With "height" and "weight" of thing 0
    // selected, selecting "weight" of thing 1 adds nothing, and deselecting "height" of thing 1
    // takes out the one of thing 0.
    const SRow rows[] = {
        {"again", 0, "height", 0, true, false, {"height"}},
        {"another", 0, "weight", 0, true, true, {"height", "weight"}},
        {"same name, other attribute", 0, "weight", 1, true, false, {"height", "weight"}},
        {"deselect one not selected", 0, "age", 0, false, false, {"height", "weight"}},
        {"deselect by the other attribute", 0, "height", 1, false, true, {"weight"}},
        {"other role empties the list", 1, "age", 0, true, true, {"age"}},
        {"deselect in a new role", 0, "age", 0, false, true, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        heard.Clear();
        // The role change comes first, even for a deselection. In the last row role 1 holds "age";
        // asking role 0 to drop "age" switches the role, which empties the list, and so sends a
        // message although role 0 had nothing to drop.
        model.SelectReference(row.role, Named(row.reference, row.thing), row.selected);
        EXPECT_EQ(heard.log, row.changed ? Log{"SMsc"} : Log{});
        EXPECT_EQ(model.GetSelectedRole(), row.role);
        EXPECT_EQ(Selected(model), row.after);
    }
}

TEST_F(VlStatSharedModel, SetsSilentlyAndAnswersWhetherItChanged)
{
    model.SelectRole(0);
    heard.Clear();
    // The role moves from 0 to 1 and "r" is added, yet there is one answer and no message; a
    // caller of the Set methods has to tell the receivers itself.
    EXPECT_TRUE(model.SetReferenceSelected(1, Named("r"), true));
    EXPECT_EQ(model.GetSelectedRole(), 1);
    EXPECT_EQ(Selected(model), std::vector<std::string>{"r"});
    EXPECT_FALSE(model.SetReferenceSelected(1, Named("r"), true));
    // Selecting nothing new in another role still changes the role.
    EXPECT_TRUE(model.SetReferenceSelected(2, Named("q"), false));
    // The return value is the role selected before the call, here the 2 left by the line above.
    EXPECT_EQ(model.SetSelectedRole(3), 2);
    EXPECT_TRUE(heard.log.empty());
}

TEST_F(VlStatSharedModel, AnswersWhetherAReferenceIsSelected)
{
    model.SelectReference(1, Named("x"), true);
    EXPECT_TRUE(model.IsReferenceSelected(1, Named("x")));
    EXPECT_FALSE(model.IsReferenceSelected(0, Named("x")));
    // Names are compared with regard to case, so "X" does not match the selected "x".
    EXPECT_FALSE(model.IsReferenceSelected(1, Named("X", 1)));
    model.RemoveSelectedReference(0);
    EXPECT_FALSE(model.IsReferenceSelected(1, Named("x")));
    // An index past the end of the list is ignored; the list is already empty here.
    model.RemoveSelectedReference(5);
    EXPECT_EQ(model.GetSelectedCount(), 0);
}
