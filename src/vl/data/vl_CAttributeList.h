// vl_CAttributeList: the ordered, owning list of an owner's attributes, its iterators, the
// recursive walker over a tree of lists, and the searches by name.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class vl_CAttribute;
class vl_MAttributeOwnerImp;

// An owner's attributes in the order users see them, with two pinned runs: attributes
// flagged 0x04 stay at the front, attributes flagged 0x08 at the end (applied by Append,
// InsertFront and InsertAfter; InsertBefore and MoveAttribute place exactly). Lists nest
// through composite attributes. The list owns its attributes and deletes them when it is
// cleared or destroyed; every attribute it adopts gets the list's owner. Positions stay
// valid while other attributes are inserted or removed. References it hands out name the
// list itself as their owner. Sends no notifications. Main thread.
//
// Streamed with one 'AtLs' layer: the int32 count, then each attribute through the
// attribute archiver (class id, then the attribute object).
class vl_CAttributeList : public qel_MStreamable {
public:
    using Position = std::list<vl_CAttribute*>::const_iterator;

    static constexpr qel_FourCC kClassID = qel_FourChar("AtLs");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CAttributeList, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CAttributeList(vl_MAttributeOwnerImp* owner);
    // Clones every attribute of other in order, without the pinning rules; the new list has
    // no owner. When a clone fails the clones made so far are deleted and the failure passes on.
    vl_CAttributeList(const vl_CAttributeList& other);
    vl_CAttributeList& operator=(const vl_CAttributeList&) = delete;
    ~vl_CAttributeList() override;

    // Moves the attribute of toMove so that it stands right before the attribute of before
    // (at the end when before is unbound or not in this list), without pinning rules. When
    // follower is given it is bound to the attribute that followed the moved one before the
    // move, or made null when that one was last. False, with nothing moved, when toMove is
    // not in the list or the attribute would stay where it is.
    virtual bool MoveAttribute(const vl_CAttributeReference& toMove, const vl_CAttributeReference& before,
                               vl_CAttributeReference* follower = nullptr);
    // CheckConsistency of every attribute.
    virtual void CheckConsistency();

    vl_MAttributeOwnerImp* GetOwner() const { return mOwner; }
    // The number of attributes at the top level.
    int32_t GetCount() const { return static_cast<int32_t>(mAttributes.size()); }
    // Stores the owner and gives it to every attribute.
    void SetOwner(vl_MAttributeOwnerImp* owner);

    // Insertion. Each takes the attribute over and gives it the list's owner.
    // End rule: a 0x08 attribute goes last; any other before the trailing run of 0x08
    // attributes (at the front when all are flagged).
    void Append(std::unique_ptr<vl_CAttribute> attribute);
    // Front rule: a 0x04 attribute goes first; any other after the leading run of 0x04
    // attributes (at the end when all are flagged).
    void InsertFront(std::unique_ptr<vl_CAttribute> attribute);
    // Right before the referenced attribute when it is in the list, else Append.
    void InsertBefore(const vl_CAttributeReference& before, std::unique_ptr<vl_CAttribute> attribute);
    // Right after the referenced attribute; a 0x08 attribute goes after the run of ordinary
    // attributes that follows it. The front rule when the reference is not in the list (for
    // a 0x08 attribute: when no ordinary attribute stands at the front either).
    void InsertAfter(const vl_CAttributeReference& after, std::unique_ptr<vl_CAttribute> attribute);
    // The same, binding out to the inserted attribute; attribute is emptied.
    void AdoptFront(std::unique_ptr<vl_CAttribute>& attribute, vl_CAttributeReference& out);
    void AdoptAppend(std::unique_ptr<vl_CAttribute>& attribute, vl_CAttributeReference& out);
    void AdoptAfter(std::unique_ptr<vl_CAttribute>& attribute, vl_CAttributeReference& out,
                    const vl_CAttributeReference& after);

    // Takes the referenced attribute out and hands it to the caller; null when it is not in
    // the list (at the top level). References to it are not touched.
    std::unique_ptr<vl_CAttribute> Remove(const vl_CAttributeReference& ref);
    // Takes it out and deletes it; nothing when it is not in the list.
    void RemoveAndDelete(const vl_CAttributeReference& ref);
    // Deletes every attribute.
    void DeleteAll();

    // At the top level, by pointer.
    bool Contains(const vl_CAttribute* attribute) const;
    // False for an unbound reference; a reference owned by this list is looked for at the
    // top level, any other in every sub-list, depth first.
    bool ContainsReference(const vl_CAttributeReference& ref) const;
    // The first top-level attribute whose display name equals name in the user's collation,
    // ignoring case. out is left as it was when nothing matches (for all searches below).
    bool FindByDisplayName(const qel_CString& name, vl_CAttributeReference& out) const;
    // The same over the whole tree, breadth first: a list's attributes, then the sub-lists
    // of those that did not match, in order.
    bool FindByDisplayNameDeep(const qel_CString& name, vl_CAttributeReference& out) const;
    // Breadth first, by pointer.
    bool FindAttributeDeep(const vl_CAttribute* attribute, vl_CAttributeReference& out) const;
    // The top-level attribute named as the referenced attribute (the same comparison).
    bool FindSameName(const vl_CAttributeReference& ref, vl_CAttributeReference& out) const;

