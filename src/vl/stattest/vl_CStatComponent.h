// vl_CStatComponent: a test object on the page, and its two concrete forms: the hypothesis
// test (vl_CStatTestComponent) and the estimate or linear model (vl_CStatEstimateComponent).
#pragma once

#include "qel_CControlText.h"
#include "vl_CEngineComponent.h"

#include <cstdint>
#include <memory>

class bdl_CStorageSpec;
class vl_CStatContent;

// Owns its content (a vl_CStatContent, made when the component is initialized); the
// source component is named by reference and never owned. All its state is the content's:
// the layers 'stat', 'stts' and 'stes' are empty. A test object takes a source of cases and
// offers the cases it reads (through its local-attributes node) to others. As the command
// owner of its frame it names the result text shown, so that an edit typed into that text
// finds its nugget again on undo. Main thread.
class vl_CStatComponent : public vl_CComponent, public qel_MControlTextOwner {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("stat");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CStatComponent(bdl_MComponentOwner* owner, int16_t nameList);
    ~vl_CStatComponent() override;

    // Makes the content once: a second call keeps the content it has.
    void Initialize() override;
    // The base's, then the graph of the test's statistic (when it has one) is found again.
    void AttachContent(const bdl_CStorageSpec& storageSpec) override;
    // Null until initialized.
    vl_CStatContent* GetStatContent() const { return mContent; }
    // The model read holds a test of a kind this build lacks; the component archiver then
    // keeps the stored object as a placeholder (vl_CStatPlaceholder).
    bool DeclinesStoredRecord() const override;

    bool CanTakeSource() const override { return true; }
    bool HoldsCaseData() const override { return true; }
    // The content's test node.
    vl_CCaseDataNode* GetInputNode() const override;
    // The test node's upstream node: the source's output node, or null.
    vl_CCaseDataNode* GetSourceNode() const override;
    void SetSourceDirect(const bdl_CComponentReference& reference) override;
    // Both the content's local-attributes node.
    vl_CCaseDataNode* GetCasesNode() const override;
    vl_CCaseDataNode* GetOutputNode() const override;
    // The model's current result text (verbose or terse); null until initialized.
    qel_CControlText* GetControlText() override;

protected:
    // The kind the content is made with.
    virtual int32_t GetContentKind() const = 0;
    std::unique_ptr<bdl_CContent> MakeContent() override;

private:
    vl_CStatContent* mContent = nullptr;
};

// A hypothesis test object: its content has kind 1. Names from string list 832
// ("Hypothesis Test"); frame class 'staf'.
class vl_CStatTestComponent : public vl_CStatComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("stts");
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("staf");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // Initialized at once.
    explicit vl_CStatTestComponent(bdl_MComponentOwner* owner);
    // The archiver's creator: a component owned by the storage kind's container.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }

protected:
    int32_t GetContentKind() const override;
};

// An interval estimate (kind 0) or a linear model (kind 2) object; a stored object gets its
// real kind from its model when read. Names from string list 833 ("Interval Estimate");
// frame class 'stef'.
class vl_CStatEstimateComponent : public vl_CStatComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("stes");
    static constexpr qel_FourCC kFrameClassID = qel_FourChar("stef");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // Initialized at once with the kind (0 or 2).
    vl_CStatEstimateComponent(bdl_MComponentOwner* owner, int32_t initialKind);
    // The archiver's creator: kind 0, as reading the model restores the real kind.
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetFrameClassID() const override { return kFrameClassID; }
    // While the model's kind is 2, the items of list 834 ("Linear Model"); else the base's.
    void GetDisplayName(qel_CString& name, int32_t form) const override;
    // While the model's kind is 2, a model names itself; else the base's answer.
    bool GetSourceReference(bdl_CComponentReference& reference) const override;

protected:
    int32_t GetContentKind() const override { return mInitialKind; }

private:
    int32_t mInitialKind;
};

// Enters the class nodes of the components and the content, and the components with the
// component archiver, at start-up.
void vl_RegisterStatComponentClasses();
