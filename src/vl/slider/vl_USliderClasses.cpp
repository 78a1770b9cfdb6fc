/*
 * Enters the value-object and slider classes in the shared registries through which stored objects
 * are matched to their code. Class nodes go in first, then the create functions of the slider
 * component and frame, each keyed by its class ID, and last a creator object for the frame. The
 * value-object classes get class nodes here but no create function.
 */
#include "vl_USliderClasses.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CFrameArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CGlobalNameNugget.h"
#include "vl_CSliderComponent.h"
#include "vl_CSliderFrame.h"
#include "vl_CSliderModel.h"
#include "vl_CValueObjectComponent.h"
#include "vl_CValueObjectFrame.h"
#include "vl_CValueObjectModel.h"

namespace {
class CSliderFrameCreator : public bdl_CStdFrameCreator<vl_CSliderComponent, vl_CSliderFrame> {
public:
    // Asks the frame class for the size, so that the number is kept in one place.
    qel_CPoint GetDefaultSize() const override { return vl_CSliderFrame::DefaultSize(); }
};
}  // namespace

void vl_RegisterSliderClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CValueObjectModel::ClassNode());
    RegisterClassNode(vl_CSliderModel::ClassNode());
    RegisterClassNode(vl_CValueObjectComponent::ClassNode());
    RegisterClassNode(vl_CValueObjectContent::ClassNode());
    RegisterClassNode(vl_CValueObjectFrame::ClassNode());
    RegisterClassNode(vl_CSliderComponent::ClassNode());
    RegisterClassNode(vl_CSliderContent::ClassNode());
    RegisterClassNode(vl_CSliderFrame::ClassNode());
    vl_RegisterGlobalNameNugget();
    bdl_CComponentArchiver::Get().Register(vl_CSliderComponent::kClassID, &vl_CSliderComponent::Create);
    bdl_CFrameArchiver::Get().Register(vl_CSliderFrame::kClassID, &vl_CSliderFrame::Create);
    // A creator already registered under the frame class is replaced.
    RegisterFrameCreator(vl_CSliderFrame::kClassID, std::make_unique<CSliderFrameCreator>());
}
