/*
 * Hands out numbers for case-data nodes and streams such a number behind a component reference.
 * ForWriting names the node at once through the table behind Names(), and Write puts out the
 * reference, then the name. ForReading keeps the two places to fill, and Read fills them in the
 * same order. A caller turns the name back into a node with FindNode, which asks the same table.
 */
#include "vl_CDataSourceFormat.h"

#include "bdl_CComponent.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MNotifier.h"
#include "vl_CCaseDataNode.h"

#include <map>

namespace {

// The names of the nodes that were asked for one, kept until each node goes. Names are
// never used twice in a run, so a stale name finds nothing rather than another node.
class CNodeNames : public qel_MReceiver {
public:
    uint32_t NameOf(const vl_CCaseDataNode* node)
    {
        if (node == nullptr)
            return 0;
        const auto found = mNames.find(node);
        if (found != mNames.end())
            return found->second;
        // Counting up before use makes the first name 1, so 0 stays free to mean no node.
        const uint32_t name = ++mLast;
        mNames[node] = name;
        mNodes[name] = const_cast<vl_CCaseDataNode*>(node);
        // Without this the maps would keep a dangling pointer once the node is gone, and a new
        // node at the same address would inherit its name.
        ListenTo(const_cast<vl_CCaseDataNode*>(node), kNotifyNotifierDying);
        return name;
    }
    vl_CCaseDataNode* Find(uint32_t name) const
    {
        const auto found = mNodes.find(name);
        return found != mNodes.end() ? found->second : nullptr;
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        if (notification.GetCode() != kNotifyNotifierDying)
            return;
        // The sender is compared as a notifier, so the entries are searched one by one. mNames is
        // erased first because its key is read from the mNodes entry that goes next.
        for (auto it = mNodes.begin(); it != mNodes.end(); ++it) {
            if (static_cast<qel_MNotifier*>(it->second) == notification.GetSender()) {
                mNames.erase(it->second);
                mNodes.erase(it);
                return;
            }
        }
    }

private:
    std::map<const vl_CCaseDataNode*, uint32_t> mNames;
    std::map<uint32_t, vl_CCaseDataNode*> mNodes;
    uint32_t mLast = 0;
};

CNodeNames& Names()
{
    static CNodeNames names;
    return names;
}

} // namespace

vl_CDataSourceFormat::vl_CDataSourceFormat(bdl_CComponentReference* readInto, uint32_t* nameInto,
                                           const bdl_CComponentReference* writeFrom, uint32_t name)
    : mReadInto(readInto), mNameInto(nameInto), mWriteFrom(writeFrom), mName(name)
{
}

vl_CDataSourceFormat vl_CDataSourceFormat::ForWriting(const bdl_CComponentReference& reference,
                                                      const vl_CCaseDataNode* node)
{
    // Only the address of the reference is kept, so the reference must outlive the format.
    return vl_CDataSourceFormat(nullptr, nullptr, &reference, NameOfNode(node));
}

vl_CDataSourceFormat vl_CDataSourceFormat::ForReading(bdl_CComponentReference& reference, uint32_t& nodeName)
{
    return vl_CDataSourceFormat(&reference, &nodeName, nullptr, 0);
}

void vl_CDataSourceFormat::Read(qel_CReadStream& stream)
{
    if (mReadInto == nullptr)
        throw qel_XFormatError("vl_CDataSourceFormat: a data-source reference made for writing cannot be read into");
    qel_CComponentRefFormat::ForReading(*mReadInto).Read(stream);
    *mNameInto = stream.ReadUInt32();
}

void vl_CDataSourceFormat::Write(qel_CWriteStream& stream) const
{
    if (mWriteFrom == nullptr)
        throw qel_XFormatError("vl_CDataSourceFormat: a data-source reference made for reading cannot be written");
    qel_CComponentRefFormat::ForWriting(*mWriteFrom).Write(stream);
    stream.WriteUInt32(mName);
}

int32_t vl_CDataSourceFormat::GetSize() const
{
    // The 4 bytes are the name; a format made for reading counts no reference and gives 4.
    return (mWriteFrom != nullptr ? mWriteFrom->GetStreamedSize() : 0) + 4;
}

uint32_t vl_CDataSourceFormat::NameOfNode(const vl_CCaseDataNode* node) { return Names().NameOf(node); }

vl_CCaseDataNode* vl_CDataSourceFormat::FindNode(uint32_t name) { return Names().Find(name); }
