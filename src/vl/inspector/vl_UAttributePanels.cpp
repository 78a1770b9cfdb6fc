/*
 * Ties each attribute panel's id to a creator that makes the panel's model from the inspector
 * state and its view from that model. The creators come from one template, so a panel differs from
 * the next only in its id and its pair of classes.
 */
#include "vl_UAttributePanels.h"

#include "vl_CCasesPanelModel.h"
#include "vl_CCasesPanelView.h"
#include "vl_CCategoryPanelModel.h"
#include "vl_CCategoryPanelView.h"
#include "vl_CDisplayPanelModel.h"
#include "vl_CMeasuresPanelModel.h"
#include "vl_CObjectPanelModel.h"
#include "vl_LStdInspectorPanelCreator.h"

void vl_RegisterAttributePanels()
{
    using namespace vl_UInspectorPanels;
    // Id and model type must name the same class: the creator's MakeView casts the model it is
    // given to its own Model type and answers null for another.
    RegisterInspectorPanelCreator(vl_CCasesPanelModel::kPanelID,
                                  std::make_unique<vl_LStdInspectorPanelCreator<vl_CCasesPanelModel, vl_CCasesPanelView>>());
    RegisterInspectorPanelCreator(
        vl_CMeasuresPanelModel::kPanelID,
        std::make_unique<vl_LStdInspectorPanelCreator<vl_CMeasuresPanelModel, vl_CMeasuresPanelView>>());
    RegisterInspectorPanelCreator(
        vl_CObjectPanelModel::kPanelID,
        std::make_unique<vl_LStdInspectorPanelCreator<vl_CObjectPanelModel, vl_CObjectPanelView>>());
    RegisterInspectorPanelCreator(
        vl_CDisplayPanelModel::kPanelID,
        std::make_unique<vl_LStdInspectorPanelCreator<vl_CDisplayPanelModel, vl_CDisplayPanelView>>());
    RegisterInspectorPanelCreator(
        vl_CCategoryPanelModel::kPanelID,
        std::make_unique<vl_LStdInspectorPanelCreator<vl_CCategoryPanelModel, vl_CCategoryPanelView>>());
}
