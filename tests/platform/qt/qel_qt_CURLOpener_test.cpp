#include "qel_qt_CURLOpener.h"

#include "qel_qt_DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace {

class QelQtURLOpener : public CDrawingTest {};

} // namespace

// The opener checks the rule again and parses strictly: addresses the rule refuses, and
// web addresses Qt cannot parse, are refused before the desktop is asked. (The desktop
// itself is not asked in tests.)
TEST_F(QelQtURLOpener, RefusesWhatItMustNotOpen)
{
    qel_qt_CURLOpener opener;
    EXPECT_EQ(&qel_MURLOpener::Get(), &opener);
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "http://[::1",
                                "https://exa%mple.org/"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(opener.OpenURL(address));
    }
}
