#include "vl_CImportCasesCommand.h"

#include "qel_CIndexSet.h"
#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionCases.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CImportResults.h"
#include "vl_CNamespace.h"

#include <algorithm>
#include <vector>

namespace {

// A change batch on the collection for the length of a scope, so that receivers see the
// import as one change.
class CBatch {
public:
    explicit CBatch(vl_CCollection& collection) : mCollection(collection) { mCollection.BeginChangeBatch(); }
    ~CBatch() { mCollection.EndChangeBatch(); }
    CBatch(const CBatch&) = delete;
    CBatch& operator=(const CBatch&) = delete;

private:
    vl_CCollection& mCollection;
};

// A store with copies of the attributes of the cases (names, flags, properties) and no case.
std::unique_ptr<vl_CCollectionCases> AttributesCopyOf(const vl_CCollectionCases& cases)
{
    return std::make_unique<vl_CCollectionCases>(cases, qel_CIndexSet());
}

std::vector<vl_CAttributeReference> AttributesOf(const vl_CCaseDataNode& node)
{
    std::vector<vl_CAttributeReference> refs;
    std::unique_ptr<vl_CAttributeIterator> it = node.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        refs.push_back(ref);
    return refs;
}

// The attributes of the model that the collection lacks, by name, are added to it with
// their properties. The collection's other attributes stay: cases that replace its cases
// (a file imported again) leave empty what they do not have, and formulas and attributes
// the user made go on as before.
void AddMissingAttributes(vl_CCollection& collection, const vl_CCollectionCases& model)
{
    for (const vl_CAttributeReference& ref : AttributesOf(model)) {
        qel_CString name;
        model.GetAttributeName(ref, name);
        vl_CAttributeReference found;
        if (collection.FindAttribute(name, found, false))
            continue;
        const vl_CAttribute* attribute = ref.GetAttribute();
        vl_CAttributeReference added;
        collection.AddAttribute(added, name, attribute != nullptr ? attribute->GetFlags() : 0);
        collection.AddAttributeProperties(added, model.GetAttributeProperties(ref));
    }
}

// Gives the collection the attributes of the copy made before the import (the copying
// store constructor, without cases): those the import added go, those it removed come
// back in their places, and every one of them takes the copy's names, flags and
// properties again (what the import gave them, a unit taken from the imported values say,
// goes). Formulas are not touched: the import removes no attribute that has one. A
// composite the collection lacks cannot be made here and stays missing; the import
// removes none.
void RestoreAttributes(vl_CCollection& collection, const vl_CCollectionCases& copy)
{
    for (const vl_CAttributeReference& ref : AttributesOf(collection)) {
        qel_CString name;
        collection.GetAttributeName(ref, name);
        vl_CAttributeReference found;
        if (!copy.FindAttribute(name, found, false))
            collection.RemoveAttribute(ref);
    }
    const std::vector<vl_CAttributeReference> models = AttributesOf(copy);
    for (size_t k = 0; k < models.size(); ++k) {
        const vl_CAttribute* model = models[k].GetAttribute();
        if (model == nullptr)
            continue;
        vl_CAttributeReference ref;
        if (!collection.FindAttribute(model->GetName(), ref, false)) {
            if (model->GetSubAttributes() != nullptr)
                continue;
            // Before the first later attribute of the copy that the collection has.
            vl_CAttributeReference before;
            bool found = false;
            for (size_t later = k + 1; later < models.size() && !found; ++later) {
                const vl_CAttribute* next = models[later].GetAttribute();
                found = next != nullptr && collection.FindAttribute(next->GetName(), before, false);
            }
            if (found)
                collection.InsertAttribute(before, ref, model->GetName(), model->GetFlags());
            else
                collection.AddAttribute(ref, model->GetName(), model->GetFlags());
        }
        vl_CAttribute* attribute = ref.GetAttribute();
        if (attribute != nullptr && attribute->GetSubAttributes() == nullptr && model->GetSubAttributes() == nullptr) {
            attribute->CopyFrom(*model, vl_CAttribute::kCopyNoFormula);
            // Adding no property announces the change ('Tarc') to the collection's receivers.
            collection.AddAttributeProperties(ref, qel_CSimplePropertyList());
        }
    }
}

constexpr qel_FourCC kQuestionKey = qel_FourChar("qust");

// The question text on an attribute, through the collection so that 'Tarc' goes out.
void SetQuestion(vl_CCollection& collection, const vl_CAttributeReference& ref, const qel_CString& text)
{
    collection.GetAttributeProperties(ref).SetPropertyValue<qel_CStringProperty>(kQuestionKey, text);
    // Adding no property announces the change ('Tarc') to the collection's receivers.
    collection.AddAttributeProperties(ref, qel_CSimplePropertyList());
}

} // namespace

