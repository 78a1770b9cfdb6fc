#include "vl_UDataClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollectionOrder.h"
#include "vl_CCompositeAttribute.h"

void vl_RegisterDataClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    // Attributes, their lists and references.
    RegisterClassNode(vl_CAttribute::ClassNode());
    RegisterClassNode(vl_CCompositeAttribute::ClassNode());
    RegisterClassNode(vl_CStdCompositeAttribute::ClassNode());
    RegisterClassNode(vl_CAttributeList::ClassNode());
    RegisterClassNode(vl_CAttributeReference::ClassNode());
    vl_CAttributeArchiver::Instance().Register(vl_CStdCompositeAttribute::kClassID, &vl_CStdCompositeAttribute::Create);

    // The order of a collection's cases.
    RegisterClassNode(vl_CCollectionOrder::ClassNode());
    // Categorizations.
    RegisterClassNode(vl_CCategorization::ClassNode());
    RegisterClassNode(vl_CCategorizationList::ClassNode());
}
