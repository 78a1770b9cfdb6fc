# The peer figures in R for bench/peers/compare.py: one line per figure,
# "name<TAB>milliseconds", each the median of three runs over the same data and sizes as our
# benchmarks. The import texts are the files compare.py names (QUARLO_BENCH_TAB_FILE,
# QUARLO_BENCH_CSV_FILE); the frame read from the CSV is kept as QUARLO_BENCH_RDS_FILE for
# the whole-process figure.
median_ms <- function(f, runs = 3) {
  times <- numeric(runs)
  for (i in seq_len(runs)) {
    gc(FALSE)
    times[i] <- system.time(f())[["elapsed"]] * 1000
  }
  median(times)
}
say <- function(name, ms) cat(sprintf("%s\t%.3f\n", name, ms))

set.seed(42)
n <- 1e6
x <- 0.5 * (seq_len(n) %% 1000)
y <- 1 + (seq_len(n) %% 977)
say("formula", median_ms(function() 2 * x + sqrt(y)))
say("minus_mean", median_ms(function() x - mean(x)))
# The same distribution as BM_MedianOfColumn's column, and BM_NormalCumulative's range.
normal <- rnorm(n, 170, 10)
say("median", median_ms(function() median(normal)))
spread <- -6 + 12 * (seq_len(n) - 1) / n
say("normal_cumulative", median_ms(function() pnorm(spread)))
u <- runif(n, 0, 1000)
say("sort", median_ms(function() order(u)))

# In memory, as BM_CollectionRoundTrip writes and reads its stream.
frame <- as.data.frame(matrix(runif(n * 10), ncol = 10))
say("round_trip", median_ms(function() unserialize(serialize(frame, NULL))))

# The document benchmarks (BM_SaveDocument, BM_OpenDocument): the same 10^6 x 10 numbers,
# saved and read apart; ours flushes the file to the disk, so the save here does too.
document <- as.data.frame(matrix(runif(1e7, 0, 1000), ncol = 10))
path <- tempfile(fileext = ".rds")
say("document_save", median_ms(function() {
  saveRDS(document, path, compress = FALSE)
  system2("sync", path)
}))
say("document_open", median_ms(function() readRDS(path)))
unlink(path)
rm(document)

f1 <- factor(sample.int(20, n, replace = TRUE))
f2 <- factor(sample.int(20, n, replace = TRUE))
say("breakdown", median_ms(function() tapply(u, list(f1, f2), mean)))

m <- 1e5
design <- cbind(1, matrix(rnorm(m * 10), ncol = 10))
response <- as.vector(design %*% seq_len(11)) + rnorm(m)
say("regression", median_ms(function() lm.fit(design, response)))
# The same fit recomputed after one response value changed.
say("regression_recompute", median_ms(function() {
  response[1] <- response[1] + 0.5
  lm.fit(design, response)
}))

# The least-squares line and every residual after one value changed
# (BM_ScatterWithResidualsAfterValueChange): y = 2x + 1 with noise, 10^5 cases.
line_x <- 0.001 * (seq_len(1e5) - 1)
line_y <- 2 * line_x + 1 + rnorm(1e5)
line_design <- cbind(1, line_x)
say("lsrl_after_change", median_ms(function() {
  line_y[50000] <- line_y[50000] + 0.5
  fit <- lm.fit(line_design, line_y)
  sum(fit$residuals)
}))

# A Compare Means test (BM_CompareMeansRecompute): Welch's t.test of two numbers of 10^4
# cases, called after each of 1000 single-value changes of the first.
k <- seq_len(1e4)
means_x <- ((k * 7919) %% 1000) / 10
means_y <- ((k * 104729) %% 1000) / 10 + 1
say("compare_means_recompute", median_ms(function() {
  for (i in seq_len(1000)) {
    means_x[i] <- means_x[i] + 0.5
    t.test(means_x, means_y)
  }
}))

# Simulations (BM_MeasuresOfSampleMean, BM_SampleCasesWithReplacement, BM_ScrambleRepeated).
population <- runif(1e4, 0, 1000)
say("measures_of_sample_mean",
    median_ms(function() colMeans(matrix(sample(population, 100 * 1e4, TRUE), 100))))
cases <- as.data.frame(matrix(runif(1e4 * 5, 0, 1000), ncol = 5))
say("sample_cases", median_ms(function() cases[sample.int(1e4, 1e5, TRUE), ]))
pairs <- data.frame(x1 = runif(1e4, 0, 1000), x2 = runif(1e4, 0, 1000))
say("scramble_repeated", median_ms(function() for (k in 1:1000) pairs$x2 <- sample(pairs$x2)))

# A stacked dot plot of 10^5 cases in 10 cells drawn to a PNG (BM_StackedDotPlotDraw, the
# same numbers as dot_plot_views_bench.cpp).
k <- seq_len(1e5)
dot_x <- 0.1 * ((k * 7919) %% 1000) + 0.1 * ((k * 104729) %% 1000)
dot_g <- factor(1 + k %% 10)
png_path <- tempfile(fileext = ".png")
say("stacked_dot_plot", median_ms(function() {
  png(png_path, width = 800, height = 600)
  stripchart(dot_x ~ dot_g, method = "stack", pch = 16)
  dev.off()
}))
unlink(png_path)

# The imports (BM_ImportCsvTextFile, BM_ImportTabTextFile) on one thread, and the page
# document's numbers (BM_OpenImportedPageDocument) read back as an uncompressed .rds.
if (requireNamespace("data.table", quietly = TRUE)) {
  csv <- Sys.getenv("QUARLO_BENCH_CSV_FILE")
  tab <- Sys.getenv("QUARLO_BENCH_TAB_FILE")
  if (nzchar(csv) && file.exists(csv)) {
    say("import_csv", median_ms(function() data.table::fread(csv, nThread = 1)))
    cases <- as.data.frame(data.table::fread(csv, nThread = 1))
    rds <- Sys.getenv("QUARLO_BENCH_RDS_FILE")
    if (!nzchar(rds)) rds <- tempfile(fileext = ".rds")
    saveRDS(cases, rds, compress = FALSE)
    say("page_open", median_ms(function() readRDS(rds)))
  }
  if (nzchar(tab) && file.exists(tab))
    say("import_tab", median_ms(function() data.table::fread(tab, sep = "\t", nThread = 1)))
}
