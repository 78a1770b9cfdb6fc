// vl_CGraphSpec: the display settings of one graph that formulas and the inspector reach by
// name (point size, gridlines).
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_MGraphDisplayOperands.h"

#include <cstdint>
#include <memory>

class qel_CShape;
class vl_CAppPreferences;
class vl_COperand;

// The point-size multiplier (an operand that takes only numbers above zero, named
// "pointSizeMultiplier") and the two booleans "showXGridlines" and "showYGridlines". The
// point diameter is the multiplier times the application's text-size factor ('FnSz' over
// 11 points), which is computed again when the multiplier or the preferences change. It
// also keeps the point symbols the plot views draw, plain and selected, at that diameter;
// a change of the diameter discards them, and the next request makes them anew.
//
// Owns its three operands and the symbols it hands out; the plots add the gridline operands to their graph's operand
// list and drop them on their -102. Listens to the multiplier for 'NVvc' and to the
// preferences it was given for 'apch'; the preferences must outlive it. Embedded in the
// graph layout. Main thread.
//
// Layer 'GrSp': the multiplier as a whole nested operand ('Oper'), then the x and y
// gridline bytes.
class vl_CGraphSpec : public qel_MStreamable, public qel_MReceiver, public vl_MGraphDisplayOperands {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GrSp");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CGraphSpec, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The operand names come from this string list.
    static constexpr int16_t kOperandNameList = 718;

    // The program's preferences.
    vl_CGraphSpec();
    explicit vl_CGraphSpec(vl_CAppPreferences& preferences);
    ~vl_CGraphSpec() override;
    vl_CGraphSpec(const vl_CGraphSpec&) = delete;
    vl_CGraphSpec& operator=(const vl_CGraphSpec&) = delete;

    vl_COperand& GetPointSizeOperand() override;
    vl_COperand& GetShowXGridlinesOperand() override;
    vl_COperand& GetShowYGridlinesOperand() override;
    bool ShowXGridlines() const;
    bool ShowYGridlines() const;
    // The multiplier times the text-size factor.
    double GetPointDiameter() const override;
    double GetTextScale() const;
    // Whether line equations put the constant term first (the preference 'LEqF' set).
    bool PutsInterceptFirst() const;
    // The multiplier back to the shared plot style's default point size,
    // notifying when it changes.
    void ResetPointSize();
    // The symbol of the index (taken modulo 21 by its shape, a negative index counting from
    // the end) at the point diameter, made on first request and kept; the cache grows to
    // hold the index. The settings keep ownership: the symbol lives until the next
    // change of the diameter or DiscardSymbols.
    qel_CShape& GetPointSymbol(int32_t index, bool selected);
    // Deletes every cached symbol; the caches keep their length.
    void DiscardSymbols();
    // The number of entries of the plain or selected cache.
    int32_t GetSymbolCacheSize(bool selected) const;
    // Remembers the diameters of the symbols of indices 0 to 20, plain and selected
    // (making them when missing), so that views that draw points of varying size can put
    // them back with RestoreDiameters.
    void SaveDiameters();
    // Every cached symbol takes the diameter saved for its index and form.
    void RestoreDiameters();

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
