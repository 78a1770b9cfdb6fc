/*
 * Builds and owns a main graph, an optional residual graph and the state both draw on, and saves
 * and loads all of it as one stream layer. Both graphs get pointers to the same engine vector,
 * operand list, graph settings and expression list, so a change made there reaches either graph
 * without being passed on. Notifications from the main graph and the stacked node drive rebinding,
 * dropping the residual graph and releasing the background lock, and several are sent on to the
 * layout's own listeners. ReadLayer restores only the streamed state: Refresh has to follow it,
 * because that links the residual graph to the main graph again and retakes the locked attributes.
 */
#include "vl_CGraphLayout.h"

#include "bdl_UBitmapRecord.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CExpressionList.h"
#include "vl_CGraph.h"
#include "vl_CGraphSpec.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"
#include "vl_CStackedAttributesNode.h"

#include <cmath>
#include <limits>

// The graphs keep the addresses of several members, so this object has to stay where it was
// allocated for as long as they live. The layout holds it through a unique_ptr and copying is
// disabled, which keeps those addresses valid.
struct vl_CGraphLayout::SImpl {
    SImpl(const void* context_, vl_CStackedAttributesNode* node_) : context(context_), node(node_)
    {
        while (static_cast<int32_t>(engines.size()) < kMinEngineCount)
            engines.push_back(new vl_CNominalAnalysisEngine(context));
    }
    // The body runs before any member is destroyed, so the graphs go while the engines, lists and
    // settings they point to still exist. The engines are raw pointers and need the explicit
    // delete.
    ~SImpl()
    {
        // The graphs hold the engines: they go first.
        residualGraph.reset();
        mainGraph.reset();
        for (vl_CNominalAnalysisEngine* engine : engines)
            delete engine;
    }
    SImpl(const SImpl&) = delete;
    SImpl& operator=(const SImpl&) = delete;

    const void* context;
    vl_CStackedAttributesNode* node;
    // Owned, though held as raw pointers. The graphs hold the address of the vector, not of its
    // elements, so engines replaced by ReadLayer are found through the same pointer.
    std::vector<vl_CNominalAnalysisEngine*> engines;
    vl_CGraphSpec graphSpec;
    vl_CExpressionList expressionList;
    vl_COperandList operandList{false};
    // Made after the list it shows and gone before it.
    vl_COperandThing operandThing{&operandList, const_cast<void*>(context), node};
    std::unique_ptr<vl_CGraph> mainGraph;
    std::unique_ptr<vl_CGraph> residualGraph;
    std::unique_ptr<qel_CPicture> backgroundPicture;
    std::unique_ptr<qel_COffscreenBitmap> backgroundImage;
    // The 'BMP ' block read with a picture this build cannot draw, written back with it.
    std::vector<uint8_t> keptBlock;
    bool lockBackground = false;
    // Overwritten from the axes on locking, kept on unlocking, and streamed whether locked or not.
    vl_SBackgroundBounds bounds;
    // What the two axes carried when the background was locked; a later mismatch releases the
    // lock. Neither reference is streamed, so Refresh takes them from the axes again after a read.
    vl_CAttributeReference lockX;
    vl_CAttributeReference lockY;
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first attribute placed on an axis of the graph.
vl_CAttributeReference FirstOn(const vl_CGraph& graph, int32_t axisIndex)
{
    vl_CAttributeReference reference;
    graph.GetFirstPlacedAttribute(axisIndex, reference);
    return reference;
}

// Only the names count: a different reference with the same name on the axis keeps the background
// locked.
bool SameAttribute(const vl_CAttributeReference& a, const vl_CAttributeReference& b)
{
    return a.GetName() == b.GetName();
}

} // namespace

