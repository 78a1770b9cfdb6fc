// vl_UIndexSetWalk: walking index sets the way the case-data nodes need them.
#pragma once

#include "qel_CIndexSet.h"

#include <cstdint>

namespace vl_UIndexSetWalk {

// Calls f(a, b) for the k-th index a of the first set and the k-th index b of the second,
// in ascending order, until either set ends.
template <class F>
void ForEachPair(const qel_CIndexSet& first, const qel_CIndexSet& second, F f)
{
    qel_CIndexSet::CIterator a(first);
    qel_CIndexSet::CIterator b(second);
    int32_t i = a.First();
    int32_t j = b.First();
    while (a.IsValid() && b.IsValid()) {
        f(i, j);
        i = a.Next();
        j = b.Next();
    }
}

// Calls f(i) for each index from the largest down to the smallest.
template <class F>
void ForEachDescending(const qel_CIndexSet& set, F f)
{
    qel_CIndexSet::CIterator it(set);
    for (int32_t i = it.Last(); it.IsValid(); i = it.Prev())
        f(i);
}

// Calls f(i) for each index in ascending order.
template <class F>
void ForEachAscending(const qel_CIndexSet& set, F f)
{
    qel_CIndexSet::CIterator it(set);
    for (int32_t i = it.First(); it.IsValid(); i = it.Next())
        f(i);
}

// Calls f(start, count) for each run, ascending or descending.
template <class F>
void ForEachRun(const qel_CIndexSet& set, bool descending, F f)
{
    qel_CIndexSet::CRunIterator runs(set);
    if (descending) {
        for (qel_CIndexSet::SRun run = runs.Last(); runs.IsValid(); run = runs.Prev())
            f(run.start, run.count);
    } else {
        for (qel_CIndexSet::SRun run = runs.First(); runs.IsValid(); run = runs.Next())
            f(run.start, run.count);
    }
}

} // namespace vl_UIndexSetWalk
