// The record of a dragged value: the drag set the value already; undo and redo swap it with
// the value from before the drag, whatever it held.
#include "vl_CValueObjectView.h"

#include "qel_CResourceFile.h"
#include "qel_HistoryOwner.h"
#include "vl_CDataElement.h"
#include "vl_COperand.h"
#include "vl_ProgramTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {
vl_CDataElement Number(double x)
{
    vl_CDataElement value;
    value.SetReal(x);
    return value;
}
vl_CDataElement Text(const char* text)
{
    vl_CDataElement value;
    value.SetString(text);
    return value;
}
}  // namespace

// The command's texts are the program's.
class VlDragValueCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const std::array<qel_SStringListTable, 1> lists = {{
            {vl_CDragValueCommand::kTextsList, vl_TestSupport::ProgramStringList(vl_CDragValueCommand::kTextsList)},
        }};
        static const qel_CResourceFile file(lists, {});
        mPrevious = qel_CResourceFile::Install(&file);
    }
    void TearDown() override { qel_CResourceFile::Install(mPrevious); }

private:
    const qel_CResourceFile* mPrevious = nullptr;
};

TEST_F(VlDragValueCommand, UndoAndRedoSwapTheValueFromBeforeTheDrag)
{
    // Rows: the value before the drag and the one the drag left (numbers, a text, empty).
    struct SRow {
        const char* name;
        vl_CDataElement before;
        vl_CDataElement after;
    };
    const SRow rows[] = {
        {"numbers", Number(5.0), Number(8.25)},
        {"text before", Text("low"), Number(2.0)},
        {"empty before", vl_CDataElement(), Number(-1.5)},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CHistoryOwner owner;
        vl_COperand operand("V1", "V1", row.before);
        auto* command = new vl_CDragValueCommand(&owner, operand);
        // The drag itself sets the value; recording it changes nothing.
        operand.SetValue(row.after);
        ASSERT_TRUE(command->Do(true));
        EXPECT_TRUE(operand.GetValue().IsEqual(row.after, false));
        qel_CString undoText, redoText;
        owner.history.GetUndoRedoTexts(undoText, redoText);
        EXPECT_EQ(undoText, "&Undo Value Change");

        owner.history.Undo();
        EXPECT_TRUE(operand.GetValue().IsEqual(row.before, false));
        owner.history.Redo();
        EXPECT_TRUE(operand.GetValue().IsEqual(row.after, false));
        owner.history.Undo();
        EXPECT_TRUE(operand.GetValue().IsEqual(row.before, false));
    }
}
