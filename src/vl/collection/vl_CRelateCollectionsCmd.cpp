/*
 * Joins a source to a target node by adding attributes that hold lookup formulas.
 * MakeRelateCommand checks a drop and builds the command; DoIt runs a vl_CRelateAttributes, whose
 * ShouldCopy picks the attributes and whose CopyDefinition gives each its formula, and keeps the
 * resulting pairs for UndoIt. Between runs attributes may come and go, so the keys and the created
 * attributes are found again by name instead of through their old bindings.
 */
#include "vl_CRelateCollectionsCmd.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "qel_CView.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_CEngineComponent.h"
#include "vl_CFormula.h"
#include "vl_UResourceIDs.h"

#include <memory>

namespace {

constexpr int16_t kRelateUndoTexts = vl_UResourceIDs::kComponentUndoList;

// A quoted token of the stored formula text: the text between double quotes, each quote in
// it doubled.
void AppendQuoted(std::string& out, std::string_view text)
{
    // The text a"b comes out as "a""b", and an empty text as two quotes.
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Binds a reference again by its name in the node; false when the node has no such
// attribute any more.
bool Rebind(const vl_CCaseDataNode& node, vl_CAttributeReference& ref)
{
    // The old binding is dropped first, so a reference whose name is not found does not keep
    // pointing at its former attribute.
    ref.Unbind();
    return node.BindByName(ref, false);
}

} // namespace

namespace vl_URelateCollections {

std::string MakeLookupFormulaText(std::string_view collection, std::string_view attribute, std::string_view key,
                                  std::string_view targetKey)
{
    // For collection A, attribute x, key k and target key t the result is
    // customfxn"lookupValueByKey"[id[comma[string[(**)q"A"],string[(**)q"x"],string[(**)q"k"],string[(**)"t"]]]].
    // The q marks the three text literals; the target key goes without it, as a name. The four
    // closing brackets end string, comma, id and customfxn.
    std::string text = "customfxn\"lookupValueByKey\"[id[comma[";
    for (const std::string_view literal : {collection, attribute, key}) {
        text += "string[(**)q";
        AppendQuoted(text, literal);
        text += "],";
    }
    text += "string[(**)";
    AppendQuoted(text, targetKey);
    text += "]]]]";
    return text;
}

} // namespace vl_URelateCollections

vl_CRelateAttributes::vl_CRelateAttributes(std::string sourceName, const vl_CCaseDataNode& source,
                                           const vl_CAttributeReference& sourceKey, vl_CCaseDataSource& destination,
                                           const vl_CAttributeReference& targetKey)
    : vl_CCopyAttributes(source, destination),
      mSourceName(std::move(sourceName)),
      mSourceKey(sourceKey),
      mTargetKey(targetKey)
{
    SetCopyFlags(kNoDefinitionCopy);
}

bool vl_CRelateAttributes::ShouldCopy(const vl_CAttributeReference& ref)
{
    // The source key is left out even when the target key has another name, since its values are
    // those the lookup matches on.
    if (ref == mSourceKey || ref.GetAttribute()->GetSubAttributes() != nullptr)
        return false;
    vl_CAttributeReference namesake;
    return !GetDestination().FindAttribute(ref.GetAttribute()->GetName(), namesake, false);
}

void vl_CRelateAttributes::CopyDefinition(const vl_CAttributeReference& ref, vl_CAttributeReference& out)
{
    // Without a collection there is no namespace for the formula, so nothing is added and out
    // stays as it was.
    vl_CCollection* collection = vl_CCollection::CollectionOf(&GetDestination());
    if (collection == nullptr)
        return;
    const vl_CAttribute& model = *ref.GetAttribute();
    GetDestination().AddAttribute(out, model.GetName(), 0);
    // The model's own formula is not copied, as the lookup formula takes its place. The attribute
    // must have been added first, because out is bound by AddAttribute.
    out.GetAttribute()->CopyFrom(model, vl_CAttribute::kCopyNoFormula);
    // The namespace is the destination collection's, where the target key's name is to be found;
    // the source is named only by text literals.
    auto formula = std::make_unique<vl_CFormula>(collection->MakeNamespace());
    formula->SetText(vl_URelateCollections::MakeLookupFormulaText(mSourceName, model.GetName(), mSourceKey.GetName(),
                                                                  mTargetKey.GetName()));
    collection->SetAttributeFormula(out, std::move(formula));
}

vl_CRelateCollectionsCmd::vl_CRelateCollectionsCmd(qel_MCommandOwner* target, vl_CCaseDataNode& targetNode,
                                                   const vl_CAttributeReference& targetKey, SourceResolver source,
                                                   const vl_CAttributeReference& sourceKey)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mTargetNode(targetNode),
      mTargetKey(targetKey),
      mSource(std::move(source)),
      mSourceKey(sourceKey)
{
    // Both names are refreshed before Rebind drops the bindings, since the name is then all that
    // is left to find the attribute by.
    mTargetKey.RefreshName();
    mSourceKey.RefreshName();
    if (vl_CCaseDataNode* node = mSource())
        Rebind(*node, mSourceKey);
    Rebind(mTargetNode, mTargetKey);
    SetUndoRedoNames(kRelateUndoTexts, 39, 40);
}

vl_CRelateCollectionsCmd::~vl_CRelateCollectionsCmd() = default;

void vl_CRelateCollectionsCmd::DoIt()
{
    vl_CCaseDataNode* source = mSource();
    if (source == nullptr || !mSourceKey.IsBound() || !mTargetKey.IsBound())
        return;
    qel_CString name;
    source->GetName(name);
    auto* destination = dynamic_cast<vl_CCaseDataSource*>(&mTargetNode);
    // A node that is no data source itself stands for the collection it belongs to, and the
    // attributes are added there.
    vl_CCaseDataSource* target = destination != nullptr ? destination : vl_CCollection::CollectionOf(&mTargetNode);
    if (target == nullptr)
        return;
    vl_CRelateAttributes relate(name, *source, mSourceKey, *target, mTargetKey);
    relate.Run();
    mPairs = relate.TakePairs();
    // Undo finds the attributes again by name: one the user removed meanwhile is gone.
    for (vl_CCopyAttributes::Pair& pair : mPairs)
        pair.second.RefreshName();
    // With every source attribute skipped the target is as before, so the command must not count
    // as a change to it.
    if (mPairs.empty())
        SetChangesTarget(false);
}

void vl_CRelateCollectionsCmd::UndoIt()
{
    for (vl_CCopyAttributes::Pair& pair : mPairs) {
        // Rebinding works on a copy. When the name is no longer found, the attribute is already
        // gone and there is nothing to remove.
        vl_CAttributeReference created = pair.second;
        if (Rebind(mTargetNode, created))
            mTargetNode.RemoveAttribute(created);
    }
    // Redo fills the list anew through DoIt.
    mPairs.clear();
}

void vl_CRelateCollectionsCmd::RedoIt()
{
    vl_CCaseDataNode* source = mSource();
    // Undo and other steps may have replaced the attributes behind the keys, so both are bound
    // again before DoIt tests them. The join is then worked out afresh, from the attributes the
    // source has at that time.
    if (source == nullptr || !Rebind(*source, mSourceKey) || !Rebind(mTargetNode, mTargetKey))
        return;
    DoIt();
}

namespace {

// The engine component whose frame holds the view; null when there is none.
vl_CComponent* ComponentOfView(const qel_CView& view)
{
    // A cast of a null pointer gives null, so a view without a frame and a frame without a
    // component both end in null.
    const auto* frame = dynamic_cast<const bdl_CComponentFrame*>(view.GetFrameView());
    return frame != nullptr ? dynamic_cast<vl_CComponent*>(frame->GetComponent()) : nullptr;
}

} // namespace

bool vl_URelateCollections::CanRelateDrop(const qel_CView& header, int32_t attributeCount,
                                          const bdl_CComponentReference& source)
{
    if (attributeCount != 1 || source.IsEmpty())
        return false;
    const vl_CComponent* component = ComponentOfView(header);
    return component != nullptr && !component->IsDerivedFrom(source);
}

qel_CCommand* vl_URelateCollections::MakeRelateCommand(const qel_CView& header, const vl_CAttributeReference& targetKey,
                                                       int32_t attributeCount, const bdl_CComponentReference& source,
                                                       const vl_CAttributeReference& sourceKey)
{
    // Success also means that ComponentOfView finds a component, which is why the pointer below is
    // used without a test.
    if (!CanRelateDrop(header, attributeCount, source))
        return nullptr;
    vl_CComponent* component = ComponentOfView(header);
    vl_CCaseDataNode* target = component->GetOutputNode();
    // Rebind changes the reference it is given, so it works on a copy of the caller's key.
    vl_CAttributeReference key = targetKey;
    if (target == nullptr || !Rebind(*target, key))
        return nullptr;
    // The component reference is captured by value because the command keeps the resolver after
    // this call has returned. The answer is null when the component is not found or is not an
    // engine component.
    const auto resolve = [source]() -> vl_CCaseDataNode* {
        auto* found = dynamic_cast<vl_CComponent*>(bdl_UContainerInterface::FindReferencedComponent(source));
        return found != nullptr ? found->GetOutputNode() : nullptr;
    };
    return new vl_CRelateCollectionsCmd(component, *target, key, resolve, sourceKey);
}
