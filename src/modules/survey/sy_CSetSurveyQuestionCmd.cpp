#include "sy_CSetSurveyQuestionCmd.h"

#include "sy_USurveyQuestions.h"
#include "vl_CCollection.h"

namespace {
constexpr int16_t kUndoTexts = 1857;
} // namespace

sy_CSetSurveyQuestionCmd::sy_CSetSurveyQuestionCmd(qel_MCommandOwner* owner, vl_CCollection& collection,
                                                   const vl_CAttributeReference& attribute,
                                                   const qel_CString& question)
    : qel_CCommand(owner, 0, true, true), mCollection(collection), mAttribute(attribute), mQuestion(question)
{
    SetUndoRedoNames(kUndoTexts, 0, 1);
}

void sy_CSetSurveyQuestionCmd::DoIt()
{
    // The reference may have been unbound by a rename or an undo in between: bind it again.
    mCollection.ValidateReference(mAttribute);
    const qel_CString old = sy_USurveyQuestions::GetAttributeQuestion(mCollection, mAttribute);
    sy_USurveyQuestions::SetAttributeQuestion(mCollection, mAttribute, mQuestion);
    mQuestion = old;
}
