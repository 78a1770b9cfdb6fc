// Text resources: long user-visible texts (alerts, error explanations, templates) by number.
#pragma once

#include "qel_CString.h"

#include <cstdint>

// Names one text resource of the application. A value type; the text may contain
// placeholders <1>, <2>, ... that callers fill in (ReplaceParamToken).
class qel_CTextResource {
public:
    explicit qel_CTextResource(int32_t id) : mId(id) {}

    int32_t GetId() const { return mId; }
    // The whole text, byte for byte, from the application's resources as they are installed
    // when called; empty when there is no text with this id.
    qel_CString GetText() const;

private:
    int32_t mId;
};
