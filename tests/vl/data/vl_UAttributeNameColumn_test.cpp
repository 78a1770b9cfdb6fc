#include "vl_UAttributeNameColumn.h"

#include "qel_PinnedLocale.h"
#include "vl_AttributeTestSupport.h"
#include "vl_UAttributeNames.h"

#include "qel_BoxTextPort.h"
#include "qel_Exceptions.h"
#include "vl_StringListsTestSupport.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vl_UAttributeNames::kIllegalNameAlert;
using vl_UAttributeNames::kNotUniqueAlert;

class VlAttributeNameColumn : public ::testing::Test {
protected:
    void SetUp() override { vl_CTestAttribute::Register(); }

    qel_CPinnedLocale locale;
};

// A table of the attributes Height and Weight; each row renames Height or makes a new one.
// Covers: its own name, a case change of it, another attribute's name (in another case
// too), a new name, and text the data model refuses.
TEST_F(VlAttributeNameColumn, RenamesAreCheckedAgainstTheTablesOtherAttributes)
{
    vl_CTestOwner node;
    vl_CAttributeReference height;
    vl_CAttributeReference weight;
    node.AddAttribute(height, "Height", 0);
    node.AddAttribute(weight, "Weight", 0);
    const struct {
        const char* name;
        std::string typed;
        bool accepted;
        std::vector<int32_t> notes;
    } rows[] = {
        {"its own name", "Height", true, {}},
        {"its own name in another case", "height", true, {}},
        {"another attribute's name", "Weight", false, {kNotUniqueAlert}},
        {"another attribute's name in another case", "weight", false, {kNotUniqueAlert}},
        {"a new name", "Mass", true, {}},
        {"text the data model refuses: its alert only", "%%", false, {kIllegalNameAlert}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAlertRecorder alerts;
        std::string name = row.typed;
        EXPECT_EQ(vl_UAttributeNameColumn::ValidateAttributeRename(alerts, node, height, name), row.accepted);
        EXPECT_EQ(alerts.notes, row.notes);
        EXPECT_TRUE(alerts.stops.empty());
    }
}

// Text measured on box-text surfaces: 6 units a character, so "<new>" is 30 wide and the
// row needs 38. Rows: an empty text under and over the minimum, a text narrower and wider
// than the "<new>" row, and a minimum wider than both.
TEST_F(VlAttributeNameColumn, IsAsWideAsTheWidestOfItsMinimumTheNewRowAndTheText)
{
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CStringListsScope lists{{vl_UAttributeNameColumn::kNewRowTextList}};
    const struct {
        double minimum;
        const char* text;
        double width;
    } rows[] = {
        {0, "", 38},       {75, "", 75},          {0, "abc", 38},
        {0, "Height_cm", 62}, {40, "Height_cm", 62}, {100, "Height_cm", 100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " from " + std::to_string(row.minimum));
        EXPECT_EQ(vl_UAttributeNameColumn::GetAttributeNameColumnWidth(row.minimum, row.text), row.width);
    }
}

// Without the "<new>" text the width cannot be found: the missing resource's error.
TEST_F(VlAttributeNameColumn, WidthNeedsTheNewRowText)
{
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CStringListsScope lists{{}};
    try {
        vl_UAttributeNameColumn::GetAttributeNameColumnWidth(0, "x");
        ADD_FAILURE() << "no error";
    } catch (const qel_XPlatformError& error) {
        EXPECT_EQ(error.GetCode(), -192);
        EXPECT_STREQ(error.what(), "");
    }
}

} // namespace
