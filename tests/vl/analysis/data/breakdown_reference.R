# Reference values of vl_SBreakdownGrid_test.cpp (R 4.2). Run: Rscript breakdown_reference.R
options(digits = 17)
# A 2 × 3 table of counts, rows a, b and columns x, y, z.
counts <- matrix(c(3, 1, 4, 1, 5, 9), nrow = 2, byrow = TRUE)
print(chisq.test(counts, correct = FALSE)$statistic)
print(chisq.test(counts, correct = FALSE)$expected)
# Goodness of fit of the counts 2, 6, 2 against equal shares and against 0.2, 0.5, 0.3.
print(chisq.test(c(2, 6, 2))$statistic)
print(chisq.test(c(2, 6, 2), p = c(0.2, 0.5, 0.3))$statistic)
