# Writes the reference tables of the distribution functions: one CSV per family, each row
#   function,arguments,value,R expression
# where arguments are the function's arguments separated by blanks, written exactly as the R
# expression writes them, and value is R's result with 17 significant digits. Only values
# whose magnitude is above 1e-300 are kept (the range where the tests ask relative accuracy).
# Run from this folder:  Rscript make_reference_tables.R
# The tests read the CSVs; they never need R.

out <- NULL
emit <- function(fn, args, expr) {
  v <- eval(parse(text = expr))
  if (is.finite(v) && (v == 0 || abs(v) > 1e-300))
    out <<- c(out, sprintf("%s,%s,%.17g,%s", fn, paste(args, collapse = " "), v, expr))
}
flush_table <- function(file) {
  writeLines(c("function,arguments,value,expression", out), file)
  out <<- NULL
}

# Normal: x, m, s.
for (x in c("-37.5", "-30", "-20", "-10", "-5", "-3", "-1.5", "-0.5", "0", "0.25", "1", "2.5", "6", "8.2")) {
  emit("normalCumulative", c(x, "0", "1"), sprintf("pnorm(%s)", x))
  emit("normalDensity", c(x, "0", "1"), sprintf("dnorm(%s)", x))
}
for (x in c("20", "93.5", "120", "180")) {
  emit("normalCumulative", c(x, "100", "20"), sprintf("pnorm(%s, 100, 20)", x))
  emit("normalDensity", c(x, "100", "20"), sprintf("dnorm(%s, 100, 20)", x))
}
for (p in c("1e-300", "1e-100", "1e-20", "1e-8", "0.001", "0.025", "0.3", "0.75", "0.975", "0.999999", "0.9999999999")) {
  emit("normalQuantile", c(p, "0", "1"), sprintf("qnorm(%s)", p))
  emit("normalQuantile", c(p, "100", "20"), sprintf("qnorm(%s, 100, 20)", p))
}
flush_table("normal.csv")

# Student's t: x, df (center 0, scale 1), integer and fractional degrees of freedom; then a
# shifted and stretched one.
for (df in c("1", "2", "3", "5", "10", "30", "100", "0.5", "1.5", "2.7", "3.7", "7.25", "45.5")) {
  for (x in c("-200", "-40", "-8", "-2.5", "-1", "-0.1", "0.3", "1.7", "4", "25")) {
    emit("tCumulative", c(x, df), sprintf("pt(%s, %s)", x, df))
    emit("tDensity", c(x, df), sprintf("dt(%s, %s)", x, df))
  }
  # In the tails qt loses digits for fractional degrees of freedom: there the quantile is
  # taken from the inverse of the incomplete beta, t = ±sqrt(df (1 / qbeta(2 q, df/2, 1/2) − 1))
  # with q the smaller tail.
  for (p in c("0.05", "0.3", "0.6", "0.9")) {
    emit("tQuantile", c(p, df), sprintf("qt(%s, %s)", p, df))
  }
  for (p in c("1e-10", "0.001")) {
    emit("tQuantile", c(p, df), sprintf("-sqrt(%s * (1 / qbeta(2 * %s, %s / 2, 0.5) - 1))", df, p, df))
  }
  for (p in c("0.999", "0.9999999")) {
    emit("tQuantile", c(p, df), sprintf("sqrt(%s * (1 / qbeta(2 * (1 - %s), %s / 2, 0.5) - 1))", df, p, df))
  }
}
for (x in c("-3", "0.5", "12")) {
  emit("tCumulative", c(x, "3.7", "2", "4"), sprintf("pt((%s - 2) / 4, 3.7)", x))
  emit("tDensity", c(x, "3.7", "2", "4"), sprintf("dt((%s - 2) / 4, 3.7) / 4", x))
}
emit("tQuantile", c("0.9", "3.7", "2", "4"), "2 + 4 * qt(0.9, 3.7)")
flush_table("t.csv")

