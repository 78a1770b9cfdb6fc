// vl_CFittedLineExpression: the least-squares and median-median lines of a plot as
// expressions of the graph.
#pragma once

#include "vl_CExpression.h"

class vl_MFittedLineSource;

// One fitted line of a source plot, chosen by its line index. It computes nothing: the
// source answers its line, statistics, shown and selected state. The source is borrowed;
// it is null in an expression made by the archiver (line index -1) until the plot's
// refresh attaches it, and again once the source is destroyed. Hears the source's 'PWch'
// and 'PWvc' and sends 'ESUp'. Abstract. Layer 'FLEx': the line index (uint32).
class vl_CFittedLineExpression : public vl_CExpression {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FLEx");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CFittedLineExpression, vl_CExpression>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CFittedLineExpression(vl_MFittedLineSource* source, int32_t line);
    ~vl_CFittedLineExpression() override;

    // The source's unit of the role; 0 without a source.
    uint16_t GetUnitID(int32_t role) const override;
    // The names of this line's horizontal and vertical attributes.
    void GetAxisNames(qel_CString& x, qel_CString& y) const override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // Whether the source shows this kind of line; false without a source.
    virtual bool IsShown() const = 0;
    // NaN for both without a source.
    virtual void GetLine(double& slope, double& intercept) const = 0;

    vl_MFittedLineSource* GetSource() const { return mSource; }
    // Listens to a different source; the same one changes nothing.
    void SetSource(vl_MFittedLineSource* source);
    int32_t GetLineIndex() const { return mLine; }
    // The sum of squared residuals of this line's pairs about the line; NaN without pairs
    // or without a source.
    double GetSumOfSquares() const;
    bool ShowsSquares() const;
    // 0 without a source.
    int32_t GetLineCount() const;

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // Takes over the source's selected flag of this line, before 'ESUp' goes out; nothing
    // here.
    virtual void EchoSelection() {}

private:
    vl_MFittedLineSource* mSource = nullptr;
    qel_MNotifier* mSourceNotifier = nullptr;
    int32_t mLine = -1;
};

// The least-squares line of a line index. Layer 'LSEx': empty.
class vl_CLeastSquaresExpression final : public vl_CFittedLineExpression {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("LSEx");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CLeastSquaresExpression, vl_CFittedLineExpression>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CLeastSquaresExpression(vl_MFittedLineSource* source = nullptr, int32_t line = -1)
        : vl_CFittedLineExpression(source, line)
    {
    }
    static std::unique_ptr<vl_CExpression> Create(const void* /*context*/);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetViewID() const override { return qel_FourChar("LSRE"); }
    int32_t GetLineKind() const override { return kLineKindLeastSquares; }
    // Passes the state to the source's flag of this line first.
    void SetSelected(bool selected) override;
    bool IsShown() const override;
    void GetLine(double& slope, double& intercept) const override;
    bool IsInterceptLocked() const;
    // NaN without a source.
    double GetRSquared() const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    void EchoSelection() override;
};

// The median-median line of a line index. Layer 'MMEx': empty.
class vl_CMedianMedianExpression final : public vl_CFittedLineExpression {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MMEx");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMedianMedianExpression, vl_CFittedLineExpression>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CMedianMedianExpression(vl_MFittedLineSource* source = nullptr, int32_t line = -1)
        : vl_CFittedLineExpression(source, line)
    {
    }
    static std::unique_ptr<vl_CExpression> Create(const void* /*context*/);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetViewID() const override { return qel_FourChar("MdME"); }
    int32_t GetLineKind() const override { return kLineKindMedianMedian; }
    void SetSelected(bool selected) override;
    bool IsShown() const override;
    void GetLine(double& slope, double& intercept) const override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    void EchoSelection() override;
};
