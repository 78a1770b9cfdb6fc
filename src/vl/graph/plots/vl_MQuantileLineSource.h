// vl_MQuantileLineSource: what a quantile-line expression reads of its normal quantile
// plot.
#pragma once

#include "qel_CString.h"

#include <cstdint>

class qel_MNotifier;

// One quantile line per line index (a cell of the plot): the mean and the sample standard
// deviation of the line's cases, and the labels of its two axes. The expressions borrow
// the source; it announces changes ('PWch', 'PWvc') through GetLineNotifier. Main thread.
class vl_MQuantileLineSource {
public:
    virtual ~vl_MQuantileLineSource() = default;
    // Mean NaN without cases; standard deviation NaN with fewer than two.
    virtual void GetQuantileLineParameters(int32_t line, double& mean, double& standardDeviation) = 0;
    // The label of the axis (0 horizontal, 1 vertical) for the line.
    virtual void GetQuantileLineLabel(int32_t axisIndex, int32_t line, qel_CString& text) = 0;
    virtual qel_MNotifier* GetLineNotifier() = 0;
};
