#include "vl_UTableClasses.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CFrameArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSelection.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollectionTextImports.h"
#include "vl_CEditCasesHandler.h"
#include "vl_CNewCaseTableCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"

void vl_RegisterTableClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    // The shared layout and the selection share the id 'CTsl'; neither is made from it.
    RegisterClassNode(vl_CCaseTableSharedLayout::ClassNode());
    RegisterClassNode(vl_CCaseTableModel::ClassNode());
    RegisterClassNode(vl_CCaseDataTableSelection::ClassNode());
    RegisterClassNode(vl_CCaseTableSelection::ClassNode());
    RegisterClassNode(vl_CTableComponent::ClassNode());
    RegisterClassNode(vl_CTableContent::ClassNode());
    RegisterClassNode(vl_CTableFrame::ClassNode());
    bdl_CComponentArchiver::Get().Register(vl_CTableComponent::kClassID, &vl_CTableComponent::Create);
    bdl_CFrameArchiver::Get().Register(vl_CTableFrame::kClassID, &vl_CTableFrame::Create);
    // A creator already registered under the frame class is replaced.
    RegisterFrameCreator(vl_CTableFrame::kClassID,
                         std::make_unique<bdl_CStdFrameCreator<vl_CTableComponent, vl_CTableFrame>>());
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CTableComponent::kClassID, &vl_CNewCaseTableCommand::Make);
    // Text and text files dropped on a collection box import through the table's parsers.
    vl_CCollectionTextImports::Install();
    vl_InstallCollectionEditHandlers();
}
