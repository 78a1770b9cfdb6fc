// vl_CCategorizationList: a collection's categorizations under small integer ids, and the
// reference that names one of them.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <map>
#include <memory>

class vl_CCategorization;

// Owns its categorizations, keyed by id in ascending order; new ones get the next id
// (0, 1, 2, ...), which never goes back while the list lives, so an id given back by an
// undo stays unique. Listens to each categorization for 'CStC' and 'CtSw' and passes them
// on from itself; notifies 'CStC' when categorizations are added or removed (Clear and
// reading send nothing). Main thread.
//
// Streamed with one 'CtSL' layer: next id (int32), count (int32), then per entry in id
// order the id (int32) and the categorization as a nested object.
class vl_CCategorizationList : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    using Entries = std::map<int32_t, std::unique_ptr<vl_CCategorization>>;

    static constexpr qel_FourCC kClassID = qel_FourChar("CtSL");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCategorizationList, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCategorizationList();
    vl_CCategorizationList(const vl_CCategorizationList&) = delete;
    vl_CCategorizationList& operator=(const vl_CCategorizationList&) = delete;
    ~vl_CCategorizationList() override;

    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    bool IsEmpty() const { return mEntries.empty(); }
    // The entries in id order, for iteration.
    const Entries& GetEntries() const { return mEntries; }
    int32_t GetNextID() const { return mNextID; }

    bool HasCategorization(int32_t id) const { return mEntries.count(id) != 0; }
    // Null when no entry has the id.
    vl_CCategorization* GetCategorization(int32_t id) const;
    // The first categorization in id order whose name equals name ignoring case, or null.
    vl_CCategorization* FindByName(const qel_CString& name) const;
    // Its id, or -1.
    int32_t FindIDByName(const qel_CString& name) const;
    bool HasCategorizationNamed(const qel_CString& name) const { return FindIDByName(name) != -1; }

    // Ids run from 0 to 2147483646: a categorization never takes the largest int32, so a
    // next id always lies beyond every id; NewCategorization and AddCategorization throw
    // std::length_error, changing nothing, when the id they would give is that one.

    // A new, empty categorization under the next id; notifies 'CStC'.
    vl_CCategorization* NewCategorization(const qel_CString& name);
    // Takes the categorization over (categorization is emptied). A categorization of the
    // same name is removed first; id -1 is replaced by the next id; an entry with the id is
    // replaced (a given id at or past the next id moves the next id beyond it). Notifies
    // 'CStC'. Nothing for a null categorization.
    void AddCategorization(std::unique_ptr<vl_CCategorization>& categorization, int32_t& id);
    // Deletes the entry and notifies 'CStC'; nothing at all for an id not in the list.
    void RemoveCategorization(int32_t id);
    // Deletes the first categorization of that name and notifies 'CStC'; nothing when none
    // has the name.
    void RemoveByName(const qel_CString& name);
    // Takes the first categorization of that name out of the list without deleting it and
    // notifies 'CStC'; null (id -1) when none has the name.
    std::unique_ptr<vl_CCategorization> DetachByName(const qel_CString& name, int32_t& id);
    // Takes the categorization of that id out of the list without deleting it and notifies
    // 'CStC'; null, sending nothing, for an id not in the list.
    std::unique_ptr<vl_CCategorization> Detach(int32_t id);
    // Puts the next id back to an earlier value, as the undo of a new categorization does,
    // but never to or below an id in use. Sends nothing.
    void ResetNextID(int32_t nextID);
    // Deletes every categorization and sets the next id to 0; nothing is sent.
    void Clear();
    // Replaces the categorizations by copies of the other list's under the same ids, takes
    // its next id, and notifies 'CStC'.
    void CopyFrom(const vl_CCategorizationList& other);

    // Passes the notifications of its categorizations on from the list.
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears, then reads the entries; sends nothing. Throws qel_XFormatError for a count
    // that is negative or beyond the bytes left, before reading any entry, and for an id
    // that is negative or the largest int32. A stored next id at or below a stored id is
    // raised past the largest, also when reading fails after some entries.
    void ReadLayer(qel_CReadStream& stream);

private:
    void Insert(int32_t id, std::unique_ptr<vl_CCategorization> categorization);
    Entries::const_iterator FindEntryByName(const qel_CString& name) const;

    Entries mEntries;
    int32_t mNextID = 0;
};

// Names one categorization of one list: the list (not owned) and the id; (null, -1) names
// none. A plain value that stays meaningful while the categorization is deleted and given
// back under its id.
class vl_CCategoryReference {
public:
    vl_CCategoryReference() = default;
    vl_CCategoryReference(vl_CCategorizationList* list, int32_t id) : mList(list), mID(id) {}

    // The list, and the id of the categorization of that name (-1 when none has it).
    void SetByName(vl_CCategorizationList* list, const qel_CString& name);
    // A list is set and holds the id.
    bool IsValid() const { return mList != nullptr && mList->HasCategorization(mID); }
    // Null when the reference is not valid.
    vl_CCategorization* GetCategorization() const { return IsValid() ? mList->GetCategorization(mID) : nullptr; }
    vl_CCategorizationList* GetList() const { return mList; }
    int32_t GetID() const { return mID; }

    bool operator==(const vl_CCategoryReference&) const = default;

private:
    vl_CCategorizationList* mList = nullptr;
    int32_t mID = -1;
};
