#!/bin/bash
# measure-desktop.sh APP_CMD NAME  -> prints ONE line of key=value figures for a desktop app.
#
# APP_CMD is split like a shell would (no shell is kept in between, so the
# exec'd PID is the app's PID); leading VAR=value words become environment:
#   measure-desktop.sh "QT_QPA_PLATFORM=xcb VELMORA_DATA_DIR=/tmp/v build/Velmora/velmora" velmora
#   measure-desktop.sh "QT_QUICK_BACKEND=software build/Velmora/velmora" velmora-sw
#
# What it does, per run (RUNS, default 5):
#   * a private Xvfb (one per invocation; or reuse PEERS_DISPLAY=:N)
#   * a fresh private session bus per run: dbus-run-session, started with the
#     same chroot prefix as the app when APP_CMD starts with "chroot DIR"
#     (override: PEERS_BUS_PREFIX), so D-Bus activation finds the app's own
#     service files
#   * t0 just before fork+exec; event-driven wait (X SubstructureNotify on the
#     root window, no polling) for the first MapNotify of a non-override-redirect
#     top-level whose _NET_WM_PID is the app or one of our descendants
#     -> start_* ; then GetImage polling (10 ms) of that window until it is no
#     longer one flat colour -> paint_* (first non-blank frame)
#   * at t0+MEM_AT (5 s): RSS/PSS/USS from /proc/PID/smaps_rollup
#   * in the last IDLE_RUNS runs (default 3): utime+stime and voluntary
#     context switches (summed over ALL threads) from MEM_AT to MEM_AT+IDLE
#     (default 60 s), then smaps_rollup again; every other process the run
#     started (D-Bus-activated daemons such as dconf-service,
#     at-spi) is measured over the same window and reported in others=
#   * last run: grabs the window 3 times 1.05 s apart -> repaint_1s=yes means
#     the content changes every second (seconds shown, or an animation), and
#     saves a PNG screenshot to $PEERS_OUT/NAME.png
# Every process is started by this script (it is a child subreaper, so
# daemons that double-fork stay in its tree) and killed by PID at the end.
#
# Env knobs: RUNS=5 IDLE_RUNS=3 IDLE=60 MEM_AT=5 TIMEOUT=30 SETTLE=1
#   PEERS_OUT=/tmp/peers-out (JSON + logs + PNG; never the bench folder)
#   PEERS_DISPLAY=:N  PEERS_BUS_PREFIX="chroot DIR"  PEERS_SCREEN=1920x1080x24
#   PEERS_PASS_ENV="VAR1 VAR2" (extra caller variables passed to the app)
#   PEERS_KEEP_HOME=1 (one HOME for all runs of this invocation: default;
#   set 0 for a fresh HOME per run)
#   PEERS_STATE_DIR=/tmp/DIR (HOME + XDG_RUNTIME_DIR kept across invocations;
#   default: a fresh temp dir per invocation, removed at the end)
#   PEERS_DROP_CACHES=1 (sync + drop the page cache before run 1, so
#   start_first is a disk-cold start; machine-wide, so opt-in)
# CPU: cpu_pct = utime+stime delta (/proc/PID/stat, 1/HZ resolution),
#   cpu_ns_pct = sum of per-thread on-CPU ns (/proc/PID/task/*/schedstat);
#   ctx_s = voluntary switches/s summed over all threads (the status file of
#   /proc/PID alone counts only the main thread: that is ctx_main_s).
# Needs: xvfb dbus(-run-session) python3-xlib (Debian), /usr/bin/python3.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 'APP_CMD' NAME" >&2; exit 2
fi
for b in Xvfb dbus-run-session; do
    command -v "$b" >/dev/null || { echo "missing $b (apt-get install -y xvfb dbus)" >&2; exit 2; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "missing python3-xlib (apt-get install -y python3-xlib)" >&2; exit 2; }
exec /usr/bin/python3 - "$@" <<'PYEOF'
import ctypes, json, os, select, shlex, signal, statistics as st, struct, subprocess, sys, tempfile, time, zlib

