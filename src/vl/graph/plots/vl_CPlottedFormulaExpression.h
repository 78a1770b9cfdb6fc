// vl_CPlottedFormulaExpression: the expressions of a plot's plotted values, plotted
// functions and bar heights.
#pragma once

#include "vl_CExpression.h"

class vl_CDataElement;
class vl_CFormula;
class vl_MFormulaList;

// 'FExC': what a plotted formula expression shows changed.
inline constexpr qel_FourCC kNotifyFormulaExpressionChanged = qel_FourChar("FExC");

// Stands for formula `index` of a plot, reached through the plot's formula list (borrowed;
// null in an expression read from a stream until the plot's ensure step attaches it, and
// again once the plot is destroyed). A selection is passed on to the formula list. Hears
// the plot's 'ESUp' (sends 'FExC'), 'FLfc' (sends it on) and 'PWch' (takes over the
// formula's selected flag, then sends 'ESUp'). Main thread only.
//
// Layer 'PFEx': the formula index (int32); a stored index below -1 reads as -1.
class vl_CPlottedFormulaExpression : public vl_CExpression {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("PFEx");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CPlottedFormulaExpression, vl_CExpression>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CPlottedFormulaExpression(vl_MFormulaList* list, int32_t index);
    ~vl_CPlottedFormulaExpression() override;

    // A new expression of the kind ('pval', 'pfun', 'bcfn'); null for any other kind.
    static std::unique_ptr<vl_CExpression> MakeForKind(qel_FourCC kind, vl_MFormulaList* list, int32_t index);

    // The formula kind the expression stands for.
    virtual qel_FourCC GetPlottedKind() const = 0;
    // Passes the state to the formula list first.
    void SetSelected(bool selected) override;

    void ReceiveNotification(qel_CNotification& notification) override;

    vl_MFormulaList* GetFormulaList() const { return mList; }
    // Listens to the new list's plot; the index stays.
    void SetFormulaList(vl_MFormulaList* list);
    // The stored formula at the index, or null.
    vl_CFormula* GetFormula() const;
    // The plot's compiled copy of it, or null.
    vl_CFormula* GetCompiledFormula() const;
    int32_t GetFormulaIndex() const { return mIndex; }
    void SetFormulaIndex(int32_t index) { mIndex = index; }

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_MFormulaList* mList;
    // The list's plot as the notifier it listens to, kept so that its -102 is recognised
    // while the plot is being destroyed.
    qel_MNotifier* mNotifier = nullptr;
    int32_t mIndex;
};

// Declares one concrete plotted-formula expression with an empty layer of its own.
#define VL_PLOTTED_FORMULA_EXPRESSION(Name, id, viewID, lineKind, plottedKind, formattable)                      \
    class Name final : public vl_CPlottedFormulaExpression {                                                    \
    public:                                                                                                     \
        static constexpr qel_FourCC kClassID = qel_FourChar(id);                                                \
        static const CClassNode& ClassNode()                                                                    \
        {                                                                                                       \
            return qel_LStreamableClass<Name, vl_CPlottedFormulaExpression>::Instance();                        \
        }                                                                                                       \
        const CClassNode& GetClassNode() const override { return ClassNode(); }                                 \
        Name(vl_MFormulaList* list = nullptr, int32_t index = -1) : vl_CPlottedFormulaExpression(list, index) {} \
        static std::unique_ptr<vl_CExpression> Create(const void*) { return std::make_unique<Name>(); }         \
        qel_FourCC GetArchiveID() const override { return kClassID; }                                           \
        qel_FourCC GetViewID() const override { return qel_FourChar(viewID); }                                  \
        int32_t GetLineKind() const override { return lineKind; }                                               \
        qel_FourCC GetPlottedKind() const override { return plottedKind; }                                      \
        bool IsFormattable() const override { return formattable; }                                             \
        int32_t GetLayerSize() const { return 0; }                                                              \
        void WriteLayer(qel_CWriteStream&) const {}                                                             \
        void ReadLayer(qel_CReadStream&) {}                                                                     \
    }

VL_PLOTTED_FORMULA_EXPRESSION(vl_CPlottedValueExpression, "PVEx", "PlVE", kLineKindValue, qel_FourChar("pval"), true);
VL_PLOTTED_FORMULA_EXPRESSION(vl_CPlottedFunctionExpression, "PfEx", "PlFE", kLineKindCurve, qel_FourChar("pfun"), false);
VL_PLOTTED_FORMULA_EXPRESSION(vl_CBarChartExpression, "BCEx", "BchE", kLineKindValue, qel_FourChar("bcfn"), false);

#undef VL_PLOTTED_FORMULA_EXPRESSION
