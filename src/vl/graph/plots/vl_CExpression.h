// vl_CExpression: the base of the lines and values drawn over a plot and written under the
// graph, its notification codes and the expression archiver.
#pragma once

#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CPropertyList;
class qel_CSimplePropertyList;

inline constexpr qel_FourCC kNotifyExpressionSelection = qel_FourChar("SeCh");
inline constexpr qel_FourCC kNotifyExpressionAdded = qel_FourChar("ExAd");
inline constexpr qel_FourCC kNotifyExpressionRemoved = qel_FourChar("ExRm");
inline constexpr qel_FourCC kNotifyExpressionsCleared = qel_FourChar("ExCl");
inline constexpr qel_FourCC kNotifyExpressionsChanged = qel_FourChar("ExCh");

// What an expression draws.
enum : int32_t {
    kLineKindMovable = 1,
    kLineKindLeastSquares = 2,
    kLineKindMedianMedian = 3,
    kLineKindCurve = 4,
    kLineKindValue = 5,
};

// One line or value over a plot: it holds a reference to the plot that computes it (set by
// the subclass, never owned), the number format its views write with, a selected state and
// the in-use mark of the graph's refresh cycle. Owned by the graph's expression list.
// Sends 'SeCh' when its selected state changes and -102 when it dies. Main thread only.
//
// Layer 'Expr': the format property list as one object. Selected and in use are not
// stored.
class vl_CExpression : public qel_LArchivable<vl_CExpression>, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Expr");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CExpression, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CExpression();
    ~vl_CExpression() override;
    vl_CExpression(const vl_CExpression&) = delete;
    vl_CExpression& operator=(const vl_CExpression&) = delete;

    // An unchanged state sends nothing.
    virtual void SetSelected(bool selected);
    virtual bool IsFormattable() const { return true; }
    virtual qel_FourCC GetViewID() const = 0;
    virtual int32_t GetLineKind() const = 0;
    virtual uint16_t GetUnitID(int32_t /*role*/) const { return 0; }
    virtual void GetAxisNames(qel_CString& /*x*/, qel_CString& /*y*/) const {}
    void ReceiveNotification(qel_CNotification& /*notification*/) override {}

    qel_CPropertyList& GetFormat() const;
    // Copies of the properties replace the expression's; its own list is left alone.
    void SetFormat(const qel_CPropertyList& properties);
    bool IsSelected() const { return mSelected; }
    bool IsInUse() const { return mInUse; }
    void SetInUse(bool inUse) { mInUse = inUse; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // Stores the state and sends 'SeCh' when it changed.
    void StoreSelected(bool selected);

private:
    std::unique_ptr<qel_CSimplePropertyList> mFormat;
    bool mSelected = false;
    bool mInUse = true;
};

// Writes and reads expressions whose class the reader learns from the stream. There is no
// fallback: an expression of an unknown class is skipped. Main thread.
class vl_CExpressionArchiver {
public:
    using Creator = std::unique_ptr<vl_CExpression> (*)(const void* context);

    // The first registration of an id wins.
    static void Register(qel_FourCC id, Creator creator);
    static bool IsRegistered(qel_FourCC id);
    // The id and the expression; nothing for an unregistered class.
    static void Write(qel_CWriteStream& stream, const vl_CExpression& expression);
    // 0 for an unregistered class, else 4 and the expression's streamed size.
    static int32_t GetStreamedSize(const vl_CExpression& expression);
    // Null, with the stored object consumed, for an unknown id.
    static std::unique_ptr<vl_CExpression> Read(qel_CReadStream& stream);

private:
    using Archiver = qel_LArchiver<vl_CExpression>;
};
