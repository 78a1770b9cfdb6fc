/*
 * Gives the dot plot its analysis engine, its readiness test and its point-size operand, and
 * switches the dots between stacked and spread. Most overrides run the inherited step first and
 * then add their own. The stacked flag is the state that is saved. ApplyStacking copies it to the
 * cell axes, both when it is toggled and when a coordinate space is set, because the axes are
 * reached through that space.
 */
#include "vl_CDotPlot.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CCellAxis.h"
#include "vl_CCollection.h"
#include "vl_COperandList.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kGraphMenuList = vl_UResourceIDs::kGraphMenuList;
constexpr int32_t kStackDotsItem = 33;
constexpr int32_t kStackDotsCommand = vl_UCommands::kStackDots;

} // namespace

std::unique_ptr<vl_CAnalysisEngine> vl_CDotPlot::MakeAnalysisEngine()
{
    return std::make_unique<vl_CUnivariateAE>(GetContext());
}

bool vl_CDotPlot::IsReady()
{
    if (!vl_CCellPlot::IsReady())
        return false;
    const vl_CAnalysisEngine& engine = *GetAnalysisEngine();
    const vl_CAttributeSlotTable& slots = engine.GetSlotTable();
    // One non-null reference in any role is enough, so the search stops at the first. With no
    // slots, or with every slot empty, the plot is not ready.
    for (int32_t role = 0; role < slots.GetRoleCount(); ++role) {
        for (int32_t i = 0; i < slots.GetSlotCount(role); ++i) {
            if (!slots.GetSlot(role, i).reference.IsNull())
                return true;
        }
    }
    return false;
}

void vl_CDotPlot::SetOperandList(vl_COperandList* list)
{
    vl_CCellPlot::SetOperandList(list);
    // A null list still reaches the base above, but nothing is added to it.
    if (list != nullptr && GetPointSizeOperand() != nullptr)
        list->AddOperandIfMissing(*GetPointSizeOperand());
}

std::unique_ptr<vl_CPlot> vl_CSimpleDotPlot::Create(const void* context)
{
    return std::make_unique<vl_CSimpleDotPlot>(context, nullptr, nullptr);
}

void vl_CSimpleDotPlot::ListenToCollection(vl_CCollection* collection)
{
    vl_CDotPlot::ListenToCollection(collection);
    // The check keeps this plot from being registered twice for the same code when it already
    // listens to the collection.
    if (collection != nullptr && !collection->HasReceiver(this, kNotifyCaseValuesChanged))
        ListenTo(collection, kNotifyCaseValuesChanged);
}

void vl_CSimpleDotPlot::ReceiveNotification(qel_CNotification& notification)
{
    vl_CDotPlot::ReceiveNotification(notification);
    // The same notification object is passed on, so this plot's listeners hear of changed case
    // values without listening to the collection themselves.
    if (notification.GetCode() == kNotifyCaseValuesChanged)
        Broadcast(notification);
}

void vl_CSimpleDotPlot::InstallMenuItems(vl_MPlotMenuInstaller& installer)
{
    vl_CDotPlot::InstallMenuItems(installer);
    installer.AddItem(qel_CStringListItem(kGraphMenuList, kStackDotsItem).GetString(), kStackDotsCommand);
    installer.AddSeparator();
}

void vl_CSimpleDotPlot::SetCoordinateSpace(vl_CCoordinateSpace* space)
{
    vl_CDotPlot::SetCoordinateSpace(space);
    ApplyStacking();
}

void vl_CSimpleDotPlot::ToggleStacked()
{
    mStacked = !mStacked;
    // The axes are set before the notification goes out, so a receiver that redraws at once finds
    // ticks that match the flag.
    ApplyStacking();
    Notify(kNotifyPlotChanged);
}

void vl_CSimpleDotPlot::ApplyStacking()
{
    vl_CCoordinateSpace* space = GetCoordinateSpace();
    // Without a space there are no axes to reach. The flag keeps its value and SetCoordinateSpace
    // applies it later.
    if (space == nullptr)
        return;
    for (int32_t role : {0, 1}) {
        // The cast yields null for a missing axis or one that is not a cell axis, and that role is
        // skipped.
        if (auto* axis = dynamic_cast<vl_CCellAxis*>(space->GetAxisForRole(role))) {
            axis->SetCellTickOption(!mStacked);
            // Stacks are centred on their cells as spread dots are (the view's placing), so
            // the labels stay centred under them; a document that kept them at the cells'
            // starts gets them centred again.
            axis->SetCellLabelOption(true);
        }
    }
}

void vl_CSimpleDotPlot::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteBool(mStacked);
}

void vl_CSimpleDotPlot::ReadLayer(qel_CReadStream& stream)
{
    // Any nonzero byte reads as stacked. The axes are not touched here; they take the flag from
    // ApplyStacking.
    mStacked = stream.ReadUInt8() != 0;
}
