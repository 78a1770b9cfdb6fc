// vl_CNewComponentCommand: the engine's undoable creation of a component with a numbered
// name ("Slider 1"), and the slider's. Deleting goes through vl_CDeleteComponentsCommand.
#pragma once

#include "bdl_CNewComponentCommand.h"
#include "vl_CDeleteComponentsCommand.h"

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class bdl_CComponent;
class bdl_CComponentContainer;
class bdl_CFrameContainer;

// bdl_CNewComponentCommand with a base name: the new component, when it is an engine
// component (vl_CComponent), is named "<base> <n>" with the smallest n from 1 that no
// engine component of the document bears (compared ignoring case, so "slider 1" takes
// the 1). An empty base name names nothing. Redo brings back the same component with its
// name, and opens again the inspectors the undo closed (the new component's, shown after
// it was made, and those of components derived from it). The container and the frame
// owner are not owned.
class vl_CNewComponentCommand : public bdl_CNewComponentCommand {
public:
    vl_CNewComponentCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                            bdl_CFrameContainer* frameOwner, qel_FourCC classId, const qel_CString& baseName,
                            const qel_CRect& frameRect, uint32_t flags);

    // Makes this command the new-component creator's default maker (kinds without a maker
    // of their own: collections, summary tables, graphs, text boxes) and the slider
    // command the maker of 'slid'. Called by vl_RegisterAppClasses; a layer that registers
    // later replaces either.
    static void RegisterMakers();

    void UndoIt() override;
    void RedoIt() override;

    const qel_CString& GetBaseName() const { return mBaseName; }
    bdl_CComponentContainer* GetContainer() const { return mContainer; }
    bdl_CFrameContainer* GetFrameOwner() const { return mFrameOwner; }

protected:
    // The name hook: NameNewComponent with the base name.
    void ComponentCreated(bdl_CComponent* component) override;
    virtual void NameNewComponent(bdl_CComponent* component, const qel_CString& baseName);

private:
    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
    qel_CString mBaseName;
    vl_CClosedInspectors mClosed;
};

// A new slider ('slid'), named from item 4 of string list 515 ("Slider").
class vl_CNewSliderCommand : public vl_CNewComponentCommand {
public:
    static constexpr qel_FourCC kSliderClassID = qel_FourChar("slid");

    vl_CNewSliderCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                         bdl_CFrameContainer* frameOwner, const qel_CRect& frameRect, uint32_t flags);
};
