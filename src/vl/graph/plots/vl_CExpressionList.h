// vl_CExpressionList: the expressions of one graph, in order, with their selection rule
// and the refresh cycle that keeps them in step with the plots.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CExpression.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CPropertyList;

// Owns its expressions and deletes them when they are removed, cleared or when the list
// dies. At most one expression is selected: when one becomes selected, the list deselects
// the others and sends 'SeCh'. Additions, removals and clearing send 'ExAd', 'ExRm' and
// 'ExCl'; between BeginUpdate and EndUpdate they send nothing and EndUpdate sends one
// 'ExCh' when anything changed. The graph's refresh cycle is BeginUpdate, MarkAllUnused,
// each plot's ensure step (which re-marks or adds), RemoveUnused, EndUpdate. Owned by the
// graph layout. Main thread only.
//
// Layer 'EXls': the list format as one object; the count (int32); per expression its
// archive id (uint32) and the expression as one object.
class vl_CExpressionList : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("EXls");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CExpressionList, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    class FDoToExpression {
    public:
        virtual ~FDoToExpression() = default;
        virtual void operator()(vl_CExpression& expression) = 0;
    };
    class FCompareExpression {
    public:
        virtual ~FCompareExpression() = default;
        virtual bool operator()(const vl_CExpression& expression) const = 0;
    };

    vl_CExpressionList();
    ~vl_CExpressionList() override;
    vl_CExpressionList(const vl_CExpressionList&) = delete;
    vl_CExpressionList& operator=(const vl_CExpressionList&) = delete;

    // Takes the expression (the holder is emptied; a null one adds nothing), gives it
    // copies of the list format and appends it.
    void Add(std::unique_ptr<vl_CExpression>& expression);
    // Deletes the first expression the test accepts; nothing when none does.
    void RemoveFirst(const FCompareExpression& test);
    void Clear();
    void MarkAllUnused();
    // Deletes every expression not marked in use, keeping the others' order; sends nothing.
    void RemoveUnused();
    void BeginUpdate();
    void EndUpdate();
    void DoToEach(FDoToExpression& func);
    vl_CExpression* FindFirst(const FCompareExpression& test) const;
    void DeselectAll();
    vl_CExpression* GetSelected() const;
    // -2 when none is selected.
    int32_t GetSelectedIndex() const;
    bool CanFormatSelection() const;
    qel_CPropertyList& GetFormat() const;
    // The list format and every expression's format become copies of the properties.
    void SetFormat(const qel_CPropertyList& properties);
    // The expression's format and the list format; the index must be below the count.
    void SetFormatAt(int32_t index, const qel_CPropertyList& properties);
    qel_CPropertyList& GetFormatAt(int32_t index) const;
    int32_t GetCount() const;
    vl_CExpression* GetAt(int32_t index) const;
    std::vector<std::unique_ptr<vl_CExpression>>::const_iterator begin() const;
    std::vector<std::unique_ptr<vl_CExpression>>::const_iterator end() const;

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears the list first. Throws qel_XFormatError for a count that is negative or beyond
    // the bytes left.
    void ReadLayer(qel_CReadStream& stream);

private:
    // Sends the code, or marks a change pending while an update is open.
    void Changed(qel_FourCC code);

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