# Chi-square: x, df.
for (df in c("1", "2", "3.5", "4", "10", "57.3", "250")) {
  for (x in c("0.001", "0.5", "1", "3.36", "10", "40", "120", "400")) {
    emit("chiSquareCumulative", c(x, df), sprintf("pchisq(%s, %s)", x, df))
    emit("chiSquareDensity", c(x, df), sprintf("dchisq(%s, %s)", x, df))
  }
  for (p in c("1e-12", "0.001", "0.05", "0.5", "0.9", "0.999", "0.9999999")) {
    emit("chiSquareQuantile", c(p, df), sprintf("qchisq(%s, %s)", p, df))
  }
}
emit("chiSquareCumulative", c("7", "4", "1.5", "2"), "pchisq((7 - 2) / 1.5, 4)")
flush_table("chisquare.csv")

# F: x, numDf, denomDf, with fractional degrees of freedom.
for (dfs in list(c("2.7", "5.9"), c("0.8", "3.3"), c("4", "12"), c("10.5", "2.25"), c("120", "80"), c("1", "1"))) {
  for (x in c("0.01", "0.2", "1", "2.5", "8", "60", "1000")) {
    emit("fCumulative", c(x, dfs), sprintf("pf(%s, %s, %s)", x, dfs[1], dfs[2]))
    emit("fDensity", c(x, dfs), sprintf("df(%s, %s, %s)", x, dfs[1], dfs[2]))
  }
  # qf works from the upper tail of the beta and loses the lower tail's digits (qf(1e-8, 1, 1)
  # is 2.2e-16 instead of 2.47e-16): below the median the quantile is taken from the lower
  # beta quantile b as (denomDf / numDf) b / (1 − b).
  for (p in c("1e-8", "0.01", "0.25")) {
    emit("fQuantile", c(p, dfs), sprintf("local({b <- qbeta(%s, %s / 2, %s / 2); %s / %s * b / (1 - b)})",
                                         p, dfs[1], dfs[2], dfs[2], dfs[1]))
  }
  for (p in c("0.5", "0.9", "0.99", "0.999999")) {
    emit("fQuantile", c(p, dfs), sprintf("qf(%s, %s, %s)", p, dfs[1], dfs[2]))
  }
}
flush_table("f.csv")

# Gamma: x, shape, scale, including shapes far beyond where the gamma function overflows.
for (sh in list(c("0.3", "1"), c("1", "2.5"), c("2.5", "1"), c("25", "2"), c("300", "1"), c("5000", "0.5"))) {
  k <- as.numeric(sh[1]); s <- as.numeric(sh[2])
  for (f in c(0.001, 0.3, 0.9, 1, 1.1, 2, 4)) {
    x <- format(signif(f * k * s, 6), scientific = FALSE)
    emit("gammaCumulative", c(x, sh), sprintf("pgamma(%s, %s, scale = %s)", x, sh[1], sh[2]))
    emit("gammaDensity", c(x, sh), sprintf("dgamma(%s, %s, scale = %s)", x, sh[1], sh[2]))
  }
  for (p in c("1e-10", "0.001", "0.2", "0.5", "0.8", "0.999", "0.9999999")) {
    emit("gammaQuantile", c(p, sh), sprintf("qgamma(%s, %s, scale = %s)", p, sh[1], sh[2]))
  }
}
flush_table("gamma.csv")

# Beta: x, shapeP, shapeQ (on [0, 1]), including large shapes; then on [10, 11].
for (pq in list(c("0.5", "0.5"), c("2", "3"), c("0.7", "4.2"), c("30", "70"), c("1500", "2500"), c("1", "1"))) {
  for (x in c("1e-06", "0.01", "0.2", "0.3", "0.375", "0.5", "0.8", "0.99", "0.999999")) {
    emit("betaCumulative", c(x, pq), sprintf("pbeta(%s, %s, %s)", x, pq[1], pq[2]))
    emit("betaDensity", c(x, pq), sprintf("dbeta(%s, %s, %s)", x, pq[1], pq[2]))
  }
  for (p in c("1e-10", "0.001", "0.2", "0.5", "0.8", "0.999", "0.9999999")) {
    emit("betaQuantile", c(p, pq), sprintf("qbeta(%s, %s, %s)", p, pq[1], pq[2]))
  }
}
emit("betaCumulative", c("10.25", "2", "3", "10"), "pbeta(0.25, 2, 3)")
emit("betaQuantile", c("0.4", "2", "3", "10"), "10 + qbeta(0.4, 2, 3)")
flush_table("beta.csv")

