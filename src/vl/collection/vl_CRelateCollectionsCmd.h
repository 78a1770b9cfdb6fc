// vl_CRelateCollectionsCmd: joining two collections by key: the target gains, for every
// attribute of the source it lacks, an attribute whose formula looks the value up in the
// source by key, with the lookup function "lookupValueByKey".
#pragma once

#include "qel_CCommand.h"
#include "vl_CAttributeReference.h"
#include "vl_CCopyAttributes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class bdl_CComponentReference;
class qel_CView;
class vl_CCaseDataNode;

namespace vl_URelateCollections {

// The stored formula text of lookupValueByKey("collection","attribute","key",targetKey):
// the first three are text literals, the last a name of the formula's own collection. Each
// name is put in as one quoted token with its quotes doubled, so that no character of a
// name (a quote, a comma, an operator, a parenthesis) can change the formula's structure.
std::string MakeLookupFormulaText(std::string_view collection, std::string_view attribute, std::string_view key,
                                  std::string_view targetKey);

} // namespace vl_URelateCollections

// The copy that relates: for each source attribute except the source key, composites and
// names the destination has (its collation, ignoring case), a new attribute of that name in
// the destination's collection with the source attribute's names, flags and properties and
// the lookup formula instead of values.
class vl_CRelateAttributes : public vl_CCopyAttributes {
public:
    vl_CRelateAttributes(std::string sourceName, const vl_CCaseDataNode& source,
                         const vl_CAttributeReference& sourceKey, vl_CCaseDataSource& destination,
                         const vl_CAttributeReference& targetKey);

protected:
    bool ShouldCopy(const vl_CAttributeReference& ref) override;
    void CopyDefinition(const vl_CAttributeReference& ref, vl_CAttributeReference& out) override;
    // Nothing: the new attributes compute their values.
    void CopyValues() override {}

private:
    std::string mSourceName;
    vl_CAttributeReference mSourceKey;
    vl_CAttributeReference mTargetKey;
};

// Relates a target node (the output node of the component on whose table the source key
// was dropped) to a source: Do adds the lookup attributes as one undo step "Table Join";
// when none is added, no undo step is left. Undo removes the attributes the join made that
// still exist; Redo joins again while both keys still exist in their nodes and the source
// does. The source is reached through a resolver each time (the source component may be
// gone: the resolver answers null). The target node is not owned.
class vl_CRelateCollectionsCmd : public qel_CCommand {
public:
    using SourceResolver = std::function<vl_CCaseDataNode*()>;

    vl_CRelateCollectionsCmd(qel_MCommandOwner* target, vl_CCaseDataNode& targetNode,
                             const vl_CAttributeReference& targetKey, SourceResolver source,
                             const vl_CAttributeReference& sourceKey);
    ~vl_CRelateCollectionsCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    const std::vector<vl_CCopyAttributes::Pair>& GetPairs() const { return mPairs; }

private:
    vl_CCaseDataNode& mTargetNode;
    vl_CAttributeReference mTargetKey;
    SourceResolver mSource;
    vl_CAttributeReference mSourceKey;
    std::vector<vl_CCopyAttributes::Pair> mPairs;
};

// The case table's column header asks these when attributes are dragged onto one of its
// columns (the header decodes the drag's attribute format and passes its entries).
namespace vl_URelateCollections {

// True when exactly one attribute is dragged, the header stands in the frame of an engine
// component, and the dragged attribute's component is neither that component nor one of
// its sources (relating a table to its own collection would make formulas look themselves
// up).
bool CanRelateDrop(const qel_CView& header, int32_t attributeCount, const bdl_CComponentReference& source);
// The join of the header's component (the command's owner, its output node the target) on
// the target key to the source component on the source key; null when CanRelateDrop
// refuses or the target key names no attribute of the output node. The source is looked
// up through the document's container each time the command runs.
qel_CCommand* MakeRelateCommand(const qel_CView& header, const vl_CAttributeReference& targetKey,
                                int32_t attributeCount, const bdl_CComponentReference& source,
                                const vl_CAttributeReference& sourceKey);

} // namespace vl_URelateCollections
