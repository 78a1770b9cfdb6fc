// vl_CGraphSpec: the display settings of one graph that formulas and the inspector reach by
// name (point size, gridlines).
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <memory>

class vl_CAppPreferences;
class vl_COperand;

// The point-size multiplier (an operand that takes only numbers above zero, named
// "pointSizeMultiplier") and the two booleans "showXGridlines" and "showYGridlines". The
// point diameter is the multiplier times the application's text-size factor ('FnSz' over
// 11 points), which is computed again when the multiplier or the preferences change.
//
// Owns its three operands; the plots add the gridline operands to their graph's operand
// list and drop them on their -102. Listens to the multiplier for 'NVvc' and to the
// preferences it was given for 'apch'; the preferences must outlive it. Embedded in the
// graph layout. Main thread.
//
// Layer 'GrSp': the multiplier as a whole nested operand ('Oper'), then the x and y
// gridline bytes.
class vl_CGraphSpec : public qel_MStreamable, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GrSp");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CGraphSpec, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The multiplier of a new graph and after ResetPointSize.
    static constexpr double kDefaultPointSize = 5.0;
    // The operand names come from this string list.
    static constexpr int16_t kOperandNameList = 718;

    // The program's preferences.
    vl_CGraphSpec();
    explicit vl_CGraphSpec(vl_CAppPreferences& preferences);
    ~vl_CGraphSpec() override;
    vl_CGraphSpec(const vl_CGraphSpec&) = delete;
    vl_CGraphSpec& operator=(const vl_CGraphSpec&) = delete;

    vl_COperand& GetPointSizeOperand() const;
    vl_COperand& GetShowXGridlinesOperand() const;
    vl_COperand& GetShowYGridlinesOperand() const;
    bool ShowXGridlines() const;
    bool ShowYGridlines() const;
    // The multiplier times the text-size factor.
    double GetPointDiameter() const;
    double GetTextScale() const;
    // The multiplier back to kDefaultPointSize, notifying when it changes.
    void ResetPointSize();

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // The gridline values go through their notifying setters, so only a value that differs
    // announces 'NVvc'. A layer that ends early keeps the values it does not reach.
    void ReadLayer(qel_CReadStream& stream);

private:
    void UpdateScale();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
