// What the tests of the import origins share: the alerts shown, and the stored record of an
// origin written and read back.
#pragma once

#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UAlerts.h"
#include "qel_UServices.h"
#include "vl_CCollectionOrigin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The texts of the alerts shown while it is installed.
struct CAlertTexts : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
    qel_StInstalled<qel_MAlertPresenter> installed{this};
};

// Writes the origin through the origin archiver and expects the bytes (its class id, then
// the object) and the archiver's size of them; then reads the object back in every way a
// reader may get the bytes, each time into a fresh origin from makeBack, expecting every
// byte read and handing the origin read to check.
template <class MakeBack, class Check>
void ExpectOriginRecord(const vl_CCollectionOrigin& origin, const qel_Bytes& expected, MakeBack makeBack, Check check)
{
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    vl_CCollectionOriginArchiver::Instance().WriteObject(out, origin);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(vl_CCollectionOriginArchiver::Instance().GetObjectSize(origin), static_cast<int32_t>(bytes.size()));
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        auto back = makeBack();
        const qel_Bytes object(bytes.begin() + 4, bytes.end());
        EXPECT_EQ(qel_ReadObject(*back, object, variant), static_cast<int32_t>(object.size()));
        check(*back);
    }
}
