// Fixtures of the result-text tests: command owners that show a control text, so that
// nugget edits run as undoable steps, the program's words and templates, and finding the
// nugget that shows an operand.
#pragma once

#include "qel_CCommand.h"
#include "qel_CControlText.h"
#include "qel_CUndoHistory.h"
#include "vl_CCategoryChoiceNugget.h"
#include "vl_COperandChoiceNugget.h"
#include "vl_COperandNugget.h"
#include "vl_EngineConstants.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Owns its control text.
class vl_CTextOwner : public qel_MCommandOwner, public qel_MControlTextOwner {
public:
    vl_CTextOwner() { text.SetOwner(this); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CControlText* GetControlText() override { return &text; }

    qel_CUndoHistory history;
    qel_CControlText text;
};

// Shows a test's text. Takes it as a view does: laid out, so its nuggets keep their places
// for the undo steps that find them by place.
class vl_CTestTextOwner : public qel_MCommandOwner, public qel_MControlTextOwner {
public:
    explicit vl_CTestTextOwner(qel_CControlText& shown) : text(shown)
    {
        text.SetOwner(this);
        text.GetText();
    }
    ~vl_CTestTextOwner() override { text.SetOwner(nullptr); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CControlText* GetControlText() override { return &text; }

    // Types into (or picks in) the nugget as the view does, and commits.
    void Type(qel_CTextNugget* nugget, const char* typed)
    {
        ASSERT_NE(nugget, nullptr);
        text.SelectNuggetAt(text.GetNuggetOffset(nugget) + 1);
        ASSERT_TRUE(text.ReplaceSelection(typed, true));
        text.FinishNugget(nugget);
    }

    qel_CUndoHistory history;
    qel_CControlText& text;
};

// The first nugget of the text that shows the operand (an operand, a choice or a category
// nugget).
inline qel_CTextNugget* vl_NuggetOf(const qel_CControlText& text, const vl_COperand& operand)
{
    for (int32_t i = 0; i < text.GetNuggetCount(); ++i) {
        qel_CTextNugget* nugget = text.GetNuggetAt(i);
        if (auto* shown = dynamic_cast<vl_COperandNugget*>(nugget); shown != nullptr && shown->GetOperand() == &operand)
            return nugget;
        if (auto* category = dynamic_cast<vl_CCategoryChoiceNugget*>(nugget);
            category != nullptr && category->GetCategoryOperand() == &operand)
            return nugget;
        if (auto* choice = dynamic_cast<vl_COperandChoiceNugget*>(nugget);
            choice != nullptr && choice->GetOperand() == &operand)
            return nugget;
    }
    return nullptr;
}

inline std::string vl_TextOf(qel_CControlText& text)
{
    return std::string(text.GetText());
}

// The words, value texts, error texts, result templates and hints the tests show,
// installed while the answer lives (made in SetUp, after what a fixture installs).
inline std::unique_ptr<vl_CStringListsScope> vl_ResultTextStrings()
{
    return std::make_unique<vl_CStringListsScope>(
        std::initializer_list<int16_t>{512, 841, 843, 848, 855, 857, kTrueFalseWordList, kErrorTextList},
        std::initializer_list<int32_t>{13312, 13313, 13315, 13316, 13317, 13318, 13319, 13320, 13321, 13322, 13323,
                                       13324, 13325, 13326, 13327, 13328, 13329, 13330, 13331, 13332, 13333, 13334,
                                       13335, 13336, 13337, 13338, 13339, 13340, 13341, 13342, 13343, 13344, 13345,
                                       13346, 13347, 13348, 13349, 13350, 13351, 13352, 13353, 13354, 13355, 13356,
                                       13357, 13358, 13359, 13361, 13362, 13363});
}
