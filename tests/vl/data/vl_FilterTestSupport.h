// Test helper: a filter formula of the form "name>number" or "name>mean" (a formula whose
// value depends on every case), with a namespace the test can drive.
#pragma once

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UServices.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataSource.h"

#include <memory>
#include <string>

// Values are read from the root source and not from the node given to Bind, which is why
// EvaluateCondition takes a root index. The text is parsed again at each call, so there is no
// cached threshold to go stale.
class vl_CTestFilterFormula final : public vl_MFilterFormula {
public:
    // The namespace: only a notifier here.
    class CNames final : public qel_MNotifier {};

    explicit vl_CTestFilterFormula(std::string text = "") : mText(std::move(text)) {}

    static std::unique_ptr<vl_MFilterFormula> Create() { return std::make_unique<vl_CTestFilterFormula>(); }
    static std::unique_ptr<vl_CTestFilterFormula> Make(const std::string& text)
    {
        return std::make_unique<vl_CTestFilterFormula>(text);
    }

    bool IsEmpty() const override { return mText.empty(); }
    // The formula owns the notifier it returns. Another Bind replaces it, and a pointer kept from
    // the earlier call then dangles. A null node leaves the formula without a root and its
    // attribute unbound.
    qel_MNotifier* Bind(vl_CCaseDataNode* node, vl_CCaseDataFilter& /*owner*/) override
    {
        mRoot = node != nullptr ? node->NextRootSource(nullptr) : nullptr;
        mNames = std::make_unique<CNames>();
        RebindNames();
        return mNames.get();
    }
    bool RebindNames() override
    {
        const vl_CAttributeReference before = mAttribute;
        // Cleared before the lookup, so a name that is no longer found ends up unbound instead of
        // keeping its old attribute.
        mAttribute = vl_CAttributeReference();
        const size_t gt = mText.find('>');
        if (mRoot != nullptr && gt != std::string::npos)
            mRoot->FindAttribute(mText.substr(0, gt), mAttribute, false);
        // Reports whether the binding changed. The bound state is compared as well, so losing or
        // gaining the attribute counts whatever the equality of references says.
        return !(before == mAttribute) || before.IsBound() != mAttribute.IsBound();
    }
    bool DependsOnOtherCases() override { return mText.find(">mean") != std::string::npos; }
    bool EvaluateCondition(int32_t rootIndex) override
    {
        // Counted ahead of the early returns, so calls on an empty or unbound formula are
        // included.
        ++evaluations;
        if (IsEmpty())
            return true;
        if (mRoot == nullptr || !mAttribute.IsBound())
            return false;
        double threshold = 0;
        if (DependsOnOtherCases()) {
            const int32_t n = mRoot->GetCaseCount();
            // The mean is worked out anew for each case tested. For 5, 1, 4, 2, 3 it is about 3,
            // so 5 and 4 pass. With no cases the loop, and its division, never runs.
            for (int32_t i = 0; i < n; ++i)
                threshold += mRoot->GetNumber(i, mAttribute) / n;
        } else {
            threshold = std::stod(mText.substr(mText.find('>') + 1));
        }
        return mRoot->GetNumber(rootIndex, mAttribute) > threshold;
    }
    void ClearCachedValues() override {}
    // Must match what WriteTo puts out: four bytes of format number, then the string.
    int32_t GetStreamSize() const override { return 4 + qel_CString(mText).GetStreamedSize(); }
    void WriteTo(qel_CWriteStream& stream) const override
    {
        stream.WriteInt32(0);
        qel_CString(mText).WriteToStream(stream);
    }
    void ReadFrom(qel_CReadStream& stream) override
    {
        const int32_t format = stream.ReadInt32();
        qel_CString text;
        text.ReadFromStream(stream);
        // The string is read whatever the format, but an unknown format leaves the formula empty,
        // and an empty formula passes every case.
        mText = format == 0 ? text : "";
    }

    CNames* GetNames() const { return mNames.get(); }
    const std::string& GetText() const { return mText; }

    // Shared by all formulas and never reset here, so a test has to reset it or compare it with an
    // earlier value.
    inline static int evaluations = 0;

private:
    std::string mText;
    vl_CCaseDataNode* mRoot = nullptr;
    vl_CAttributeReference mAttribute;
    std::unique_ptr<CNames> mNames;
};

// Installs the test formulas for a scope.
class vl_CTestFormulaScope : public vl_MFilterFormulaFactory {
public:
    std::unique_ptr<vl_MFilterFormula> MakeFilterFormula() override { return vl_CTestFilterFormula::Create(); }

private:
    qel_StInstalled<vl_MFilterFormulaFactory> mInstalled{this};
};