vl_CGraphLayout::vl_CGraphLayout(const void* context, vl_CStackedAttributesNode* node)
    : mImpl(std::make_unique<SImpl>(context, node))
{
    // The last argument is false for the main graph and true for the one made in
    // CreateResidualGraph; the two are otherwise built from the same arguments.
    mImpl->mainGraph = std::make_unique<vl_CGraph>(context, node, &mImpl->engines, &mImpl->operandList,
                                                   &mImpl->graphSpec, &mImpl->expressionList, false);
    ListenTo(node, kNotifySourceAttached);
    vl_CGraph* main = mImpl->mainGraph.get();
    for (const qel_FourCC code : {kNotifyGraphResidualRemoved, kNotifyGraphAdjustsItself, kNotifyGraphObjectSelected,
                                  kNotifyGraphCasesSelected, kNotifyGraphAttributesChanged})
        ListenTo(main, code);
}

vl_CGraphLayout::~vl_CGraphLayout() = default;

vl_CGraph& vl_CGraphLayout::GetGraph() const { return *mImpl->mainGraph; }
vl_CGraph* vl_CGraphLayout::GetResidualGraph() const { return mImpl->residualGraph.get(); }
bool vl_CGraphLayout::HasResidualGraph() const { return mImpl->residualGraph != nullptr; }
vl_CGraphSpec& vl_CGraphLayout::GetGraphSpec() const { return mImpl->graphSpec; }
vl_CExpressionList& vl_CGraphLayout::GetExpressionList() const { return mImpl->expressionList; }
vl_COperandList& vl_CGraphLayout::GetOperandList() const { return mImpl->operandList; }
vl_COperandThing& vl_CGraphLayout::GetOperandThing() const { return mImpl->operandThing; }
const std::vector<vl_CNominalAnalysisEngine*>& vl_CGraphLayout::GetEngines() const { return mImpl->engines; }
const qel_CPicture* vl_CGraphLayout::GetBackgroundPicture() const { return mImpl->backgroundPicture.get(); }
const qel_COffscreenBitmap* vl_CGraphLayout::GetBackgroundImage() const { return mImpl->backgroundImage.get(); }
bool vl_CGraphLayout::IsBackgroundLocked() const { return mImpl->lockBackground; }
const vl_SBackgroundBounds& vl_CGraphLayout::GetBackgroundBounds() const { return mImpl->bounds; }

// A picture object without a platform picture does not count, and the bitmap is then looked at.
// BackgroundBlock applies the same tests in the same order.
bool vl_CGraphLayout::HasBackground() const
{
    if (mImpl->backgroundPicture != nullptr && mImpl->backgroundPicture->HasPicture())
        return true;
    return mImpl->backgroundImage != nullptr && !mImpl->backgroundImage->GetRect().IsEmpty();
}

void vl_CGraphLayout::DeselectExpressions() { mImpl->expressionList.DeselectAll(); }

void vl_CGraphLayout::SwapBackgroundPicture(std::unique_ptr<qel_CPicture>& picture)
{
    std::swap(mImpl->backgroundPicture, picture);
    // The kept bytes belong to the picture just swapped out; left here, BackgroundBlock could
    // write them beside the new picture.
    mImpl->keptBlock.clear();
    Notify(kNotifyBackgroundChanged);
}

void vl_CGraphLayout::SwapBackgroundImage(std::unique_ptr<qel_COffscreenBitmap>& image)
{
    std::swap(mImpl->backgroundImage, image);
    Notify(kNotifyBackgroundChanged);
}

void vl_CGraphLayout::SetBackgroundBounds(const vl_SBackgroundBounds& bounds)
{
    // Stored even when unlocked, but nobody is told then, and the next locking replaces the values
    // with the axis ranges.
    mImpl->bounds = bounds;
    if (mImpl->lockBackground)
        Notify(kNotifyBackgroundChanged);
}

