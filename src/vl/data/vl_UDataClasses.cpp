/*
 * Enters the data classes in the class registry and gives creators to the archivers that make
 * objects by class id. One function does this group by group, from attributes and columns to
 * collections and their origins. Three archivers take creators: one for attributes, one for
 * columns and one for collection origins. A class can have a registry node without a creator, and
 * many here do.
 */
#include "vl_UDataClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollectionOrder.h"
#include "vl_CCaseDataClient.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CComplexThing.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CFormulaCaseData.h"
#include "vl_CGenericCaseData.h"
#include "vl_CGroupCaseAttribute.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_CNumericCaseData.h"

namespace {
// A column kind: its node, and its creator under its class id.
template <class C>
void RegisterColumn()
{
    // C must have a static ClassNode, a kClassID and a Create of the type the column archiver
    // takes; otherwise the call doesn't compile.
    qel_UClassRegistry::RegisterClassNode(C::ClassNode());
    vl_CHomoCaseDataArchiver::Instance().Register(C::kClassID, &C::Create);
}
} // namespace

// A class added here needs a node, and also a Register call if an archiver has to create it,
// because the node alone gives the archiver no creator.
void vl_RegisterDataClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    // Attributes, their lists and references.
    RegisterClassNode(vl_CAttribute::ClassNode());
    // Gets a node only; the composite class with a creator in this group is
    // vl_CStdCompositeAttribute.
    RegisterClassNode(vl_CCompositeAttribute::ClassNode());
    RegisterClassNode(vl_CStdCompositeAttribute::ClassNode());
    RegisterClassNode(vl_CAttributeList::ClassNode());
    RegisterClassNode(vl_CAttributeReference::ClassNode());
    RegisterClassNode(vl_CCaseAttribute::ClassNode());
    RegisterClassNode(vl_CHomoCaseAttribute::ClassNode());
    // Held by reference so that the collection attributes further down go into this same archiver.
    vl_CAttributeArchiver& attributes = vl_CAttributeArchiver::Instance();
    attributes.Register(vl_CStdCompositeAttribute::kClassID, &vl_CStdCompositeAttribute::Create);
    attributes.Register(vl_CHomoCaseAttribute::kClassID, &vl_CHomoCaseAttribute::Create);
    RegisterClassNode(vl_CGroupCaseAttribute::ClassNode());
    RegisterClassNode(vl_CValueCaseAttribute::ClassNode());
    attributes.Register(vl_CGroupCaseAttribute::kClassID, &vl_CGroupCaseAttribute::Create);
    attributes.Register(vl_CValueCaseAttribute::kClassID, &vl_CValueCaseAttribute::Create);

    // Columns.
    RegisterClassNode(vl_CHomoCaseData::ClassNode());
    // Like vl_CHomoCaseData before it, this class gets a node only, so it doesn't go through
    // RegisterColumn, which would also enter a creator.
    RegisterClassNode(vl_CNumericCaseData::ClassNode());
    // From here on each column class gets its node and its creator in one call, so neither can be
    // forgotten.
    RegisterColumn<vl_CGenericCaseData>();
    RegisterColumn<vl_CFormulaCaseData>();
    RegisterColumn<vl_CStringCaseData>();
    RegisterColumn<vl_CIntCaseData>();
    RegisterColumn<vl_CShortCaseData>();
    RegisterColumn<vl_CRealCaseData>();
    RegisterColumn<vl_CFloatCaseData>();

    // The order of a collection's cases.
    RegisterClassNode(vl_CCollectionOrder::ClassNode());
    // Categorizations.
    RegisterClassNode(vl_CCategorization::ClassNode());
    RegisterClassNode(vl_CCategorizationList::ClassNode());
    // Case-data nodes.
    RegisterClassNode(vl_CCaseDataNode::ClassNode());
    // The case-data nodes are entered in the registry alone; no archiver receives a creator for
    // them here.
    RegisterClassNode(vl_CCaseDataSource::ClassNode());
    RegisterClassNode(vl_CCaseDataHolder::ClassNode());
    RegisterClassNode(vl_CHomoCaseArray::ClassNode());
    RegisterClassNode(vl_CCaseDataClient::ClassNode());
    RegisterClassNode(vl_CCaseDataFilter::ClassNode());
    RegisterClassNode(vl_CCaseDataSorter::ClassNode());
    RegisterClassNode(vl_CLocalAttributesNode::ClassNode());
    RegisterClassNode(vl_CStackedAttributesNode::ClassNode());

    // Collections: their case stores and attributes, things and cases.
    RegisterClassNode(vl_CCollectionCaseAttribute::ClassNode());
    RegisterClassNode(vl_CCollectionCompositeAttr::ClassNode());
    // Collection attributes share the archiver of the plain ones, so their class ids must differ
    // from those registered above for each id to name one class.
    attributes.Register(vl_CCollectionCaseAttribute::kClassID, &vl_CCollectionCaseAttribute::Create);
    attributes.Register(vl_CCollectionCompositeAttr::kClassID, &vl_CCollectionCompositeAttr::Create);
    RegisterClassNode(vl_CThingAttribute::ClassNode());
    attributes.Register(vl_CThingAttribute::kClassID, &vl_CThingAttribute::Create);
    RegisterClassNode(vl_CCollectionCases::ClassNode());
    // Collections, things and cases get nodes only, unlike the thing attribute just above, which
    // is also created by id.
    RegisterClassNode(vl_CCollection::ClassNode());
    RegisterClassNode(vl_CThing::ClassNode());
    RegisterClassNode(vl_CCase::ClassNode());
    RegisterClassNode(vl_CComplexThing::ClassNode());

    // Collection origins.
    RegisterClassNode(vl_CCollectionOrigin::ClassNode());
    RegisterClassNode(vl_CDefaultCollectionOrigin::ClassNode());
    RegisterClassNode(vl_CDerivedCollectionOrigin::ClassNode());
    // Of the three origin classes, the default one alone gets a creator here; the base and the
    // derived origin have just their nodes.
    vl_CCollectionOriginArchiver::Instance().Register(vl_CDefaultCollectionOrigin::kClassID,
                                                      &vl_CDefaultCollectionOrigin::Create);
}
