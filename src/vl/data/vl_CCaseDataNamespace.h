// vl_CCaseDataNamespace: the namespace of formulas over a collection's cases: what the
// global namespace knows, plus "caseIndex" and the case attributes of a case-data node.
#pragma once

#include "vl_CGlobalNamespace.h"

#include <memory>
#include <string_view>

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CThing;

// Resolves, in this order: the true and false words, "caseIndex" (the internal word, or the
// localized one of string list 1155 item 3, ignoring case), the node's case attributes, the
// attributes of the node's thing (the collection's own values), the global values, the unit
// names and the named icons (goldBallIcon...). A case attribute therefore hides a thing
// attribute and a global value of the same name. Attribute groups stay unbound.
//
// It listens to its node (not owned) for -102, 'Csin', 'Csrm', 'Csch', 'Ccin', 'Ccrm',
// 'Tain', 'Tarm', 'Tanc' and 'Cacr', and to the node's thing for -102, 'Tain', 'Tarm' and
// 'Tanc': it rebinds when attributes come and go (announcing 'NSdc' when a binding changed,
// and after inserted or removed cases also when a formula uses caseIndex), broadcasts
// 'IdNC' when a bound attribute is renamed, and forgets the node (and the thing) when they
// end, working on as a global namespace. A thing attribute evaluates to the thing's value
// (the unrecognized-name error value once the thing lacks it), a named icon to an 'IcnP'
// icon value. Attribute formulas, filters and graphed functions use it. Main thread only.
class vl_CCaseDataNamespace : public vl_CGlobalNamespace {
public:
    vl_CCaseDataNamespace(void* owner, vl_CCaseDataNode* node);
    vl_CCaseDataNamespace(const vl_CCaseDataNamespace& other);
    ~vl_CCaseDataNamespace() override;
    vl_CNamespace* Clone() const override { return new vl_CCaseDataNamespace(*this); }

    bool HasCaseData() const override { return mNode != nullptr; }
    int32_t GetCaseCount() const override;
    // caseIndex, then a case attribute, then a thing attribute.
    std::unique_ptr<CIdentifier> ResolveLocal(std::string_view name) override;
    // A global value or unit, then a named icon.
    std::unique_ptr<CIdentifier> ResolveGlobal(std::string_view name) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    std::unique_ptr<CIdentifier> ResolveCaseIndex(std::string_view name);
    std::unique_ptr<CIdentifier> ResolveCaseAttribute(std::string_view name);
    // A listed name by lookup name at any depth, else by display name.
    std::unique_ptr<CIdentifier> ResolveThingAttribute(std::string_view name);
    // A listed name as an internal icon name (exact), else as a display name.
    std::unique_ptr<CIdentifier> ResolveNamedIcon(std::string_view name);
    // Inside one change batch: 'IdNC' (old: the identifier's name, new: the attribute's
    // name) for every identifier bound to the attribute, which then takes the new name;
    // then rebinds and announces.
    void RenameAttributes(const vl_CAttributeReference& attribute);

    vl_CCaseDataNode* GetCaseDataNode() const { return mNode; }

private:
    void ListenToCaseData();
    void ReceiveFromThing(qel_CNotification& notification);
    void ForgetThing();
    bool UsesCaseIndex() const;

    vl_CCaseDataNode* mNode;
    vl_CThing* mThing = nullptr;
};