void vl_CGraphLayout::SetLockBackground(bool lock)
{
    // An unchanged flag returns early, so locking twice does not take new bounds from axes that
    // have been rescaled since the first time.
    if (lock == mImpl->lockBackground)
        return;
    mImpl->lockBackground = lock;
    vl_CGraph& graph = *mImpl->mainGraph;
    if (lock) {
        // The cast gives null for an axis of another type, and its two bounds become NaN. With a
        // horizontal axis from 0 to 10 and a vertical axis that is not a vl_CCellLinearAxis, left
        // is 0, right is 10, and top and bottom are NaN.
        const auto* horizontal = dynamic_cast<const vl_CCellLinearAxis*>(graph.GetCoordinateSpace().GetAxis(0));
        const auto* vertical = dynamic_cast<const vl_CCellLinearAxis*>(graph.GetCoordinateSpace().GetAxis(1));
        mImpl->bounds.left = horizontal != nullptr ? horizontal->GetLowerBound() : kNaN;
        mImpl->bounds.right = horizontal != nullptr ? horizontal->GetUpperBound() : kNaN;
        mImpl->bounds.bottom = vertical != nullptr ? vertical->GetLowerBound() : kNaN;
        mImpl->bounds.top = vertical != nullptr ? vertical->GetUpperBound() : kNaN;
        mImpl->lockX = FirstOn(graph, 0);
        mImpl->lockY = FirstOn(graph, 1);
    } else {
        mImpl->lockX = vl_CAttributeReference();
        mImpl->lockY = vl_CAttributeReference();
    }
    Notify(kNotifyBackgroundChanged);
}

// Adds no listeners: MakeResidualPlot and ReadLayer do that themselves after calling it. The main
// graph is not linked to the new graph here either.
void vl_CGraphLayout::CreateResidualGraph()
{
    DeleteResidualGraph();
    mImpl->residualGraph = std::make_unique<vl_CGraph>(mImpl->context, mImpl->node, &mImpl->engines,
                                                       &mImpl->operandList, &mImpl->graphSpec, &mImpl->expressionList,
                                                       true);
}

void vl_CGraphLayout::DeleteResidualGraph()
{
    if (mImpl->residualGraph == nullptr)
        return;
    StopListening(mImpl->residualGraph.get());
    // The main graph is told to drop its link only if it points to this graph, and before the
    // graph is destroyed, so it is not left with a pointer to a deleted object.
    if (mImpl->mainGraph->GetResidualGraph() == mImpl->residualGraph.get())
        mImpl->mainGraph->LinkResidualGraph(nullptr);
    // Out of the layout before it goes.
    std::unique_ptr<vl_CGraph> doomed = std::move(mImpl->residualGraph);
}

void vl_CGraphLayout::MakeResidualPlot(int32_t request, uint32_t kind, int32_t id, int32_t index)
{
    // A graph that is already shown is used again, since CreateResidualGraph would delete it
    // together with the residuals it holds.
    if (mImpl->residualGraph == nullptr)
        CreateResidualGraph();
    vl_CGraph* residual = mImpl->residualGraph.get();
    ListenTo(residual, kNotifyGraphObjectSelected);
    ListenTo(residual, kNotifyGraphCasesSelected);
    mImpl->mainGraph->MakeResidual(residual, request, kind, id, index);
    Notify(kNotifyResidualGraphMade);
}

// Leaves the residual graph object in place. It is deleted in ReceiveNotification, once the main
// graph announces the removal and reports that it has no residual graph any more.
void vl_CGraphLayout::RemoveResidualPlot(int32_t request, uint32_t kind, int32_t id)
{
    if (mImpl->residualGraph != nullptr)
        mImpl->mainGraph->RemoveResidual(request, kind, id);
}

void vl_CGraphLayout::RebindGraphs()
{
    mImpl->mainGraph->RebindAll();
    if (mImpl->residualGraph != nullptr)
        mImpl->residualGraph->RebindAll();
}

void vl_CGraphLayout::BreakAxisLinks()
{
    mImpl->mainGraph->BreakAxisLinks();
    if (mImpl->residualGraph != nullptr)
        mImpl->residualGraph->BreakAxisLinks();
}