APP_CMD, NAME = sys.argv[1], sys.argv[2]
E = os.environ
RUNS = int(E.get("RUNS", 5)); IDLE_RUNS = min(int(E.get("IDLE_RUNS", 3)), RUNS)
IDLE = float(E.get("IDLE", 60)); MEM_AT = float(E.get("MEM_AT", 5))
TIMEOUT = float(E.get("TIMEOUT", 30)); SETTLE = float(E.get("SETTLE", 1))
OUT = E.get("PEERS_OUT", "/tmp/peers-out"); os.makedirs(OUT, exist_ok=True)
SCREEN = E.get("PEERS_SCREEN", "1920x1080x24")
HZ = os.sysconf("SC_CLK_TCK"); PAGE = os.sysconf("SC_PAGE_SIZE")
ME = os.getpid()
def log(*a):
    print(f"[measure {NAME}]", *a, file=sys.stderr, flush=True)

# child subreaper: orphans of everything we start re-parent to us
PR_SET_CHILD_SUBREAPER = 36
ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

# ---- APP_CMD parsing: leading VAR=val words -> env ---------------------------
argv = shlex.split(APP_CMD); app_env = {}
while argv and "=" in argv[0] and not argv[0].startswith("=") and argv[0].split("=", 1)[0].isidentifier():
    k, v = argv.pop(0).split("=", 1); app_env[k] = v
if not argv:
    sys.exit("empty APP_CMD")
if "PEERS_BUS_PREFIX" in E:
    bus_prefix = shlex.split(E["PEERS_BUS_PREFIX"])
elif argv[0] in ("chroot", "/usr/sbin/chroot") and len(argv) > 2:
    bus_prefix = argv[:2]
else:
    bus_prefix = []

# ---- /proc helpers -----------------------------------------------------------
def read(path):
    try:
        with open(path) as f: return f.read()
    except OSError: return None

def stat_of(pid):
    s = read(f"/proc/{pid}/stat")
    if not s: return None
    comm = s[s.index("(") + 1:s.rindex(")")]
    f = s[s.rindex(")") + 2:].split()
    return {"comm": comm, "state": f[0], "ppid": int(f[1]), "ticks": int(f[11]) + int(f[12])}

def children_map():
    m = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            s = stat_of(int(d))
            if s: m.setdefault(s["ppid"], []).append(int(d))
    return m

def descendants(root, m=None):
    m = m or children_map(); out, todo = [], [root]
    while todo:
        for c in m.get(todo.pop(), []):
            out.append(c); todo.append(c)
    return out

def mem_of(pid):
    s = read(f"/proc/{pid}/smaps_rollup")
    if not s: return None
    kv = {}
    for line in s.splitlines()[1:]:
        p = line.split()
        if len(p) >= 2 and p[0].endswith(":"): kv[p[0][:-1]] = int(p[1])
    mb = lambda k: round(kv.get(k, 0) / 1024, 1)
    return {"rss": mb("Rss"), "pss": mb("Pss"), "pss_anon": mb("Pss_Anon"), "pss_file": mb("Pss_File"),
            "uss": round((kv.get("Private_Clean", 0) + kv.get("Private_Dirty", 0)) / 1024, 1)}

def tasks_of(pid):
    """{tid: (comm, voluntary, nonvoluntary, on-cpu ns from schedstat)} over all threads"""
    out = {}
    try: tids = os.listdir(f"/proc/{pid}/task")
    except OSError: return out
    for t in tids:
        s = read(f"/proc/{pid}/task/{t}/status")
        if not s: continue
        kv = dict(l.split(":\t", 1) for l in s.splitlines() if ":\t" in l)
        ss = read(f"/proc/{pid}/task/{t}/schedstat")
        try: out[int(t)] = (kv["Name"].strip(), int(kv["voluntary_ctxt_switches"]), int(kv["nonvoluntary_ctxt_switches"]),
                            int(ss.split()[0]) if ss else 0)
        except (KeyError, ValueError): pass
    return out

