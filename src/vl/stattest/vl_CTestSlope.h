// vl_CTestSlope: Student's t test of a least-squares slope of 0.
#pragma once

#include "qel_LNotifyingValue.h"
#include "vl_CTTest.h"

class vl_CTextTemplate;
struct vl_SBivariateStats;

// Needs data: the predictor in role 0 and the response in role 1 of a bivariate engine
// (the attribute panel lists the response first); typed values never complete it. The
// count, slope and intercept are plain operands (missing until computed) and the fitted
// line also shows as two notifying texts, the intercept's size with the response unit
// and its sign, each notifying 'NVvc' only when it changes. Every operand is owned by
// the list and listened to. Main thread only.
//
// Layer 'TsSl': empty; everything is recomputed from the attributes.
class vl_CTestSlope : public vl_CTTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TsSl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CTestSlope, vl_CTTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CTestSlope();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 11; }
    int32_t GetRoleCount() const override { return 2; }
    // "Predictor attribute", "Response attribute" (list 857 items 8 and 9).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 857;
        item = role == 0 ? 8 : 9;
    }
    // 0 with data, exactly two assigned attributes and both roles bound; else 1.
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override { return 13359; }
    // The panel's rows against the engine's roles: 0 and 1 swap, others stay.
    static int32_t MapRoleToEngine(int32_t role) { return role == 0 ? 1 : (role == 1 ? 0 : role); }
    static int32_t MapEngineToRole(int32_t role) { return MapRoleToEngine(role); }
    // The response's row above the predictor's.
    int32_t GetRoleOfPanelRow(int32_t row) const override { return MapRoleToEngine(row); }
    int32_t GetPanelRowOfRole(int32_t role) const override { return MapEngineToRole(role); }

    vl_COperand& GetPredictorAttribute() const { return *mPredictor; }
    vl_COperand& GetResponseAttribute() const { return *mResponse; }
    vl_COperand& GetSampleCount() const { return *mSampleCount; }
    vl_COperand& GetSlope() const { return *mSlope; }
    vl_COperand& GetIntercept() const { return *mIntercept; }
    const qel_CString& GetInterceptText() const { return mInterceptText.Get(); }
    const qel_CString& GetInterceptSign() const { return mInterceptSign.Get(); }
    qel_MNotifier& GetInterceptTextNotifier() { return mInterceptText; }
    qel_MNotifier& GetInterceptSignNotifier() { return mInterceptSign; }

    // Stores the line of the sums and its t: the count and df = n - 2 (as computed, also
    // below 0); slope and intercept from two pairs on (missing before), the slope in the
    // response unit per predictor unit and the intercept in the response unit; t from
    // three pairs on (missing before). A constant predictor gives the non-finite slope
    // the division gives. Then the P-value.
    void StoreFit(const vl_SBivariateStats& sums, uint16_t xUnit, uint16_t yUnit);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

protected:
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    void Compute() override;
    // Texts 13332 and 13333 (from placeholder 3 on): the equation with its live sign and
    // intercept texts, the alternative always the user's, t (4 digits), df and P
    // read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    // The count, the names, the slope and the intercept texts at placeholders 3 to 8.
    void PlaceEquation(vl_CTextTemplate& text);

    qel_LNotifyingValue<qel_CString> mInterceptText;
    qel_LNotifyingValue<qel_CString> mInterceptSign;
    vl_COperand* mPredictor = nullptr;
    vl_COperand* mResponse = nullptr;
    vl_COperand* mSampleCount = nullptr;
    vl_COperand* mSlope = nullptr;
    vl_COperand* mIntercept = nullptr;
};