void vl_CGraphLayout::Refresh()
{
    mImpl->mainGraph->FinishAfterRead();
    if (mImpl->residualGraph != nullptr) {
        mImpl->residualGraph->FinishAfterRead();
        // ReadLayer unlinks a residual graph that existed before the read, so the link is made
        // here, after both graphs have finished reading.
        mImpl->mainGraph->LinkResidualGraph(mImpl->residualGraph.get());
    }
    DeselectExpressions();
    if (mImpl->lockBackground) {
        mImpl->lockX = FirstOn(*mImpl->mainGraph, 0);
        mImpl->lockY = FirstOn(*mImpl->mainGraph, 1);
    } else {
        mImpl->lockX = vl_CAttributeReference();
        mImpl->lockY = vl_CAttributeReference();
    }
}

void vl_CGraphLayout::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    switch (code) {
    case kNotifyGraphAttributesChanged:
        // Either axis is enough to release the lock. If the background was locked with Height on
        // axis 0 and Weight on axis 1, putting Age on axis 1 unlocks it, and SetLockBackground
        // then sends the change code.
        if (mImpl->lockBackground && (!SameAttribute(FirstOn(*mImpl->mainGraph, 0), mImpl->lockX) ||
                                      !SameAttribute(FirstOn(*mImpl->mainGraph, 1), mImpl->lockY)))
            SetLockBackground(false);
        break;
    case kNotifySourceAttached:
        // Without a connected node there is nothing to bind to, so the graphs are left as they
        // are.
        if (mImpl->node != nullptr && mImpl->node->IsConnected())
            RebindGraphs();
        break;
    case kNotifyGraphCasesSelected:
    case kNotifyGraphObjectSelected:
        Notify(code);
        break;
    case kNotifyGraphResidualRemoved:
        // The main graph can still have a residual graph after one plot is removed; then only the
        // adjust code goes out. Otherwise the graph is deleted before the notification, so
        // listeners that ask the layout find none.
        if (mImpl->residualGraph != nullptr && !mImpl->mainGraph->HasResidualGraph()) {
            DeleteResidualGraph();
            Notify(kNotifyGraphResidualRemoved);
        }
        Notify(kNotifyGraphAdjustsItself);
        break;
    case kNotifyGraphAdjustsItself:
        Notify(kNotifyGraphAdjustsItself);
        break;
    default:
        break;
    }
}

// Only fills up to the minimum: with 2 engines it adds 2, with 6 it adds none. Existing engines
// keep their positions.
void vl_CGraphLayout::EnsureEngines()
{
    while (static_cast<int32_t>(mImpl->engines.size()) < kMinEngineCount)
        mImpl->engines.push_back(new vl_CNominalAnalysisEngine(mImpl->context));
}

void vl_CGraphLayout::DeleteEngines()
{
    // The shared vector is emptied before the first delete, so a graph that looks at it meanwhile
    // finds no engine about to go. This leaves fewer than four engines; the caller has to run
    // EnsureEngines afterwards.
    std::vector<vl_CNominalAnalysisEngine*> doomed = std::move(mImpl->engines);
    mImpl->engines.clear();
    for (vl_CNominalAnalysisEngine* engine : doomed)
        delete engine;
}

std::vector<uint8_t> vl_CGraphLayout::BackgroundBlock() const
{
    if (mImpl->backgroundPicture != nullptr && mImpl->backgroundPicture->HasPicture()) {
        std::vector<uint8_t> block = bdl_UBitmapRecord::EncodePicture(*mImpl->backgroundPicture);
        // A picture that cannot be encoded here falls back to the bytes read with it, so loading
        // and saving again does not lose the block.
        return block.empty() ? mImpl->keptBlock : block;
    }
    if (mImpl->backgroundImage != nullptr && !mImpl->backgroundImage->GetRect().IsEmpty())
        return bdl_UBitmapRecord::EncodeBitmap(*mImpl->backgroundImage);
    return {};
}

