// Test helpers for attributes: a plain concrete attribute, an owner over one attribute list,
// and a recorder of name alerts.
#pragma once

#include "qel_ObjectTestSupport.h"
#include "qel_CPropertyList.h"
#include "qel_UClassRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCompositeAttribute.h"
#include "vl_MAttributeOwner.h"
#include "vl_UAttributeNames.h"
#include "vl_UDataClasses.h"

#include <memory>
#include <string>
#include <vector>

// The simplest attribute: its 'TsAt' layer is empty. hasFormula stands in for an attribute
// whose values a formula computes.
class vl_CTestAttribute final : public vl_CAttributeImp {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TsAt");
    // The node names vl_CAttribute as its parent, although the C++ base is vl_CAttributeImp.
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CTestAttribute, vl_CAttribute>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The owner may be null, as it is for attributes from vl_MakeTestAttribute. The defaults also
    // let the class be built with no arguments.
    explicit vl_CTestAttribute(const std::string& name = "", uint32_t flags = 0, vl_MAttributeOwnerImp* owner = nullptr)
        : vl_CAttributeImp(owner, flags)
    {
        SetName(name);
    }
    // Clone relies on this copy, which takes hasFormula along with the state of the base.
    vl_CTestAttribute(const vl_CTestAttribute&) = default;

    // The factory handed to the archiver. It makes a nameless attribute with no flags that takes
    // its owner from the list; a null list gives a null owner.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list)
    {
        return std::make_unique<vl_CTestAttribute>("", 0, list ? list->GetOwner() : nullptr);
    }
    static void Register()
    {
        qel_RegisterCoreClasses();
        vl_RegisterDataClasses();
        qel_UClassRegistry::RegisterClassNode(ClassNode());
        // Registered under the id that GetArchiveID returns, so that an attribute archived with
        // that id leads back to Create.
        vl_CAttributeArchiver::Instance().Register(kClassID, &Create);
    }

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override { return std::make_unique<vl_CTestAttribute>(*this); }
    bool HasFormula() const override { return hasFormula; }

    // Must agree with WriteLayer and ReadLayer: a field added to the layer needs all three
    // changed, since qel_WrittenBytes compares the computed size with the bytes written.
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

    // Set directly by a test; the owner's AttributeHasFormula reports it through HasFormula. It is
    // not part of the streamed layer, so this class does not write it.
    bool hasFormula = false;
};

inline std::unique_ptr<vl_CAttribute> vl_MakeTestAttribute(const std::string& name, uint32_t flags = 0)
{
    return std::make_unique<vl_CTestAttribute>(name, flags);
}

// A composite holding test attributes of the given names.
inline std::unique_ptr<vl_CStdCompositeAttribute> vl_MakeComposite(const std::string& name,
                                                                   const std::vector<std::string>& parts,
                                                                   uint32_t flags = 0)
{
    // The flags go to the composite alone; its parts are made with flags 0. Neither the composite
    // nor its parts are given an owner here.
    auto composite = std::make_unique<vl_CStdCompositeAttribute>(nullptr, flags, int16_t{2});
    composite->SetName(name);
    // Parts are appended in the order given, with no check here for repeated names; an empty
    // vector adds none.
    for (const std::string& part : parts)
        composite->GetSubAttributes()->Append(vl_MakeTestAttribute(part));
    return composite;
}

// An owner whose attributes are one list, as the case-data holders keep them.
class vl_CTestOwner : public vl_MAttributeOwnerImp {
public:
    // Built with a pointer to this owner, and public so that tests can fill and inspect it without
    // going through the owner's methods.
    vl_CAttributeList list{this};

    int32_t GetAttributeCount() const override { return list.GetCount(); }
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override { return list.ContainsReference(ref); }
    // The reference must be bound to an attribute. The name is set as given, without a check that
    // the attribute is in this list or that the name is free.
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override
    {
        ref.GetAttribute()->SetName(name);
    }
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override
    {
        return deep ? list.FindByDisplayNameDeep(name, out) : list.FindByDisplayName(name, out);
    }
    // Likeness here means the name alone: a model called "Height" from another list finds this
    // list's "Height", whatever its class or flags. The model must be bound.
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out, bool deep) const override
    {
        return FindAttribute(model.GetAttribute()->GetName(), out, deep);
    }
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override
    {
        // The iterator is given the address of the list, so the owner has to stay alive while it
        // is in use.
        return std::make_unique<vl_CAttributeIterator>(&list);
    }
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override
    {
        return ref.GetAttribute()->HasFormula();
    }
    // Derived from GetUnit, with 0 meaning no unit. It is false here because GetUnit gives 0, and
    // a subclass that overrides GetUnit changes both answers.
    bool HasUnit(const vl_CAttributeReference& ref) const override { return GetUnit(ref) != 0; }
    uint16_t GetUnit(const vl_CAttributeReference& /*ref*/) const override { return 0; }
    void SetUnit(const vl_CAttributeReference& /*ref*/, uint16_t /*unit*/) override {}
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override
    {
        // Declared with the base type because AdoptAppend is passed the variable itself, which a
        // unique_ptr allows only by reference.
        std::unique_ptr<vl_CAttribute> attribute = vl_MakeTestAttribute(name, flags);
        list.AdoptAppend(attribute, out);
    }
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override
    {
        // The raw pointer is kept because ownership moves into the list on the next line, while
        // out still has to be bound to the attribute afterwards.
        vl_CAttribute* attribute = new vl_CTestAttribute(name, flags);
        list.InsertBefore(before, std::unique_ptr<vl_CAttribute>(attribute));
        out.Bind(&list, attribute);
    }
    void RemoveAttribute(const vl_CAttributeReference& ref) override { list.RemoveAndDelete(ref); }
    void GetName(qel_CString& name) const override { name = "owner"; }

    // The reference to the top-level attribute of that name (which must exist).
    vl_CAttributeReference Ref(const std::string& name) const
    {
        vl_CAttributeReference ref;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
        // returns a value. A missing name thus marks the test as failed, but the test runs on with
        // the reference as the search left it.
        EXPECT_TRUE(list.FindByDisplayName(name, ref)) << name;
        return ref;
    }
};

// The display names of a list's top-level attributes, joined by blanks.
inline std::string vl_ListNames(const vl_CAttributeList& list)
{
    std::string names;
    for (auto it = list.Begin(); it != list.End(); ++it)
        names += (names.empty() ? "" : " ") + (*it)->GetName();
    return names;
}

// Records the alerts the name checks show.
class vl_CAlertRecorder : public vl_MNameAlerts {
public:
    // Notes and stops go to separate vectors, each in the order shown and with repeats kept; the
    // order between a note and a stop is not recorded.
    void ShowNoteAlert(int32_t textID) override { notes.push_back(textID); }
    void ShowStopAlert(int32_t textID) override { stops.push_back(textID); }

    std::vector<int32_t> notes;
    std::vector<int32_t> stops;
};
