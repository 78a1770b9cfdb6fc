# Writes the reference values of the statistics function tests:
#   statistics_datasets.tsv   name, then the values of x (and y) separated by commas
#   statistics_reference.tsv  data set, statistic, case (-1: one value for all cases),
#                             value, and the R expression that gave it
# Run from this folder:  Rscript make_statistics_reference.R
# The tests only read the two files; they never need R.

datasets <- list(
  four      = list(x = c(4, 1, 3, 2)),
  five      = list(x = c(1, 2, 3, 4, 5)),
  ten       = list(x = c(7.5, 3.25, 9, 1, 4.5, 6, 2.75, 8, 5, 10)),
  ties      = list(x = c(3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4)),
  heights   = list(x = c(162.5, 171.2, 158.9, 180.3, 175.6, 168.4, 159.7, 183.1, 166.0, 172.8,
                         177.4, 161.3, 169.9, 174.2, 165.5)),
  largeMean = list(x = 1e9 + c(0.1, 0.4, 0.2, 0.9, 0.5, 0.3, 0.7)),
  line      = list(x = c(1, 2, 3, 4, 5, 6, 7, 8, 9, 10),
                   y = c(2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 16.1, 18.0, 19.9)),
  scatter   = list(x = c(12.0, 15.5, 9.8, 20.1, 17.3, 11.2, 14.7, 18.8, 13.1, 16.4, 10.5, 19.2),
                   y = c(31.5, 36.2, 29.9, 47.0, 38.8, 30.1, 37.5, 44.3, 33.0, 35.9, 28.4, 45.1)),
  largeMeanLine = list(x = 1e8 + c(1, 2, 3, 4, 5, 6, 7, 8),
                       y = 3e8 + c(2.5, 4.1, 6.6, 7.9, 10.4, 12.1, 14.2, 16.5))
)

fmt <- function(v) sprintf("%.17g", v)
rows <- character(0)
add <- function(set, stat, case, value, expr) {
  rows <<- c(rows, paste(set, stat, case, fmt(value), expr, sep = "\t"))
}
q2 <- function(x, p) unname(quantile(x, p, type = 2))

for (set in names(datasets)) {
  d <- datasets[[set]]
  x <- d$x
  n <- length(x)
  add(set, "mean", -1, mean(x), "mean(x)")
  add(set, "median", -1, q2(x, 0.5), "quantile(x, 0.5, type = 2)")
  add(set, "Q1", -1, q2(x, 0.25), "quantile(x, 0.25, type = 2)")
  add(set, "Q3", -1, q2(x, 0.75), "quantile(x, 0.75, type = 2)")
  add(set, "iqr", -1, q2(x, 0.75) - q2(x, 0.25), "diff(quantile(x, c(0.25, 0.75), type = 2))")
  add(set, "percentile10", -1, q2(x, 0.1), "quantile(x, 0.1, type = 2)")
  add(set, "percentile90", -1, q2(x, 0.9), "quantile(x, 0.9, type = 2)")
  add(set, "variance", -1, var(x), "var(x)")
  add(set, "popVariance", -1, var(x) * (n - 1) / n, "var(x) * (n - 1) / n")
  add(set, "stdDev", -1, sd(x), "sd(x)")
  add(set, "popStdDev", -1, sqrt(var(x) * (n - 1) / n), "sqrt(var(x) * (n - 1) / n)")
  add(set, "stdError", -1, sd(x) / sqrt(n), "sd(x) / sqrt(n)")
  add(set, "min", -1, min(x), "min(x)")
  add(set, "max", -1, max(x), "max(x)")
  add(set, "sum", -1, sum(x), "sum(x)")
  add(set, "product", -1, prod(x), "prod(x)")
  r <- rank(x, ties.method = "average")
  u <- rank(x, ties.method = "first")
  z <- as.vector(scale(x))
  pz <- (x - mean(x)) / sqrt(var(x) * (n - 1) / n)
  for (i in seq_len(n)) {
    add(set, "rank", i - 1, r[i], sprintf("rank(x, ties.method = \"average\")[%d]", i))
    add(set, "uniqueRank", i - 1, u[i], sprintf("rank(x, ties.method = \"first\")[%d]", i))
    add(set, "zScore", i - 1, z[i], sprintf("scale(x)[%d]", i))
    add(set, "popZScore", i - 1, pz[i], sprintf("((x - mean(x)) / sqrt(var(x) * (n - 1) / n))[%d]", i))
  }
  if (!is.null(d$y)) {
    y <- d$y
    # The centred fit: the same line, but R's QR would drop x as collinear with the
    # intercept when the mean of x dwarfs its spread (largeMeanLine).
    fit <- lm(y ~ I(x - mean(x)))
    slope <- coef(fit)[[2]]
    add(set, "correlation", -1, cor(x, y), "cor(x, y)")
    add(set, "rSquared", -1, cor(x, y)^2, "cor(x, y)^2")
    add(set, "covariance", -1, cov(x, y), "cov(x, y)")
    add(set, "popCovariance", -1, cov(x, y) * (n - 1) / n, "cov(x, y) * (n - 1) / n")
    add(set, "linRegrSlope", -1, slope, "coef(lm(y ~ I(x - mean(x))))[2]")
    add(set, "linRegrIntercept", -1, mean(y) - slope * mean(x),
        "mean(y) - coef(lm(y ~ I(x - mean(x))))[2] * mean(x)")
    add(set, "linRegrSESlope", -1, summary(fit)$coefficients[2, 2],
        "summary(lm(y ~ I(x - mean(x))))$coefficients[2, 2]")
    for (i in seq_len(n)) {
      add(set, "linRegrPredicted", i - 1, fitted(fit)[[i]], sprintf("fitted(lm(y ~ I(x - mean(x))))[%d]", i))
      add(set, "linRegrResidual", i - 1, residuals(fit)[[i]], sprintf("residuals(lm(y ~ I(x - mean(x))))[%d]", i))
    }
  }
}

lines <- character(0)
for (set in names(datasets)) {
  d <- datasets[[set]]
  line <- paste(set, paste(fmt(d$x), collapse = ","), sep = "\t")
  if (!is.null(d$y)) line <- paste(line, paste(fmt(d$y), collapse = ","), sep = "\t")
  lines <- c(lines, line)
}
writeLines(c("# name\tx values\t[y values]   (written by make_statistics_reference.R)", lines),
           "statistics_datasets.tsv")
writeLines(c(paste("# set\tstatistic\tcase\tvalue\tR expression   (written by make_statistics_reference.R,",
                   R.version.string, ")"), rows),
           "statistics_reference.tsv")