// Has to add up exactly what WriteLayer writes, so a field added there needs its bytes here too.
// The background is encoded once for the size and again for the writing.
int32_t vl_CGraphLayout::GetLayerSize() const
{
    int32_t size = mImpl->mainGraph->GetStreamedSize() + 1;
    if (mImpl->residualGraph != nullptr)
        size += mImpl->residualGraph->GetStreamedSize();
    // The int32 engine count.
    size += 4;
    for (const vl_CNominalAnalysisEngine* engine : mImpl->engines)
        size += vl_CAnalysisEngineArchiver::GetSize(*engine);
    size += mImpl->graphSpec.GetStreamedSize() + mImpl->expressionList.GetStreamedSize();
    // One byte for the picture flag and two for the int16 block count. The record is counted
    // whenever a picture object exists, even one without a platform picture, as WriteLayer writes
    // it on the same condition.
    size += 1 + (mImpl->backgroundPicture != nullptr ? GetPictureStreamedSize(*mImpl->backgroundPicture) : 0) + 2;
    const std::vector<uint8_t> block = BackgroundBlock();
    // The tag and the length take 4 bytes each, so a block of 1000 bytes adds 1008.
    if (!block.empty())
        size += 8 + static_cast<int32_t>(block.size());
    // The lock byte and four doubles: 1 + 4 * 8 = 33.
    return size + 33;
}

// ReadLayer takes the fields in this same order and, apart from the background blocks, has no tags
// to find its place by, so the two must change together.
void vl_CGraphLayout::WriteLayer(qel_CWriteStream& stream) const
{
    mImpl->mainGraph->Write(stream);
    stream.WriteBool(mImpl->residualGraph != nullptr);
    if (mImpl->residualGraph != nullptr)
        mImpl->residualGraph->Write(stream);
    stream.WriteInt32(static_cast<int32_t>(mImpl->engines.size()));
    for (const vl_CNominalAnalysisEngine* engine : mImpl->engines)
        vl_CAnalysisEngineArchiver::Write(stream, *engine);
    mImpl->graphSpec.Write(stream);
    mImpl->expressionList.Write(stream);
    stream.WriteBool(mImpl->backgroundPicture != nullptr);
    if (mImpl->backgroundPicture != nullptr)
        WritePicture(*mImpl->backgroundPicture, stream);
    // The count and the length say what is really written: no block when the background
    // gives no bytes.
    const std::vector<uint8_t> block = BackgroundBlock();
    stream.WriteInt16(block.empty() ? 0 : 1);
    if (!block.empty()) {
        stream.WriteUInt32(kBitmapBlockTag);
        stream.WriteUInt32(static_cast<uint32_t>(block.size()));
        stream.WriteBytes(block.data(), static_cast<int32_t>(block.size()));
    }
    stream.WriteBool(mImpl->lockBackground);
    stream.WriteDouble(mImpl->bounds.left);
    stream.WriteDouble(mImpl->bounds.top);
    stream.WriteDouble(mImpl->bounds.right);
    stream.WriteDouble(mImpl->bounds.bottom);
}

