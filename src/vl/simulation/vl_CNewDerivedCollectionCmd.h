// vl_CNewDerivedCollectionCmd: the undoable commands that make a new collection derived
// from another one: a sample, a scrambled copy, a collection of measures.
#pragma once

#include "vl_CNewComponentCommand.h"

#include "bdl_CComponent.h"

#include <memory>

class vl_CCollectionContent;
class vl_CCollectionOrigin;

// A new collection component ('DCol') whose origin the concrete class makes over the
// source component; its frame is 60 by 56 at the first free place of the page, collapsed.
// Doing it makes the component with that origin and the inspector's panel set to the
// origin's, adds it, makes its frame, points the new collection at the source and runs the
// origin once (the cancel flag cleared first), plays sound 257 and asks for the inspector
// (vl_MSimulationRunUI::PostOpenInspector). The collection takes the name its origin gives
// ("Sample of <source>"), never the numbered base name; a collapsed box that its name
// widens into another frame (or off the visible part) moves to the place the page chooses
// for its new size, where redo makes it too. Undo lets go of the source and takes
// the component out; redo puts the same component back first, then points it at the source
// and runs it again. The source is kept by reference, so the command works as long as the
// source component exists. Container and page are not owned. Main thread.
class vl_CNewDerivedCollectionCmd : public vl_CNewComponentCommand {
public:
    // The undo and redo texts are items undoItem and undoItem + 1 of string list 581.
    vl_CNewDerivedCollectionCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                bdl_CFrameContainer* frameOwner, const bdl_CComponentReference& source,
                                int32_t undoItem);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    const bdl_CComponentReference& GetSourceReference() const { return mSource; }

protected:
    std::unique_ptr<bdl_CComponent> CreateComponent(qel_FourCC classId, const bdl_CStorageSpec& storageSpec) override;
    // The kind's texts.
    void NameCommand(bdl_CComponent* component) override;
    // Nothing: the origin names the collection.
    void NameNewComponent(bdl_CComponent* component, const qel_CString& baseName) override;
    // The kind's origin over the new collection.
    virtual std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const = 0;

private:
    vl_CCollectionContent* GetNewContent() const;
    void ConnectOrigin();
    // Once the box took its name (and with it its collapsed width), a place with room for it.
    void PlaceForItsName();

    bdl_CComponentReference mSource;
    int32_t mUndoItem;
};

// "&Undo Create Sample Collection" / "&Redo Create Sample Collection".
class vl_CNewSampleCollectionCmd final : public vl_CNewDerivedCollectionCmd {
public:
    vl_CNewSampleCollectionCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                               bdl_CFrameContainer* frameOwner, const bdl_CComponentReference& source);

protected:
    std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const override;
};

// "&Undo Create Scrambled Collection" / "&Redo Create Scrambled Collection".
class vl_CNewScrambleCollectionCmd final : public vl_CNewDerivedCollectionCmd {
public:
    vl_CNewScrambleCollectionCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                 bdl_CFrameContainer* frameOwner, const bdl_CComponentReference& source);

protected:
    std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const override;
};

// "&Undo Create Measures Collection" / "&Redo Create Measures Collection".
class vl_CNewMeasuresCollectionCmd final : public vl_CNewDerivedCollectionCmd {
public:
    vl_CNewMeasuresCollectionCmd(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                 bdl_CFrameContainer* frameOwner, const bdl_CComponentReference& source);

protected:
    std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const override;
};
