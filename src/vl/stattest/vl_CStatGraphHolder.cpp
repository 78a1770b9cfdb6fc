#include "vl_CStatGraphHolder.h"

#include "bdl_CContainerInterface.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CEngineContent.h"
#include "vl_CStatGraph.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"

vl_CStatGraphHolder::vl_CStatGraphHolder(vl_CStatContent* content, vl_CStatModel* model)
    : mContent(content), mModel(model)
{
    if (mModel != nullptr)
        ListenTo(mModel, kNotifyStatTestReplaced);
}

vl_CStatGraphHolder::~vl_CStatGraphHolder() = default;

vl_CStatGraph* vl_CStatGraphHolder::GetGraph() const { return mGraph.get(); }

vl_CStatGraphImp* vl_CStatGraphHolder::GetGraphImp() const { return dynamic_cast<vl_CStatGraphImp*>(mGraph.get()); }

qel_FourCC vl_CStatGraphHolder::CurrentGraphKind() const
{
    return mModel != nullptr ? mModel->GetTest().GetStatGraphClassID() : vl_CNullStatGraph::kClassID;
}

void vl_CStatGraphHolder::ReplaceGraph(std::unique_ptr<vl_CStatGraph> graph)
{
    // The old object lets the plot go before the new one takes it.
    mGraph.reset();
    mGraph = std::move(graph);
}

vl_CContent* vl_CStatGraphHolder::GetGraphContent() const
{
    if (mReference.GetOwnerID() == 0 || mReference.GetComponentID() == 0)
        return nullptr;
    bdl_CComponent* graph = bdl_UContainerInterface::FindReferencedComponent(mReference);
    return graph != nullptr ? dynamic_cast<vl_CContent*>(graph->GetContent()) : nullptr;
}

void vl_CStatGraphHolder::SetGraphComponent(bdl_CComponent* graph, const bdl_CComponentReference& testObject)
{
    mReference = bdl_CComponentReference(graph);
    vl_CContent* content = graph != nullptr ? dynamic_cast<vl_CContent*>(graph->GetContent()) : nullptr;
    if (content == nullptr)
        return;
    content->SetSourceComponent(testObject);
    ReplaceGraph(vl_CStatGraphArchiver::Instance().CreateObject(CurrentGraphKind(), mContent));
    if (vl_CStatGraphImp* imp = GetGraphImp())
        imp->Attach(content);
}

void vl_CStatGraphHolder::AttachToDocument(const bdl_CComponentReference& testObject)
{
    // An empty reference stays empty, so that a test object without a graph writes the
    // same bytes it read.
    if (mReference.GetComponentID() == 0)
        return;
    mReference.SetOwnerID(testObject.GetOwnerID());
    vl_CContent* content = GetGraphContent();
    if (content == nullptr)
        return;
    if (!mGraph)
        mGraph = vl_CStatGraphArchiver::Instance().CreateObject(CurrentGraphKind(), mContent);
    content->SetSourceComponent(testObject);
    // The graph's formulas were read as text only: they name the test's quantities again
    // once the graph object is the plot's namespace provider.
    if (vl_CStatGraphImp* imp = GetGraphImp())
        imp->Attach(content);
}

void vl_CStatGraphHolder::TestChanged()
{
    vl_CContent* content = GetGraphContent();
    if (content == nullptr)
        return;
    const qel_FourCC current = mGraph ? mGraph->GetClassID() : vl_CNullStatGraph::kClassID;
    const qel_FourCC wanted = CurrentGraphKind();
    vl_CStatGraphImp* imp = GetGraphImp();
    if (current == wanted && imp != nullptr) {
        // A graph object that lost its plot (the graph showed another plot for a while)
        // takes the graph over again.
        if (imp->GetGraphContent() == nullptr)
            imp->Attach(content);
        else
            imp->Update();
        return;
    }
    ReplaceGraph(vl_CStatGraphArchiver::Instance().CreateObject(wanted, mContent));
    if ((imp = GetGraphImp()) != nullptr)
        imp->Attach(content);
}

void vl_CStatGraphHolder::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyStatTestReplaced)
        TestChanged();
}

int32_t vl_CStatGraphHolder::GetRecordSize() const
{
    int32_t size = mReference.GetStreamedSize() + 1;
    if (mGraph)
        size += vl_CStatGraphArchiver::Instance().GetObjectSize(*mGraph);
    return size;
}

void vl_CStatGraphHolder::WriteRecord(qel_CWriteStream& stream) const
{
    mReference.Write(stream);
    stream.WriteBool(mGraph != nullptr);
    if (mGraph)
        vl_CStatGraphArchiver::Instance().WriteObject(stream, *mGraph);
}

void vl_CStatGraphHolder::ReadRecord(qel_CReadStream& stream)
{
    mReference.Read(stream);
    bool hasGraph = false;
    try {
        hasGraph = stream.ReadBool();
    } catch (const qel_XUnderflowError&) {
        // Records of older documents end after the reference: a graph it names gets the
        // graph object of the current test.
        if (mReference.GetOwnerID() != 0 || mReference.GetComponentID() != 0)
            ReplaceGraph(vl_CStatGraphArchiver::Instance().CreateObject(CurrentGraphKind(), mContent));
        return;
    }
    std::unique_ptr<vl_CStatGraph> graph =
        hasGraph ? vl_CStatGraphArchiver::Instance().ReadObject(stream, mContent) : nullptr;
    // Graph objects keep no state of their own: a snapshot put back (undo) that holds one
    // of the kind already driving the graph leaves that one in place.
    if (graph && mGraph && graph->GetClassID() == mGraph->GetClassID())
        return;
    ReplaceGraph(std::move(graph));
    vl_CContent* content = GetGraphContent();
    if (vl_CStatGraphImp* imp = GetGraphImp(); imp != nullptr && content != nullptr)
        imp->Attach(content);
}
