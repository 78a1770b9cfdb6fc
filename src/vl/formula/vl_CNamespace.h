// vl_CNamespace: binds the names of one formula to numbered identifiers, evaluates them,
// caches aggregate results and records dependencies.
#pragma once

#include "vl_CDataElement.h"
#include "vl_MDependencyGraph.h"

#include "qel_CColor.h"
#include "qel_CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The base namespace: the identifier table that compiled code indexes, the names table
// filled by the formula editor, the aggregate cache, 100 local slots and the owner key.
// It knows no names of its own: derived namespaces (case data, global values) override
// the three resolvers and, when they have cases, HasCaseData and GetCaseCount.
//
// Each formula owns one namespace; the namespace owns its identifiers. The owner (the
// object the namespace works for) is not owned. Identifier indices never change between
// two compilations (rebinding replaces entries in place), so compiled code stays valid.
// Main thread only.
class vl_CNamespace {
public:
    // One name as compiled code refers to it. Owned by the namespace's table once added.
    class CIdentifier {
    public:
        // caseSensitive: the name matches byte for byte, else by the user's collation
        // ignoring case. owner: the object that defines the name (not owned), or null.
        CIdentifier(const void* owner, std::string_view name, bool caseSensitive);
        virtual ~CIdentifier() = default;
        CIdentifier(const CIdentifier&) = delete;
        CIdentifier& operator=(const CIdentifier&) = delete;

        // The owner and the lower-cased name.
        virtual vl_SDependencyKey GetDependencyKey() const;
        virtual bool IsBound() const { return true; }
        // Whether rebinding may replace the entry.
        virtual bool IsRebindable() const { return true; }
        virtual qel_CString GetInternalName() const { return mName; }
        virtual qel_CString GetDisplayName() const { return mName; }
        // The base answer: other is of the same most-derived class.
        virtual bool IsSameBinding(const CIdentifier& other) const;
        // Whether evaluation needs a current case (case attributes, the case index).
        virtual bool NeedsCase() const { return false; }
        // Whether the identifier is being evaluated for that case (circularity test).
        virtual bool IsEvaluatingCase(int32_t /*caseIndex*/) const { return false; }
        virtual void Evaluate(int32_t caseIndex, vl_SStackElement& result) = 0;
        // Evaluate for the cases firstCase .. firstCase + count - 1 into results[0 ..
        // count - 1], each as Evaluate gives it; one case after the other here.
        virtual void EvaluateBlock(int32_t firstCase, int32_t count, vl_SStackElement* results);
        // The values EvaluateBlock would give, as doubles, when every one of them is a
        // plain number without categories (a real without unit that is not a NaN); false
        // otherwise and where the identifier has no such read (here), with numbers left
        // undefined: the caller then takes EvaluateBlock.
        virtual bool EvaluatePlainBlock(int32_t firstCase, int32_t count, double* numbers);
        // The doubles EvaluatePlainBlock would give, in place where the identifier's
        // values are kept so; null otherwise (here). Valid until the values change.
        virtual const double* ViewPlainBlock(int32_t firstCase, int32_t count);
        virtual qel_CColor GetColor() const { return qel_CColor(); }

        // Whether the text names this identifier by its case rule.
        bool Matches(std::string_view name) const;
        const qel_CString& GetName() const { return mName; }
        void SetName(std::string_view name) { mName.assign(name); }
        const void* GetOwner() const { return mOwner; }
        bool IsCaseSensitive() const { return mCaseSensitive; }

    private:
        const void* mOwner;
        qel_CString mName;
        bool mCaseSensitive;
    };

    // A name with a fixed value (text literals, the true and false words).
    class CConstant : public CIdentifier {
    public:
        CConstant(std::string_view name, const vl_SStackElement& value, bool caseSensitive = false);
        bool IsRebindable() const override { return mValue.mValue.HasUnit(); }
        void Evaluate(int32_t caseIndex, vl_SStackElement& result) override;
        qel_CColor GetColor() const override { return qel_CColor::From8Bit(204, 51, 51); }
        const vl_SStackElement& GetValue() const { return mValue; }

    private:
        vl_SStackElement mValue;
    };

    // A unit name: 1 (or the unit text's factor) in the unit; always case-sensitive, so that
    // m and M stay distinct.
    class CUnit : public CConstant {
    public:
        CUnit(std::string_view name, double factor, uint16_t unit);
        qel_CColor GetColor() const override { return qel_CColor::From8Bit(0, 128, 0); }
    };

    // A name that nothing defines; evaluates to the name-not-recognized error value.
    class CUnbound : public CIdentifier {
    public:
        explicit CUnbound(std::string_view name) : CIdentifier(nullptr, name, false) {}
        bool IsBound() const override { return false; }
        void Evaluate(int32_t caseIndex, vl_SStackElement& result) override;
    };

    static constexpr int32_t kLocalSlotCount = 100;
    using LocalSlots = std::array<vl_SStackElement, kLocalSlotCount>;

    explicit vl_CNamespace(void* owner = nullptr);
    // The state of Clone: same owner, a copy of the names table and of the owner key; no
    // identifiers, an empty aggregate cache, fresh local slots, tracking on.
    vl_CNamespace(const vl_CNamespace& other);
    vl_CNamespace& operator=(const vl_CNamespace&) = delete;
    // ResetCompilation, then frees what it owns.
    virtual ~vl_CNamespace();

