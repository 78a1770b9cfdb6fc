# The peer figures in R for bench/peers/compare.py: one line per figure,
# "name<TAB>wall ms<TAB>process CPU ms", each the median of its runs over the same data and
# sizes as our benchmarks, after a run that warms the heap. The import texts are the files
# compare.py names (QUARLO_BENCH_TAB_FILE, QUARLO_BENCH_CSV_FILE, and at 10^4 and 10^5 rows
# QUARLO_BENCH_TAB_FILE_<rows>, QUARLO_BENCH_CSV_FILE_<rows>), read by fread on as many
# threads as our import takes (QUARLO_BENCH_THREADS); the frame read from the CSV is kept as
# QUARLO_BENCH_RDS_FILE for the whole-process figure. QUARLO_BENCH_ONLY, when set, names the
# figures to time (comma-separated); QUARLO_BENCH_RUNS the runs of each.
runs_default <- as.integer(Sys.getenv("QUARLO_BENCH_RUNS", "5"))
only <- strsplit(Sys.getenv("QUARLO_BENCH_ONLY"), ",")[[1]]
wanted <- function(name) length(only) == 0 || name %in% only
# A run of a figure under 50 ms repeats it often enough to last that long (system.time
# counts milliseconds), and gives the time of one.
measure <- function(name, f, runs = runs_default, warm = 1) {
  if (!wanted(name))
    return(invisible())
  for (i in seq_len(warm)) f()
  once <- system.time(f())[["elapsed"]]
  repeats <- if (once >= 0.05) 1 else ceiling(0.05 / max(once, 0.0005))
  walls <- numeric(runs)
  cpus <- numeric(runs)
  for (i in seq_len(runs)) {
    gc(FALSE)
    t <- system.time(for (r in seq_len(repeats)) f())
    walls[i] <- t[["elapsed"]] * 1000 / repeats
    cpus[i] <- (t[["user.self"]] + t[["sys.self"]]) * 1000 / repeats
  }
  cat(sprintf("%s\t%.4f\t%.4f\n", name, median(walls), median(cpus)))
}

set.seed(42)
n <- 1e6
# The periodic columns of formula_collection_bench.cpp, and uniform random ones as its
# random-data benchmarks make them.
x <- 0.5 * (seq_len(n) %% 1000)
y <- 1 + (seq_len(n) %% 977)
random_x <- runif(n, 0, 1000)
random_y <- 1 + 0.999 * runif(n, 0, 1000)
measure("formula", function() 2 * x + sqrt(y))
measure("formula_random", function() 2 * random_x + sqrt(random_y))
measure("minus_mean", function() x - mean(x))
measure("minus_mean_random", function() random_x - mean(random_x))
measure("collection_median", function() median(x))
measure("collection_median_random", function() median(random_x))
# The same distribution as BM_MedianOfColumn's column, and BM_NormalCumulative's range.
normal <- rnorm(n, 170, 10)
measure("median", function() median(normal))
spread <- -6 + 12 * (seq_len(n) - 1) / n
scattered <- runif(n, -6, 6)
measure("normal_cumulative", function() pnorm(spread))
measure("normal_cumulative_random", function() pnorm(scattered))
u <- runif(n, 0, 1000)
measure("sort", function() order(u))

# In memory, as BM_CollectionRoundTrip writes and reads its stream.
frame <- as.data.frame(matrix(runif(n * 10), ncol = 10))
measure("round_trip", function() unserialize(serialize(frame, NULL)), runs = 3)

# The document benchmarks (BM_SaveDocument, BM_OpenDocument): the same 10^6 x 10 numbers,
# saved and read apart; ours flushes the file to the disk, so the save here does too.
document <- as.data.frame(matrix(runif(1e7, 0, 1000), ncol = 10))
path <- tempfile(fileext = ".rds")
measure("document_save", function() {
  saveRDS(document, path, compress = FALSE)
  system2("sync", path)
}, runs = 3)
if (!file.exists(path)) saveRDS(document, path, compress = FALSE)
measure("document_open", function() readRDS(path), runs = 3)
unlink(path)
rm(document)

f1 <- factor(sample.int(20, n, replace = TRUE))
f2 <- factor(sample.int(20, n, replace = TRUE))
measure("breakdown", function() tapply(u, list(f1, f2), mean))

m <- 1e5
design <- cbind(1, matrix(rnorm(m * 10), ncol = 10))
response <- as.vector(design %*% seq_len(11)) + rnorm(m)
measure("regression", function() lm.fit(design, response))
# The same fit recomputed after one response value changed.
measure("regression_recompute", function() {
  response[1] <<- response[1] + 0.5
  lm.fit(design, response)
})