# Exponential: x, scale, min.
for (sm in list(c("1", "0"), c("2.5", "0"), c("0.01", "0"), c("3", "2"))) {
  for (x in c("0.001", "0.5", "1", "3", "50", "600")) {
    xv <- as.numeric(x) + as.numeric(sm[2])
    xs <- format(xv, digits = 17)
    emit("exponentialCumulative", c(xs, sm), sprintf("pexp(%s - %s, 1 / %s)", xs, sm[2], sm[1]))
    emit("exponentialDensity", c(xs, sm), sprintf("dexp(%s - %s, 1 / %s)", xs, sm[2], sm[1]))
  }
  for (p in c("1e-15", "0.001", "0.3", "0.5", "0.9", "0.999999")) {
    emit("exponentialQuantile", c(p, sm), sprintf("%s + qexp(%s, 1 / %s)", sm[2], p, sm[1]))
  }
}
flush_table("exponential.csv")

# Uniform: x, min, max.
for (mm in list(c("0", "1"), c("-3", "7.5"))) {
  for (x in c("-2.5", "0.125", "0.5", "0.9", "5")) {
    emit("uniformCumulative", c(x, mm), sprintf("punif(%s, %s, %s)", x, mm[1], mm[2]))
    emit("uniformDensity", c(x, mm), sprintf("dunif(%s, %s, %s)", x, mm[1], mm[2]))
  }
  for (p in c("0.001", "0.3", "0.75", "0.999")) {
    emit("uniformQuantile", c(p, mm), sprintf("qunif(%s, %s, %s)", p, mm[1], mm[2]))
  }
}
flush_table("uniform.csv")

# Cauchy: x, mode, scale, far into both tails.
for (ms in list(c("0", "1"), c("2", "0.5"))) {
  for (x in c("-1e10", "-1000", "-5", "-0.5", "0", "0.7", "3", "1e6")) {
    emit("cauchyCumulative", c(x, ms), sprintf("pcauchy(%s, %s, %s)", x, ms[1], ms[2]))
    emit("cauchyDensity", c(x, ms), sprintf("dcauchy(%s, %s, %s)", x, ms[1], ms[2]))
  }
  for (p in c("1e-12", "1e-05", "0.1", "0.3", "0.7", "0.95", "0.99999")) {
    emit("cauchyQuantile", c(p, ms), sprintf("qcauchy(%s, %s, %s)", p, ms[1], ms[2]))
  }
}
flush_table("cauchy.csv")

# Binomial: x, n, p; trial counts up to the millions. Quantiles at probabilities that are
# not cumulative values (at those the program's half-way rule differs from R's).
for (np in list(c("10", "0.5"), c("21", "0.5"), c("40", "0.03"), c("1000", "0.3"), c("3000000", "0.3"), c("2000000", "1e-06"))) {
  n <- as.numeric(np[1]); q <- as.numeric(np[2]); mu <- n * q; sd <- sqrt(n * q * (1 - q))
  xs <- unique(pmin(n, pmax(0, round(mu + sd * c(-12, -6, -3, -1, 0, 0.5, 2, 5, 9)))))
  for (x in format(xs, scientific = FALSE, trim = TRUE)) {
    emit("binomialCumulative", c(x, np), sprintf("pbinom(%s, %s, %s)", x, np[1], np[2]))
    emit("binomialProbability", c(x, np), sprintf("dbinom(%s, %s, %s)", x, np[1], np[2]))
  }
  for (p in c("1e-09", "0.0123", "0.3", "0.4567", "0.77", "0.99991")) {
    emit("binomialQuantile", c(p, np), sprintf("qbinom(%s, %s, %s)", p, np[1], np[2]))
  }
}
flush_table("binomial.csv")

