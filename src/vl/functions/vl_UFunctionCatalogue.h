// vl_UFunctionCatalogue: the registration of every function a formula can call, in the
// registry's catalogue order, with names, categories, groups and help texts.
#pragma once

#include <cstdint>

class vl_CFunctionRegistry;

// The 187 entries of the catalogue, indices 0 to 186 when the registry is empty before:
// the 56 distribution functions (0 to 55, family by family: beta, Cauchy, chi-square,
// exponential, F, gamma, normal, Student's t, uniform, binomial, geometric,
// hypergeometric, Poisson, uniform lattice), the lookups (56, 57), arithmetic with its
// operators (58 to 71), the two-attribute statistics (72 to 81), logic with its operators
// (82 to 92), random numbers (93 to 95), bin and cardIcon (96, 97), text and lists (98 to
// 123), the transformations (124 to 133), trigonometry with its operators (134 to 146),
// the one-attribute statistics (147 to 169), the unit functions (170, 171) and the date
// and time functions (172 to 186).
//
// Ordinary entries take their display names from string list 1156, the operators (no
// creator) from list 1167, categories and groups from list 1152, help texts from the text
// resources whose ids the catalogue gives. Where a stored name differs from its display
// name ("plainCovariance" shown as "covariance", "covariance" as "popCovariance",
// "DayOfWeekName__" as "dayOfWeekName", names ending in two underscores without them), the
// stored name belongs to the document format.
namespace vl_UFunctionCatalogue {

inline constexpr int32_t kEntryCount = 187;

// Appends the catalogue to the registry. Main thread.
void RegisterAll(vl_CFunctionRegistry& registry);

} // namespace vl_UFunctionCatalogue
