// vl_CStatTestHypothesis: the base of the hypothesis tests: the alternative, the P-value
// and the operands that tell the statistic graph which tails to shade.
#pragma once

#include "vl_CStatTest.h"

class vl_CResourceChoiceNugget;

// Operands (owned by the list, all listened to): "choice" (0 less than, 1 not equal to,
// 2 greater than; initially 1), "lower" and "upper" (ends of the shaded region),
// "shadeLower" and "shadeUpper" (booleans) and "pValue". Main thread only.
//
// Layer 'StHy': the "choice" operand's stream form (code, name, value cell); reading runs
// in a change batch of the test, so its end recomputes.
class vl_CStatTestHypothesis : public vl_CStatTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StHy");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CStatTestHypothesis, vl_CStatTest>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The alternatives, as "choice" holds them.
    enum EAlternative : int32_t { kLessThan = 0, kNotEqual = 1, kGreaterThan = 2 };

    // 'SGst': the density of the statistic with the observed value shaded.
    qel_FourCC GetStatGraphClassID() const override;
    // A separator and "Show Test Statistic Distribution" (command 10984, list 845 item 3).
    void AddMenuItems(qel_CMenu& menu) const override;

    vl_COperand& GetChoice() const { return *mChoice; }
    vl_COperand& GetPValue() const { return *mPValue; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    vl_CStatTestHypothesis();

    // An editable choice of the alternative on "choice", placed at the placeholder: the
    // relation words of list 848 ("is less than", "is not equal to", "is greater than"), or
    // with tailPhrases the matching tail phrases ("this small or smaller", ...). The text
    // owns the nugget.
    vl_CResourceChoiceNugget& MakeAlternativeNugget(int32_t placeholder, vl_CTextTemplate& text, bool tailPhrases);

    // Sets the shading operands and the P-value from the statistic's observed value and
    // its cumulative probability p = P(S <= statistic), by the alternative: the lower
    // tail, both tails (2 min(p, 1 - p), the region from -|statistic| to |statistic|), or
    // the upper tail. A choice outside 0-2 leaves the shading and makes the P-value
    // missing; a NaN p (missing or an error) is the P-value, the shading still set.
    void SetTailsAndPValue(double statistic, double p);

    vl_COperand* mChoice = nullptr;
    vl_COperand* mLower = nullptr;
    vl_COperand* mUpper = nullptr;
    vl_COperand* mShadeLower = nullptr;
    vl_COperand* mShadeUpper = nullptr;
    vl_COperand* mPValue = nullptr;
};
