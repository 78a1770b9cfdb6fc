/*
 * Creates a collection by the ordinary new-component command and then fills it from a summary
 * table in the creation hook. The order there is source reference, origin, cases and name, each
 * step building on the one before. When the component is not a collection or the table has no
 * content, only the base class's step has run.
 */
#include "vl_CNewCellsCollectionCmd.h"

#include "vl_CCellAnalysisOrigin.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"

namespace {
constexpr qel_FourCC kCollectionClass = qel_FourChar("DCol");
}  // namespace

// The default name is left empty here, because ComponentCreated asks the origin for one later.
vl_CNewCellsCollectionCmd::vl_CNewCellsCollectionCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                     bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect,
                                                     vl_CMeasuresTableComponent& table)
    : vl_CNewComponentCommand(target, container, frameOwner, kCollectionClass, qel_CString(), frameRect, 0),
      mTable(table)
{
}

void vl_CNewCellsCollectionCmd::ComponentCreated(bdl_CComponent* component)
{
    vl_CNewComponentCommand::ComponentCreated(component);
    auto* collection = dynamic_cast<vl_CCollectionComponent*>(component);
    vl_CMeasuresTableContent* table = mTable.GetMeasuresContent();
    if (collection == nullptr || collection->GetCollectionContent() == nullptr || table == nullptr)
        return;
    vl_CCollectionContent& content = *collection->GetCollectionContent();
    bdl_CComponentReference reference;
    mTable.GetReference(reference);
    content.SetSourceComponent(reference);
    auto origin = std::make_unique<vl_CCellAnalysisOrigin>(&content.GetCollection(), reference,
                                                           table->GetModel().GetAnalysis());
    // Taken before the move, since origin is null once the content owns the object.
    vl_CCellAnalysisOrigin* cells = origin.get();
    content.SetOrigin(std::move(origin));
    cells->RebuildCases();
    qel_CString name;
    // If the origin offers no name, the component keeps the one it has.
    if (cells->GetDefaultCollectionName(name))
        collection->SetName(name);
}