void vl_CGraphLayout::ReadLayer(qel_CReadStream& stream)
{
    mImpl->backgroundPicture.reset();
    mImpl->backgroundImage.reset();
    mImpl->keptBlock.clear();
    // With the lock off during the read, an attribute change announced by the main graph cannot
    // run the comparison with the old locked attributes and send a background change halfway
    // through.
    mImpl->lockBackground = false;
    mImpl->graphSpec.ResetPointSize();
    mImpl->expressionList.Clear();

    mImpl->mainGraph->Read(stream);

    // The old residual graph is taken out and unlinked whether or not the layer has one. It is
    // then read into again when the flag is 1, and destroyed when it is 0.
    std::unique_ptr<vl_CGraph> residual = std::move(mImpl->residualGraph);
    if (residual != nullptr) {
        StopListening(residual.get());
        mImpl->mainGraph->LinkResidualGraph(nullptr);
    }
    if (stream.ReadBool()) {
        if (residual == nullptr) {
            CreateResidualGraph();
            // Moved out again only so that a new graph and a reused one go through the same steps
            // below.
            residual = std::move(mImpl->residualGraph);
        }
        mImpl->residualGraph = std::move(residual);
        ListenTo(mImpl->residualGraph.get(), kNotifyGraphObjectSelected);
        ListenTo(mImpl->residualGraph.get(), kNotifyGraphCasesSelected);
        mImpl->residualGraph->Read(stream);
    } else {
        residual.reset();
    }

    // From here until EnsureEngines the layout may have fewer than four engines, so each way out
    // of the try block has to reach that call, the rethrow included.
    DeleteEngines();
    try {
        const int32_t count = stream.ReadInt32();
        stream.CheckCount(count, 4, "vl_CGraphLayout: engine count");
        for (int32_t i = 0; i < count; ++i) {
            // The unique_ptr owns the engine until its type is known, so one of the wrong type is
            // destroyed by the throw; release then hands it to the vector.
            std::unique_ptr<vl_CAnalysisEngine> engine = vl_CAnalysisEngineArchiver::Read(stream, mImpl->context);
            auto* nominal = dynamic_cast<vl_CNominalAnalysisEngine*>(engine.get());
            if (nominal == nullptr)
                throw qel_XFormatError("vl_CGraphLayout: engine " + std::to_string(i) + " is not a nominal engine");
            engine.release();
            mImpl->engines.push_back(nominal);
        }
    } catch (const qel_XUnderflowError&) {
        // Layouts written without engines end here; the graphs rebuild the engines' attributes
        // on their next refresh.
    } catch (...) {
        // A damaged engine ends the layer, but the layout keeps the engines read before it
        // and its four at least, as a layout read back from its own save has them.
        EnsureEngines();
        throw;
    }
    // Also covers a layer that was read completely but holds fewer than four engines.
    EnsureEngines();

    mImpl->graphSpec.Read(stream);
    mImpl->expressionList.Read(stream);

    if (stream.ReadBool()) {
        auto picture = std::make_unique<qel_CPicture>();
        qel_SPictureReadTarget target{picture.get()};
        ReadPicture(target, stream);
        mImpl->backgroundPicture = std::move(picture);
    }
    const int16_t blocks = stream.ReadInt16();
    stream.CheckCount(blocks, 8, "vl_CGraphLayout: background block count");
    for (int16_t i = 0; i < blocks; ++i) {
        const uint32_t tag = stream.ReadUInt32();
        const uint32_t length = stream.ReadUInt32();
        // Checked before the length is used to skip or to size the buffer, because it comes
        // straight from the stream.
        stream.CheckCount(length, 1, "vl_CGraphLayout: background block");
        const bool hasPicture = mImpl->backgroundPicture != nullptr && mImpl->backgroundPicture->HasPicture();
        if (tag != kBitmapBlockTag) {
            // Skipping exactly the stated length leaves the stream at the next block or at the
            // lock byte, so blocks with other tags do not disturb the rest of the layer.
            stream.SkipBytes(static_cast<int32_t>(length));
            continue;
        }
        std::vector<uint8_t> bytes(length);
        stream.ReadBytes(bytes.data(), static_cast<int32_t>(length));
        // Beside a usable picture the bytes are kept without being decoded, and BackgroundBlock
        // writes them if the picture gives none. Without one they become the background image. If
        // several such blocks come, the last one stays.
        if (hasPicture)
            mImpl->keptBlock = std::move(bytes);
        else
            mImpl->backgroundImage = bdl_UBitmapRecord::DecodeBitmap(bytes);
    }
    // Set last and without a notification; the attributes that belong to the lock are filled in by
    // Refresh.
    mImpl->lockBackground = stream.ReadBool();
    mImpl->bounds.left = stream.ReadDouble();
    mImpl->bounds.top = stream.ReadDouble();
    mImpl->bounds.right = stream.ReadDouble();
    mImpl->bounds.bottom = stream.ReadDouble();
}
