// vl_CTestMean: the one-sample t test of a population mean; vl_CNullTest: the empty test.
#pragma once

#include "vl_CTTest.h"

// With data, the count, mean and standard deviation come from the attribute of role 0;
// without, they are typed (formula values). The hypothesised mean "nullMean" and the
// alternative are always the user's. Every input is a formula value owned by the list.
// Main thread only.
//
// Layer 'TstM': the stream forms of the attribute operand and of the formula values
// sample count, sample mean, sample standard deviation and hypothesised mean. Reading
// clears the incomplete reason and runs in a change batch of the test.
class vl_CTestMean : public vl_CTTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TstM");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CTestMean, vl_CTTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CTestMean();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 2; }
    int32_t GetRoleCount() const override { return 1; }
    // "Attribute" (list 855 item 0).
    void GetRoleLabel(int32_t /*role*/, int16_t& list, int32_t& item) const override
    {
        list = 855;
        item = 0;
    }
    // The receiver hears 'NSdc' of the hypothesised mean.
    void WatchFormulaValues(qel_MReceiver& receiver) override;
    // 1 while the test has data but no bound attribute; else 0.
    int32_t GetIncompleteReason() const override;
    // 13352 while incomplete, else -1.
    int32_t GetHintTextID() const override;

    vl_CFormulaValue& GetSampleCount() const { return *mSampleCount; }
    vl_CFormulaValue& GetSampleMean() const { return *mSampleMean; }
    vl_CFormulaValue& GetSampleStdDev() const { return *mSampleStdDev; }
    vl_CFormulaValue& GetNullMean() const { return *mNullMean; }
    vl_COperand& GetStdError() const { return *mStdError; }
    vl_COperand& GetAttributeName() const { return *mAttribute; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // SE = s / sqrt(n), df = n - 1, t = (m - m0) / SE in the working unit (the values' or
    // the typed mean's); a negative s or a count that is not a whole number >= 0 becomes
    // the domain error first.
    void Compute() override;
    // Text 13316 (sentences) and 13317 (a table): the summary values locked while data
    // give them, the hypothesized mean and the alternative always the user's.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_CFormulaValue* mSampleCount = nullptr;
    vl_COperand* mAttribute = nullptr;
    vl_CFormulaValue* mSampleMean = nullptr;
    vl_CFormulaValue* mSampleStdDev = nullptr;
    vl_COperand* mStdError = nullptr;
    vl_CFormulaValue* mNullMean = nullptr;
};

// The test a test object holds before a kind is chosen: no operands, no roles, nothing
// to compute. Layer 'TsNl': empty.
class vl_CNullTest : public vl_CStatTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TsNl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CNullTest, vl_CStatTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CNullTest() : vl_CStatTest(kStatHypothesisTest) {}

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 0; }
    int32_t GetRoleCount() const override { return 0; }
    bool IsRealTest() const override { return false; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

protected:
    void Compute() override {}
    // Both texts: how to begin (text 13315).
    void BuildVerboseText() override { AppendTextResource(GetVerboseTextAsIs(), kEmptyTestText); }
    void BuildTerseText() override { AppendTextResource(GetTerseTextAsIs(), kEmptyTestText); }

private:
    static constexpr int32_t kEmptyTestText = 13315;
};
