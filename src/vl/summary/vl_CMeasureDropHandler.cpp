/*
 * Turns a dropped measure into a command that makes the target collection a measures collection of
 * the measure's source; the registering function adds one shared handler to the drop handlers.
 */
#include "vl_CMeasureDropHandler.h"

#include "vl_CAttributeFormat.h"
#include "vl_CMeasuresModel.h"
#include "vl_UResourceIDs.h"

#include <memory>

namespace {
constexpr int32_t kCircularMeasuresAlert = vl_UResourceIDs::kCircularMeasuresText;
} // namespace

vl_CMeasureDropHandler::vl_CMeasureDropHandler()
    : vl_CDerivedCollectionDropHandler(kFormat, false, true, vl_CMeasuresModel::kClassID)
{
}

qel_CCommand* vl_CMeasureDropHandler::MakeCommand(qel_MDroppableView& /*view*/, qel_MCommandOwner* owner,
                                                  qel_CView* /*container*/, const bdl_CComponentReference& target,
                                                  qel_CReadStream& stream)
{
    vl_CAttributeFormat dropped;
    dropped.Read(stream);
    if (dropped.GetCount() == 0)
        return nullptr;
    bdl_CComponentReference source;
    vl_CAttributeReference measure;
    dropped.GetEntry(0, source, measure);
    // The empty test comes first, so a drag without a source ends silently and does not reach the
    // circular check with its alert.
    if (source.IsEmpty() || RefuseCircularDrop(source, target, kCircularMeasuresAlert))
        return nullptr;
    return new vl_CBecomeMeasuresCollectionCmd(owner, target, source);
}

void vl_RegisterMeasureDropHandler()
{
    vl_CCollectionDropHandler::Register(std::make_shared<vl_CMeasureDropHandler>());
}
