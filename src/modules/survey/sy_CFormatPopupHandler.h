// sy_CFormatPopupHandler: the commands of the question table's Format popup.
#pragma once

#include "vl_CAbsCatPopupHandler.h"

class sy_CSurveyTableModel;
class vl_CCollection;

// The category popup over the question table: "None", "Generate From Values", "Define New
// Category Set...", a separator, then the collection's sets; commands 14058 + item. The
// owner, table, collection and window are borrowed and outlive the handler (the survey
// panel makes it and replaces it when its handlers are installed again). Main thread.
class sy_CFormatPopupHandler : public vl_CAbsCatPopupHandler {
public:
    sy_CFormatPopupHandler(qel_MCommandOwner& owner, const sy_CSurveyTableModel& table, vl_CCollection& collection,
                           qel_CHostWindow* window);

    // The collection's sets and four more.
    int32_t GetItemCount() const override;
    qel_CHostWindow* GetDialogOwner() const override { return mWindow; }
    int32_t CommandToIndex(int32_t command) const override;
    // The set of item 4 and up; empty for the others.
    void GetItemName(int32_t index, qel_CString& name) const override;
    void BeforeDefine() override {}

private:
    vl_CCollection& mCollection;
    qel_CHostWindow* mWindow;
};
