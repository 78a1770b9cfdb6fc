"""Times our benchmarks beside the peer tools' (peers.R through Rscript, peers.py through a
Python with numpy) on the same data and prints one table of ratios, ours / theirs.

How it keeps the comparison honest:
- Rounds (five or more) run every side once each, in an order that rotates from round to
  round (ours, ours on one core, ours spawned, R, R on one core, numpy, the R process), so
  that a drift of the machine's speed falls on every side alike. Within a round each side
  gives the median of its own repetitions; a ratio is taken per round, and the table shows
  its minimum, median and maximum over the rounds. The machine's load (1-minute average)
  is recorded before each round and printed with it.
- Wall and process CPU both: our threaded benchmarks (the imports, the drop, the document
  opens) measure the whole process's CPU time, R's system.time and Python's process_time
  do the same; a CPU ratio stands beside the wall one.
- The same thread budget: fread runs on as many threads as our import takes (that of
  vl_UTextThreads: the processors, at most 8), and the import rows are timed twice, free
  and with both sides pinned to one core (taskset; --core names it).
- Our program from its spawn to the first paint of the document's window (a fresh
  process, its Qt application included), against a whole R process that reads the same
  numbers.
- Random as well as periodic data for the formula kernels; numpy timed warm, also in
  place; the least-squares line after one change also against the same algorithm (sums
  kept) beside the peers' fits from scratch; the text sort against the same output (an
  order, collated: texts factorized, the distinct ones collated once, their ranks sorted
  stably) as well as pandas' sort of the whole frame and R's collated order().
- The benchmarks check their answers once (the measures' values, the dot plot's repaint
  after a change against its full redraw, bits of results); a benchmark that reports an
  error is listed at the end and makes the run fail.

The texts the imports read are written here once and named to both sides
(QUARLO_BENCH_TAB_FILE, QUARLO_BENCH_CSV_FILE; at 10^4 and 10^5 rows, for the one-core
rows, QUARLO_BENCH_TAB_FILE_<rows> and QUARLO_BENCH_CSV_FILE_<rows>); our page document is kept for the window
benchmark (QUARLO_BENCH_PAGE_DOCUMENT); R keeps the same numbers as an uncompressed .rds
(QUARLO_BENCH_RDS_FILE). Texts are collated in American English where the C library can
make that locale here (localedef into the temporary folder), else in the C locale, as the
header says. A peer that is not installed is skipped; CI needs none of them.

--scaling adds the import and drop of the CSV at 10^4, 10^5, 10^6 and 10^7 rows: wall, process
CPU and peak memory growth of ours, with fread (same threads) beside.

Usage: compare.py BUILD_DIR [--rounds N] [--core C] [--scaling] [--only FIGURE,...]"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
DEFAULT_BINARY = "bench_vl"

# Our figures: name -> (benchmark as "program:benchmark[/arg]" (bench_vl when no program
# is named), the side that runs it ("ours", "ours-pinned" on one core, "ours-spawned" in
# a fresh process), what it measures, the figure kept as ours (its wall ms, or a counter's
# value by name), and what the target is). A row (below) sets a figure against a peer's.
FIGURES = {
    # Kernels, on periodic data (exact binary fractions) and on uniform random doubles.
    "formula": ("BM_CollectionAttributeFormula", "2*x + sqrt(y), 10^6, periodic"),
    "formula_random": ("BM_CollectionAttributeFormulaOnRandomData", "2*x + sqrt(y), 10^6, random"),
    "minus_mean": ("BM_CollectionAttributeMinusMean", "x - mean(x), 10^6, periodic"),
    "minus_mean_random": ("BM_CollectionAttributeMinusMeanOnRandomData", "x - mean(x), 10^6, random"),
    "collection_median": ("BM_CollectionMedian", "median(x) as a formula, 10^6, periodic"),
    "collection_median_random": ("BM_CollectionMedianOnRandomData", "median(x) as a formula, 10^6, random"),
    "median": ("BM_MedianOfColumn", "median of 10^6 N(170, 10) values"),
    "normal_cumulative": ("BM_NormalCumulative", "normal cumulative, 10^6 over [-6, 6] in order"),
    "normal_cumulative_random": ("BM_NormalCumulativeOnRandomData", "normal cumulative, 10^6 random in [-6, 6]"),
    "sort": ("BM_SortCollection", "sort 10^6 cases by a random number"),
    "round_trip": ("BM_CollectionRoundTrip", "write + read 10^6 x 10 numbers in memory"),
    "document_save": ("BM_SaveDocument", "save 10^6 x 10 numbers, flushed to disk"),
    "document_open": ("BM_OpenDocument", "open a document of 10^6 x 10 numbers"),
    "breakdown": ("BM_BreakdownMeanRecount", "20 x 20 breakdown of a mean"),
    "regression": ("BM_MultivariateFit10", "regression 10^5 x 10"),
    "regression_recompute": ("BM_MultipleRegressionRecompute", "regression 10^5 x 10 after one change"),
    "lsrl_after_change": ("BM_ScatterWithResidualsAfterValueChange",
                          "LS line + residuals' range and sum after one change, 10^5"),
    "compare_means_recompute": ("BM_CompareMeansRecompute", "Compare Means 10^4, 1000 one-value changes"),
    "box_quantile": ("BM_BoxAndNormalQuantilePlots", "box and normal quantile plots of 10^6 values"),
    "measures_of_sample_mean": ("BM_MeasuresOfSampleMean", "10^4 means of samples of 100 from 10^4"),
    "sample_cases": ("BM_SampleCasesWithReplacement", "10^5 cases drawn from 10^4 x 5"),
    "scramble_repeated": ("BM_ScrambleRepeated", "1000 scrambles of 10^4 cases"),
    "stacked_dot_plot": ("BM_StackedDotPlotDraw", "stacked dot plot of 10^5 cases drawn"),
    "table_sort_numeric": ("bench_vl_table:BM_SortByNumericAttribute", "case table sort 10^6 x 10 by a number"),
    "table_sort_text": ("bench_platform_qt:BM_SortByTextAttribute", "case table sort 10^6 x 10 by a text, collated"),
    "summary_first_1e5": ("bench_vl_summary:BM_SummaryTableFirstComputation/100000",
                          "summary table 10 x 20, 5 measures, 10^5"),
    "summary_first_1e6": ("bench_vl_summary:BM_SummaryTableFirstComputation/1000000",
                          "summary table 10 x 20, 5 measures, 10^6"),
    # What a user waits for.
    "import_csv": ("bench_modules_import:BM_ImportCsvTextFile/1000000", "import the 10^6 x 5 CSV (command)"),
    "import_tab": ("bench_modules_import:BM_ImportTabTextFile/1000000", "import the 10^6 x 5 tab file (command)"),
    "import_csv_pinned": ("bench_modules_import:BM_ImportCsvTextFile/1000000", "the CSV import, one core",
                          "ours-pinned"),
    "import_tab_pinned": ("bench_modules_import:BM_ImportTabTextFile/1000000", "the tab import, one core",
                          "ours-pinned"),
    "import_csv_pinned_1e5": ("bench_modules_import:BM_ImportCsvTextFile/100000", "the CSV import, 10^5, one core",
                              "ours-pinned"),
    "import_tab_pinned_1e5": ("bench_modules_import:BM_ImportTabTextFile/100000", "the tab import, 10^5, one core",
                              "ours-pinned"),
    "import_csv_pinned_1e4": ("bench_modules_import:BM_ImportCsvTextFile/10000", "the CSV import, 10^4, one core",
                              "ours-pinned"),
    "import_tab_pinned_1e4": ("bench_modules_import:BM_ImportTabTextFile/10000", "the tab import, 10^4, one core",
                              "ours-pinned"),
    "drop_csv": ("bench_modules_import:BM_ImportCsvTextFileOntoPage/1000000", "drop the 10^6 x 5 CSV on a page"),
    "drop_csv_pinned": ("bench_modules_import:BM_ImportCsvTextFileOntoPage/1000000", "the CSV's drop, one core",
                        "ours-pinned"),
    "drop_csv_memory": ("bench_modules_import:BM_ImportCsvTextFileOntoPage/1000000",
                        "the drop's peak growth over the file", "ours", "growth_over_file"),
    "page_open": ("bench_modules_import:BM_OpenImportedPageDocument/1000000", "open the dropped CSV's document"),
    "page_window": ("bench_platform_qt:BM_OpenPageDocumentToWindow", "spawn, open it, to its first paint",
                    "ours-spawned", "from_spawn_ms"),
    "dot_plot_change": ("BM_CollectionDotPlotOneChange/100000", "dot plot of 10^5 after one value change"),
    "dot_plot_change_formula": ("BM_CollectionDotPlotOneChangeWithFormula/100000",
                                "the same with a formula over x in the collection"),
    "dot_plot_redraw": ("BM_CollectionDotPlotDraw/100000", "the same dot plot's full redraw"),
    "read_html": ("bench_modules_import:BM_ImportHtmlTableFile/100000", "import a 21 MB web table, 10^5 x 10"),
}

# Rows of the table: (our figure, the peer side, the peer's figure, what the peer does,
# the target). "self" sets ours against another of our figures; a target "<= X" is read as
# a bound on the median ratio, and "cpu <= X" on the median ratio of process CPU.
ROWS = [
    ("formula", "R", "formula", "2*x+sqrt(y)", "<= 1"),
    ("formula", "numpy", "formula", "2*x+np.sqrt(y), warm heap", "<= 1.5"),
    ("formula", "numpy", "formula_inplace", "the same into kept arrays", ""),
    ("formula_random", "R", "formula_random", "2*x+sqrt(y)", "<= 1"),
    ("formula_random", "numpy", "formula_random", "2*x+np.sqrt(y), warm heap", "<= 1.5"),
    ("formula_random", "numpy", "formula_random_inplace", "the same into kept arrays", ""),
    ("minus_mean", "R", "minus_mean", "x-mean(x)", "<= 1"),
    ("minus_mean", "numpy", "minus_mean", "x-x.mean(), warm heap", "<= 1"),
    ("minus_mean", "numpy", "minus_mean_inplace", "np.subtract(x, x.mean(), out)", ""),
    ("minus_mean_random", "R", "minus_mean_random", "x-mean(x)", "<= 1"),
    ("minus_mean_random", "numpy", "minus_mean_random", "x-x.mean(), warm heap", "<= 1"),
    ("minus_mean_random", "numpy", "minus_mean_random_inplace", "np.subtract(x, x.mean(), out)", ""),
    ("collection_median", "R", "collection_median", "median(x)", ""),
    ("collection_median", "numpy", "collection_median", "np.median(x)", ""),
    ("collection_median_random", "R", "collection_median_random", "median(x)", ""),
    ("collection_median_random", "numpy", "collection_median_random", "np.median(x)", ""),
    ("median", "R", "median", "median(x)", ""),
    ("median", "numpy", "median", "np.median(x)", ""),
    ("normal_cumulative", "R", "normal_cumulative", "pnorm(x)", ""),
    ("normal_cumulative", "numpy", "normal_cumulative", "scipy.special.ndtr(x)", "<= 1.5"),
    ("normal_cumulative", "numpy", "normal_cumulative_inplace", "ndtr(x, out)", ""),
    ("normal_cumulative_random", "R", "normal_cumulative_random", "pnorm(x)", ""),
    ("normal_cumulative_random", "numpy", "normal_cumulative_random", "scipy.special.ndtr(x)", "<= 1.5"),
    ("normal_cumulative_random", "numpy", "normal_cumulative_random_inplace", "ndtr(x, out)", ""),
    ("sort", "R", "sort", "order(u)", ""),
    ("sort", "numpy", "sort", "argsort(stable)", ""),
    ("round_trip", "R", "round_trip", "unserialize(serialize(frame, NULL))", ""),
    ("round_trip", "numpy", "round_trip", "np.save + np.load, BytesIO", ""),
    ("document_save", "R", "document_save", "saveRDS(compress=FALSE) + sync", ""),
    ("document_save", "numpy", "document_save", "np.save + fsync", ""),
    ("document_open", "R", "document_open", "readRDS", ""),
    ("document_open", "numpy", "document_open", "np.load", ""),
    ("breakdown", "R", "breakdown", "tapply(u, list(f1,f2), mean)", ""),
    ("breakdown", "numpy", "breakdown", "pandas groupby mean", ""),
    ("regression", "R", "regression", "lm.fit", ""),
    ("regression", "numpy", "regression", "lstsq", ""),
    ("regression_recompute", "R", "regression_recompute", "lm.fit", ""),
    ("lsrl_after_change", "R", "lsrl_after_change", "lm.fit(cbind(1, x), y), from scratch", "<= 1"),
    ("lsrl_after_change", "numpy", "lsrl_after_change", "lstsq + residuals, from scratch", ""),
    ("lsrl_after_change", "R", "lsrl_after_change_same", "sums kept, residuals' range and sum", ""),
    ("lsrl_after_change", "numpy", "lsrl_after_change_same", "sums kept, residuals' range and sum", "<= 1"),
    ("compare_means_recompute", "R", "compare_means_recompute", "1000 x t.test(x, y)", ""),
    ("box_quantile", "numpy", "box_quantile", "np.sort + np.quantile + norm.ppf", ""),
    ("measures_of_sample_mean", "R", "measures_of_sample_mean", "colMeans(matrix(sample(x, 10^6, TRUE), 100))",
     "<= 1"),
    ("measures_of_sample_mean", "numpy", "measures_of_sample_mean", "rng.choice(x, (10^4, 100)).mean(1)", "<= 1.5"),
    ("sample_cases", "R", "sample_cases", "frame[sample.int(10^4, 10^5, TRUE), ]", ""),
    ("scramble_repeated", "R", "scramble_repeated", "1000 x frame$x2 <- sample(frame$x2)", ""),
    ("stacked_dot_plot", "R", "stacked_dot_plot", "stripchart(method = \"stack\") to a PNG", ""),
    ("table_sort_numeric", "numpy", "table_sort_numeric", "pandas sort_values(x1, stable)", ""),
    ("table_sort_text", "numpy", "table_sort_text_order", "factorize, collate distinct, stable argsort", "<= 1"),
    ("table_sort_text", "numpy", "table_sort_text", "pandas sort_values(t, stable), code points", ""),
    ("table_sort_text", "R", "table_sort_text_order", "order(t), collated", ""),
    ("summary_first_1e5", "numpy", "summary_first_1e5", "pandas groupby([r, c]).agg(5 measures)", ""),
    ("summary_first_1e6", "numpy", "summary_first_1e6", "pandas groupby([r, c]).agg(5 measures)", ""),
    ("import_csv", "R", "import_csv", "fread(nThread = ours)", "cpu <= 1.3"),
    ("import_csv", "numpy", "import_csv", "pandas read_csv", ""),
    ("import_csv_pinned", "R-pinned", "import_csv", "fread(nThread = ours), one core", "<= 1"),
    ("import_tab", "R", "import_tab", "fread(sep = tab, nThread = ours)", "cpu <= 1.3"),
    ("import_tab", "numpy", "import_tab", "pandas read_csv(sep=tab)", ""),
    ("import_tab", "self", "import_csv", "tab / CSV", "<= 1"),
    ("import_tab_pinned", "R-pinned", "import_tab", "fread(sep = tab, nThread = ours), one core", "<= 1"),
    ("import_csv_pinned_1e5", "R-pinned", "import_csv_100000", "fread(nThread = ours), one core", "<= 1"),
    ("import_tab_pinned_1e5", "R-pinned", "import_tab_100000", "fread(sep = tab, nThread = ours), one core", "<= 1"),
    ("import_csv_pinned_1e4", "R-pinned", "import_csv_10000", "fread(nThread = ours), one core", "<= 1"),
    ("import_tab_pinned_1e4", "R-pinned", "import_tab_10000", "fread(sep = tab, nThread = ours), one core", "<= 1"),
    ("drop_csv", "self", "import_csv", "drop / import into a collection", ""),
    ("drop_csv_pinned", "self", "import_csv_pinned", "drop / import into a collection, one core", "<= 1.1"),
    ("drop_csv_memory", "self", "", "peak growth / file size", "<= 2"),
    ("page_open", "R", "page_open", "readRDS of the same frame", "<= 1"),
    ("page_window", "R-process", "page_window", "Rscript -e 'readRDS(...)', whole process", "<= 1"),
    ("dot_plot_change", "self", "dot_plot_redraw", "one change / full redraw", "<= 1"),
    ("dot_plot_change_formula", "self", "dot_plot_redraw", "one change / full redraw", "<= 1"),
    ("read_html", "numpy", "read_html", "pandas read_html(flavor=lxml) from a file", "<= 1"),
]

SCALING_ROWS = (10_000, 100_000, 1_000_000, 10_000_000)
# The smaller texts beside the 10^6 rows' (QUARLO_BENCH_CSV_FILE_<rows>, QUARLO_BENCH_TAB_FILE_<rows>).
SMALL_TEXT_ROWS = (10_000, 100_000)
# The parts of a run's name that its options add (Iterations, MeasureProcessCPUTime, ...).
OPTION_PART = re.compile(r"(iterations|repeats|threads|min_time):[0-9.]+|process_time|real_time|manual_time")


def split_bench(bench):
    binary, _, name = bench.rpartition(":")
    return binary or DEFAULT_BINARY, name


def figure_side(figure):
    entry = FIGURES[figure]
    return entry[2] if len(entry) > 2 else "ours"


def figure_counter(figure):
    entry = FIGURES[figure]
    return entry[3] if len(entry) > 3 else None


def run_json(command, env):
    """The benchmark entries of one run of a benchmark program, by run name (aggregates:
    the medians), and the names of those that reported an error."""
    run = subprocess.run(command, capture_output=True, text=True, env=env)
    try:
        entries = json.loads(run.stdout)["benchmarks"]
    except (ValueError, KeyError):
        program = next((Path(c).name for c in command if Path(c).name.startswith("bench_")), command[0])
        return None, [f"{program}: {run.stderr.strip()[-300:] or 'no output'}"]
    by_name, errors = {}, []
    for entry in entries:
        if entry.get("error_occurred"):
            errors.append(f"{entry['run_name']}: {entry.get('error_message', '')}")
            continue
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        # By the run's name without the parts the options add (the median of the
        # repetitions is the run's), and by the benchmark's name alone, for a figure that
        # names no argument.
        name = "/".join(part for part in entry["run_name"].split("/")
                        if not OPTION_PART.fullmatch(part))
        by_name[name] = entry
        by_name.setdefault(name.split("/")[0], entry)
    return by_name, errors


def entry_figures(entry):
    """(wall ms, CPU ms) of a benchmark entry, and its counters."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry["real_time"] * scale, entry["cpu_time"] * scale


