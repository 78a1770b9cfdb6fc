/*
 * Checks which entries a vl_CToolShelf offers, how they are named and laid out, and how one of
 * them is armed. Building or rebuilding a shelf fixes its list of entries; the lookup of captions,
 * the layout and the armed tool all work against that list. Separators are entries too, so they
 * count in the layout although they can't be armed. Each test makes its own shelf, and the naming
 * test also needs the program's string lists installed.
 */
#include "vl_CToolShelf.h"

#include "qel_UStringLists.h"
#include "vl_AppTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flattens the entries into tool codes in shelf order, with "|" for a separator, so one comparison
// covers content, order and grouping.
std::vector<std::string> Tools(const vl_CToolShelf& shelf)
{
    std::vector<std::string> tools;
    for (const vl_SToolShelfItem& item : shelf.GetItems())
        tools.push_back(item.IsSeparator() ? "|" : qel_FourCharText(item.tool));
    return tools;
}

// Counts every notification that reaches it, whatever its kind; the filter is the message passed
// to ListenTo.
class CChangeCounter : public qel_MReceiver {
public:
    void ReceiveNotification(qel_CNotification&) override { ++changes; }
    int changes = 0;
};

TEST(VlToolShelf, ShowsTheStatisticsToolsOnlyWhenThePreferenceSaysSo)
{
    vl_CToolShelf shelf(false);
    EXPECT_EQ(Tools(shelf), (std::vector<std::string>{"tfcl", "tftb", "tfgb", "tfmt", "|", "tfsl", "tfme", "tftx"}));
    shelf.Rebuild(true);
    // The statistics tools bring a separator of their own, so the shelf grows from 8 entries to
    // 12.
    EXPECT_EQ(Tools(shelf), (std::vector<std::string>{"tfcl", "tftb", "tfgb", "tfmt", "|", "tfes", "tfht", "tflm", "|",
                                                      "tfsl", "tfme", "tftx"}));
}

// Captions and help tags come from the program's string lists.
TEST(VlToolShelf, NamesEachToolFromTheStringLists)
{
    vl_InstallProgramResources();
    const vl_CToolShelf shelf(true);
    std::vector<std::string> captions;
    std::vector<std::string> help;
    for (const vl_SToolShelfItem& item : shelf.GetItems()) {
        if (item.IsSeparator()) {
            // A separator has no caption, so its list number must not be used for a lookup.
            EXPECT_EQ(item.labelList, -1);
            continue;
        }
        captions.push_back(qel_CStringListItem(static_cast<int16_t>(item.labelList), item.labelIndex).GetString());
        help.push_back(qel_CStringListItem(static_cast<int16_t>(item.helpList), item.helpIndex).GetString());
    }
    // Ten captions for twelve entries, as the two separators were skipped.
    EXPECT_EQ(captions, (std::vector<std::string>{"Collection", "Table", "Graph", "Summary", "Estimate", "Test",
                                                  "Model", "Slider", "Meter", "Text"}));
    EXPECT_EQ(help.front(), "New Collection");
    EXPECT_EQ(help.back(), "New Text");
}

TEST(VlToolShelf, ArmsOneToolAtATime)
{
    vl_CToolShelf shelf(true);
    CChangeCounter counter;
    counter.ListenTo(&shelf, vl_CToolShelf::kToolChanged);
    EXPECT_EQ(shelf.GetCurrentTool(), vl_CToolShelf::kNoTool);
    EXPECT_EQ(shelf.GetCurrentToolComponentClass(), 0U);
    shelf.ButtonPressed(qel_FourChar("tfgb"));
    EXPECT_EQ(shelf.GetCurrentToolComponentClass(), qel_FourChar("graf"));
    // The armed tool's button is on: pressing it again changes nothing.
    shelf.ButtonPressed(qel_FourChar("tfgb"));
    EXPECT_EQ(shelf.GetCurrentTool(), qel_FourChar("tfgb"));
    EXPECT_EQ(counter.changes, 1);
    // A separator is an entry but no tool: pressing it neither disarms the graph tool nor
    // notifies.
    shelf.ButtonPressed(vl_SToolShelfItem::kSeparator);
    EXPECT_EQ(shelf.GetCurrentTool(), qel_FourChar("tfgb"));
    shelf.ButtonPressed(qel_FourChar("tftx"));
    EXPECT_EQ(shelf.GetCurrentToolComponentClass(), qel_FourChar("text"));
    shelf.BackgroundPressed();
    EXPECT_EQ(shelf.GetCurrentTool(), vl_CToolShelf::kNoTool);
    // The three changes are none to tfgb, tfgb to tftx and tftx to none; the repeated press and
    // the separator added nothing.
    EXPECT_EQ(counter.changes, 3);
    // An unknown code arms nothing and, with no tool armed before, sends no notification.
    shelf.SetCurrentTool(qel_FourChar("zzzz"));
    EXPECT_EQ(shelf.GetCurrentTool(), vl_CToolShelf::kNoTool);
    EXPECT_EQ(counter.changes, 3);
}

// A rebuild keeps the armed tool while the new list still has it: tfht survives Rebuild(true) and
// is dropped by Rebuild(false).
TEST(VlToolShelf, DisarmsAToolTheRebuildTakesAway)
{
    vl_CToolShelf shelf(true);
    shelf.SetCurrentTool(qel_FourChar("tfht"));
    shelf.Rebuild(true);
    EXPECT_EQ(shelf.GetCurrentTool(), qel_FourChar("tfht"));
    shelf.Rebuild(false);
    EXPECT_EQ(shelf.GetCurrentTool(), vl_CToolShelf::kNoTool);
}

// Layout of the eight entries without statistics (7 tools, 1 separator: 7 × 46 + 2 = 324
// wide with no gaps): a narrow shelf gives no gap, a wide one at most 8, one in between
// the share of the spare width; a wide caption widens every tool button.
TEST(VlToolShelf, LaysButtonsOutWithBoundedGaps)
{
    const vl_CToolShelf shelf(false);
    // Layout wants one natural width for each entry, the separator included.
    const std::vector<double> natural(8, 30);
    struct SRow {
        const char* name;
        double width;
        double gap;
    };
    // Eight entries have nine gaps, counting both ends: 369 - 324 = 45 spare, 45 / 9 = 5. At 2000
    // the share would be about 186, so the limit of 8 applies.
    for (const SRow& row : std::vector<SRow>{{"narrow", 200, 0}, {"exact", 324, 0}, {"spare 45", 369, 5},
                                             {"wide", 2000, 8}}) {
        SCOPED_TRACE(row.name);
        const std::vector<vl_CToolShelf::SPlacement> placed = shelf.Layout(row.width, natural);
        ASSERT_EQ(placed.size(), 8U);
        EXPECT_DOUBLE_EQ(placed[0].left, row.gap + 2);
        EXPECT_DOUBLE_EQ(placed[1].left, row.gap + 2 + 46 + row.gap);
        EXPECT_DOUBLE_EQ(placed[4].width, 2) << "the separator";
        EXPECT_DOUBLE_EQ(placed[5].left, placed[4].left + 2 + row.gap);
    }
    std::vector<double> wide = natural;
    wide[2] = 70;
    const std::vector<vl_CToolShelf::SPlacement> placed = shelf.Layout(100, wide);
    // A width of 30 gave 46 but 70 gives exactly 70, so 46 is a minimum and not padding added to
    // the caption.
    for (size_t i : {0U, 1U, 2U, 7U})
        EXPECT_DOUBLE_EQ(placed[i].width, 70);
    try {
        shelf.Layout(100, {30});
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "the shelf has 8 entries, not 1");
    }
}

} // namespace
