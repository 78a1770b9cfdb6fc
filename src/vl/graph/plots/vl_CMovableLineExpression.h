// vl_CMovableLineExpression: a movable line of a plot as an expression of the graph.
#pragma once

#include "vl_CExpression.h"

class vl_CMovableLine;
class vl_MMovableLineOwner;

// Shows one movable line of its owner, found by id. The owner is borrowed: null after
// reading (id -1) until the plot's refresh attaches it; the owner removes the expression
// together with its line. Hears the line's 'MLCh' and the owner's 'PWch' and 'PWvc',
// takes over the line's selected state and sends 'MLCh'. Layer 'MLEx': the line id
// (uint32). Main thread only.
class vl_CMovableLineExpression final : public vl_CExpression {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MLEx");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMovableLineExpression, vl_CExpression>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CMovableLineExpression();
    vl_CMovableLineExpression(vl_MMovableLineOwner* owner, vl_CMovableLine* line);
    ~vl_CMovableLineExpression() override;
    static std::unique_ptr<vl_CExpression> Create(const void* /*context*/);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    qel_FourCC GetViewID() const override { return qel_FourChar("MvLE"); }
    int32_t GetLineKind() const override { return kLineKindMovable; }
    // Sets the line's selected state first.
    void SetSelected(bool selected) override;
    // The owner's unit of the role; 0 without an owner.
    uint16_t GetUnitID(int32_t role) const override;
    // The owner's names of roles 0 and 1.
    void GetAxisNames(qel_CString& x, qel_CString& y) const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // A different owner is stored with the line's id and listened to; the same owner
    // changes nothing.
    void SetSource(vl_MMovableLineOwner* owner, vl_CMovableLine* line);
    vl_MMovableLineOwner* GetOwner() const { return mOwner; }
    int32_t GetLineID() const { return mLineID; }
    // NaN for both without an owner or a line of the id.
    void GetLine(double& slope, double& intercept) const;
    // The owner's sum of squared residuals about the line; NaN without an owner.
    double GetSumOfSquares() const;
    bool ShowsSquares() const;

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_MMovableLineOwner* mOwner = nullptr;
    qel_MNotifier* mOwnerNotifier = nullptr;
    qel_MNotifier* mLineNotifier = nullptr;
    int32_t mLineID = -1;
};
