// Test doubles for events, views and windows: a window over an in-memory backing store, a
// recording alert presenter, event services with a chosen double-click interval, scripted
// mouse sources and records built from a few fields (pictures of the window's pixels come
// from qel_PixelTestSupport.h).
#pragma once

#include "qel_CCursor.h"
#include "qel_CGraphicsPort.h"
#include "qel_CHostWindow.h"
#include "qel_PixelTestSupport.h"
#include "qel_CSystemEvent.h"
#include "qel_UAlerts.h"
#include "qel_UEventServices.h"
#include "qel_UServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A surface of white pixels in memory; text is measured as 6 pixels a byte and draws
// nothing.
class CMemoryPort : public qel_CGraphicsPort {
public:
    CMemoryPort(int32_t width, int32_t height);
    void Resize(int32_t width, int32_t height);

protected:
    uint32_t* GetScanLine(int32_t row) override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
    const uint32_t* GetScanLine(int32_t row) const override
    {
        return mPixels.data() + static_cast<size_t>(row) * mWidth;
    }
    int32_t MeasureText(std::string_view text, const qel_STextState&) override
    {
        return static_cast<int32_t>(text.size()) * 6;
    }
    qel_CFontMetrics MeasureFont(const qel_STextState& state) override;
    void RenderText(std::string_view, const qel_STextState&, qel_STextMask& mask) override { mask = {}; }

private:
    int32_t mWidth;
    std::vector<uint32_t> mPixels;
};

// A framework window whose screen position is `position` (global = local + position). It
// counts update requests and selections; `front` answers IsFront.
class CTestWindow : public qel_CHostWindow {
public:
    CTestWindow(int32_t width, int32_t height);
    ~CTestWindow() override;

    qel_CGraphicsPort& GetWindowPort() override { return mPort; }
    CMemoryPort& Port() { return mPort; }
    qel_CPoint GlobalToLocal(const qel_CPoint& global) const override;
    qel_CPoint LocalToGlobal(const qel_CPoint& local) const override;
    bool IsFront() const override { return front; }
    void Select() override;

    qel_CPoint position{100.0, 50.0};
    bool front = true;
    int scheduled = 0;
    int selected = 0;

protected:
    void ScheduleUpdate() override { ++scheduled; }

private:
    CMemoryPort mPort;
};

// Installed while it lives; records each alert as "stop: text" or "note: text".
class CAlertRecorder : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind kind, const qel_CString& text) override;

    std::vector<std::string> alerts;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

// Installed while it lives: cursor services whose cursors carry their number (n for the
// application's cursor n, -n for the framework's), recording the number of every cursor
// set (0 for the arrow). The system cursors keep what they were made with for the run, so
// a test binary uses these services alone for them.
class CNumberedCursorServices : public qel_MCursorServices {
public:
    struct CNumbered : qel_MPlatformCursor {
        explicit CNumbered(int32_t n) : number(n) {}
        int32_t number;
    };
    std::unique_ptr<qel_MPlatformCursor> LoadCursor(bool framework, int32_t number) override
    {
        return std::make_unique<CNumbered>(framework ? -number : number);
    }
    void SetCursor(const qel_MPlatformCursor& cursor) override
    {
        set.push_back(static_cast<const CNumbered&>(cursor).number);
    }
    void SetArrowCursor() override { set.push_back(0); }

    std::vector<int32_t> set;

private:
    qel_StInstalled<qel_MCursorServices> mInstalled{this};
};

// Installed while it lives: a chosen double-click interval and modifier keys; records the
// cursors set.
class CTestEventServices : public qel_MEventServices {
public:
    uint32_t GetDoubleClickTicks() const override { return doubleClickTicks; }
    uint16_t GetCurrentModifiers() const override { return modifiers; }
    void SetCursor(int32_t cursor) override { cursors.push_back(cursor); }

    uint32_t doubleClickTicks = 20;
    uint16_t modifiers = 0;
    std::vector<int32_t> cursors;

private:
    qel_StInstalled<qel_MEventServices> mInstalled{this};
};

// A record at a global point, at a time, with modifiers.
qel_SEventRecord MouseRecord(int16_t h, int16_t v, uint32_t when = 0, uint16_t modifiers = 0);
// A key record: key code and character code in the message.
qel_SEventRecord KeyRecord(uint8_t keyCode, uint8_t charCode, uint16_t modifiers = 0);

#include "qel_CView.h"

// A view that fills its local bounds with one colour, counts its drawings and can be
// made able to hold the keyboard target.
class CPaintView : public qel_CSuperView {
public:
    CPaintView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, qel_CColor colour);
    void Draw(qel_CCanvas& canvas) override;
    bool CanBeTarget() const override { return canBeTarget; }

    qel_CColor colour;
    int draws = 0;
    bool canBeTarget = false;
};

#include "qel_UMouseSource.h"

// Installed while it lives: the button is held while points remain; each StillDown moves
// the mouse to the next point (window canvas coordinates), and after the last one the
// button is released there. WaitMouseMoved answers `moves`.
class CScriptedMouse : public qel_MMouseSource {
public:
    explicit CScriptedMouse(std::vector<qel_CPoint> points) : mPoints(std::move(points)) {}
    bool StillDown() override
    {
        if (mNext >= mPoints.size()) {
            return false;
        }
        mWhere = mPoints[mNext++];
        return true;
    }
    qel_CPoint GetMouseInWindow(const qel_CHostWindow&) override { return mWhere; }
    bool WaitMouseMoved(const qel_CPoint&) override { return moves; }

    bool moves = true;

private:
    std::vector<qel_CPoint> mPoints;
    size_t mNext = 0;
    qel_CPoint mWhere;
    qel_StInstalled<qel_MMouseSource> mInstalled{this};
};