def sample(pid):
    s = stat_of(pid)
    if not s: return None
    return {"t": time.monotonic(), "ticks": s["ticks"], "tasks": tasks_of(pid), "comm": s["comm"]}

def rates(a, b, main):
    if not a or not b: return None
    dt = b["t"] - a["t"]
    z = ("", 0, 0, 0)
    d = lambda k: sum(b["tasks"][tid][k] - a["tasks"].get(tid, z)[k] for tid in b["tasks"])
    vol, nvol, ns = d(1), d(2), d(3)
    per = sorted(((round((v - a["tasks"].get(tid, z)[1]) / dt, 2), nm) for tid, (nm, v, _, _) in b["tasks"].items()),
                 reverse=True)
    mv = (b["tasks"].get(main, z)[1] - a["tasks"].get(main, z)[1]) / dt
    return {"cpu_pct": round((b["ticks"] - a["ticks"]) / HZ / dt * 100, 3), "cpu_ns_pct": round(ns / 1e9 / dt * 100, 4),
            "ctx_s": round(vol / dt, 2),
            "nvctx_s": round(nvol / dt, 2), "ctx_main_s": round(mv, 2), "threads": len(b["tasks"]),
            "top_threads": [f"{nm}:{r}" for r, nm in per[:3] if r > 0], "seconds": round(dt, 2)}

def gl_of(pid):
    maps = read(f"/proc/{pid}/maps") or ""
    if "libvulkan_lvp" in maps: return "lavapipe-vulkan"
    if "libgallium" in maps or "swrast_dri" in maps or "libLLVM" in maps: return "llvmpipe"
    if "_dri.so" in maps: return "dri"
    if "libGLX_mesa" in maps or "libEGL_mesa" in maps: return "gl-libs-only"
    return "none"

def kill_pids(pids, grace=3.0):
    pids = [p for p in pids if p not in (ME,)]
    for p in pids:
        try: os.kill(p, signal.SIGTERM)
        except ProcessLookupError: pass
    end = time.monotonic() + grace
    while time.monotonic() < end:
        reap()
        alive = [p for p in pids if (stat_of(p) or {"state": "Z"})["state"] != "Z"]
        if not alive: return
        time.sleep(0.05)
    for p in pids:
        try: os.kill(p, signal.SIGKILL)
        except ProcessLookupError: pass
    time.sleep(0.1); reap()

def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError: return
        if pid == 0: return

# ---- X server ----------------------------------------------------------------
xvfb = None
if E.get("PEERS_DISPLAY"):
    display = E["PEERS_DISPLAY"]
else:
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset", "-br"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=open(f"{OUT}/{NAME}.xvfb.log", "w"))
    os.close(w); buf = b""
    while not buf.endswith(b"\n"):
        ready, _, _ = select.select([r], [], [], 10)
        chunk = os.read(r, 16) if ready else b""
        if not chunk: sys.exit("Xvfb did not start")
        buf += chunk
    os.close(r); display = ":" + buf.decode().strip()
from Xlib import X, Xatom, display as xdisplay, error as xerror
dpy = xdisplay.Display(display)
root = dpy.screen().root
SW, SH = dpy.screen().width_in_pixels, dpy.screen().height_in_pixels
root.change_attributes(event_mask=X.SubstructureNotifyMask); dpy.sync()
A_PID = dpy.intern_atom("_NET_WM_PID")

def win_pid(win):
    try:
        p = win.get_full_property(A_PID, Xatom.CARDINAL)
        return int(p.value[0]) if p and len(p.value) else None
    except xerror.XError: return None

def grab(win):
    """raw pixels of the window's on-screen area (clipped to the screen)"""
    try:
        g = win.get_geometry()
        x, y = max(g.x, 0), max(g.y, 0)
        w, h = min(g.width, SW - x), min(g.height, SH - y)
        if w <= 0 or h <= 0: return None, 0, 0
        return root.get_image(x, y, w, h, X.ZPixmap, 0x00ffffff).data, w, h
    except xerror.XError: return None, 0, 0

def blank(data):
    if not data: return True
    n = len(data) // 4
    return data == data[:4] * n