    // A new namespace of the same class (see the copy constructor); the caller owns it.
    virtual vl_CNamespace* Clone() const;
    // Removes every identifier (each one's dependency first) and every aggregate cache slot.
    virtual void ResetCompilation();
    virtual bool IsValidIndex(int32_t index) const;
    // False for an index outside the table.
    virtual bool NeedsCaseAt(int32_t index) const;
    // The identifier's value for the case; the name-not-recognized error value (no unit,
    // null category pointer) for an index outside the table.
    virtual void EvaluateAt(vl_SStackElement& result, int32_t index, int32_t caseIndex);
    // EvaluateAt for cases firstCase .. firstCase + count - 1, through the identifier's
    // EvaluateBlock.
    void EvaluateBlockAt(vl_SStackElement* results, int32_t index, int32_t firstCase, int32_t count);
    // The identifier's EvaluatePlainBlock; false for an index outside the table.
    bool EvaluatePlainBlockAt(double* numbers, int32_t index, int32_t firstCase, int32_t count);
    // The identifier's ViewPlainBlock; null for an index outside the table.
    const double* ViewPlainBlockAt(int32_t index, int32_t firstCase, int32_t count);
    // The index of the identifier for the name: the first entry it matches, else a new
    // entry from Resolve, else a new unbound entry. Each distinct name has one entry.
    virtual int32_t FindIdentifier(std::string_view name);
    // A new unnamed text constant of the literal with every double quote removed; equal
    // literals get separate entries.
    virtual int32_t FindConstant(std::string_view literal);
    virtual bool HasCaseData() const { return false; }
    virtual int32_t GetCaseCount() const { return 0; }
    // With tracking on and both keys owned: records (removes) in the installed dependency
    // graph that this namespace's owner depends on the identifier's key.
    virtual void AddDependency(const CIdentifier& identifier);
    virtual void RemoveDependency(const CIdentifier& identifier);
    // A new identifier for the name (owned by the caller), or null: ResolveConstant, then
    // ResolveLocal, then ResolveGlobal.
    virtual std::unique_ptr<CIdentifier> Resolve(std::string_view name);
    // The resolvers derived namespaces supply; the base resolves nothing.
    virtual std::unique_ptr<CIdentifier> ResolveConstant(std::string_view name);
    virtual std::unique_ptr<CIdentifier> ResolveLocal(std::string_view name);
    virtual std::unique_ptr<CIdentifier> ResolveGlobal(std::string_view name);

    // After the defining data changed: every rebindable entry is resolved again (unbound
    // when nothing resolves it) and replaced in place when the binding differs. True when
    // any entry was replaced.
    bool RebindIdentifiers();

    // --- Identifier table
    // Appends (taking ownership), records the dependency, answers the new index.
    int32_t AddIdentifier(std::unique_ptr<CIdentifier> identifier);
    // Replaces entry index; the old entry's dependency is removed, the new one's recorded.
    void ReplaceIdentifier(int32_t index, std::unique_ptr<CIdentifier> identifier);
    // Null for an index outside the table.
    CIdentifier* GetIdentifierAt(int32_t index) const;
    int32_t GetIdentifierCount() const;
    bool HasUnboundIdentifiers() const;

    // --- Names table: the texts of the name nodes of the formula's tree, in the order
    // added; compared byte for byte. Resolvers treat a listed name as an internal name.
    int32_t AddName(std::string_view name);
    // The name's code (always 0), or -1 when the name is not listed.
    int32_t FindName(std::string_view name) const;
    bool IsListedName(std::string_view name) const { return FindName(name) >= 0; }
    int32_t GetNameCount() const;
    void CopyNames(const vl_CNamespace& other);
    // The stored name of entry index and the display name of what it resolves to now (the
    // stored name when nothing resolves it). False for an index outside the table.
    bool GetRename(int32_t index, qel_CString& storedName, qel_CString& currentName);

    // --- Formula-editor support
    // The display (or internal) name of the first entry the text names, else of what
    // Resolve makes of it; the text itself when nothing does.
    qel_CString GetIdentifierText(std::string_view text, bool display);
    // The colour of what Resolve makes of the name; black when nothing.
    qel_CColor GetIdentifierColor(std::string_view name);

    // --- Aggregate cache: one slot per aggregate call of the compiled formula. A
    // per-collection slot holds one value; a per-case slot one value per case index.
    int32_t AddAggregateCache(int32_t key, bool perCollection);
    // False when the slot does not exist or is invalid, or (per case) holds no value for
    // the case.
    bool GetAggregateCache(int32_t slot, int32_t caseIndex, vl_SStackElement& result) const;
    // Stores the value (per case: in case order, replacing one for the same case) and makes
    // the slot valid. Nothing for a slot that does not exist.
    void SetAggregateCache(int32_t slot, int32_t caseIndex, const vl_SStackElement& value);
    // Every slot becomes invalid and loses its values; the slots stay. Starts a new pass.
    void InvalidateAggregateCache();
    // Removes every slot.
    void ClearAggregateCache();
    // The number of per-case values; 0 for an invalid or per-collection slot.
    int32_t GetAggregateCacheCount(int32_t slot) const;
    // Whether the slot is per collection and holds its value: every case reads that value
    // then, so a run of cases can take it once.
    bool HasCollectionAggregate(int32_t slot) const;
    int32_t GetAggregateSlotCount() const;

    // --- Owner
    void* GetOwner() const { return mOwner; }
    const vl_SDependencyKey& GetOwnerKey() const;
    void SetOwnerReference(const void* owner, std::string_view name);
    void SetTrackDependencies(bool track);
    bool GetTrackDependencies() const;
    // Where the namespace records its links: the installed graph, else the name dependency
    // registry of the owner's document, taken at the first call and kept, so that every
    // link leaves where it was made.
    vl_MDependencyGraph& GetDependencyGraph();

    // The 100 local slots of the evaluation machine.
    LocalSlots& GetLocalSlots();

private:
    void ChangeDependency(const CIdentifier& identifier, bool add);

    struct SImpl;
    void* mOwner;
    std::unique_ptr<SImpl> mImpl;
};