# Poisson: x, lambda; large means and counts.
for (lambda in c("0.5", "3", "150", "10000", "2500000")) {
  l <- as.numeric(lambda); sd <- sqrt(l)
  xs <- unique(pmax(0, round(l + sd * c(-12, -6, -3, -1, 0, 0.5, 2, 5, 9))))
  for (x in format(xs, scientific = FALSE, trim = TRUE)) {
    emit("poissonCumulative", c(x, lambda), sprintf("ppois(%s, %s)", x, lambda))
    emit("poissonProbability", c(x, lambda), sprintf("dpois(%s, %s)", x, lambda))
  }
  for (p in c("1e-09", "0.0123", "0.3", "0.4567", "0.77", "0.99991")) {
    emit("poissonQuantile", c(p, lambda), sprintf("qpois(%s, %s)", p, lambda))
  }
}
flush_table("poisson.csv")

# Geometric: x, p, scale 1, min 0 (R counts the failures before the first success).
for (q in c("0.25", "0.5", "0.01", "1e-05")) {
  qq <- as.numeric(q)
  xs <- unique(round(c(0, 1, 2, 0.5 / qq, 1 / qq, 5 / qq, 60 / qq)))
  for (x in format(xs, scientific = FALSE, trim = TRUE)) {
    emit("geometricCumulative", c(x, q, "1", "0"), sprintf("pgeom(%s, %s)", x, q))
    emit("geometricProbability", c(x, q, "1", "0"), sprintf("dgeom(%s, %s)", x, q))
  }
  for (p in c("1e-09", "0.3", "0.4567", "0.77", "0.99991")) {
    emit("geometricQuantile", c(p, q, "1", "0"), sprintf("qgeom(%s, %s)", p, q))
  }
}
flush_table("geometric.csv")

# Hypergeometric: x, NumInPop, S, n; R's phyper(x, S, NumInPop - S, n).
for (nsn in list(c("10", "3", "4"), c("50", "20", "15"), c("1000", "400", "300"), c("200000", "50000", "2000"))) {
  N <- as.numeric(nsn[1]); S <- as.numeric(nsn[2]); n <- as.numeric(nsn[3])
  mu <- n * S / N; sd <- sqrt(n * S / N * (1 - S / N) * (N - n) / (N - 1))
  lo <- max(0, n - (N - S)); hi <- min(n, S)
  xs <- unique(pmin(hi, pmax(lo, round(mu + sd * c(-10, -4, -1, 0, 0.5, 2, 6)))))
  for (x in format(xs, scientific = FALSE, trim = TRUE)) {
    emit("hyperGeomCumulative", c(x, nsn), sprintf("phyper(%s, %s, %s - %s, %s)", x, nsn[2], nsn[1], nsn[2], nsn[3]))
    emit("hyperGeomProbability", c(x, nsn), sprintf("dhyper(%s, %s, %s - %s, %s)", x, nsn[2], nsn[1], nsn[2], nsn[3]))
  }
  for (p in c("1e-09", "0.0123", "0.3", "0.77", "0.99991")) {
    emit("hyperGeomQuantile", c(p, nsn), sprintf("qhyper(%s, %s, %s - %s, %s)", p, nsn[2], nsn[1], nsn[2], nsn[3]))
  }
}
flush_table("hypergeometric.csv")

# Discrete uniform: x, min, max, n points. R has no such distribution: the expressions
# count the points at or below x.
for (mmn in list(c("0", "10", "11"), c("1", "6", "6"), c("-2", "3", "21"))) {
  a <- as.numeric(mmn[1]); b <- as.numeric(mmn[2]); c <- as.numeric(mmn[3]); step <- (b - a) / (c - 1)
  for (k in c(0, 1, floor(c / 3), floor(c / 2), c - 2)) {
    x <- format(a + k * step, digits = 17)
    emit("uniformLatticeCumulative", c(x, mmn), sprintf("(%d + 1) / %s", k, mmn[3]))
    emit("uniformLatticeProbability", c(x, mmn), sprintf("1 / %s", mmn[3]))
  }
  for (p in c("0.01", "0.3", "0.61", "0.97")) {
    emit("uniformLatticeQuantile", c(p, mmn),
         sprintf("%s + min(%s - 1, max(0, ceiling(%s * %s) - 1)) * (%s - %s) / (%s - 1)", mmn[1], mmn[3], p, mmn[3], mmn[2], mmn[1], mmn[3]))
  }
}
flush_table("uniformlattice.csv")