struct vl_CImportCasesCommand::SImpl {
    // An attribute's question before the import: whether it had one, and its text.
    struct SOldQuestion {
        qel_CString attribute;
        bool had;
        qel_CString text;
    };
    vl_CCollection* collection;
    std::unique_ptr<vl_CImportResults> results;
    // The collection's attributes before the import (a store without cases).
    std::unique_ptr<vl_CCollectionCases> savedAttributes;
    // The cases a replacing import took out of the collection, their arrays as they were,
    // while it is done.
    std::unique_ptr<vl_CCollectionCases> replaced;
    int32_t oldCaseCount = 0;
    int32_t importedCount = 0;
    // The names of the imported attributes, in the order of the results.
    std::vector<qel_CString> importedNames;
    qel_CString oldName;
    qel_CString oldComment;
    bool keepName = true;
    std::vector<SOldQuestion> oldQuestions;
    // The collection's categorizations before the import, and the categorization property
    // of each attribute the import assigned one to (null when it had none).
    std::unique_ptr<vl_CCategorizationList> oldCategorizations;
    std::vector<std::pair<qel_CString, std::unique_ptr<qel_CProperty>>> oldAssignments;
    // The caption: whether the collection had a caption formula before the first run, and
    // whether this import gave the collection one (the first attribute, or for cases that
    // replace cases with a caption formula, that formula).
    vl_CCollectionAppearances* appearances = nullptr;
    bool captionKnown = false;
    bool hadCaption = false;
    bool setCaption = false;
};

bool vl_CImportCasesCommand::HasDefaultName(const qel_CString& name)
{
    return name.size() == 12 && name.find("Collection ") != qel_CString::npos;
}

vl_CImportCasesCommand::vl_CImportCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection,
                                               std::unique_ptr<vl_CImportResults> results, bool undoable)
    : qel_CCommand(target, 0, undoable, undoable), mImpl(std::make_unique<SImpl>())
{
    SetUndoRedoTexts("&Undo Import", "&Redo Import");
    mImpl->collection = &collection;
    mImpl->results = results ? std::move(results) : std::make_unique<vl_CImportResults>();
    const vl_CImportResults& r = *mImpl->results;
    bool somethingToDo = false;
    if (r.HasCollectionName()) {
        collection.GetName(mImpl->oldName);
        mImpl->keepName = !HasDefaultName(mImpl->oldName);
        somethingToDo = true;
    }
    if (r.HasData()) {
        mImpl->importedCount = r.GetCases()->GetCaseCount();
        somethingToDo = true;
    }
    if (r.HasNotes())
        somethingToDo = true;
    if (r.IsReplaceExisting() || r.HasQuestions() || r.HasCategorizations())
        somethingToDo = true;
    if (undoable) {
        mImpl->savedAttributes = AttributesCopyOf(collection.GetCases());
        mImpl->oldCaseCount = collection.GetCaseCount();
        if (r.HasNotes())
            collection.GetThing()->GetComment(mImpl->oldComment);
        if (r.HasCategorizations()) {
            mImpl->oldCategorizations = std::make_unique<vl_CCategorizationList>();
            mImpl->oldCategorizations->CopyFrom(collection.GetCategorizations());
        }
    }
    if (!undoable || !somethingToDo) {
        SetUndoable(false);
        SetChangesTarget(false);
    }
}

vl_CImportCasesCommand::~vl_CImportCasesCommand() = default;

