"""Runs our figures beside the peer tools' (peers.R through Rscript, peers.py through a
Python with numpy) in one run and prints both with their ratio. A peer that is not
installed is skipped; CI needs none of them. Usage: compare.py BUILD_DIR"""
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Figure name -> (our benchmark, what it measures, the peers' expression per tool[, the
# peers' figure it is set against, when not the one of its own name]).
FIGURES = {
    "formula": ("BM_CollectionAttributeFormula", "2*x + sqrt(y), 10^6 cases",
                {"R": "2*x+sqrt(y)", "numpy": "2*x+np.sqrt(y)"}),
    "minus_mean": ("BM_CollectionAttributeMinusMean", "x - mean(x), 10^6 cases",
                   {"R": "x-mean(x)", "numpy": "x-x.mean()"}),
    "median": ("BM_MedianOfColumn", "median of 10^6 values", {"R": "median(x)", "numpy": "np.median(x)"}),
    "median_formula": ("BM_CollectionMedian", "median(x) as a formula, 10^6 cases",
                       {"R": "median(x)", "numpy": "np.median(x)"}, "median"),
    "normal_cumulative": ("BM_NormalCumulative", "normal cumulative of 10^6 values",
                          {"R": "pnorm(x)", "numpy": "scipy.stats.norm.cdf(x)"}),
    "normal_cumulative_formula": ("BM_CollectionNormalCumulative", "normalCumulative(x/500) as a formula",
                                  {"R": "pnorm(x)", "numpy": "scipy.stats.norm.cdf(x)"}, "normal_cumulative"),
    "sort": ("BM_SortCollection", "sort 10^6 cases by a number", {"R": "order(u)", "numpy": "argsort(stable)"}),
    "round_trip": ("BM_CollectionRoundTrip", "write + read 10^6 x 10 numbers",
                   {"R": "saveRDS(compress=FALSE)+readRDS"}),
    "document_save": ("BM_SaveDocument", "save a document of 10^6 x 10 numbers",
                      {"R": "saveRDS(compress=FALSE)"}),
    "document_open": ("BM_OpenDocument", "open a document of 10^6 x 10 numbers", {"R": "readRDS"}),
    "breakdown": ("BM_BreakdownMeanRecount", "20 x 20 breakdown of a mean",
                  {"R": "tapply(u, list(f1,f2), mean)", "numpy": "pandas groupby mean"}),
    "regression": ("BM_MultivariateFit10", "regression 10^5 x 10", {"R": "lm.fit", "numpy": "lstsq"}),
    "regression_recompute": ("BM_MultipleRegressionRecompute", "regression model 10^5 x 10 after one change",
                             {"R": "lm.fit"}),
    "compare_means_recompute": ("BM_CompareMeansRecompute", "Compare Means 10^4, 1000 one-value changes",
                                {"R": "1000 x t.test(x, y)"}),
    "box_quantile": ("BM_BoxAndNormalQuantilePlots", "box and normal quantile plots of 10^6 values",
                     {"numpy": "np.sort + np.quantile + scipy.stats.norm.ppf"}),
    "measures_of_sample_mean": ("BM_MeasuresOfSampleMean", "10^4 means of samples of 100 from 10^4 cases",
                                {"R": "replicate(10^4, mean(sample(x, 100, TRUE)))"}),
    "sample_cases": ("BM_SampleCasesWithReplacement", "10^5 cases drawn from 10^4 x 5",
                     {"R": "frame[sample.int(10^4, 10^5, TRUE), ]"}),
    "scramble_repeated": ("BM_ScrambleRepeated", "1000 scrambles of 10^4 cases",
                          {"R": "for (k in 1:1000) frame$x2 <- sample(frame$x2)"}),
    "stacked_dot_plot": ("BM_StackedDotPlotDraw", "stacked dot plot of 10^5 cases in 10 cells drawn",
                         {"R": "stripchart(x ~ g, method = \"stack\") to a PNG device"}),
    "table_sort_numeric": ("bench_vl_table:BM_SortByNumericAttribute", "case table sort 10^6 x 10 by a number",
                           {"numpy": "pandas sort_values(x1, stable)"}),
    "table_sort_text": ("bench_vl_table:BM_SortByTextAttribute", "case table sort 10^6 x 10 by a text",
                        {"numpy": "pandas sort_values(t, stable)"}),
    "summary_first_1e5": ("bench_vl_summary:BM_SummaryTableFirstComputation/100000",
                          "summary table 10 x 20, 5 measures, 10^5",
                          {"numpy": "pandas groupby([r, c]).agg(5 measures)"}),
    "summary_first_1e6": ("bench_vl_summary:BM_SummaryTableFirstComputation/1000000",
                          "summary table 10 x 20, 5 measures, 10^6",
                          {"numpy": "pandas groupby([r, c]).agg(5 measures)"}),
    "read_csv": ("bench_modules_import:BM_ImportTabTextFile", "import 10^6 x 5 tab file into a collection",
                 {"numpy": "pandas read_csv(sep=tab) from a file"}),
    "read_csv_parse": ("bench_modules_import:BM_ImportTabText", "parse 10^6 x 5 tab text (45 MB)",
                       {"numpy": "pandas read_csv(sep=tab) from a file"}, "read_csv"),
    "read_html": ("bench_modules_import:BM_ImportHtmlTableFile", "import a 21 MB web table, 10^5 x 10",
                  {"numpy": "pandas read_html(flavor=lxml) from a file"}),
}

# Our benchmark programs; a figure names its program as "program:benchmark" unless it is
# in the first. A benchmark with an argument ("BM_X/1000") is that run only.
DEFAULT_BINARY = "bench_vl"


def split_bench(bench):
    binary, _, name = bench.rpartition(":")
    return binary or DEFAULT_BINARY, name


def our_figures(build):
    """Median real time in ms of each of our benchmarks, from three repetitions, by run name
    ("BM_X/1000") and by benchmark name (its last run). A program that is not built is
    left out."""
    wanted = {}
    for entry in FIGURES.values():
        binary, name = split_bench(entry[0])
        wanted.setdefault(binary, []).append(name.split("/")[0])
    figures = {}
    for binary, names in wanted.items():
        path = Path(build) / "bench" / binary
        if not path.is_file():
            print(f"   ({binary} is not built)")
            continue
        pattern = "|".join(f"^{name}(/|$)" for name in sorted(set(names)))
        out = subprocess.run([str(path), f"--benchmark_filter={pattern}", "--benchmark_repetitions=3",
                              "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                             check=True, capture_output=True, text=True).stdout
        for run in json.loads(out)["benchmarks"]:
            if run.get("aggregate_name") != "median":
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
            ms = run["real_time"] * scale
            figures[(binary, run["run_name"])] = ms
            figures[(binary, run["run_name"].split("/")[0])] = ms
    return figures


def peer_figures(command):
    """The lines name<TAB>ms a peer script prints; empty when it fails."""
    try:
        out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"   ({command[0]} failed: {error})")
        return {}
    figures = {}
    for line in out.splitlines():
        name, _, ms = line.partition("\t")
        figures[name] = float(ms)
    return figures


def python_with_numpy():
    """The first python3 on the path (then the system's) that imports numpy, or None."""
    candidates = [Path(d) / "python3" for d in os.environ.get("PATH", "").split(os.pathsep) if d]
    candidates.append(Path("/usr/bin/python3"))
    for python in candidates:
        if python.is_file() and os.access(python, os.X_OK) and subprocess.run(
                [str(python), "-c", "import numpy"], capture_output=True).returncode == 0:
            return str(python)
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    peers = {}
    if shutil.which("Rscript"):
        peers["R"] = peer_figures(["Rscript", str(HERE / "peers.R")])
    python = python_with_numpy()
    if python:
        peers["numpy"] = peer_figures([python, str(HERE / "peers.py")])
    if not peers:
        print("== peers: neither R nor numpy is installed; no ratios")
        return
    ours = our_figures(sys.argv[1])
    print("== peers: our median ms beside each tool's, ratio = ours / theirs")
    print(f"{'figure':40} {'ours':>9}  {'tool':6} {'theirs':>9} {'ratio':>7}  expression")
    for name, (bench, what, expressions, *against) in FIGURES.items():
        mine = ours.get(split_bench(bench))
        for tool, figures in peers.items():
            theirs = figures.get(against[0] if against else name)
            if theirs is None or tool not in expressions:
                continue
            ratio = f"{mine / theirs:7.2f}" if mine is not None and theirs > 0 else "    n/a"
            mine_text = f"{mine:9.2f}" if mine is not None else "      n/a"
            print(f"{what:40} {mine_text}  {tool:6} {theirs:9.2f} {ratio}  {expressions[tool]}")


if __name__ == "__main__":
    main()
