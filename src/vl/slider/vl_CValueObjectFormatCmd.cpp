#include "vl_CValueObjectFormatCmd.h"

#include "qel_CPropertyList.h"
#include "vl_CValueObjectModel.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kFormatTexts = vl_UResourceIDs::kComponentUndoList;
constexpr int32_t kUndoItem = 17;
constexpr int32_t kRedoItem = 18;

} // namespace

vl_CValueObjectFormatCmd::vl_CValueObjectFormatCmd(qel_MCommandOwner* target, vl_CValueObjectModel& model,
                                                   const qel_CSimplePropertyList& newFormat)
    : qel_CCommand(target, kUndoSingleAction, true, true), mModel(model),
      mOldFormat(std::make_unique<qel_CSimplePropertyList>(model.GetFormat())),
      mNewFormat(std::make_unique<qel_CSimplePropertyList>(newFormat)), mOldDigits(model.GetDigits())
{
    SetUndoRedoNames(kFormatTexts, kUndoItem, kRedoItem);
}

vl_CValueObjectFormatCmd::~vl_CValueObjectFormatCmd() = default;

void vl_CValueObjectFormatCmd::DoIt() { mModel.ApplyFormat(*mNewFormat); }

void vl_CValueObjectFormatCmd::UndoIt()
{
    // The whole former list: merging it in would keep the keys the change added (a fixed
    // notation over a list that had none).
    mModel.ReplaceFormat(*mOldFormat);
    mModel.SetDigits(mOldDigits);
}