void vl_CImportCasesCommand::SetAppearances(vl_CCollectionAppearances* appearances)
{
    mImpl->appearances = appearances;
}

vl_CCollectionAppearances* vl_CImportCasesCommand::Appearances() const
{
    // Looked up at each use: the collection's content may have been made after the command.
    return mImpl->appearances != nullptr ? mImpl->appearances : vl_CCollectionAppearances::Of(*mImpl->collection);
}

void vl_CImportCasesCommand::DoIt()
{
    vl_CCollection& collection = *mImpl->collection;
    const vl_CImportResults& r = *mImpl->results;
    // The collection takes the parsed columns over rather than a copy of them (undo takes
    // them back out into the results), so that the cases are never held twice.
    std::unique_ptr<vl_CCollectionCases> cases;
    if (r.GetCases() != nullptr && r.GetCases()->GetCaseCount() > 0)
        cases = mImpl->results->TakeCases();
    const vl_CCollectionCases* model = cases ? cases.get() : r.GetCases();
    if (cases) {
        mImpl->importedNames.clear();
        for (const vl_CAttributeReference& ref : AttributesOf(*cases)) {
            qel_CString name;
            cases->GetAttributeName(ref, name);
            mImpl->importedNames.push_back(name);
        }
    }
    // Where the imported cases will start: after the old ones, or at 0 when they replace them.
    mImpl->oldCaseCount = r.IsReplaceExisting() ? 0 : collection.GetCaseCount();
    CBatch batch(collection);
    if (!mImpl->keepName && r.HasCollectionName())
        collection.SetName(r.GetCollectionName());
    if (r.HasNotes())
        collection.GetThing()->SetComment(r.GetNotes());
    // The caption is looked at before replaced cases leave: it lives in their columns. Each
    // run finds the collection as the first did (undo gives it back as it was).
    const bool addsCases = cases != nullptr;
    vl_CCollectionAppearances* appearances = Appearances();
    std::unique_ptr<vl_CFormula> oldCaption = appearances != nullptr ? appearances->GetCaptionFormula() : nullptr;
    if (appearances != nullptr && !mImpl->captionKnown) {
        mImpl->hadCaption = oldCaption != nullptr;
        mImpl->captionKnown = true;
    }
    if (r.IsReplaceExisting()) {
        // The replaced cases leave whole (their arrays move, with every column in the form
        // it has), so that undo can give them back as they were.
        mImpl->replaced = collection.TakeCases(0, collection.GetCaseCount());
        if (!mImpl->savedAttributes)
            mImpl->replaced.reset(); // nothing undoes the import
        if (model != nullptr)
            AddMissingAttributes(collection, *model);
    }
    if (cases) {
        std::unique_ptr<vl_CCaseDataNode> node = std::move(cases);
        collection.AdoptCases(node, 0);
    }
    // New cases that replace cases with a caption keep the collection's caption; a
    // collection without one takes the first attribute.
    const bool keepsCaption = r.IsReplaceExisting() && oldCaption != nullptr;
    mImpl->setCaption = addsCases && appearances != nullptr && (!mImpl->hadCaption || keepsCaption);
    if (mImpl->setCaption) {
        if (keepsCaption)
            appearances->SetCaptionFormula(std::move(oldCaption));
        else
            appearances->UseFirstAttributeAsCaption();
    }
    // Categorizations join the collection's (replacing those of the same name); the map
    // assigns them to attributes by name, and what an assignment replaces is kept for undo.
    mImpl->oldAssignments.clear();
    if (const vl_CCategorizationList* list = r.GetCategorizations()) {
        for (const auto& [id, categorization] : list->GetEntries()) {
            auto copy = std::make_unique<vl_CCategorization>(*categorization);
            int32_t newID = -1;
            collection.GetCategorizations().AddCategorization(copy, newID);
        }
        for (const auto& [attribute, categorization] : r.GetCategorizationMap()) {
            vl_CAttributeReference ref;
            const int32_t id = collection.GetCategorizations().FindIDByName(categorization);
            if (id < 0 || !collection.FindAttribute(attribute, ref, false))
                continue;
            const qel_CProperty* old = collection.GetAttributeProperties(ref).FindProperty(vl_CCollection::kCategorizationKey);
            mImpl->oldAssignments.emplace_back(attribute, old != nullptr ? old->Clone() : nullptr);
            collection.AssignCategorization(ref, vl_CCategoryReference(&collection.GetCategorizations(), id));
        }
    }
    // Questions go to the attributes found by name; what they replace is kept for undo.
    mImpl->oldQuestions.clear();
    for (const auto& [attribute, question] : r.GetQuestionMap()) {
        vl_CAttributeReference ref;
        if (!collection.FindAttribute(attribute, ref, false))
            continue;
        const qel_CPropertyList& properties = collection.GetAttributeProperties(ref);
        const bool had = properties.HasProperty(kQuestionKey);
        mImpl->oldQuestions.push_back(
            {attribute, had, had ? properties.GetPropertyValue<qel_CStringProperty>(kQuestionKey) : qel_CString()});
        SetQuestion(collection, ref, question);
    }
}

