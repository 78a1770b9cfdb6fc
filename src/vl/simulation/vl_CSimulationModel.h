// vl_CSimulationModel: the origin of the collections that a repeated random process makes
// (samples, scrambled copies, collected measures): the run settings it keeps, the stop
// rule, the user's cancel, and the run protocol the three kinds share.
#pragma once

#include "bdl_CComponent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_MAnimatedOrigin.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCollection;
class vl_CContent;
class vl_CCaseAttribute;
class vl_CFormula;
class vl_CGenericCaseData;
class vl_CHomoCaseArray;
class vl_CSimulationModel;
class vl_CSimulationSpec;

// A derived origin with simulation settings (owned, never null: each kind starts with its
// own default settings, and a document whose settings cannot be read keeps that default). The
// destination is the collection the origin feeds (attached by the collection's content);
// the source is the first source component of that content, which the content gives
// through SetSourceComponent. Neither is owned.
//
// A run (MakeCases) does nothing while one is going on, when the destination's values are
// locked or without a source; otherwise the kind's work runs with the busy cursor shown
// (vl_MSimulationRunUI). Runs with animation off put every change of the destination in
// one change batch; animated runs send 'sbeg', one 'sfch' per item and 'scom', for the
// animation controllers that listen to the model. A run that throws leaves what it made,
// with the batch closed and the model ready to run again. Runs are outside the undo
// history; the cancel flag (vl_CCollectionOrigin::IsCancelled) ends a run between items
// and keeps what it made.
//
// Notifications from the model: 'NCch' (SetCount), 'ANch' (SetAnimate), 'sbeg', 'sfch',
// 'scom', 'Cnnc' (the destination's name was recomputed after the source's changed).
// Main thread only.
//
// Streamed after 'ClOr' and 'DrCO' with a 'SImd' layer: the settings' class id (uint32), then
// the settings as a complete object; empty when the settings archiver does not know that id. The
// kind's own layer follows, empty for the three kinds.
class vl_CSimulationModel : public vl_CDerivedCollectionOrigin, public vl_MAnimatedOrigin, public vl_MSourcedOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SImd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CSimulationModel, vl_CDerivedCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr uint32_t kCountChanged = qel_FourChar("NCch");
    static constexpr uint32_t kAnimateChanged = qel_FourChar("ANch");
    static constexpr uint32_t kRunBegins = qel_FourChar("sbeg");
    static constexpr uint32_t kItemMade = qel_FourChar("sfch");
    static constexpr uint32_t kRunCompleted = qel_FourChar("scom");

    // Takes the kind's default settings; the destination may be null until attached.
    vl_CSimulationModel(vl_CCaseDataNode* destination, std::unique_ptr<vl_CSimulationSpec> settings);
    ~vl_CSimulationModel() override;

    // --- Origin
    // The run protocol around the kind's Run.
    void MakeCases(int32_t a, int32_t b, bool resetCancel) final;
    // The settings' re-run flag.
    bool ReactsToSource() const override;
    // The base's attach; then the condition looks names up in the destination's cases.
    void AttachToCollection(vl_CCaseDataNode* collection) override;
    // The origin of the source collection's content; null without one.
    vl_CCollectionOrigin* GetSourceOrigin() const override;
    int32_t GetPanelCount() const override { return 1; }
    void GetRegenerateCommandText(qel_CString& text) const override { GetActionTitle(text); }
    // GetTitle, followed by " 2", " 3" ... (the smallest free number) when another
    // collection of the source's document bears that name, ignoring case: a second sample
    // of a collection is "Sample of <source> 2". False without a source.
    bool GetDefaultCollectionName(qel_CString& name) const override;
    // A source's 'Cnnc' renames the destination (UpdateDestinationName) and is sent on;
    // then the derived origin's handling.
    void ReceiveNotification(qel_CNotification& notification) override;

    // --- Per kind
    // The title of the collection's update command.
    virtual void GetActionTitle(qel_CString& text) const = 0;
    // The destination's name made from the source's; false without a source.
    virtual bool GetTitle(qel_CString& name) const = 0;

    // A new controller of the model's animation from the maker registered for its kind;
    // null without one (headless, or before the drawing layer registered). The layer that
    // draws makes the controllers and registers their makers (SetAnimControllerMaker).
    std::unique_ptr<vl_MSimulationAnimController> MakeAnimController() override;
    using AnimControllerMaker = std::unique_ptr<vl_MSimulationAnimController> (*)(vl_CSimulationModel& model);
    // The maker of the kind's controllers (null: none); replaces an earlier one.
    static void SetAnimControllerMaker(qel_FourCC modelClass, AnimControllerMaker maker);

    // --- Source
    // Follows the component from now on (the empty reference: none); the derived origin
    // watches its output node.
    void SetSourceComponent(const bdl_CComponentReference& reference) override;
    const bdl_CComponentReference& GetSourceComponent() const { return mSourceReference; }
    // The source component's content; null when the reference does not resolve.
    vl_CContent* GetSourceContent() const;
    // The source's own collection (not a filtered view), or null.
    vl_CCollection* GetSourceCaseData() const;
    // The collection this origin feeds, or null.
    vl_CCollection* GetDestination() const;

    // --- Settings
    vl_CSimulationSpec& GetSettings() const { return *mSettings; }
    // Takes the settings (not null) in place of the current one; it gets the destination's
    // namespace.
    void SetSettings(std::unique_ptr<vl_CSimulationSpec> settings);
    int32_t GetCount() const;
    // Stores the count and sends 'NCch', also when it did not change.
    void SetCount(int32_t count);
    bool GetAnimate() const;
    // Nothing when unchanged; otherwise stores it and sends 'ANch'. Switching off also
    // switches off every simulation model up the chain of sources that animates.
    void SetAnimate(bool animate);
    bool GetRerunOnSourceChange() const;
    void SetRerunOnSourceChange(bool rerun);
    int32_t GetStopMode() const;
    void SetStopMode(int32_t mode);
    void GetCondition(vl_CFormula& out) const;
    void SetCondition(const vl_CFormula& condition);

    // True when the user cancelled or the settings say a run that made n items is done (limit:
    // the kind's own bound).
    bool ShouldStop(int32_t n, int32_t limit) const;
    bool IsRunning() const { return mRunning; }

    // After the source's rename: when the destination bears the name made from the source's
    // name before it (GetTitle's, with or without the number GetDefaultCollectionName adds),
    // it takes the name made from the new one, keeping its number while that is free; a
    // name the user gave it stays. Then 'Cnnc' on the model. Renaming the source back
    // gives every such name back.
    void UpdateDestinationName();
    // The source's collection-level attributes (its measures) into the destination's: a
    // missing one is made, a formula is copied, and a value is copied into a destination
    // attribute without formula. The built-in ones (the comment) stay as they are.
    void CopySourceMeasures();
    // The destination's categorizations become copies of the source's.
    void CopySourceCategorizations();
    // Computes the stale formula values of the collection's cases first .. first + count
    // - 1, so that copying the cases copies current values.
    static void ComputeFormulaValues(vl_CCollection& collection, int32_t first, int32_t count);
    // A holder of copies of the collection's cases at the indices, in their order, with
    // the collection's attributes (formulas dropped: the values are copied), for a
    // destination whose attributes were synchronised with the collection's. Null when the
    // collection has composite attributes, whose cases go one by one.
    static std::unique_ptr<vl_CHomoCaseArray> CopyCases(const vl_CCollection& collection,
                                                        const std::vector<int32_t>& indices);
    // CopyCases of every case in its order: each column of value cells is read from the
    // collection straight into the copy's cells, as one block.
    static std::unique_ptr<vl_CHomoCaseArray> CopyAllCases(const vl_CCollection& collection);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // A settings of an unknown class reads through the archiver's fallback; one that fits
    // this kind replaces the current settings, one of another kind gives its common settings
    // to the kind's settings. Without a readable settings the current one stays.
    void ReadLayer(qel_CReadStream& stream);