# The least-squares line and every residual after one value changed
# (BM_ScatterWithResidualsAfterValueChange): y = 2x + 1 with noise, 10^5 cases. From
# scratch (lm.fit), and by the algorithm ours follows: the sums kept and brought up to the
# change, then the residuals, their range and their sum.
line_x <- 0.001 * (seq_len(1e5) - 1)
line_y <- 2 * line_x + 1 + rnorm(1e5)
line_design <- cbind(1, line_x)
measure("lsrl_after_change", function() {
  line_y[50000] <<- line_y[50000] + 0.5
  fit <- lm.fit(line_design, line_y)
  sum(fit$residuals)
})
kept <- new.env()
kept$y <- line_y
kept$x0 <- mean(line_x)
kept$y0 <- mean(line_y)
kept$sx <- sum(line_x - kept$x0)
kept$sy <- sum(line_y - kept$y0)
kept$sxx <- sum((line_x - kept$x0)^2)
kept$sxy <- sum((line_x - kept$x0) * (line_y - kept$y0))
kept$step <- 0
measure("lsrl_after_change_same", function() {
  k <- kept$step %% 1e5 + 1
  kept$step <- kept$step + 1
  dx <- line_x[k] - kept$x0
  kept$sy <- kept$sy - (kept$y[k] - kept$y0)
  kept$sxy <- kept$sxy - dx * (kept$y[k] - kept$y0)
  kept$y[k] <- 2 * line_x[k] + 1 + if (kept$step %% 2 == 1) 0.5 else -0.5
  kept$sy <- kept$sy + (kept$y[k] - kept$y0)
  kept$sxy <- kept$sxy + dx * (kept$y[k] - kept$y0)
  cxx <- kept$sxx - kept$sx^2 / 1e5
  cxy <- kept$sxy - kept$sx * kept$sy / 1e5
  slope <- cxy / cxx
  intercept <- (kept$y0 + kept$sy / 1e5) - (kept$x0 + kept$sx / 1e5) * slope
  r <- kept$y - (slope * line_x + intercept)
  c(range(r), sum(r))
})

# A Compare Means test (BM_CompareMeansRecompute): Welch's t.test of two numbers of 10^4
# cases, called after each of 1000 single-value changes of the first.
k <- seq_len(1e4)
means_x <- ((k * 7919) %% 1000) / 10
means_y <- ((k * 104729) %% 1000) / 10 + 1
measure("compare_means_recompute", function() {
  for (i in seq_len(1000)) {
    means_x[i] <- means_x[i] + 0.5
    t.test(means_x, means_y)
  }
}, runs = 3)

# Simulations (BM_MeasuresOfSampleMean, BM_SampleCasesWithReplacement, BM_ScrambleRepeated).
population <- runif(1e4, 0, 1000)
measure("measures_of_sample_mean",
        function() colMeans(matrix(sample(population, 100 * 1e4, TRUE), 100)))
cases <- as.data.frame(matrix(runif(1e4 * 5, 0, 1000), ncol = 5))
measure("sample_cases", function() cases[sample.int(1e4, 1e5, TRUE), ])
pairs <- data.frame(x1 = runif(1e4, 0, 1000), x2 = runif(1e4, 0, 1000))
measure("scramble_repeated", function() for (k in 1:1000) pairs$x2 <- sample(pairs$x2), runs = 3)

# A stacked dot plot of 10^5 cases in 10 cells drawn to a PNG (BM_StackedDotPlotDraw, the
# same numbers as dot_plot_views_bench.cpp).
k <- seq_len(1e5)
dot_x <- 0.1 * ((k * 7919) %% 1000) + 0.1 * ((k * 104729) %% 1000)
dot_g <- factor(1 + k %% 10)
png_path <- tempfile(fileext = ".png")
measure("stacked_dot_plot", function() {
  png(png_path, width = 800, height = 600)
  stripchart(dot_x ~ dot_g, method = "stack", pch = 16)
  dev.off()
}, runs = 3)
unlink(png_path)

# The case table's sort by a text (BM_SortByTextAttribute): an order of 10^6 cases of one
# word of 500 in the collation of the locale compare.py names in LC_COLLATE.
words <- paste0("w", sample.int(500, n, replace = TRUE) - 1)
measure("table_sort_text_order", function() order(words), runs = 3)

# The imports (BM_ImportCsvTextFile, BM_ImportTabTextFile) on as many threads as ours, and
# the page document's numbers (BM_OpenImportedPageDocument) read back as an uncompressed
# .rds.
if (requireNamespace("data.table", quietly = TRUE)) {
  threads <- as.integer(Sys.getenv("QUARLO_BENCH_THREADS", "1"))
  csv <- Sys.getenv("QUARLO_BENCH_CSV_FILE")
  tab <- Sys.getenv("QUARLO_BENCH_TAB_FILE")
  if (nzchar(csv) && file.exists(csv)) {
    measure("import_csv", function() data.table::fread(csv, nThread = threads), runs = 3)
    rds <- Sys.getenv("QUARLO_BENCH_RDS_FILE")
    if (wanted("page_open") || (nzchar(rds) && !file.exists(rds))) {
      if (!nzchar(rds)) rds <- tempfile(fileext = ".rds")
      saveRDS(as.data.frame(data.table::fread(csv, nThread = threads)), rds, compress = FALSE)
      measure("page_open", function() readRDS(rds), runs = 3)
    }
  }
  if (nzchar(tab) && file.exists(tab))
    measure("import_tab", function() data.table::fread(tab, sep = "\t", nThread = threads), runs = 3)
  # The smaller texts of the one-core rows (QUARLO_BENCH_CSV_FILE_<rows>, ..._TAB_FILE_<rows>).
  for (rows in c(10000, 100000)) {
    small_csv <- Sys.getenv(sprintf("QUARLO_BENCH_CSV_FILE_%d", rows))
    small_tab <- Sys.getenv(sprintf("QUARLO_BENCH_TAB_FILE_%d", rows))
    if (nzchar(small_csv) && file.exists(small_csv))
      measure(sprintf("import_csv_%d", rows), function() data.table::fread(small_csv, nThread = threads))
    if (nzchar(small_tab) && file.exists(small_tab))
      measure(sprintf("import_tab_%d", rows), function() data.table::fread(small_tab, sep = "\t", nThread = threads))
  }
}
