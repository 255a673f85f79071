#!/usr/bin/env bash
# Builds the release game and every benchmark of bench/, runs them, prints
# one table of figures (each beside its reference measured in the same run,
# and its goal) and writes build/release/bench-results.json: a list of
# {"figure", "value", "unit", "reference", "goal"}.
#   scripts/bench.sh            everything
#   scripts/bench.sh --no-desktop   skip the figures that need a GL context
#   scripts/bench.sh --no-web       skip the web page's figures
# The desktop figures use the X display when there is one, else SDL's
# offscreen driver (Mesa llvmpipe without a GPU). The window's figures are
# taken with llvmpipe on two threads (what a two-core machine has) and on
# all of them; where the open-source kart racer supertuxkart is installed
# (a separate benchmark step: apt-get install supertuxkart), its own timed
# run at the same window size is measured beside ours as a reference. The
# web page's figures (bench/web_page_bench.js) need emscripten, Chromium and
# node.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=1
web=1
for arg in "$@"; do
  [[ $arg == "--no-desktop" ]] && desktop=0
  [[ $arg == "--no-web" ]] && web=0
done
build=build/release
out="$build/bench-out"
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

scripts/install-deps.sh >/dev/null
cmake --preset release -DBAYLINE_BENCH=ON >/dev/null
targets=(bayline)
for src in bench/*.cpp; do targets+=("$(basename "${src%.cpp}")"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >/dev/null
mkdir -p "$out"
[[ -z "${DISPLAY:-}" ]] && export SDL_VIDEODRIVER=offscreen

run() {  # NAME [ARGS...]: one benchmark program, its JSON kept
  local name=$1; shift
  [[ -f "bench/$name.cpp" ]] || { echo "bench: no bench/$name.cpp here, skipped" >&2; return 0; }
  echo "bench: $name" >&2
  "$build/bench/$name" --benchmark_format=json --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json "$@" >/dev/null 2>"$out/$name.log" \
    || { tail -n 20 "$out/$name.log" >&2; echo "bench: $name failed" >&2; exit 1; }
}
run gameplay_bench
run physics_bench
run core_bench
run loader_bench
run autopilot_bench
# Two llvmpipe threads, as the window's goals are set for.
((desktop)) && LP_NUM_THREADS=2 run render_bench

# The game's own benchmark mode on the shipped replay, headless and (where
# GL works) in a window.
echo "bench: bayline --benchmark" >&2
"$build/bayline" --headless --benchmark --benchmark-csv "$out/replay-headless.csv" >"$out/replay-headless.txt"
if ((desktop)); then
  for size in 1280x720 1920x1080; do
    for threads in 2 all; do
      name="replay-window-$size-$threads"
      ( [[ $threads == all ]] && unset LP_NUM_THREADS || export LP_NUM_THREADS=$threads
        "$build/bayline" --benchmark --window "$size" --benchmark-csv "$out/$name.csv" >"$out/$name.txt" 2>"$out/$name.log" ) \
        || echo "bench: the windowed replay at $size on $threads threads failed (see $out/$name.log)" >&2
    done
  done
  # The reference: supertuxkart's own timed run (its profile mode drives a
  # race for a fixed time and prints the frame rate), 1280x720, two threads.
  # It needs an X display (SDL's offscreen driver will not do): a virtual one
  # when there is none. Its home stays in bench-out, so the textures it
  # caches on a first run are there for the next; a run that does not end
  # within STK_SECONDS (default 600) is stopped (the timeout is its own
  # parent, so the game itself goes, not only the display's wrapper) and
  # gives no reference row.
  stk=$(command -v supertuxkart || ls /usr/games/supertuxkart 2>/dev/null || true)
  if [[ -n "$stk" ]]; then
    echo "bench: supertuxkart reference" >&2
    home="$out/stk-home"
    mkdir -p "$home"
    x=()
    [[ -z "${DISPLAY:-}" ]] && x=(xvfb-run -a -s "-screen 0 1280x720x24")
    ( unset SDL_VIDEODRIVER
      HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        LP_NUM_THREADS=2 "${x[@]}" timeout -k 10 "${STK_SECONDS:-600}" "$stk" --screensize=1280x720 --windowed \
        --no-start-screen --track=lighthouse --numkarts=4 --profile-time=30 --log=2 >"$out/stk.log" 2>&1 ) \
      || echo "bench: supertuxkart's run did not end with a frame rate (see $out/stk.log)" >&2
  fi
fi

# The web page as a phone meets it: the bytes of a first and a repeat visit,
# and a level's frame rate beside a trivial WebGL2 page (SwiftShader).
rm -f "$out/web_page.json"
if ((web)) && command -v em++ >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; then
  echo "bench: web page" >&2
  if BAYLINE_JOBS=${BAYLINE_JOBS:-$jobs} scripts/build-web.sh >"$out/web-build.log" 2>&1; then
    node --experimental-websocket bench/web_page_bench.js build/web "$out/web_page.json" 2>"$out/web_page.log" \
      || { tail -n 5 "$out/web_page.log" >&2; echo "bench: the web page benchmark failed" >&2; }
  else
    echo "bench: the web build failed (see $out/web-build.log)" >&2
  fi
fi

python3 - "$out" "$build/bench-results.json" <<'PY'
import json, os, sys

out, results_path = sys.argv[1], sys.argv[2]

def bench(program, name):
    path = os.path.join(out, program + ".json")
    if not os.path.exists(path):
        return None
    # `name` is a benchmark's name, with its arguments when it has any
    # ("BM_EngineOverBullet/props:1").
    runs = [b for b in json.load(open(path))["benchmarks"]
            if (b["name"] == name or b["name"].startswith(name + "/")) and not b.get("error_occurred")]
    # Repeated benchmarks: their median; others: their one run.
    medians = [b for b in runs if b.get("aggregate_name") == "median"]
    return (medians or runs or [None])[0]

def mode(file):
    path = os.path.join(out, file)
    if not os.path.exists(path):
        return None
    values = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 2:
            try:
                values[parts[0]] = float(parts[1].rstrip("%"))
            except ValueError:
                pass
    return values or None

rows = []
def figure(name, value, unit, reference, goal, met):
    rows.append({"figure": name, "value": value, "unit": unit, "reference": reference, "goal": goal,
                 "_met": met})

def ms(b):  # real time of one iteration, in ms
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

f60 = bench("gameplay_bench", "BM_GameplayFrame60")
if f60:
    real = 1e6 / 60
    figure("headless gameplay frame at 60 fps vs real time", f60["frame_us"], "us", real,
           "reference/value >= 2000", real / f60["frame_us"] >= 2000)
    figure("headless gameplay frame: time outside Bullet's steps (%.2f steps a frame)" % f60["steps_per_frame"],
           f60["outside_bullet_us"], "us", f60["frame_us"], "value <= 1.5 (reference: the whole frame)",
           f60["outside_bullet_us"] <= 1.5)
    figure("heap allocations per steady-state gameplay frame", f60["allocs_per_frame"], "allocations", None,
           "0", f60["allocs_per_frame"] == 0)
for props, what in ((0, "level-sized physics step (a car, 200 boxes, 20 triggers) through the engine vs Bullet alone, same work"),
                    (1, "the same with 4,000 more static props in 40 blocks")):
    p = bench("physics_bench", "BM_EngineOverBullet/props:%d" % props)
    if not p:
        continue
    figure(what, p["engine_ns_per_step"] / 1e3, "us", p["bullet_ns_per_step"] / 1e3, "value/reference <= 1.10",
           p["ratio"] <= 1.10)
    if props == 0:
        figure("heap allocations per physics step in our layer", p["our_allocs_per_step"], "allocations", None, "0",
               p["our_allocs_per_step"] == 0)
w = bench("physics_bench", "BM_WheelRays")
if w:
    figure("wheel ray, exact per shape vs Bullet's convex-cast ray test (%.0f%% agree to 0.1 mm)"
           % (100 * w["agreeing_share"]), w["exact_ns_per_ray"], "ns", w["gjk_ns_per_ray"], "informative", None)
c = bench("core_bench", "BM_EmptyFrame")
if c and "allocs_per_frame" in c:
    figure("heap allocations per empty engine frame", c["allocs_per_frame"], "allocations", None, "0",
           c["allocs_per_frame"] == 0)
l = bench("loader_bench", "BM_LoadScene")
if l:
    load = ms(l)
    figure("load the largest scene vs nlohmann-json parsing every file it reads", load, "ms",
           load / l["x_parse_all"], "value/reference <= 3", l["x_parse_all"] <= 3)
a = bench("autopilot_bench", "BM_AutopilotAllLevels")
if a:
    figure("autopilot pass over all levels: wall time (%d of %d levels won)" % (a["won"], a["levels"]),
           a["wall_s"], "s", a["game_s"], "reference is game seconds played", None)
    figure("autopilot pass over all levels: peak resident memory", a["peak_rss_mb"], "MiB", None, "< 150",
           a["peak_rss_mb"] < 150)
h = bench("autopilot_bench", "BM_HundredSceneLoads")
if h:
    figure("resident memory after 100 scene loads vs after 10", h["rss_100_mb"], "MiB", h["rss_10_mb"],
           "growth <= 2%", h["growth_pct"] <= 2)
mf = bench("autopilot_bench", "BM_MillionFrames")
if mf:
    figure("peak resident memory over %.0f headless frames (%d autopilot levels, %d won) after the second pass over "
           "every level vs during it (the first fills the caches)" % (mf["frames"], mf["levels"], mf["won"]),
           mf["rss_later_mb"], "MiB", mf["rss_warm_mb"], "growth <= 2%", mf["growth_pct"] <= 2)
    figure("peak heap in use over the same frames, after the second pass vs during it", mf["heap_later_mb"], "MiB",
           mf["heap_warm_mb"], "informative", None)
ls = bench("render_bench", "BM_LevelSubmit")
ref = bench("render_bench", "BM_ReferenceBoxes")
every = bench("render_bench", "BM_EveryLevel")
m = mode("replay-headless.txt")
if m:
    what = "--benchmark replay headless (%d frames)" % m["frames"]
    figure(what + ": mean frame", m["mean_ms"], "ms", None, "<= 16.7 (60 fps)", m["mean_ms"] <= 16.7)
    figure(what + ": 99th percentile frame", m["p99_ms"], "ms", None, "informative", None)
    figure(what + ": peak resident memory", m["peak_memory_mb"], "MiB", None, "< 150", m["peak_memory_mb"] < 150)

def stk_fps():
    path = os.path.join(out, "stk.log")
    if not os.path.exists(path):
        return None
    import re
    found = re.findall(r"[Aa]verage [Ff][Pp][Ss][^0-9]*([0-9.]+)", open(path, errors="replace").read())
    return float(found[-1]) if found else None

reference_ms = 1000.0 / ref["fps"] if ref and ref.get("fps") else None
goals = {("1280x720", "2"): (16.7, 20.0), ("1280x720", "all"): (8.0, None), ("1920x1080", "2"): (33.0, None),
         ("1920x1080", "all"): (None, None)}
for size in ("1280x720", "1920x1080"):
    for threads in ("2", "all"):
        m = mode("replay-window-%s-%s.txt" % (size, threads))
        if not m:
            continue
        median_goal, p99_goal = goals[(size, threads)]
        what = "--benchmark replay window %s, llvmpipe %s threads (%d frames)" % (size, threads, m["frames"])
        # The bare reference is drawn at 1280x720 on two threads, in the same run.
        same = size == "1280x720" and threads == "2"
        figure(what + ": median frame", m["median_ms"], "ms", reference_ms if same else None,
               "<= %g" % median_goal if median_goal else "informative",
               m["median_ms"] <= median_goal if median_goal else None)
        figure(what + ": 99th percentile frame", m["p99_ms"], "ms", None, "<= %g" % p99_goal if p99_goal else "informative",
               m["p99_ms"] <= p99_goal if p99_goal else None)
        if same:
            figure(what + ": median frame rate (reference: supertuxkart's own timed run, same size and threads)",
                   1000.0 / m["median_ms"], "fps", stk_fps(), "reference row", None)
            figure(what + ": share of frames over 16.7 ms", m["over_16.7ms"], "%", None, "informative", None)
            figure(what + ": peak resident memory", m["peak_memory_mb"], "MiB", None, "< 150", m["peak_memory_mb"] < 150)
            if "draw_calls_max" in m:
                figure(what + ": most draw calls in a frame", m["draw_calls_max"], "calls", None, "<= 150",
                       m["draw_calls_max"] <= 150)
if ls:
    figure("renderer: CPU time to work out a gameplay frame (batches, order, instances, shadow work)", ls["build_us"],
           "us", None, "< 1000", ls["build_us"] < 1000)
    figure("renderer: CPU time to work out and submit the 3D pass (the GL driver's vertex work included)",
           ls["build_us"] + ls["submit_us"], "us", None, "informative", None)
    figure("renderer: vertices drawn in a gameplay frame", ls["vertices"], "vertices", None, "informative", None)
    if ls.get("allocs_per_frame", -1) >= 0:
        figure("heap allocations of a drawn gameplay frame (the GL driver's and the UI's text included)",
               ls["allocs_per_frame"], "allocations", None, "informative", None)
    if ls.get("scene_allocs_per_frame", -1) >= 0:
        figure("heap allocations of the 3D pass alone (the GL driver's included)",
               ls["scene_allocs_per_frame"], "allocations", None, "informative", None)
if every:
    figure("most draw calls in a frame over every level (%d levels)" % every["levels"], every["draw_calls_max"],
           "calls", None, "<= 150", every["draw_calls_max"] <= 150)
    figure("most vertices in a frame over every level", every["vertices_max"], "vertices", None, "informative", None)

web_path = os.path.join(out, "web_page.json")
w = json.load(open(web_path)) if os.path.exists(web_path) else None
if w:
    figure("web page first visit, empty caches: bytes sent vs the files' own size", w["firstVisitBytes"], "bytes",
           w["rawBytes"], "informative", None)
    figure("web page repeat visit: bytes sent", w["repeatVisitBytes"], "bytes", None, "informative", None)
    figure("web level at 390x844 scale 3 (SwiftShader) vs trivial WebGL2 page, same triangles", w["levelFps"], "fps",
           w["referenceFps"], "value/reference >= 0.7", w["levelFps"] / w["referenceFps"] >= 0.7)
    pixels = w["canvasWidth"] * w["canvasHeight"]
    figure("web canvas at 390x844 scale 3: drawn pixels (%dx%d)" % (w["canvasWidth"], w["canvasHeight"]), pixels,
           "pixels", 390 * 844 * 9, "<= 2.5 million, scale <= 2", pixels <= 2.5e6 and w["canvasWidth"] <= 780)

def num(v):
    if v is None:
        return "-"
    return "%.4g" % v if abs(v) < 1e5 else "%.0f" % v

print("| figure | value | unit | reference | goal | met |")
print("| --- | ---: | --- | ---: | --- | --- |")
for row in rows:
    met = {True: "yes", False: "NO", None: ""}[row["_met"]]
    print("| %s | %s | %s | %s | %s | %s |" % (row["figure"], num(row["value"]), row["unit"],
                                               num(row["reference"]), row["goal"], met))
json.dump([{k: v for k, v in row.items() if not k.startswith("_")} for row in rows], open(results_path, "w"),
          indent=1)
print("\nwritten: " + results_path)
PY
