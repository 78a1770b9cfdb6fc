#include "qel_CPortOriginSaver.h"

#include "qel_CGraphicsPort.h"
#include "qel_CRegion.h"

qel_CPortOriginSaver::qel_CPortOriginSaver(qel_CGraphicsPort& port, const qel_CPoint& origin)
    : mPort(port), mSavedOrigin(port.GetOrigin()), mSavedClip(port.GetClip())
{
    MoveOrigin(origin.ToMacPoint());
}

qel_CPortOriginSaver::~qel_CPortOriginSaver()
{
    // The saved clip, not the moved one moved back: a clip reaching the plane's edge
    // loses what moving cut off.
    mPort.SetOrigin(mSavedOrigin.h, mSavedOrigin.v);
    mPort.SetClip(mSavedClip);
}

void qel_CPortOriginSaver::MoveOrigin(const qel_SPixelPoint& to)
{
    const qel_SPixelPoint from = mPort.GetOrigin();
    qel_CRegion clip = mPort.GetClip();
    clip.OffsetPixels(to.h - from.h, to.v - from.v);
    mPort.SetOrigin(to.h, to.v);
    mPort.SetClip(clip);
}
