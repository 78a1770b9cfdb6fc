// vl_UNumberBlocks: tests and kernels over runs of doubles, shared by the columns and the
// formula machine's loops over plain numbers.
#pragma once

#include <cstdint>

class vl_CDataElement;

// Each works in SSE2 steps where the compiler targets SSE2 and in a plain loop
// elsewhere, with the same results either way: the compiler does not vectorise comparisons
// with NaN, nor a square root that may set errno, on its own. count may be 0; no function
// reads or writes past count values.
namespace vl_UNumberBlocks {

// Some value is a NaN (of any payload).
bool AnyNaN(const double* values, int32_t count);
// Some value is below 0 (-0 is not; a NaN is not).
bool AnyNegative(const double* values, int32_t count);
// out[k] = the correctly rounded square root of values[k], as std::sqrt gives it. The
// values must not be below 0 (AnyNegative says): a NaN's payload would differ between the
// two paths. out may be values.
void SquareRoots(const double* values, double* out, int32_t count);
// SquareRoots into out, with the test of AnyNegative made in the same loop: true when no
// value is below 0; false when one is, with out undefined. out must not be values.
bool SquareRootsOfNonNegatives(const double* values, double* out, int32_t count);
// out[k] = values[k], with the test of AnyNaN made in the same loop: true when some value
// is a NaN. out must not overlap values.
bool CopyAndFindNaN(const double* values, double* out, int32_t count);
// numbers[k] = the number of cells[k] while every cell is a plain number: a real without
// unit id (shown or not) that is not a NaN; false when some cell is not one, with numbers
// left undefined.
bool ReadPlainCells(const vl_CDataElement* cells, int32_t count, double* numbers);

} // namespace vl_UNumberBlocks