def write_png(path, data, w, h):  # data: BGRX rows
    rows = bytearray()
    for y in range(h):
        row = data[y * w * 4:(y + 1) * w * 4]
        rgb = bytearray(w * 3); rgb[0::3] = row[2::4]; rgb[1::3] = row[1::4]; rgb[2::3] = row[0::4]
        rows += b"\x00" + rgb
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))

def drain():
    while dpy.pending_events(): dpy.next_event()

def toplevels_mapped():
    out = []
    for c in root.query_tree().children:
        try:
            a = c.get_attributes()
            if a.map_state == X.IsViewable and not a.override_redirect: out.append(c)
        except xerror.XError: pass
    return out

# ---- state dirs (never in the bench folder) ------------------------------------
if E.get("PEERS_STATE_DIR"):   # kept across invocations (HOME stays warm); must be under /tmp for chroots
    base = E["PEERS_STATE_DIR"]; os.makedirs(base, mode=0o700, exist_ok=True); keep_base = True
else:
    base = tempfile.mkdtemp(prefix=f"peers-{NAME}-", dir="/tmp"); keep_base = False
os.chmod(base, 0o700)
def fresh_home(i):
    h = f"{base}/home" if E.get("PEERS_KEEP_HOME", "1") == "1" else f"{base}/home{i}"
    rt = f"{base}/run"
    for d in (h, rt): os.makedirs(d, mode=0o700, exist_ok=True)
    return h, rt

def base_env(home, rt):
    env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "HOME": home,
           "XDG_RUNTIME_DIR": rt, "DISPLAY": display, "LANG": E.get("PEERS_LANG", "C.UTF-8"),
           "XDG_SESSION_TYPE": "x11", "USER": "root", "LOGNAME": "root", "SHELL": "/bin/sh"}
    for k in E.get("PEERS_PASS_ENV", "").split():
        if k in E: env[k] = E[k]
    return env

