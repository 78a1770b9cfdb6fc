// vl_CSliderControlText: the label of a slider or meter: its name, " = " and its value.
#pragma once

#include "qel_CTableControlText.h"
#include "qel_MNotifier.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CFormulaValueNugget;
class vl_CValueObjectModel;

// Three nuggets: the value's name (a vl_CGlobalNameNugget under the document's owner id: a
// name another global value of the document bears, ignoring case, or one that is not a
// legal name is refused), the static " = ", and the value in
// fixed-point notation, editable for sliders and read-only for meters. While the model has
// no format of its own the value shows the digits the view asks for (SetDigitsNotifying);
// with one, the model's digits. The model is not owned and outlives the text. Main thread
// only.
class vl_CSliderControlText : public qel_CTableControlText {
public:
    static constexpr int16_t kNameTexts = vl_UResourceIDs::kValueObjectTipsList;
    static constexpr int32_t kNotUniqueItem = 4;

    vl_CSliderControlText(vl_CValueObjectModel& model, bool isSlider);
    ~vl_CSliderControlText() override;

    // The digits one pixel of the axis asks for; shown, with 'CTac', when they differ from
    // those shown and the model has no format.
    void SetDigitsNotifying(int32_t digits);
    int32_t GetDigits() const;
    // The model's format list holds something (Format Value was chosen).
    bool HasModelFormat() const;
    // The refusal of a name that is taken.
    static qel_CString GetNotUniqueText();

    vl_CFormulaValueNugget& GetValueNugget() const { return *mValueNugget; }
    // The model's 'VOFc': the value is shown again with the model's format; 'CTac'.
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    std::unique_ptr<vl_CFormulaValueNugget> MakeValueNugget();

    vl_CValueObjectModel& mModel;
    bool mIsSlider;
    vl_CFormulaValueNugget* mValueNugget = nullptr;
    int32_t mPixelDigits = 2;
};
