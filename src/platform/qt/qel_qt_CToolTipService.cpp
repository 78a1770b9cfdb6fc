/*
 * Finds and shows tool tips for rectangles in windows. Attachments add themselves to a shared list
 * for as long as their owner keeps them, and one lookup by window and point serves both the text
 * query and the display. Points and rectangles are compared without conversion, so canvas and
 * widget coordinates count as the same.
 */
#include "qel_qt_CToolTipService.h"

#include "qel_qt_CWindow.h"

#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

class CAttachment;

// Every live attachment, oldest first.
std::vector<CAttachment*>& Attachments()
{
    static std::vector<CAttachment*> attachments;
    return attachments;
}

class CAttachment : public qel_MToolTipAttachment {
public:
    CAttachment(QWidget& window, const qel_CRect& rect, const qel_CString& text)
        : window(&window), hot(rect), text(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
    {
        Attachments().push_back(this);
    }
    ~CAttachment() override
    {
        auto& all = Attachments();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    void SetHotRect(const qel_CRect& canvasRect) override { hot = canvasRect; }

    // The right and bottom edges are outside, so of two rectangles that meet at x = 20 just the
    // right one holds that point.
    bool Holds(const QWidget& in, const QPointF& point) const
    {
        return window == &in && !hot.IsEmpty() && point.x() >= hot.left && point.x() < hot.right &&
               point.y() >= hot.top && point.y() < hot.bottom;
    }

    // Turns null if the widget is destroyed first, and Holds then matches no window.
    QPointer<QWidget> window;
    qel_CRect hot;
    QString text;
};

const CAttachment* FindTip(const QWidget& window, const QPointF& point)
{
    const CAttachment* best = nullptr;
    double bestArea = 0.0;
    for (const CAttachment* tip : Attachments()) {
        if (!tip->Holds(window, point)) {
            continue;
        }
        const double area = tip->hot.GetWidth() * tip->hot.GetHeight();
        // The smallest area wins: a 20 by 20 button (400) beats the 200 by 100 panel (20000)
        // around it. On a tie, <= lets the later attachment win, since the list runs oldest first.
        if (best == nullptr || area <= bestArea) {
            best = tip;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

qel_qt_CToolTipService::qel_qt_CToolTipService() = default;

std::unique_ptr<qel_MToolTipAttachment> qel_qt_CToolTipService::Attach(qel_CHostWindow& window,
                                                                       const qel_CRect& canvasRect,
                                                                       const qel_CString& text, int32_t)
{
    auto* widget = dynamic_cast<qel_qt_CWindow*>(&window);
    if (widget == nullptr) {
        return nullptr;
    }
    return std::make_unique<CAttachment>(*widget, canvasRect, text);
}

QString qel_qt_CToolTipService::FindTipText(const QWidget& window, const QPointF& point)
{
    const CAttachment* tip = FindTip(window, point);
    return tip != nullptr ? tip->text : QString();
}

bool qel_qt_CToolTipService::ShowTipFor(QWidget& window, const QHelpEvent& event)
{
    const CAttachment* tip = FindTip(window, QPointF(event.pos()));
    // An empty text on the smallest rectangle suppresses the tip of a larger one around it.
    if (tip == nullptr || tip->text.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    // The hot rectangle in widget coordinates: Qt hides the tip once the mouse leaves it.
    const QRect rect(static_cast<int>(tip->hot.left), static_cast<int>(tip->hot.top),
                     static_cast<int>(tip->hot.GetWidth()), static_cast<int>(tip->hot.GetHeight()));
    QToolTip::showText(event.globalPos(), tip->text, &window, rect);
    return true;
}
