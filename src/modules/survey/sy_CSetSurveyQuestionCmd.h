// sy_CSetSurveyQuestionCmd: the undoable change of an attribute's survey question.
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"
#include "vl_CAttributeReference.h"

class vl_CCollection;

// Sets the question and keeps the one it replaced; undo and redo swap the two texts. Undo
// and redo texts "Undo Change Question" and "Redo Change Question" (string list 1857
// items 0 and 1). The collection is not owned and outlives the command in the undo
// history (the document drops its commands before its collections). Main thread.
class sy_CSetSurveyQuestionCmd : public qel_CCommand {
public:
    sy_CSetSurveyQuestionCmd(qel_MCommandOwner* owner, vl_CCollection& collection,
                             const vl_CAttributeReference& attribute, const qel_CString& question);

    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CCollection& mCollection;
    vl_CAttributeReference mAttribute;
    qel_CString mQuestion;
};
