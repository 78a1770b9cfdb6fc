// The confirmation Revert Collection asks for, an alert presenter that answers it, and the
// saved box the revert tests start from, for the revert tests with and without the program.
#pragma once

#include "qel_UAlerts.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseCommands.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CRestoreObjectCommand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

inline const char* const kRevertConfirmText =
    "Reverting the collection will restore the selected\ncollection to its most recently saved "
    "state.\nThis action is not undoable.\nDo you want to revert the collection?";

// Answers the confirmation as the user would (agree: yes), and records every alert text.
// Installed by Install until Uninstall gives the earlier presenter back.
class CRevertAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        texts.push_back(request.text);
        return request.kind != qel_EAlertKind::kCaution || agree;
    }
    void Install() { mPrevious = qel_MAlertPresenter::Install(this); }
    void Uninstall() { qel_MAlertPresenter::Install(mPrevious); }

    bool agree = true;
    std::vector<std::string> texts;

private:
    qel_MAlertPresenter* mPrevious = nullptr;
};

namespace vl_TestSupport {

// The box's collection gets count new cases (one command of the document) and an attribute
// x holding 1..count.
inline void FillWithCountedCases(vl_CDocument& document, vl_CCollectionFrame& box, int32_t count)
{
    vl_CCollection& collection = *box.GetCollection();
    EXPECT_TRUE((new vl_CNewCaseCommand(&document, collection, count, -1))->Do(true));
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    for (int32_t i = 0; i < count; ++i)
        collection.SetNumber(i, x, i + 1);
}

// The box's component as a copy of it writes it among the page's components: what a revert
// gives back.
inline std::vector<uint8_t> BoxBytes(const vl_CCollectionFrame& box, vl_CContainerContent& content)
{
    return vl_CPasteObjectCommand::WriteObjectData(*box.GetComponent(), &content.GetComponents());
}

} // namespace vl_TestSupport
