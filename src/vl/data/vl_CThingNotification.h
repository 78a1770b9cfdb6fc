// vl_CThingNotification: the change notification of the data model that names an attribute.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CAttributeReference.h"

// A notification code and an attribute reference, held by value (the null reference when
// the change is not about an attribute). Things broadcast it for codes such as 'Talc' and
// 'Tvch'; the case-data notification extends it with a range of cases. The sender starts
// as null; the broadcast stamps it.
class vl_CThingNotification : public qel_CNotification {
public:
    explicit vl_CThingNotification(uint32_t code) : qel_CNotification(code) {}
    vl_CThingNotification(uint32_t code, const vl_CAttributeReference& attribute)
        : qel_CNotification(code), mAttribute(attribute)
    {
    }
    // The code and the reference; the sender is not copied.
    vl_CThingNotification(const vl_CThingNotification& other)
        : qel_CNotification(other.GetCode()), mAttribute(other.mAttribute)
    {
    }
    vl_CThingNotification& operator=(const vl_CThingNotification&) = delete;

    const vl_CAttributeReference& GetAttribute() const { return mAttribute; }

private:
    vl_CAttributeReference mAttribute;
};
