# Reference values of vl_SLeastSquaresFit_test.cpp (R 4.2). Run: Rscript least_squares_reference.R
options(digits = 17)
x1 <- c(1.2, 2.5, 3.1, 4.8, 5.0, 6.3, 7.7, 8.1, 9.4, 10.0, 11.6, 12.2)
x2 <- c(3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8)
y  <- c(5.1, 6.0, 9.2, 8.8, 12.9, 19.5, 12.1, 18.4, 18.0, 16.2, 20.9, 25.3)
m <- lm(y ~ x1 + x2)
s <- summary(m)
print(coef(s))                      # b, SE, t, p of each coefficient
print(anova(m))                     # sequential SS, MS; the residual line
print(c(s$r.squared, s$adj.r.squared, s$sigma, s$fstatistic))
print(pf(s$fstatistic[1], s$fstatistic[2], s$fstatistic[3], lower.tail = FALSE))
print(s$cov.unscaled)               # (X'X)^-1
print(coef(m)[2:3] * c(sd(x1), sd(x2)) / sd(y))
print(deviance(m))                  # RSS
print(sum((y - mean(y))^2))         # SST
# The sequential test of a term is made against the residuals of the nested model that
# ends with it: for x1 that is y ~ x1.
a1 <- anova(lm(y ~ x1))
print(c(a1$`F value`[1], a1$`Pr(>F)`[1], a1$`Sum Sq`[2]))
# Its P is taken on the full model's residual degrees of freedom.
print(2 * pt(-sqrt(a1$`F value`[1]), df.residual(m)))

# The sequential rows of vl_CMultivariateAE_test.cpp: two and three predictors, all twelve
# cases and with empty cells (those cases left out). Each term's F divides its sequential
# sum of squares by the residual mean square of the nested model that ends with it; its P
# is 2 * pt(-|t|, n - p) with t the signed root of that F.
sequential <- function(d, terms) {
  full <- lm(reformulate(terms, "y"), data = d)
  a <- anova(full)
  rows <- lapply(seq_along(terms), function(i) {
    nested <- lm(reformulate(terms[1:i], "y"), data = d)
    f <- a$`Sum Sq`[i] / (deviance(nested) / df.residual(nested))
    c(ss = a$`Sum Sq`[i], rss = deviance(nested), df = df.residual(nested), F = f,
      p = 2 * pt(-sqrt(f), df.residual(full)))
  })
  do.call(rbind, rows)
}
d <- data.frame(x1 = x1, x2 = x2, x3 = c(2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5), y = y)
print(anova(lm(y ~ x1 + x2, data = d)))
print(anova(lm(y ~ x1 + x2 + x3, data = d)))
print(sequential(d, c("x1", "x2")))
print(sequential(d, c("x1", "x2", "x3")))
print(sequential(d[-c(4, 8), ], c("x1", "x2")))
print(sequential(d[-c(4, 8, 11), ], c("x1", "x2", "x3")))

# An ill-conditioned design (kappa of the design about 4.7e6): two predictors a thousandth
# apart around 1000, the response of above with its fourth value changed to 9.3 (the refit
# after one value change).
x1 <- 1000 + c(0.12, 0.25, 0.31, 0.48, 0.50, 0.63, 0.77, 0.81, 0.94, 1.00, 1.16, 1.22)
x2 <- x1 + 1e-3 * c(3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8)
y[4] <- 9.3
print(kappa(cbind(1, x1, x2), exact = TRUE))
m <- lm(y ~ x1 + x2)
s <- summary(m)
print(coef(s))
print(anova(m)$`Sum Sq`)
print(c(s$r.squared, s$sigma, s$fstatistic[1]))
print(diag(s$cov.unscaled))
