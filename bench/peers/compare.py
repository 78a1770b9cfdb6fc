"""Times our benchmarks beside the peer tools' (peers.R through Rscript, peers.py through a
Python with numpy) on the same data and prints one table of ratios, ours / theirs.

Each round runs our benchmarks once, then each peer script once, then the whole R
processes of the window figure, so that a drift of the machine's speed falls on both sides
alike; a figure is the median of its rounds (at least 3). The text files the imports read
are written here once and named to both sides (QUARLO_BENCH_TAB_FILE, QUARLO_BENCH_CSV_FILE),
and our page document is kept for the window benchmark (QUARLO_BENCH_PAGE_DOCUMENT); R
keeps the same numbers as an uncompressed .rds (QUARLO_BENCH_RDS_FILE) for its readRDS and
its whole process. A peer that is not installed is skipped; CI needs none of them.

Usage: compare.py BUILD_DIR [--rounds N]"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Figure name -> (our benchmark as "program:benchmark[/arg]" (bench_vl when no program is
# named), what it measures, the peers' expression per tool, and what the target is). A
# peer's figure of the same name is set against ours; "self:FIGURE" in place of a tool sets
# ours against our own FIGURE.
FIGURES = {
    # Kernels.
    "formula": ("BM_CollectionAttributeFormula", "2*x + sqrt(y), 10^6 cases",
                {"R": "2*x+sqrt(y)", "numpy": "2*x+np.sqrt(y)"}, "<= R, <= 1.5 numpy"),
    "minus_mean": ("BM_CollectionAttributeMinusMean", "x - mean(x), 10^6 cases",
                   {"R": "x-mean(x)", "numpy": "x-x.mean()"}, "<= R, <= 1.5 numpy"),
    "median": ("BM_MedianOfColumn", "median of 10^6 N(170, 10) values",
               {"R": "median(x)", "numpy": "np.median(x)"}, ""),
    "normal_cumulative": ("BM_NormalCumulative", "normal cumulative of 10^6 values over [-6, 6]",
                          {"R": "pnorm(x)", "numpy": "scipy.special.ndtr(x)"}, "<= 1.5 ndtr"),
    "sort": ("BM_SortCollection", "sort 10^6 cases by a number, fresh random order",
             {"R": "order(u)", "numpy": "argsort(stable)"}, ""),
    "round_trip": ("BM_CollectionRoundTrip", "write + read 10^6 x 10 numbers in memory",
                   {"R": "unserialize(serialize(frame, NULL))", "numpy": "np.save + np.load, BytesIO"}, ""),
    "document_save": ("BM_SaveDocument", "save 10^6 x 10 numbers, flushed to disk",
                      {"R": "saveRDS(compress=FALSE) + sync", "numpy": "np.save + fsync"}, ""),
    "document_open": ("BM_OpenDocument", "open a document of 10^6 x 10 numbers",
                      {"R": "readRDS", "numpy": "np.load"}, ""),
    "breakdown": ("BM_BreakdownMeanRecount", "20 x 20 breakdown of a mean",
                  {"R": "tapply(u, list(f1,f2), mean)", "numpy": "pandas groupby mean"}, ""),
    "regression": ("BM_MultivariateFit10", "regression 10^5 x 10", {"R": "lm.fit", "numpy": "lstsq"}, ""),
    "regression_recompute": ("BM_MultipleRegressionRecompute", "regression 10^5 x 10 after one change",
                             {"R": "lm.fit"}, ""),
    "lsrl_after_change": ("BM_ScatterWithResidualsAfterValueChange",
                          "least-squares line + residuals after one change, 10^5",
                          {"R": "lm.fit(cbind(1, x), y) + residuals", "numpy": "lstsq + residuals"}, "<= lm.fit"),
    "compare_means_recompute": ("BM_CompareMeansRecompute", "Compare Means 10^4, 1000 one-value changes",
                                {"R": "1000 x t.test(x, y)"}, ""),
    "box_quantile": ("BM_BoxAndNormalQuantilePlots", "box and normal quantile plots of 10^6 values",
                     {"numpy": "np.sort + np.quantile + scipy.stats.norm.ppf"}, ""),
    "measures_of_sample_mean": ("BM_MeasuresOfSampleMean", "10^4 means of samples of 100 from 10^4",
                                {"R": "colMeans(matrix(sample(x, 100*10^4, TRUE), 100))",
                                 "numpy": "rng.choice(x, (10^4, 100)).mean(1)"}, "<= R, <= 1.5 numpy"),
    "sample_cases": ("BM_SampleCasesWithReplacement", "10^5 cases drawn from 10^4 x 5",
                     {"R": "frame[sample.int(10^4, 10^5, TRUE), ]"}, ""),
    "scramble_repeated": ("BM_ScrambleRepeated", "1000 scrambles of 10^4 cases",
                          {"R": "for (k in 1:1000) frame$x2 <- sample(frame$x2)"}, ""),
    "stacked_dot_plot": ("BM_StackedDotPlotDraw", "stacked dot plot of 10^5 cases drawn",
                         {"R": "stripchart(x ~ g, method = \"stack\") to a PNG device"}, ""),
    "table_sort_numeric": ("bench_vl_table:BM_SortByNumericAttribute", "case table sort 10^6 x 10 by a number",
                           {"numpy": "pandas sort_values(x1, stable)"}, ""),
    "table_sort_text": ("bench_platform_qt:BM_SortByTextAttribute", "case table sort 10^6 x 10 by a text, collated",
                        {"numpy": "pandas sort_values(t, stable)"}, "<= pandas"),
    "summary_first_1e5": ("bench_vl_summary:BM_SummaryTableFirstComputation/100000",
                          "summary table 10 x 20, 5 measures, 10^5",
                          {"numpy": "pandas groupby([r, c]).agg(5 measures)"}, ""),
    "summary_first_1e6": ("bench_vl_summary:BM_SummaryTableFirstComputation/1000000",
                          "summary table 10 x 20, 5 measures, 10^6",
                          {"numpy": "pandas groupby([r, c]).agg(5 measures)"}, ""),
    # What a user waits for.
    "import_csv": ("bench_modules_import:BM_ImportCsvTextFile", "import the 10^6 x 5 CSV (command)",
                   {"R": "fread(nThread = 1)", "numpy": "pandas read_csv"}, "<= fread"),
    "import_tab": ("bench_modules_import:BM_ImportTabTextFile", "import the 10^6 x 5 tab file (command)",
                   {"R": "fread(sep = tab, nThread = 1)", "numpy": "pandas read_csv(sep=tab)",
                    "self:import_csv": "tab / CSV"}, "<= CSV"),
    "drop_csv": ("bench_modules_import:BM_ImportCsvTextFileOntoPage", "drop the 10^6 x 5 CSV on a page",
                 {}, "< 1 s, peak < 2x file"),
    "page_open": ("bench_modules_import:BM_OpenImportedPageDocument", "open the dropped CSV's page document",
                  {"R": "readRDS of the same frame"}, "<= readRDS"),
    "page_window": ("bench_platform_qt:BM_OpenPageDocumentToWindow", "start, open it, to the painted window",
                    {"R-process": "Rscript -e 'readRDS(...)', whole process"}, "<= R process"),
    "dot_plot_change": ("BM_CollectionDotPlotOneChange", "dot plot of 10^5 after one value change",
                        {"self:dot_plot_redraw": "one change / full redraw"}, "<= redraw"),
    "dot_plot_change_formula": ("BM_CollectionDotPlotOneChangeWithFormula",
                                "the same with a formula over x in the collection",
                                {"self:dot_plot_redraw": "one change / full redraw"}, "<= redraw"),
    "dot_plot_redraw": ("BM_CollectionDotPlotDraw", "the same dot plot's full redraw", {}, ""),
    "read_html": ("bench_modules_import:BM_ImportHtmlTableFile", "import a 21 MB web table, 10^5 x 10",
                  {"numpy": "pandas read_html(flavor=lxml) from a file"}, "<= pandas"),
}

DEFAULT_BINARY = "bench_vl"
# Benchmark counters worth a column of their own (the drop's memory).
COUNTERS = ("growth_over_file",)


def split_bench(bench):
    binary, _, name = bench.rpartition(":")
    return binary or DEFAULT_BINARY, name


def our_round(build, env):
    """One run of each of our benchmarks: figure name -> ms, and counters by figure. The
    import program runs first, since it writes the page document the window figure opens."""
    wanted = {}
    for figure, entry in FIGURES.items():
        binary, name = split_bench(entry[0])
        wanted.setdefault(binary, []).append((figure, name))
    order = sorted(wanted, key=lambda b: (b != "bench_modules_import", b == "bench_platform_qt", b))
    times, counters = {}, {}
    for binary in order:
        path = Path(build) / "bench" / binary
        if not path.is_file():
            continue
        names = sorted({name.split("/")[0] for _, name in wanted[binary]})
        pattern = "|".join(f"^{name}(/|$)" for name in names)
        run = subprocess.run([str(path), f"--benchmark_filter={pattern}", "--benchmark_format=json"],
                             capture_output=True, text=True, env=env)
        try:
            runs = json.loads(run.stdout)["benchmarks"]
        except (ValueError, KeyError):
            print(f"   ({binary} failed: {run.stderr.strip()[-300:]})")
            continue
        by_name = {}
        for entry in runs:
            if entry.get("error_occurred"):
                continue
            by_name[entry["run_name"]] = entry
            by_name.setdefault(entry["run_name"].split("/")[0], entry)
        for figure, name in wanted[binary]:
            entry = by_name.get(name)
            if entry is None:
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
            times[figure] = entry["real_time"] * scale
            counters[figure] = {c: entry[c] for c in COUNTERS if c in entry}
    return times, counters


def peer_round(command, env):
    """The lines name<TAB>ms a peer script prints; empty when it fails."""
    run = subprocess.run(command, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        print(f"   ({Path(command[0]).name} failed: {run.stderr.strip()[-300:]})")
    figures = {}
    for line in run.stdout.splitlines():
        name, _, ms = line.partition("\t")
        try:
            figures[name] = float(ms)
        except ValueError:
            pass
    return figures


def r_process_ms(rds):
    """A whole R process that reads the numbers and ends, wall ms."""
    start = time.perf_counter()
    subprocess.run(["Rscript", "-e", f"invisible(readRDS('{rds}'))"], check=True, capture_output=True)
    return (time.perf_counter() - start) * 1000


def python_with_numpy():
    """The first python3 on the path (then the system's) that imports numpy, or None."""
    candidates = [Path(d) / "python3" for d in os.environ.get("PATH", "").split(os.pathsep) if d]
    candidates.append(Path("/usr/bin/python3"))
    for python in candidates:
        if python.is_file() and os.access(python, os.X_OK) and subprocess.run(
                [str(python), "-c", "import numpy"], capture_output=True).returncode == 0:
            return str(python)
    return None


def write_case_texts(folder, rows=1_000_000):
    """The two texts the import benchmarks read (case_text_bench.cpp's CaseText, line for
    line): tab-separated, and comma-separated with the name quoted."""
    paths = {}
    for comma, name in ((False, "cases.txt"), (True, "cases.csv")):
        sep = "," if comma else "\t"
        quote = '"' if comma else ""
        lines = [sep.join(["id", "x", "y", "name", "z"])]
        lines += [f"{i}{sep}{1000 + (i % 977) / 7:.6f}{sep}{(i % 313) * 0.25:.4f}{sep}"
                  f"{quote}name{i % 100000:05d}{quote}{sep}{(i % 10007) / 3:.3f}" for i in range(rows)]
        path = Path(folder) / name
        path.write_text("\n".join(lines) + "\n")
        paths[comma] = str(path)
    return paths


def ratio_text(mine, theirs):
    return f"{mine / theirs:7.2f}" if mine is not None and theirs else "    n/a"


def main():
    args = sys.argv[1:]
    rounds = 3
    if "--rounds" in args:
        at = args.index("--rounds")
        rounds = max(3, int(args[at + 1]))
        del args[at:at + 2]
    if len(args) != 1:
        sys.exit(__doc__)
    build = args[0]
    commands = {}
    if shutil.which("Rscript"):
        commands["R"] = ["Rscript", str(HERE / "peers.R")]
    python = python_with_numpy()
    if python:
        commands["numpy"] = [python, str(HERE / "peers.py")]
    if not commands:
        print("== peers: neither R nor numpy is installed; no ratios")
        return
    with tempfile.TemporaryDirectory(prefix="quarlo-peers-") as folder:
        texts = write_case_texts(folder)
        env = dict(os.environ, QUARLO_BENCH_TAB_FILE=texts[False], QUARLO_BENCH_CSV_FILE=texts[True],
                   QUARLO_BENCH_PAGE_DOCUMENT=str(Path(folder) / "page.qro"),
                   QUARLO_BENCH_RDS_FILE=str(Path(folder) / "cases.rds"))
        ours, theirs, counters = {}, {}, {}
        for k in range(rounds):
            print(f"== round {k + 1} of {rounds}", flush=True)
            times, extra = our_round(build, env)
            for figure, ms in times.items():
                ours.setdefault(figure, []).append(ms)
                for name, value in extra.get(figure, {}).items():
                    counters.setdefault(figure, {}).setdefault(name, []).append(value)
            for tool, command in commands.items():
                # The processor-type override some machines set for older OpenBLAS builds
                # slows a current numpy: its run goes without it.
                peer_env = env if tool != "numpy" else {
                    k: v for k, v in env.items() if k not in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE")}
                for figure, ms in peer_round(command, peer_env).items():
                    theirs.setdefault(tool, {}).setdefault(figure, []).append(ms)
            if "R" in commands and Path(env["QUARLO_BENCH_RDS_FILE"]).is_file():
                theirs.setdefault("R-process", {}).setdefault("page_window", []).append(
                    r_process_ms(env["QUARLO_BENCH_RDS_FILE"]))
    median = {figure: statistics.median(values) for figure, values in ours.items()}
    print(f"== peers: medians of {rounds} interleaved rounds, ms; ratio = ours / theirs")
    print(f"{'figure':52} {'ours':>9}  {'against':16} {'theirs':>9} {'ratio':>7}  target")
    for figure, (bench, what, expressions, target) in FIGURES.items():
        mine = median.get(figure)
        mine_text = f"{mine:9.1f}" if mine is not None else "      n/a"
        note = ""
        for name, values in counters.get(figure, {}).items():
            note = f"  ({name} {statistics.median(values):.2f})"
        rows = 0
        for tool, expression in expressions.items():
            if tool.startswith("self:"):
                other = median.get(tool[5:])
                if other is not None:
                    print(f"{what:52} {mine_text}  {tool[5:]:16} {other:9.1f} {ratio_text(mine, other)}  "
                          f"{target}: {expression}")
                    rows += 1
                continue
            values = theirs.get(tool, {}).get(figure)
            if not values:
                continue
            other = statistics.median(values)
            print(f"{what:52} {mine_text}  {tool:16} {other:9.1f} {ratio_text(mine, other)}  "
                  f"{target + ': ' if target else ''}{expression}")
            rows += 1
        if rows == 0 and mine is not None:
            print(f"{what:52} {mine_text}  {'':16} {'':>9} {'':>7}  {target}{note}")
        elif note:
            print(f"{'':52} {'':>9}  {note.strip()}")


if __name__ == "__main__":
    main()
