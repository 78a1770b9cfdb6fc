// vl_CQuantileLineExpression: the quantile line of a normal quantile plot as an
// expression of the graph.
#pragma once

#include "vl_CExpression.h"

class vl_MQuantileLineSource;

// The line of one cell of a normal quantile plot, by line index. Its numbers come from
// the source, which is borrowed: null in an expression made by the archiver (line index
// -1) until the plot's refresh attaches it, and again once the source is destroyed.
// Sends on the source's 'PWch' and 'PWvc'. Layer 'QLEx': the line index (uint32).
class vl_CQuantileLineExpression final : public vl_CExpression {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("QLEx");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CQuantileLineExpression, vl_CExpression>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CQuantileLineExpression(vl_MQuantileLineSource* source = nullptr, int32_t line = -1);
    ~vl_CQuantileLineExpression() override;
    static std::unique_ptr<vl_CExpression> Create(const void* /*context*/);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetViewID() const override { return qel_FourChar("QuLE"); }
    int32_t GetLineKind() const override { return kLineKindCurve; }
    // The source's labels of roles 0 and 1 for this line; untouched without a source.
    void GetAxisNames(qel_CString& x, qel_CString& y) const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_MQuantileLineSource* GetSource() const { return mSource; }
    // Listens to a different source; the same one changes nothing.
    void SetSource(vl_MQuantileLineSource* source);
    int32_t GetLineIndex() const { return mLine; }
    // The mean and standard deviation of the line's cases; NaN for both without a source.
    void GetLine(double& mean, double& standardDeviation) const;

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_MQuantileLineSource* mSource = nullptr;
    qel_MNotifier* mSourceNotifier = nullptr;
    int32_t mLine = -1;
};
