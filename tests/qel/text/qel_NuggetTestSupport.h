// Helpers for the nugget and control-text tests: a command owner that shows a control
// text, and a recorder of control-text notifications.
#pragma once

#include "qel_CCommand.h"
#include "qel_CControlText.h"
#include "qel_CResourceFile.h"
#include "qel_CUndoHistory.h"

#include <string_view>
#include <vector>

class CTextOwner : public qel_MCommandOwner, public qel_MControlTextOwner {
public:
    CTextOwner() { text.SetOwner(this); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CControlText* GetControlText() override { return &text; }

    qel_CUndoHistory history;
    qel_CControlText text;
};

class CCodeRecorder : public qel_MReceiver {
public:
    void Watch(qel_MNotifier* notifier, std::initializer_list<uint32_t> codes)
    {
        for (const uint32_t code : codes)
            ListenTo(notifier, code);
    }
    void ReceiveNotification(qel_CNotification& notification) override { codes.push_back(notification.GetCode()); }
    std::vector<uint32_t> codes;
};

// String list 700 for choice nuggets: "none", "Mean", "Median", "Mode" (items 0 to 3).
class CChoiceResources {
public:
    CChoiceResources() : mPrevious(qel_CResourceFile::Install(&mFile)) {}
    ~CChoiceResources() { qel_CResourceFile::Install(mPrevious); }
    static constexpr int16_t kList = 700;

private:
    static constexpr std::string_view kItems[] = {"none", "Mean", "Median", "Mode"};
    const std::vector<qel_SStringListTable> mLists = {{kList, kItems}};
    qel_CResourceFile mFile{mLists, {}};
    const qel_CResourceFile* mPrevious;
};
