#include "bdl_RegisterContainerClasses.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CTextComponent.h"
#include "qel_CPictureComponent.h"
#include "qel_CUnrecognizedComponent.h"

void bdl_RegisterContainerClasses()
{
    bdl_CComponentArchiver& components = bdl_CComponentArchiver::Get();
    bdl_CFrameArchiver& frames = bdl_CFrameArchiver::Get();

    components.Register(qel_CUnrecognizedComponent::kArchiveID, &qel_CUnrecognizedComponent::Create);
    frames.Register(qel_CUnrecognizedFrame::kArchiveID, &qel_CUnrecognizedFrame::Create);
    if (GetFrameCreator(qel_CUnrecognizedFrame::kArchiveID) == nullptr)
        RegisterFrameCreator(qel_CUnrecognizedFrame::kArchiveID,
                             std::make_unique<bdl_CStdFrameCreator<qel_CComponent, qel_CUnrecognizedFrame>>());

    components.Register(bdl_CTextComponent::kClassID, &bdl_CTextComponent::Create);
    frames.Register(bdl_CTextFrame::kClassID, &bdl_CTextFrame::Create);
    if (GetFrameCreator(bdl_CTextFrame::kClassID) == nullptr)
        RegisterFrameCreator(bdl_CTextFrame::kClassID,
                             std::make_unique<bdl_CPublicFrameCreator<bdl_CTextComponent, bdl_CTextFrame, bdl_CTextPublic>>());
    components.Register(qel_CPictureComponent::kClassID, &qel_CPictureComponent::Create);
    frames.Register(qel_CPictureFrame::kClassID, &qel_CPictureFrame::Create);
    if (GetFrameCreator(qel_CPictureFrame::kClassID) == nullptr)
        RegisterFrameCreator(qel_CPictureFrame::kClassID,
                             std::make_unique<bdl_CStdFrameCreator<qel_CPictureComponent, qel_CPictureFrame>>());

    if (!bdl_CContainerInterface::HasContainerInterface())
        bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
}
