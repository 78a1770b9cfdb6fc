// vl_SCollectionCaseBinding: where one case of a collection attribute lives.
#pragma once

#include <cstdint>

class vl_CCaseAttribute;

// The holder's source column and the index in that holder; (null, -1) when the case has no
// source. Owns nothing.
struct vl_SCollectionCaseBinding {
    vl_CCaseAttribute* column = nullptr;
    int32_t index = -1;
};
