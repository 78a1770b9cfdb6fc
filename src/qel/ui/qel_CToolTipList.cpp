#include "qel_CToolTipList.h"

#include "qel_CView.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <utility>

namespace {

class CNoToolTips : public qel_MToolTipService {
public:
    std::unique_ptr<qel_MToolTipAttachment> Attach(qel_CHostWindow&, const qel_CRect&, const qel_CString&,
                                                   int32_t) override
    {
        return nullptr;
    }
};

CNoToolTips sNoToolTips;
qel_MToolTipService* sService = nullptr;
int32_t sLastTipId = 0;

qel_CString CutText(const qel_CString& text)
{
    if (qel_UUtf8::CountChars(text) <= qel_CToolTipList::kMaxTextChars) {
        return text;
    }
    return qel_CString(text.substr(0, qel_UUtf8::ByteOffsetOfChar(text, qel_CToolTipList::kMaxTextChars)));
}

std::unique_ptr<qel_MToolTipAttachment> AttachTip(qel_CHostWindow* window, const qel_CRect& rect,
                                                  const qel_CString& text)
{
    if (window == nullptr) {
        return nullptr;
    }
    return qel_MToolTipService::Get().Attach(*window, rect, text, qel_CToolTipList::kDelayTicks);
}

} // namespace

qel_MToolTipService& qel_MToolTipService::Get()
{
    return sService != nullptr ? *sService : sNoToolTips;
}

qel_MToolTipService* qel_MToolTipService::Install(qel_MToolTipService* service)
{
    return std::exchange(sService, service);
}

std::unique_ptr<qel_CToolTipList> qel_CToolTipList::Create(qel_CView& view)
{
    return std::unique_ptr<qel_CToolTipList>(new qel_CToolTipList(view));
}

qel_CToolTipList::~qel_CToolTipList() = default;

int32_t qel_CToolTipList::AddTip(const qel_CRect& localRect, const qel_CString& text)
{
    return AddTipInWindow(mView.GetPlatformWindow(), mView.LocalToCanvas(localRect), text);
}

int32_t qel_CToolTipList::AddTipInWindow(qel_CHostWindow* window, const qel_CRect& canvasRect,
                                         const qel_CString& text)
{
    STip tip;
    tip.rect = canvasRect;
    tip.text = CutText(text);
    tip.attachment = AttachTip(window, canvasRect, tip.text);
    // The id is taken only once the fallible work is done, so that a failed attachment
    // spends none.
    tip.id = ++sLastTipId;
    mTips.push_back(std::move(tip));
    return mTips.back().id;
}

void qel_CToolTipList::RemoveTip(int32_t id)
{
    mTips.erase(std::remove_if(mTips.begin(), mTips.end(), [id](const STip& tip) { return tip.id == id; }),
                mTips.end());
}

void qel_CToolTipList::SetTipRect(int32_t id, const qel_CRect& localRect)
{
    STip* tip = Find(id);
    if (tip == nullptr) {
        return;
    }
    tip->rect = mView.LocalToCanvas(localRect);
    if (localRect.IsEmpty()) {
        tip->rect = qel_CRect();
    }
    if (tip->attachment) {
        tip->attachment->SetHotRect(tip->rect);
    } else if (!tip->rect.IsEmpty()) {
        // A view given its tip before it was placed in a window gets it attached once it
        // shows there.
        tip->attachment = AttachTip(mView.GetPlatformWindow(), tip->rect, tip->text);
    }
}

const qel_CToolTipList::STip* qel_CToolTipList::FindTip(int32_t id) const
{
    const auto it = std::find_if(mTips.begin(), mTips.end(), [id](const STip& tip) { return tip.id == id; });
    return it != mTips.end() ? &*it : nullptr;
}

qel_CToolTipList::STip* qel_CToolTipList::Find(int32_t id)
{
    return const_cast<STip*>(std::as_const(*this).FindTip(id));
}
