// vl_CCaseDataNotification: the change notification of case-data nodes, and the codes that
// travel down a chain of nodes.
#pragma once

#include "qel_FourCharCode.h"
#include "vl_CThingNotification.h"

#include <cstdint>

// The codes a case-data node announces. Those of kind "case data" travel as
// vl_CCaseDataNotification, 'Talc' and 'Tvch' as vl_CThingNotification, the others as plain
// qel_CNotification. Batches are bracketed by kNotifyChangeBatchBegins ('NSbg') and
// kNotifyChangeBatchEnds ('NSen'); a dying notifier sends kNotifyNotifierDying (-102).
inline constexpr qel_FourCC kNotifySourceAttached = qel_FourChar("Csin");    // first 0, count 1
inline constexpr qel_FourCC kNotifySourceDetached = qel_FourChar("Csrm");    // first 0, count 1
inline constexpr qel_FourCC kNotifySourcesChanged = qel_FourChar("Csch");    // first 0, count 1
inline constexpr qel_FourCC kNotifySourceRenamed = qel_FourChar("Cnnc");     // first 0, count 1
inline constexpr qel_FourCC kNotifyFilterChanged = qel_FourChar("Cfch");     // first 0, count 1
inline constexpr qel_FourCC kNotifyFilterAdded = qel_FourChar("Cfad");       // plain, not passed on
inline constexpr qel_FourCC kNotifyFilterRemoved = qel_FourChar("Cfrm");     // plain, not passed on
inline constexpr qel_FourCC kNotifyCasesInserted = qel_FourChar("Ccin");     // first, count; extra2 tag
inline constexpr qel_FourCC kNotifyCasesRemoved = qel_FourChar("Ccrm");      // first, count (before removal)
inline constexpr qel_FourCC kNotifyCasesMoved = qel_FourChar("Ccmv");        // 0, case count
inline constexpr qel_FourCC kNotifyCaseValuesChanged = qel_FourChar("Ccvl"); // first, count
inline constexpr qel_FourCC kNotifyAttributeAdded = qel_FourChar("Tain");    // attribute
inline constexpr qel_FourCC kNotifyAttributeRemoved = qel_FourChar("Tarm");  // attribute
inline constexpr qel_FourCC kNotifyAttributeOrder = qel_FourChar("Talc");    // thing notification
inline constexpr qel_FourCC kNotifyAllCleared = qel_FourChar("Cacr");        // first 0, count 1
inline constexpr qel_FourCC kNotifyAttributeRenamed = qel_FourChar("Tanc");  // attribute
inline constexpr qel_FourCC kNotifyAttributeChanged = qel_FourChar("Tarc");  // attribute
inline constexpr qel_FourCC kNotifyAttributeFormula = qel_FourChar("Tafc");  // attribute
inline constexpr qel_FourCC kNotifyThingValues = qel_FourChar("Tvch");       // thing notification
inline constexpr qel_FourCC kNotifySelectionChanged = qel_FourChar("Tslc");  // covering range
inline constexpr qel_FourCC kNotifyLockChanged = qel_FourChar("Tlkc");       // first 0, count 1
inline constexpr qel_FourCC kNotifyCategoriesChanged = qel_FourChar("CStC"); // plain
inline constexpr qel_FourCC kNotifyCategoriesSwitched = qel_FourChar("CtSw"); // plain
// A named value of a formula namespace changed; local-attribute nodes pass it on.
inline constexpr qel_FourCC kNotifyNamedValueChanged = qel_FourChar("NVvc");

// A change of the cases of a node: the first case index in the sender's numbering, the
// number of cases and two extra numbers ('Ccin' carries the insertion tag in extra2).
// Attribute changes carry the attribute reference, first -1, count 0 and extra1 -1. The
// sender is stamped by the broadcast; the notification belongs to whoever builds it.
class vl_CCaseDataNotification : public vl_CThingNotification {
public:
    // A copy of other (code, attribute, first, count, extra1, extra2) for a new sender.
    vl_CCaseDataNotification(const vl_CCaseDataNotification& other, qel_MNotifier* sender)
        : vl_CThingNotification(other),
          mFirst(other.mFirst),
          mCount(other.mCount),
          mExtra1(other.mExtra1),
          mExtra2(other.mExtra2),
          mSetAttribute(other.mSetAttribute),
          mSetFirst(other.mSetFirst),
          mSetCount(other.mSetCount)
    {
        SetSender(sender);
    }
    vl_CCaseDataNotification(qel_MNotifier* sender, uint32_t code, int32_t first, int32_t count,
                             int32_t extra1 = 0, int32_t extra2 = 0)
        : vl_CThingNotification(code), mFirst(first), mCount(count), mExtra1(extra1), mExtra2(extra2)
    {
        SetSender(sender);
    }
    // An attribute change.
    vl_CCaseDataNotification(qel_MNotifier* sender, uint32_t code, const vl_CAttributeReference& attribute)
        : vl_CThingNotification(code, attribute), mFirst(-1), mCount(0), mExtra1(-1), mExtra2(0)
    {
        SetSender(sender);
    }
    // Inserted cases with their insertion tag in extra2.
    static vl_CCaseDataNotification Inserted(qel_MNotifier* sender, int32_t first, int32_t count, int32_t tag)
    {
        return vl_CCaseDataNotification(sender, kNotifyCasesInserted, first, count, 0, tag);
    }
    vl_CCaseDataNotification(const vl_CCaseDataNotification& other) : vl_CCaseDataNotification(other, nullptr) {}
    vl_CCaseDataNotification& operator=(const vl_CCaseDataNotification&) = delete;

    int32_t GetFirst() const { return mFirst; }
    int32_t GetCount() const { return mCount; }
    int32_t GetExtra1() const { return mExtra1; }
    int32_t GetExtra2() const { return mExtra2; }
    // Moves the range to another numbering; what was set (below) is forgotten, since it
    // was given in the old one.
    void SetFirst(int32_t first)
    {
        mFirst = first;
        ForgetValuesSet();
    }

    // What a value change ('Ccvl') stored, when its sender knows it: the values of one
    // attribute for the cases setFirst ... setFirst + setCount - 1, in the notification's
    // numbering and within its range. Any other value of the range that differs is a
    // computed one (of an attribute with a formula). Without it, any value of any case in
    // the range may have changed. A copy for a new sender keeps it.
    void SetValuesSet(const vl_CAttributeReference& attribute, int32_t first, int32_t count)
    {
        mSetAttribute = attribute;
        mSetFirst = first;
        mSetCount = count;
    }
    void ForgetValuesSet() { SetValuesSet(vl_CAttributeReference(), 0, 0); }
    bool HasValuesSet() const { return mSetCount > 0 && mSetAttribute.GetAttribute() != nullptr; }
    const vl_CAttributeReference& GetSetAttribute() const { return mSetAttribute; }
    int32_t GetSetFirst() const { return mSetFirst; }
    int32_t GetSetCount() const { return mSetCount; }

private:
    int32_t mFirst;
    int32_t mCount;
    int32_t mExtra1;
    int32_t mExtra2;
    vl_CAttributeReference mSetAttribute;
    int32_t mSetFirst = 0;
    int32_t mSetCount = 0;
};
