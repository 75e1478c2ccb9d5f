#!/usr/bin/env python3
"""Start-up to the first painted window, the windows' runs interleaved so that a change of the
machine's load touches them alike: the medians of wall and CPU time (user + system) of each
child process of the start-up benchmark, and each window's ratio to the bare Qt dialog.

usage: benchmarks/startup_medians.py BUILD/quillane_bench [RUNS]
"""
import os, statistics, subprocess, sys, tempfile, time

bench = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
windows = ["bare", "login", "main"]
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
with tempfile.TemporaryDirectory() as data:
    # The main window counts the logged-in workstations: it needs a database.
    createdb = os.path.join(os.path.dirname(bench), "quillane-createdb")
    subprocess.run([createdb, data], check=True, stdout=subprocess.DEVNULL)
    env.update(QUILLANE_DATA_DIR=data, QUILLANE_DB_PASSWORD="")
    wall = {w: [] for w in windows}
    cpu = {w: [] for w in windows}
    for i in range(runs + 1):
        for w in windows:
            start = time.perf_counter()
            child = subprocess.Popen([bench, "--startup-child=" + w], env=env)
            _, status, usage = os.wait4(child.pid, 0)
            elapsed = time.perf_counter() - start
            if status != 0:
                sys.exit(f"the {w} child failed")
            if i > 0:  # the first round warms the caches
                wall[w].append(elapsed * 1000)
                cpu[w].append((usage.ru_utime + usage.ru_stime) * 1000)
for w in windows:
    mw, mc = statistics.median(wall[w]), statistics.median(cpu[w])
    print(f"{w:6} wall {mw:7.1f} ms ({mw / statistics.median(wall['bare']):.2f}x)"
          f"  cpu {mc:7.1f} ms ({mc / statistics.median(cpu['bare']):.2f}x)")