# ---- one run -------------------------------------------------------------------
def one_run(i, idle, last):
    home, rt = fresh_home(i)
    env = base_env(home, rt)
    holder = subprocess.Popen(bus_prefix + ["dbus-run-session", "--", "sh", "-c",
                              'echo "$DBUS_SESSION_BUS_ADDRESS"; exec sleep 100000'],
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=open(f"{OUT}/{NAME}.bus{i}.log", "w"), start_new_session=True)
    addr = holder.stdout.readline().decode().strip()
    if not addr: raise RuntimeError("no session bus")
    env["DBUS_SESSION_BUS_ADDRESS"] = addr
    env.update(app_env)
    infra = set([holder.pid] + descendants(holder.pid))   # dbus-run-session, dbus-daemon, sh/sleep
    drain()
    applog = open(f"{OUT}/{NAME}.run{i}.log", "w")
    t0 = time.monotonic()
    app = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=applog, stderr=applog, start_new_session=True)
    rec = {"run": i, "pid": app.pid}
    win = wpid = None; t_map = None; first_any = None; pending = []; painted = {}
    while win is None and time.monotonic() - t0 < TIMEOUT:
        if not dpy.pending_events():
            select.select([dpy.fileno()], [], [], 0.02)
        while dpy.pending_events():
            ev = dpy.next_event()
            if ev.type == X.MapNotify and not ev.override:
                pending.append((time.monotonic(), ev.window))
        for (tm, w) in list(pending):
            if w.id not in painted and not blank(grab(w)[0]):
                painted[w.id] = time.monotonic()   # frame may arrive before the PID check resolves
            p = win_pid(w)
            if first_any is None: first_any = (tm, w)
            if p is not None and (p == app.pid or p in descendants(ME)):
                win, wpid, t_map = w, p, tm; break
            if p is None and time.monotonic() - tm > 0.5:
                if xvfb:   # private display: any managed top-level is ours (no _NET_WM_PID set)
                    win, wpid, t_map = w, app.pid, tm; rec["pid_match"] = False; break
                pending.remove((tm, w))
            elif p is not None:
                pending.remove((tm, w))   # someone else's window on a shared display
        # the launcher may exit (hand-over via D-Bus); we keep waiting for a window of our tree
    if win is None and first_any and xvfb:
        win, t_map = first_any[1], first_any[0]; wpid = win_pid(win) or app.pid; rec["pid_match"] = False
    if win is None:
        rec["error"] = "no window within timeout"
    else:
        rec["start_s"] = round(t_map - t0, 3)
        t_paint = painted.get(win.id)
        while t_paint is None and time.monotonic() - t0 < TIMEOUT:
            data, w, h = grab(win)
            if not blank(data):
                t_paint = time.monotonic(); break
            time.sleep(0.01)
        rec["paint_s"] = round(t_paint - t0, 3) if t_paint else None
        g = win.get_geometry(); rec["win"] = f"{g.width}x{g.height}"
        rec["wm_pid"] = wpid
    pid = wpid or app.pid
    rec["comm"] = (stat_of(pid) or {}).get("comm")
    # memory at MEM_AT
    time.sleep(max(0, t0 + MEM_AT - time.monotonic()))
    rec["mem5"] = mem_of(pid)
    rec["gl"] = gl_of(pid)
    if idle:
        others = [p for p in descendants(ME) if p not in infra and p != pid and p != (xvfb.pid if xvfb else -1)
                  and p not in descendants(pid)]
        a = sample(pid); oa = {p: sample(p) for p in others}; oa_t = a["t"] if a else time.monotonic()
        time.sleep(max(0, t0 + MEM_AT + IDLE - time.monotonic()))
        b = sample(pid); ob = {p: sample(p) for p in others}
        rec["idle"] = rates(a, b, pid)
        rec["mem65"] = mem_of(pid)
        # processes that appeared during the window are measured from their start
        rec["others"] = []
        for p in set(others) | set(x for x in descendants(ME) if x not in infra and x != pid and x not in others
                                   and x != (xvfb.pid if xvfb else -1)):
            s = stat_of(p)
            if not s or s["state"] == "Z": continue
            r = rates(oa.get(p) or {"t": oa_t, "ticks": 0, "tasks": {}}, ob.get(p) or sample(p), p)
            m = mem_of(p)
            rec["others"].append({"comm": s["comm"], "pid": p, "rss": m and m["rss"], "pss": m and m["pss"],
                                  "cpu_pct": r and r["cpu_pct"], "cpu_ns_pct": r and r["cpu_ns_pct"],
                                  "ctx_s": r and r["ctx_s"], "threads": r and r["threads"],
                                  "new": p not in oa})
        rec["infra"] = [(stat_of(p) or {}).get("comm") for p in infra]
    if last and win is not None:
        shots = []
        for k in range(3):
            data, w, h = grab(win); shots.append(data)
            if k == 0 and data:
                write_png(f"{OUT}/{NAME}.png", data, w, h)
            time.sleep(1.05)
        rec["repaint_1s"] = "yes" if len(set(shots)) > 1 else "no"
    # teardown: app tree, then bus (by PID), then anything left that we started
    kill_pids([pid, app.pid] + descendants(app.pid))
    kids = children_map().get(holder.pid, [])
    sleepers = [k for k in kids if (stat_of(k) or {}).get("comm") == "sleep"]
    kill_pids(sleepers or [holder.pid])
    try: holder.wait(3)
    except subprocess.TimeoutExpired: kill_pids([holder.pid])
    time.sleep(0.2); reap()
    xv = xvfb.pid if xvfb else -1
    left = [p for p in descendants(ME) if p != xv and p not in descendants(xv)
            and (stat_of(p) or {"state": "Z"})["state"] != "Z"]
    if left:
        rec["leftovers"] = [(stat_of(p) or {}).get("comm") for p in left]
        kill_pids(left)
    applog.close()
    # wait until no top-level of ours is still mapped
    end = time.monotonic() + 3
    while toplevels_mapped() and time.monotonic() < end: time.sleep(0.05)
    drain()
    return rec

def med(xs):
    xs = [x for x in xs if x is not None]
    return round(st.median(xs), 3) if xs else None

