/*
 * Enters the placeholder, text and picture classes in the component archiver, the frame archiver
 * and the frame-creator registry, then installs two global hooks. A kind needs its entry in all
 * three, under the ids its component and frame classes declare.
 */
#include "bdl_RegisterContainerClasses.h"

#include "bdl_CFontTableIO.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameReferences.h"
#include "bdl_CTextComponent.h"
#include "bdl_CPictureComponent.h"
#include "bdl_CUnrecognizedComponent.h"

void bdl_RegisterContainerClasses()
{
    bdl_RegisterFontTableClasses();
    bdl_CComponentArchiver& components = bdl_CComponentArchiver::Get();
    bdl_CFrameArchiver& frames = bdl_CFrameArchiver::Get();

    components.Register(bdl_CUnrecognizedComponent::kArchiveID, &bdl_CUnrecognizedComponent::Create);
    frames.Register(bdl_CUnrecognizedFrame::kArchiveID, &bdl_CUnrecognizedFrame::Create);
    // Looked up first, so that a creator already registered under this id stays and a repeated
    // call adds no second one.
    if (GetFrameCreator(bdl_CUnrecognizedFrame::kArchiveID) == nullptr)
        RegisterFrameCreator(bdl_CUnrecognizedFrame::kArchiveID,
                             std::make_unique<bdl_CStdFrameCreator<bdl_CComponent, bdl_CUnrecognizedFrame>>());

    components.Register(bdl_CTextComponent::kClassID, &bdl_CTextComponent::Create);
    frames.Register(bdl_CTextFrame::kClassID, &bdl_CTextFrame::Create);
    // The text frame takes a public frame creator, which also names bdl_CTextPublic; the other two
    // kinds use the standard one.
    if (GetFrameCreator(bdl_CTextFrame::kClassID) == nullptr)
        RegisterFrameCreator(bdl_CTextFrame::kClassID,
                             std::make_unique<bdl_CPublicFrameCreator<bdl_CTextComponent, bdl_CTextFrame, bdl_CTextPublic>>());
    components.Register(bdl_CPictureComponent::kClassID, &bdl_CPictureComponent::Create);
    frames.Register(bdl_CPictureFrame::kClassID, &bdl_CPictureFrame::Create);
    if (GetFrameCreator(bdl_CPictureFrame::kClassID) == nullptr)
        RegisterFrameCreator(bdl_CPictureFrame::kClassID,
                             std::make_unique<bdl_CStdFrameCreator<bdl_CPictureComponent, bdl_CPictureFrame>>());

    // An interface set before this call is kept.
    if (!bdl_CContainerInterface::HasContainerInterface())
        bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
    // Text commands find the edit view of a text box made anew through its component.
    static bdl_CFrameReferences frameReferences;
    // Install gets only an address, so the object is static and lives on after this function
    // returns.
    qel_MFrameReferences::Install(&frameReferences);
}