void vl_CImportCasesCommand::UndoIt()
{
    vl_CCollection& collection = *mImpl->collection;
    const vl_CImportResults& r = *mImpl->results;
    CBatch batch(collection);
    for (auto it = mImpl->oldAssignments.rbegin(); it != mImpl->oldAssignments.rend(); ++it) {
        vl_CAttributeReference ref;
        if (!collection.FindAttribute(it->first, ref, false))
            continue;
        qel_CPropertyList& properties = collection.GetAttributeProperties(ref);
        properties.RemoveProperty(vl_CCollection::kCategorizationKey);
        if (it->second) {
            std::unique_ptr<qel_CProperty> old = it->second->Clone();
            properties.AdoptProperty(vl_CCollection::kCategorizationKey, old);
        }
    }
    if (mImpl->oldCategorizations)
        collection.GetCategorizations().CopyFrom(*mImpl->oldCategorizations);
    for (auto it = mImpl->oldQuestions.rbegin(); it != mImpl->oldQuestions.rend(); ++it) {
        vl_CAttributeReference ref;
        if (!collection.FindAttribute(it->attribute, ref, false))
            continue;
        if (it->had)
            SetQuestion(collection, ref, it->text);
        else
            collection.GetAttributeProperties(ref).RemoveProperty(kQuestionKey);
    }
    if (r.HasCollectionName())
        collection.SetName(mImpl->oldName);
    if (r.HasNotes())
        collection.GetThing()->SetComment(mImpl->oldComment);
    if (mImpl->importedCount > 0) {
        const int32_t available = collection.GetCaseCount() - mImpl->oldCaseCount;
        const int32_t n = std::min(mImpl->importedCount, available);
        // The imported cases go back into the results for redo to adopt again, without the
        // columns the collection gave them while they were in it (its other attributes,
        // those of its appearances): the results hold what was imported.
        if (n > 0) {
            std::unique_ptr<vl_CCollectionCases> taken = collection.TakeCases(mImpl->oldCaseCount, n);
            for (const vl_CAttributeReference& ref : AttributesOf(*taken)) {
                qel_CString name;
                taken->GetAttributeName(ref, name);
                const std::vector<qel_CString>& imported = mImpl->importedNames;
                if (std::find(imported.begin(), imported.end(), name) == imported.end())
                    taken->RemoveAttribute(ref);
            }
            mImpl->results->SetCases(std::move(taken));
        }
    }
    if (mImpl->savedAttributes)
        RestoreAttributes(collection, *mImpl->savedAttributes);
    vl_CCollectionAppearances* appearances = Appearances();
    if (mImpl->replaced) {
        // The replaced cases come back as they left, their caption columns with them.
        collection.PutBackTakenCases(*mImpl->replaced, 0, 0);
        mImpl->replaced.reset();
    } else if (mImpl->setCaption && appearances != nullptr) {
        appearances->SetCaptionFormula(std::make_unique<vl_CFormula>());
    }
}

void vl_CImportCasesCommand::RedoIt()
{
    DoIt();
}
