// vl_CCategoryChoiceNugget: the run of a result text that names the "success" category of a
// proportion test, chosen among the categories of the attribute on the test or typed.
#pragma once

#include "vl_COperandChoiceNugget.h"

class vl_CNominalAnalysisEngine;

// Shows the test's category operand (a text; not owned, null once it died). With live
// categories (the engine has an active attribute with at least one category) a click offers
// them, in display order, with the current name put where the numbers-first, case-blind
// order places it; the name can always be typed too. A test without data shows "Category"
// (string list 848 item 15), put into the operand without notice. Owns the private index
// operand that is the base's operand; the engine is not owned (forgotten on its -102).
// Layer 'CtCh' is empty. The archiver's creator makes it empty. Main thread.
class vl_CCategoryChoiceNugget : public vl_COperandChoiceNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CtCh");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CCategoryChoiceNugget();
    vl_CCategoryChoiceNugget(vl_CNominalAnalysisEngine* engine, vl_COperand* categoryOperand);
    ~vl_CCategoryChoiceNugget() override;

    qel_FourCC GetArchiveID() const override { return kClassID; }
    vl_COperand* GetCategoryOperand() const { return mCategoryOperand; }
    bool HasLiveCategories() const;
    bool HasChoices() const override { return HasLiveCategories(); }
    bool IsEditable() const override { return true; }
    void UpdateText() override;
    // The typed or picked name goes to the category operand (notified).
    void ApplyText() override;
    void GetChoices(std::vector<qel_CString>& choices) const override;
    // With live categories the index operand's value, else the category operand's.
    std::unique_ptr<qel_CNuggetState> CreateState() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    std::unique_ptr<vl_COperand> mIndexOperand;
    vl_CNominalAnalysisEngine* mEngine = nullptr;
    vl_COperand* mCategoryOperand = nullptr;
};

// The saved value of whichever operand the category nugget edits (the index operand while
// categories are live, else the category operand); Restore picks the operand by the same
// rule at the time it runs.
class vl_CCategoryChoiceNuggetState : public qel_CNuggetState {
public:
    explicit vl_CCategoryChoiceNuggetState(const vl_CCategoryChoiceNugget* nugget);
    ~vl_CCategoryChoiceNuggetState() override;
    void Restore() override;
    void SetNugget(qel_CTextNugget* nugget) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
