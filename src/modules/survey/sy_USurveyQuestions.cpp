#include "sy_USurveyQuestions.h"

#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"

namespace sy_USurveyQuestions {

qel_CString GetAttributeQuestion(const vl_CCollection& collection, const vl_CAttributeReference& attribute)
{
    if (!attribute.IsBound())
        return {};
    return collection.GetAttributeProperties(attribute).GetPropertyValue<qel_CStringProperty>(kQuestionProperty);
}

void SetAttributeQuestion(vl_CCollection& collection, const vl_CAttributeReference& attribute,
                          const qel_CString& question)
{
    if (!attribute.IsBound())
        return;
    // No question is no property, so that a question set and taken back leaves the
    // attribute as it was.
    qel_CSimplePropertyList& properties = collection.GetAttributeProperties(attribute);
    if (question.empty())
        properties.RemoveProperty(kQuestionProperty);
    else
        properties.SetPropertyValue<qel_CStringProperty>(kQuestionProperty, question);
    // Adding no property announces the attribute's change ('Tarc') to the receivers.
    collection.AddAttributeProperties(attribute, qel_CSimplePropertyList());
    collection.Notify(kNotifyQuestionChanged);
}

bool HasAnyAttributeQuestion(const vl_CCollection& collection)
{
    std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref)) {
        if (dynamic_cast<const vl_CCaseAttribute*>(ref.GetAttribute()) != nullptr &&
            !GetAttributeQuestion(collection, ref).empty())
            return true;
    }
    return false;
}

} // namespace sy_USurveyQuestions
