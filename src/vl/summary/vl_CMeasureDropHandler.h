// vl_CMeasureDropHandler: a measure (a collection-level attribute) dropped on a collection
// box makes the box's collection a measures collection of the measure's collection.
#pragma once

#include "vl_CDerivedCollectionCmd.h"

// Takes 'DCla' drags (a vl_CAttributeFormat) onto a collection box without cases whose
// origin is replaceable or a measures model, from another box of the same document. The
// first entry's component becomes the source of the measures collection (the whole source
// collection, not only the dropped measure). A drag without entries makes no command; a
// source that is the box's collection or already derives from it shows note 21529 and makes
// none. Malformed bytes throw the format's errors. Shared by the registry from
// vl_RegisterMeasureDropHandler (the summary layer's start-up) on. Main thread.
class vl_CMeasureDropHandler final : public vl_CDerivedCollectionDropHandler {
public:
    static constexpr qel_FourCC kFormat = qel_FourChar("DCla");

    vl_CMeasureDropHandler();

    qel_CCommand* MakeCommand(qel_MDroppableView& view, qel_MCommandOwner* owner, qel_CView* container,
                              const bdl_CComponentReference& target, qel_CReadStream& stream) override;
};

// Adds the handler to the collection drop handlers.
void vl_RegisterMeasureDropHandler();
