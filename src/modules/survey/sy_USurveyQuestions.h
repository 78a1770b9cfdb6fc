// sy_USurveyQuestions: the question a survey asks for each attribute of its collection.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

class vl_CAttributeReference;
class vl_CCollection;

namespace sy_USurveyQuestions {

// The attribute's string property that holds its question; it travels with the attribute
// in documents.
inline constexpr qel_FourCC kQuestionProperty = qel_FourChar("qust");
// Sent on the collection after a question was set.
inline constexpr qel_FourCC kNotifyQuestionChanged = qel_FourChar("svqc");

// The question of a bound attribute of the collection; empty when it has none.
qel_CString GetAttributeQuestion(const vl_CCollection& collection, const vl_CAttributeReference& attribute);
// Stores the text (creating the property when absent; an empty text removes it), then
// announces 'Tarc' for the
// attribute and 'svqc' on the collection. Nothing for an unbound reference.
void SetAttributeQuestion(vl_CCollection& collection, const vl_CAttributeReference& attribute,
                          const qel_CString& question);
// Whether some case attribute of the collection has a question that is not empty.
bool HasAnyAttributeQuestion(const vl_CCollection& collection);

} // namespace sy_USurveyQuestions
