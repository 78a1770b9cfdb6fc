// vl_CGraphLayout: what a graph component's content owns: the main graph, the residual
// graph while one is shown, and what both share, with the graph's background.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_COffscreenBitmap;
class qel_CPicture;
class vl_CAttributeReference;
class vl_CExpressionList;
class vl_CGraph;
class vl_CGraphSpec;
class vl_CNominalAnalysisEngine;
class vl_COperandList;
class vl_COperandThing;
class vl_CStackedAttributesNode;

// Codes the layout broadcasts besides those it passes on from its graphs.
inline constexpr qel_FourCC kNotifyBackgroundChanged = qel_FourChar("bkch");
inline constexpr qel_FourCC kNotifyResidualGraphMade = qel_FourChar("gcsg");

// The data rectangle a locked background covers.
struct vl_SBackgroundBounds {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Owns the main graph, the residual graph (while a residual plot is shown), the nominal
// engines of roles 0 to 3 (at least four at all times), the graph settings, the
// expression list, the operand list of the graphs' named operands with the operand thing
// that shows them as attributes, and the background (a
// picture, or a bitmap when there is no picture) with its lock to the axes. Borrows the
// document context and the content's stacked-attributes node, which outlive it.
//
// Listens to the node for 'Csin' and to the main graph for 'gcrs', 'Gsat', 'GObS', 'GCsS'
// and 'ASch' (and to the residual graph for 'GObS' and 'GCsS'). Sends 'bkch', 'gcsg',
// 'gcrs', 'Gsat', 'GObS' and 'GCsS'. Main thread.
//
// Layer 'GrLy': the main graph ('Graf'); a byte 1 and the residual graph, or 0; int32
// engine count and the engines through the engine archiver; the graph settings
// ('GrSp'); the expression list ('EXls'); a byte 1 and the picture record, or 0; int16
// count of tagged blocks, each a uint32 tag, a uint32 length and the bytes ('BMP ': the
// background as a BMP file); the lock byte; the four bounds (left, top, right, bottom).
class vl_CGraphLayout : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GrLy");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CGraphLayout, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The number of nominal engines a layout keeps at least.
    static constexpr int32_t kMinEngineCount = 4;
    // The tag of the background's bitmap block.
    static constexpr uint32_t kBitmapBlockTag = 0x424D5020; // 'BMP '

    vl_CGraphLayout(const void* context, vl_CStackedAttributesNode* node);
    ~vl_CGraphLayout() override;
    vl_CGraphLayout(const vl_CGraphLayout&) = delete;
    vl_CGraphLayout& operator=(const vl_CGraphLayout&) = delete;

    vl_CGraph& GetGraph() const;
    vl_CGraph* GetResidualGraph() const;
    bool HasResidualGraph() const;
    vl_CGraphSpec& GetGraphSpec() const;
    vl_CExpressionList& GetExpressionList() const;
    vl_COperandList& GetOperandList() const;
    // The graphs' named operands seen as a thing whose attributes they are (for the
    // inspector, case icons and collecting measures); over the operand list, the context
    // and the content's node. Lives as long as the layout.
    virtual vl_COperandThing& GetOperandThing() const;
    const std::vector<vl_CNominalAnalysisEngine*>& GetEngines() const;
    const qel_CPicture* GetBackgroundPicture() const;
    const qel_COffscreenBitmap* GetBackgroundImage() const;
    // A picture with a platform picture, or a bitmap.
    bool HasBackground() const;
    bool IsBackgroundLocked() const;
    const vl_SBackgroundBounds& GetBackgroundBounds() const;

    void DeselectExpressions();
    // The layout takes the object and hands back the one it had (for undo); 'bkch'.
    void SwapBackgroundPicture(std::unique_ptr<qel_CPicture>& picture);
    void SwapBackgroundImage(std::unique_ptr<qel_COffscreenBitmap>& image);
    // 'bkch' while locked.
    void SetBackgroundBounds(const vl_SBackgroundBounds& bounds);
    // Locking takes the main graph's bounds (NaN for an axis that is not numeric) and the
    // first attributes of its two axes; unlocking forgets the attributes. 'bkch' when the
    // flag changes.
    void SetLockBackground(bool lock);
    // A new residual graph on what the main graph uses; one that existed is deleted.
    void CreateResidualGraph();
    // Makes the residual graph when there is none and lets the main graph show the residuals
    // of the line (kind, id, index) in it; 'gcsg'.
    void MakeResidualPlot(int32_t request, uint32_t kind, int32_t id, int32_t index);
    void RemoveResidualPlot(int32_t request, uint32_t kind, int32_t id);
    void RebindGraphs();
    void BreakAxisLinks();
    // After reading, when the content is attached: the graphs finish reading and the
    // residual graph is linked again.
    virtual void Refresh();

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // A layer that ends before or inside the engines leaves four empty engines. A block
    // other than 'BMP ', or one that comes with a picture, is skipped by its length; a
    // bitmap block that does not decode throws qel_XFormatError.
    void ReadLayer(qel_CReadStream& stream);

private:
    void EnsureEngines();
    void DeleteEngines();
    void DeleteResidualGraph();
    // The bytes of the 'BMP ' block to write; empty when there is none.
    std::vector<uint8_t> BackgroundBlock() const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