    // Positions for iterators.
    Position Begin() const { return mAttributes.begin(); }
    Position End() const { return mAttributes.end(); }
    // Binds out to the attribute at the position and refreshes its name; at the end it
    // unbinds out (the name stays) and answers false.
    bool BindPosition(Position position, vl_CAttributeReference& out) const;

    // The attribute archiver's entries, in list order.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Deletes all attributes, reads the count and that many entries, appends each with the
    // end rule (an entry of a class without creator adds nothing), then makes the names
    // legal and unique. When this fails, the attributes read before the failure stay, their
    // names made legal and unique as well; then, when the list holds fewer attributes than
    // the count said, throws qel_XFormatError "Error reading attribute list!"; otherwise the
    // failure passes on. A count that the layer's bytes cannot hold fails before anything
    // is read.
    void ReadLayer(qel_CReadStream& stream);

private:
    using Storage = std::list<vl_CAttribute*>;
    Storage::iterator Find(const vl_CAttribute* attribute);
    void InsertAt(Storage::iterator position, std::unique_ptr<vl_CAttribute> attribute);
    // The front rule's place for the attribute.
    Storage::iterator FrontPlace(const vl_CAttribute& attribute);
    template <class Match>
    bool FindBreadthFirst(Match match, vl_CAttributeReference& out) const;
    // Keeps mSubLists in step as an attribute joins or leaves the list.
    void NoteSubList(const vl_CAttribute& attribute, bool added);

    vl_MAttributeOwnerImp* mOwner;
    Storage mAttributes;
    // The sub-lists of the composites among mAttributes, which ContainsReference walks.
    std::vector<const vl_CAttributeList*> mSubLists;
};

// Walks one list's attributes in order. The iterator must not outlive its list, and the
// list must not lose the current attribute while the iterator is in use.
class vl_CAttributeIterator {
public:
    // Over no list for subclasses that bring their own iteration.
    explicit vl_CAttributeIterator(const vl_CAttributeList* list);
    vl_CAttributeIterator(const vl_CAttributeIterator&) = delete;
    vl_CAttributeIterator& operator=(const vl_CAttributeIterator&) = delete;
    virtual ~vl_CAttributeIterator();

    // Past the last attribute (always for no list).
    virtual bool IsDone() const;
    // Binds out to the current attribute (BindPosition); false at the end.
    virtual bool GetCurrent(vl_CAttributeReference& out) const;
    // Goes to the first attribute, then GetCurrent.
    virtual void First(vl_CAttributeReference& out);
    // Advances one attribute, then GetCurrent.
    virtual void Next(vl_CAttributeReference& out);

private:
    struct SPosition;
    std::unique_ptr<SPosition> mPosition;
};

// Walks a tree of attribute lists depth first, optionally beside a parallel tree whose
// attributes are matched by display name.
class vl_CRecursiveAttrIterator {
public:
    class CFunctor {
    public:
        virtual ~CFunctor() = default;
        // Called for each attribute, with the parallel list's attribute of the same name
        // (the null reference when there is none or no parallel list).
        virtual void Visit(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                           const vl_CAttributeList* parallelList, const vl_CAttributeReference& parallelRef) = 0;
        // Whether the walk goes into the attribute's sub-attributes; true here.
        virtual bool ShouldDescend(const vl_CAttributeReference& /*ref*/) { return true; }
    };

    // Neither list is owned; both must outlive the walk.
    vl_CRecursiveAttrIterator(const vl_CAttributeList& list, const vl_CAttributeList* parallel);
    virtual ~vl_CRecursiveAttrIterator() = default;

    // For each attribute in order: Visit, then, when ShouldDescend and it has
    // sub-attributes, the same over its sub-list (with the parallel attribute's sub-list
    // when the parallel reference is bound).
    virtual void Apply(CFunctor& functor);

private:
    static void ApplyTo(const vl_CAttributeList& list, const vl_CAttributeList* parallel, CFunctor& functor);

    const vl_CAttributeList& mList;
    const vl_CAttributeList* mParallel;
};

namespace vl_UAttributeSearch {

// Walks the iterator; attributes that are not standard are skipped (and not entered)
// when standardOnly is set. The first attribute whose lookup name equals name byte for
// byte is the result; otherwise the walk enters each attribute's sub-attributes before it
// goes on. Nothing found gives the null reference and false.
bool FindAttributeRecursive(vl_CAttributeIterator& iterator, const qel_CString& name, vl_CAttributeReference& out,
                            bool standardOnly);
// The number of top-level standard attributes.
int32_t CountEligible(const vl_CAttributeList& list);

} // namespace vl_UAttributeSearch
