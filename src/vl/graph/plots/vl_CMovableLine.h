// vl_CMovableLine: a straight line the user drags over a plot, and the mix-in of the
// plots that own such lines.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class qel_CReadStream;
class vl_CCellLinearAxis;

// 'MLCh': a movable line's parameters or selection changed.
inline constexpr qel_FourCC kNotifyMovableLineChanged = qel_FourChar("MLCh");

// y = slope x + intercept, with its intercept lock, whether it still waits to be placed
// over the plot, an id unique within its owner and a selected state (not stored). Owned
// by its vl_MMovableLineOwner. Sends 'MLCh' when its parameters or selection change and
// -102 when it dies. Main thread only.
//
// Layer 'MvLn', 23 bytes: present, slope, intercept, locked, needs placement, id
// (uint8, double, double, uint8, uint8, uint32). Reading starts from a fresh line's
// values, so a shorter layer leaves the rest at them.
class vl_CMovableLine : public qel_MStreamable, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MvLn");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CMovableLine, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CMovableLine(int32_t id = 0) : mID(id) {}

    bool IsPresent() const { return mPresent; }
    void SetPresent(bool present) { mPresent = present; }
    void GetParams(double& slope, double& intercept) const;
    // The intercept stays while it is locked; clears needs placement; 'MLCh' when slope or
    // intercept changed (a NaN counts as a change).
    void SetParams(double slope, double intercept);
    bool IsInterceptLocked() const { return mLocked; }
    // Stores the flag as it is (for copying a line's state); see LockIntercept.
    void SetInterceptLocked(bool locked) { mLocked = locked; }
    // As the user locks: a line that becomes locked goes through the origin (intercept
    // 0); 'MLCh' when the lock changes.
    void LockIntercept(bool locked);
    void ToggleInterceptLock() { LockIntercept(!mLocked); }
    bool NeedsPlacement() const { return mNeedsPlacement; }
    // True while the line waits to be placed; otherwise true (and it waits from now on)
    // when the line no longer crosses the rectangle of the two axes' bounds.
    bool NeedsPlacement(const vl_CCellLinearAxis& x, const vl_CCellLinearAxis& y);
    // Through the lower left corner and the middle of the top edge (the intercept stays
    // while locked); clears needs placement; 'MLCh' when slope or intercept changed.
    void Place(const vl_CCellLinearAxis& x, const vl_CCellLinearAxis& y);
    // Whether y = slope x + intercept passes strictly inside [xl, xu] x [yl, yu].
    static bool Crosses(double slope, double intercept, double xl, double xu, double yl, double yu);
    void SetNeedsPlacement(bool needs) { mNeedsPlacement = needs; }
    int32_t GetID() const { return mID; }
    void SetID(int32_t id) { mID = id; }
    bool IsSelected() const { return mSelected; }
    // 'MLCh' when it changes.
    void SetSelected(bool selected);

    int32_t GetLayerSize() const { return 23; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    bool mPresent = true;
    double mSlope = 1.0;
    double mIntercept = 0.0;
    bool mLocked = false;
    bool mNeedsPlacement = true;
    int32_t mID = 0;
    bool mSelected = false;
};

// What a plot with movable lines offers its lines' expressions: the lines in order of
// creation (owned), the names and units of its axis roles and the squares about a line.
// Main thread only.
class vl_MMovableLineOwner {
public:
    vl_MMovableLineOwner();
    // Deletes the lines.
    virtual ~vl_MMovableLineOwner();
    vl_MMovableLineOwner(const vl_MMovableLineOwner&) = delete;
    vl_MMovableLineOwner& operator=(const vl_MMovableLineOwner&) = delete;

    virtual void GetAxisAttributeName(int32_t role, qel_CString& text) = 0;
    // False here.
    virtual bool ShowsSquares() const { return false; }
    // The sum of squared residuals about the line; 0 here.
    virtual double GetSumOfSquares(double /*slope*/, double /*intercept*/) { return 0.0; }
    virtual uint16_t GetUnitID(int32_t role) = 0;
    // A new line with the next free id, appended; answers its id.
    virtual int32_t AddMovableLine();
    // The notifier that sends the owner's 'PWch' and 'PWvc'.
    virtual qel_MNotifier* GetOwnerNotifier() = 0;
    // Toggles the lock of every line.
    virtual void ToggleInterceptLock();
    // The first line's lock; false without lines.
    virtual bool IsInterceptLocked() const;

    int32_t GetLineCount() const;
    // Null without lines.
    vl_CMovableLine* GetFirstLine() const;
    vl_CMovableLine* GetLineAt(int32_t index) const;
    bool HasLineWithID(int32_t id) const;
    // Null when no line has the id.
    vl_CMovableLine* FindLine(int32_t id) const;
    // NaN for both when no line has the id.
    void GetLineParams(int32_t id, double& slope, double& intercept) const;
    // Deletes the line with the id; nothing when none has it.
    void RemoveLine(int32_t id);
    void DeleteAllLines();
    // Adds a line when there is none.
    void EnsureOneLine();
    // Moves the next id past every id in use, after ids were given from outside.
    void SkipUsedIDs();
    // Replaces the lines by copies of the other owner's (parameters, lock, placement flag,
    // id and selection), each made by `make`, which answers the new line's id; the next id
    // then moves past every id in use.
    void CopyLinesFrom(const vl_MMovableLineOwner& other, const std::function<int32_t()>& make);
    // A new line read from the stream as a whole layered object, appended; the next id
    // then moves past every id in use. Answers the line.
    vl_CMovableLine* ReadAndAddLine(qel_CReadStream& stream);

private:

    int32_t mNextID = 0;
    std::vector<std::unique_ptr<vl_CMovableLine>> mLines;
};