def our_side(build, env, side, figures, core, errors):
    """One round of our benchmarks of the side: figure -> (value, CPU ms or None)."""
    wanted = {}
    for figure in figures:
        if figure_side(figure) != side:
            continue
        binary, name = split_bench(FIGURES[figure][0])
        wanted.setdefault(binary, []).append((figure, name))
    # The import program first: it writes the page document the window figure opens.
    order = sorted(wanted, key=lambda b: (b != "bench_modules_import", b))
    results = {}
    for binary in order:
        path = Path(build) / "bench" / binary
        if not path.is_file():
            continue
        names = sorted({name for _, name in wanted[binary]})
        pattern = "|".join(f"^{name}(/|$)" for name in names)
        if side == "ours-spawned":
            # A fresh process each time, timed from just before its spawn: three, the median.
            samples = {}
            for _ in range(3):
                spawn_env = dict(env, QUARLO_BENCH_SPAWNED_NS=str(time.monotonic_ns()))
                by_name, failed = run_json([str(path), f"--benchmark_filter={pattern}",
                                            "--benchmark_format=json"], spawn_env)
                errors.extend(failed)
                for figure, name in wanted[binary]:
                    entry = (by_name or {}).get(name)
                    counter = figure_counter(figure)
                    if entry is not None and counter in entry:
                        samples.setdefault(figure, []).append(entry[counter])
            for figure, values in samples.items():
                results[figure] = (statistics.median(values), None)
            continue
        command = [str(path), f"--benchmark_filter={pattern}", "--benchmark_format=json",
                   "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                   "--benchmark_min_time=0.2"]
        if side == "ours-pinned":
            command = ["taskset", "-c", str(core)] + command
        by_name, failed = run_json(command, env)
        errors.extend(failed)
        for figure, name in wanted[binary]:
            entry = (by_name or {}).get(name)
            if entry is None:
                continue
            wall, cpu = entry_figures(entry)
            counter = figure_counter(figure)
            if counter is not None:
                if counter in entry:
                    results[figure] = (entry[counter], None)
            else:
                results[figure] = (wall, cpu)
    return results


def peer_side(command, env):
    """The lines name<TAB>wall<TAB>cpu a peer script prints: name -> (wall, cpu)."""
    run = subprocess.run(command, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        print(f"   ({Path(command[0]).name} failed: {run.stderr.strip()[-300:]})")
    figures = {}
    for line in run.stdout.splitlines():
        parts = line.split("\t")
        try:
            figures[parts[0]] = (float(parts[1]), float(parts[2]) if len(parts) > 2 else None)
        except (ValueError, IndexError):
            pass
    return figures


def r_process(rds, env):
    """A whole R process that reads the numbers and ends, wall ms: the median of three."""
    times = []
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(["Rscript", "-e", f"invisible(readRDS('{rds}'))"], check=True, capture_output=True, env=env)
        times.append((time.perf_counter() - start) * 1000)
    return {"page_window": (statistics.median(times), None)}


def python_with_numpy():
    """The first python3 on the path (then the system's) that imports numpy, or None."""
    candidates = [Path(d) / "python3" for d in os.environ.get("PATH", "").split(os.pathsep) if d]
    candidates.append(Path("/usr/bin/python3"))
    for python in candidates:
        if python.is_file() and os.access(python, os.X_OK) and subprocess.run(
                [str(python), "-c", "import numpy"], capture_output=True).returncode == 0:
            return str(python)
    return None


def write_case_texts(folder, rows=1_000_000, kinds=(False, True), suffix=""):
    """The texts the import benchmarks read (case_text_bench.cpp's CaseText, line for
    line): tab-separated, and comma-separated with the name quoted; written a block of
    lines at a time."""
    paths = {}
    for comma in kinds:
        sep = "," if comma else "\t"
        quote = '"' if comma else ""
        path = Path(folder) / (("cases" + suffix) + (".csv" if comma else ".txt"))
        with open(path, "w") as stream:
            stream.write(sep.join(["id", "x", "y", "name", "z"]) + "\n")
            for first in range(0, rows, 100_000):
                stream.write("".join(
                    f"{i}{sep}{1000 + (i % 977) / 7:.6f}{sep}{(i % 313) * 0.25:.4f}{sep}"
                    f"{quote}name{i % 100000:05d}{quote}{sep}{(i % 10007) / 3:.3f}\n"
                    for i in range(first, min(rows, first + 100_000))))
        paths[comma] = str(path)
    return paths


def collating_environment(folder):
    """LOCPATH and LC_COLLATE for American English collation, the locale compiled into the
    folder by localedef; the C locale's (code points) where that cannot be done."""
    target = Path(folder) / "locales"
    if shutil.which("localedef"):
        target.mkdir(exist_ok=True)
        made = subprocess.run(["localedef", "-i", "en_US", "-f", "UTF-8", str(target / "en_US.UTF-8")],
                              capture_output=True)
        if made.returncode in (0, 1) and (target / "en_US.UTF-8").is_dir():
            return {"LOCPATH": str(target), "LC_COLLATE": "en_US.UTF-8"}, "en_US.UTF-8"
    return {"LC_COLLATE": "C.UTF-8"}, "C.UTF-8 (code points)"


def our_threads():
    """The threads our import takes: vl_UTextThreads::Count, the processors the system has
    (not those a process is pinned to), at least 1 and at most 8."""
    return max(1, min(8, os.cpu_count() or 1))


def spread_text(values):
    if not values:
        return "       n/a"
    return f"{min(values):5.2f}/{statistics.median(values):5.2f}/{max(values):5.2f}"


def met(target, wall_ratios, cpu_ratios):
    """'met', 'NOT MET' or '' for a target of the form "<= X" or "cpu <= X"."""
    if not target:
        return ""
    words = target.split()
    ratios = cpu_ratios if words[0] == "cpu" else wall_ratios
    if not ratios:
        return ""
    bound = float(words[-1])
    return "met" if statistics.median(ratios) <= bound else "NOT MET"


def print_table(rounds, ours, theirs, wanted_figures):
    """ours: round -> figure -> (value, cpu); theirs: round -> side -> figure -> (wall, cpu)."""
    print(f"== peers: {len(rounds)} rounds in rotating order; each side's median per round; ratio = ours / "
          "theirs, min/median/max over the rounds; ms")
    print(f"{'figure':50} {'ours':>9} {'cpu':>8}  {'against':16} {'theirs':>9} {'cpu':>8} "
          f"{'ratio min/med/max':>17} {'cpu ratio':>9}  target: what the peer does")
    for figure, side, other, what, target in ROWS:
        if figure not in wanted_figures:
            continue
        mine = [ours[r].get(figure) for r in rounds]
        if side == "self":
            peer = [ours[r].get(other) for r in rounds] if other else [(1.0, None) for _ in rounds]
        else:
            peer = [theirs[r].get(side, {}).get(other) for r in rounds]
        pairs = [(a, b) for a, b in zip(mine, peer) if a is not None and b is not None and b[0]]
        mine_values = [a[0] for a in mine if a is not None]
        if not mine_values:
            continue
        wall_ratios = [a[0] / b[0] for a, b in pairs]
        cpu_ratios = [a[1] / b[1] for a, b in pairs if a[1] and b[1]]
        mine_cpu = [a[1] for a in mine if a is not None and a[1] is not None]
        peer_values = [b[0] for _, b in pairs]
        peer_cpu = [b[1] for _, b in pairs if b[1] is not None]
        counter = figure_counter(figure)
        mine_text = f"{statistics.median(mine_values):9.3f}" if counter else f"{statistics.median(mine_values):9.2f}"
        against = side if side != "self" else (other or "")
        print(f"{FIGURES[figure][1]:50} {mine_text} "
              f"{(f'{statistics.median(mine_cpu):8.2f}' if mine_cpu else '        ')}  {against:16} "
              f"{(f'{statistics.median(peer_values):9.2f}' if peer_values and other else '         ')} "
              f"{(f'{statistics.median(peer_cpu):8.2f}' if peer_cpu else '        ')} "
              f"{spread_text(wall_ratios):>17} "
              f"{(f'{statistics.median(cpu_ratios):9.2f}' if cpu_ratios else '         ')}  "
              f"{(target + ' ' + met(target, wall_ratios, cpu_ratios)).strip() + ': ' if target else ''}{what}")


def run_scaling(build, folder, env, threads, core, errors):
    """The import and drop of the CSV from 10^4 to 10^7 rows, ours beside fread."""
    program = Path(build) / "bench" / "bench_modules_import"
    if not program.is_file():
        print("== scaling: no bench_modules_import")
        return
    print(f"== scaling: the CSV import into a collection and its drop on a page, {threads} threads; "
          "the median of 3 runs (1 at 10^7); ms, MB")
    print(f"{'rows':>9} {'what':10} {'wall':>9} {'cpu':>9} {'ns/row':>8} {'peak MB':>8} {'/file':>6}  "
          f"{'fread wall':>10} {'cpu':>9} {'load':>5}")
    for rows in SCALING_ROWS:
        texts = write_case_texts(folder, rows, kinds=(True,), suffix=f"_{rows}")
        scaled = dict(env, QUARLO_BENCH_CSV_FILE=texts[True], QUARLO_BENCH_SCALING="1")
        repetitions = 1 if rows >= 10_000_000 else 3
        load = os.getloadavg()[0]
        by_name, failed = run_json(
            [str(program), f"--benchmark_filter=^BM_ImportCsvTextFile(OntoPage)?/{rows}(/|$)",
             "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
             "--benchmark_report_aggregates_only=true"], scaled)
        # A size the import refuses is a row of the table, not a failed check.
        refusals = {f.split("/")[0]: f.partition(": ")[2] for f in failed if "can be imported" in f}
        errors.extend(f for f in failed if "can be imported" not in f)
        fread = None
        if shutil.which("Rscript"):
            fread = peer_side(["Rscript", "-e",
                               f"t <- sapply(1:{repetitions}, function(i) system.time(data.table::fread("
                               f"'{texts[True]}', nThread = {threads})));"
                               "cat(sprintf('fread\\t%.3f\\t%.3f\\n', median(t['elapsed', ]) * 1000, "
                               "median(t['user.self', ] + t['sys.self', ]) * 1000))"], env).get("fread")
        for name, label in (("BM_ImportCsvTextFile", "import"), ("BM_ImportCsvTextFileOntoPage", "drop")):
            entry = (by_name or {}).get(f"{name}/{rows}")
            if entry is None:
                print(f"{rows:9d} {label:10} {'n/a':>9}  {refusals.get(name, '')}")
                continue
            wall, cpu = entry_figures(entry)
            fread_text = f"{fread[0]:10.1f} {fread[1]:9.1f}" if fread and label == "import" else f"{'':10} {'':9}"
            print(f"{rows:9d} {label:10} {wall:9.1f} {cpu:9.1f} {wall * 1e6 / rows:8.0f} "
                  f"{entry.get('peak_growth_MB', float('nan')):8.1f} {entry.get('growth_over_file', float('nan')):6.2f}  "
                  f"{fread_text} {load:5.1f}")
        os.remove(texts[True])


def main():
    args = sys.argv[1:]
    rounds_wanted, core, scaling, only = 5, (os.cpu_count() or 1) - 1, False, None
    if "--rounds" in args:
        at = args.index("--rounds")
        rounds_wanted = max(5, int(args[at + 1]))
        del args[at:at + 2]
    if "--core" in args:
        at = args.index("--core")
        core = int(args[at + 1])
        del args[at:at + 2]
    if "--only" in args:
        at = args.index("--only")
        only = set(args[at + 1].split(","))
        del args[at:at + 2]
    if "--scaling" in args:
        scaling = True
        args.remove("--scaling")
    if len(args) != 1:
        sys.exit(__doc__)
    build = args[0]
    figures = [f for f in FIGURES if only is None or f in only]
    # A figure set against another of ours needs that one too.
    for figure, side, other, _, _ in ROWS:
        if figure in figures and side == "self" and other and other not in figures:
            figures.append(other)
    python = python_with_numpy()
    has_r = shutil.which("Rscript") is not None
    has_taskset = shutil.which("taskset") is not None
    threads = our_threads()
    errors = []
    with tempfile.TemporaryDirectory(prefix="quarlo-peers-") as folder:
        texts = write_case_texts(folder)
        # The smaller texts of the one-core rows, the same files on both sides.
        small = {}
        for rows in SMALL_TEXT_ROWS:
            for comma, path in write_case_texts(folder, rows, suffix=f"_{rows}").items():
                small[f"QUARLO_BENCH_{'CSV' if comma else 'TAB'}_FILE_{rows}"] = path
        collate, collation = collating_environment(folder)
        env = dict(os.environ, **small, QUARLO_BENCH_TAB_FILE=texts[False], QUARLO_BENCH_CSV_FILE=texts[True],
                   QUARLO_BENCH_PAGE_DOCUMENT=str(Path(folder) / "page.qro"),
                   QUARLO_BENCH_RDS_FILE=str(Path(folder) / "cases.rds"), QUARLO_BENCH_THREADS=str(threads),
                   **collate)
        # The processor-type override some machines set for older OpenBLAS builds slows a
        # current numpy: its run goes without it.
        numpy_env = {k: v for k, v in env.items() if k not in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE")}
        print(f"== peers: {threads} import threads on both sides; one-core rows on core {core}; "
              f"texts collated in {collation}")
        peer_figures = {other for figure, side, other, _, _ in ROWS if figure in figures and side != "self"}
        only_peers = ",".join(sorted(peer_figures))
        pinned_peers = ",".join(sorted({other for figure, side, other, _, _ in ROWS
                                        if figure in figures and side == "R-pinned"}))
        sides = ["ours", "ours-pinned", "ours-spawned"]
        if has_r:
            sides += ["R", "R-pinned", "R-process"]
        if python:
            sides.append("numpy")
        if not has_taskset:
            sides = [s for s in sides if not s.endswith("-pinned")]
        ours, theirs, loads = {}, {}, {}
        # The import program's run writes the page document the window figure opens, and
        # R's writes the .rds its process reads: one unmeasured pass of each first.
        our_side(build, env, "ours", [f for f in ("page_open",) if f in FIGURES], core, [])
        if has_r:
            peer_side(["Rscript", str(HERE / "peers.R")], dict(env, QUARLO_BENCH_ONLY="page_open",
                                                                QUARLO_BENCH_RUNS="1"))
        for k in range(rounds_wanted):
            order = sides[k % len(sides):] + sides[:k % len(sides)]
            loads[k] = os.getloadavg()[0]
            print(f"== round {k + 1} of {rounds_wanted}, load {loads[k]:.1f}: {', '.join(order)}", flush=True)
            ours[k], theirs[k] = {}, {}
            for side in order:
                if side.startswith("ours"):
                    ours[k].update(our_side(build, env, side, figures, core, errors))
                elif side == "R":
                    theirs[k]["R"] = peer_side(["Rscript", str(HERE / "peers.R")],
                                               dict(env, QUARLO_BENCH_ONLY=only_peers))
                elif side == "R-pinned":
                    if pinned_peers:
                        theirs[k]["R-pinned"] = peer_side(["taskset", "-c", str(core), "Rscript",
                                                           str(HERE / "peers.R")],
                                                          dict(env, QUARLO_BENCH_ONLY=pinned_peers))
                elif side == "R-process":
                    if "page_window" in figures and Path(env["QUARLO_BENCH_RDS_FILE"]).is_file():
                        theirs[k]["R-process"] = r_process(env["QUARLO_BENCH_RDS_FILE"], env)
                elif side == "numpy":
                    theirs[k]["numpy"] = peer_side([python, str(HERE / "peers.py"), "--only", only_peers],
                                                   numpy_env)
            print(f"   load after the round {os.getloadavg()[0]:.1f}")
        rounds = list(range(rounds_wanted))
        print("== load (1-minute average) before each round: " +
              ", ".join(f"{loads[r]:.1f}" for r in rounds) + f" on {os.cpu_count()} processors")
        print_table(rounds, ours, theirs, set(figures))
        if scaling:
            run_scaling(build, folder, env, threads, core, errors)
    if errors:
        print("== checks failed:")
        for error in sorted(set(errors)):
            print(f"   {error}")
        sys.exit(1)


if __name__ == "__main__":
    main()
