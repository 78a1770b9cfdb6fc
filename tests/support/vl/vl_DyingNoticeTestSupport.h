// A receiver that asks a case-data node what a view redrawn as the node goes would ask: for
// the tests that a node is whole when its receivers hear it go.
#pragma once

#include "qel_CString.h"
#include "qel_MNotifier.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"

#include <cstdint>
#include <string>

// Listens to the node for its dying notice and, the first time it hears it, asks the node
// for its name, its case count and (when given an attribute) its first case's value of it.
// The node is not owned; the receiver must not ask it anything after the notice.
class vl_CAskingAsItGoes final : public qel_MReceiver {
public:
    explicit vl_CAskingAsItGoes(vl_CCaseDataNode& node, const vl_CAttributeReference& attribute = {})
        : mNode(node), mAttribute(attribute)
    {
        ListenTo(&node, kNotifyNotifierDying);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        if (notification.GetCode() != kNotifyNotifierDying || heard)
            return;
        heard = true;
        qel_CString text;
        mNode.GetName(text);
        name = text;
        count = mNode.GetCaseCount();
        if (mAttribute.IsBound() && count > 0)
            first = mNode.GetNumber(0, mAttribute);
    }
    bool heard = false;
    std::string name = "(not asked)";
    int32_t count = -1;
    double first = -1;

private:
    vl_CCaseDataNode& mNode;
    vl_CAttributeReference mAttribute;
};