results = []
load1 = os.getloadavg()[0]; cold = "no"
try:
    for i in range(1, RUNS + 1):
        idle = i > RUNS - IDLE_RUNS
        if i == 1 and E.get("PEERS_DROP_CACHES") == "1":
            os.sync()
            try:
                with open("/proc/sys/vm/drop_caches", "w") as f: f.write("3\n")
                cold = "dropped"
            except OSError as e: cold = f"drop-failed:{e.errno}"
            time.sleep(1)
        rec = one_run(i, idle, i == RUNS)
        log(f"run {i}: start={rec.get('start_s')} paint={rec.get('paint_s')} "
            f"rss5={(rec.get('mem5') or {}).get('rss')} idle={rec.get('idle') and rec['idle']['cpu_pct']}% "
            f"{rec.get('error', '')}")
        results.append(rec)
        time.sleep(SETTLE)
finally:
    if xvfb:
        kill_pids([xvfb.pid])
    if not keep_base:
        subprocess.run(["rm", "-rf", base])

ok = [r for r in results if "start_s" in r]
idl = [r for r in results if r.get("idle")]
starts = [r["start_s"] for r in ok]
def m5(k): return med([(r.get("mem5") or {}).get(k) for r in results])
def m65(k): return med([(r.get("mem65") or {}).get(k) for r in idl])
def mi(k): return med([r["idle"][k] for r in idl])
# others aggregated by comm (median over idle runs; missing = not running that run)
oth = {}
for r in idl:
    for o in r.get("others", []):
        oth.setdefault(o["comm"], []).append(o)
others = []
for c, lst in sorted(oth.items()):
    others.append(f"{c}:n={len(lst)}/{len(idl)},rss={med([o['rss'] for o in lst])},pss={med([o['pss'] for o in lst])},"
                  f"cpu={med([o['cpu_pct'] for o in lst])},cpu_ns={med([o['cpu_ns_pct'] for o in lst])},"
                  f"ctx={med([o['ctx_s'] for o in lst])},thr={med([o['threads'] for o in lst])}")
last = results[-1] if results else {}
top = (idl[-1]["idle"]["top_threads"] if idl else [])
summary = {
    "name": NAME, "runs": len(results), "ok": len(ok), "idle_runs": len(idl),
    "start_med": med(starts), "start_min": min(starts) if starts else None, "start_max": max(starts) if starts else None,
    "start_first": results[0].get("start_s") if results else None,
    "paint_med": med([r.get("paint_s") for r in ok]),
    "rss5_mb": m5("rss"), "pss5_mb": m5("pss"), "uss5_mb": m5("uss"),
    "rss65_mb": m65("rss"), "pss65_mb": m65("pss"),
    "cpu_pct": mi("cpu_pct"), "cpu_ns_pct": mi("cpu_ns_pct"),
    "cpu_range": f"{min(r['idle']['cpu_pct'] for r in idl)}-{max(r['idle']['cpu_pct'] for r in idl)}" if idl else None,
    "ctx_s": mi("ctx_s"), "ctx_main_s": mi("ctx_main_s"), "nvctx_s": mi("nvctx_s"), "threads": mi("threads"),
    "top_threads": ",".join(top) or None,
    "repaint_1s": last.get("repaint_1s"), "gl": last.get("gl"), "win": last.get("win"),
    "comm": last.get("comm"), "others": ";".join(others) or "none",
    "leftovers": ",".join(sorted(set(c for r in results for c in r.get("leftovers", []) if c))) or "none",
    "errors": ",".join(f"run{r['run']}:{r['error']}" for r in results if "error" in r) or "none",
    "load1": round(load1, 2), "cold_first": cold, "cores": os.cpu_count(),
}
with open(f"{OUT}/{NAME}.json", "w") as f:
    json.dump({"summary": summary, "runs": results, "app_cmd": APP_CMD, "bus_prefix": bus_prefix}, f, indent=1, default=str)
print(" ".join(f"{k}={v}" for k, v in summary.items()), flush=True)
PYEOF