protected:
    // The kind's work inside the run protocol; called with a source and an unlocked
    // destination.
    virtual void Run() = 0;
    // After SetSourceComponent; nothing here.
    virtual void SourceConnected() {}
    // Whether a settings read from a document is of this kind's class.
    virtual bool FitsSettings(const vl_CSimulationSpec& settings) const = 0;
    // The title template (string list, item) with <1> replaced by the source's name; false
    // without a source or without the template.
    bool MakeTitle(int16_t list, int32_t item, qel_CString& name) const;
    // The same over a name given for the source's; false without the template.
    static bool MakeTitleFrom(int16_t list, int32_t item, const qel_CString& sourceName, qel_CString& name);
    // GetTitle over a name given for the source's; false when the kind makes no title.
    virtual bool GetTitleFrom(const qel_CString& sourceName, qel_CString& name) const = 0;
    // The column of value cells the attribute stores its values in, or null when it keeps
    // them another way. Writing and swapping its cells directly does what the attribute's
    // own calls do (such a column stores any value), without three calls per value.
    static vl_CGenericCaseData* GenericColumnOf(vl_CCaseAttribute* attribute);

private:
    // CopyCases of the cases at the indices, or of all cases in order when indices is null.
    static std::unique_ptr<vl_CHomoCaseArray> CopyCasesAt(const vl_CCollection& collection,
                                                          const std::vector<int32_t>* indices);

    // The name, made from the title, that no other collection of the source's document
    // bears: the title with the suffix (" 2", say; none for empty) when that is free, else
    // the title itself, else the title with the smallest free number from 2.
    qel_CString MakeFreeName(const qel_CString& title, const qel_CString& suffix) const;
    // Whether another collection of the source's document than the destination is named so.
    bool IsNameTaken(const qel_CString& name) const;

    std::unique_ptr<vl_CSimulationSpec> mSettings;
    bdl_CComponentReference mSourceReference;
    // The source's name when the model last looked: the name its destination's name was
    // made from, when the user left it.
    qel_CString mSourceName;
    bool mRunning = false;
};

// Registers the settings kinds, the model kinds' class nodes and their origin creators; part
// of the collection layer's start-up registration.
void vl_RegisterSimulationClasses();
