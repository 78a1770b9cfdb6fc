// The undoable commands of an edit view: typing, and Cut, Copy, Paste and Clear.
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"

#include <cstdint>

class qel_CEditView;

// The typing of one edit step, recorded after its first change: Undo puts back the text
// before the step, Redo the text the step had reached when it was undone. Both are text
// changes from code, so typing after an Undo or Redo is a new step. The view must outlive
// the command; the view's edit removes it from the history when the edit ends.
class qel_CTypingCommand : public qel_CCommand {
public:
    qel_CTypingCommand(qel_MCommandOwner* owner, qel_CEditView& view, const qel_CString& textBefore);

    // Nothing: the typing has happened already.
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    qel_CEditView& mView;
    qel_CString mBefore;
    qel_CString mAfter;
};

// The Edit-menu commands on an edit view's selection. Cut, Paste and Clear keep the text
// and selection before and the text after, to undo and redo; Copy changes nothing and is
// not kept. Each acts through the view's helper and tells the view of the change.
class qel_CTextEditCommand : public qel_CCommand {
public:
    qel_CTextEditCommand(qel_MCommandOwner* owner, qel_CEditView& view, bool undoable);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

protected:
    // The change itself.
    virtual void Perform() = 0;
    qel_CEditView& GetView() const { return mView; }

private:
    qel_CEditView& mView;
    qel_CString mBefore;
    qel_CString mAfter;
    int32_t mStart = 0;
    int32_t mEnd = 0;
    int32_t mAfterStart = 0;
    int32_t mAfterEnd = 0;
};

class qel_CCutTextCommand : public qel_CTextEditCommand {
public:
    qel_CCutTextCommand(qel_MCommandOwner* owner, qel_CEditView& view) : qel_CTextEditCommand(owner, view, true) {}

protected:
    void Perform() override;
};

class qel_CCopyTextCommand : public qel_CTextEditCommand {
public:
    qel_CCopyTextCommand(qel_MCommandOwner* owner, qel_CEditView& view) : qel_CTextEditCommand(owner, view, false) {}

    void DoIt() override;

protected:
    void Perform() override;
};

class qel_CPasteTextCommand : public qel_CTextEditCommand {
public:
    qel_CPasteTextCommand(qel_MCommandOwner* owner, qel_CEditView& view) : qel_CTextEditCommand(owner, view, true)
    {
    }

protected:
    void Perform() override;
};

class qel_CClearTextCommand : public qel_CTextEditCommand {
public:
    qel_CClearTextCommand(qel_MCommandOwner* owner, qel_CEditView& view) : qel_CTextEditCommand(owner, view, true)
    {
    }

protected:
    void Perform() override;
};
