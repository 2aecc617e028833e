"""The real velmora program in a session of its own, driven with real input.

A DesktopSession starts, all private to one test: an X server (Xvfb, a free display chosen by
the server), a session bus (dbus-daemon with the build's agent as an activatable service, so the
agent is D-Bus-activated as in a user's session), a notification server (dunst, activated), a
window manager when asked (openbox), and the built program on xcb with a fresh data folder whose
settings were stored first (a home location among them). Input goes through XTest (xdotool);
what is drawn is read back from the X server (xwd), what is stored from settings.sqlite.
Every process is started here and ended here by its id.
"""
import ctypes
import json
import os
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77

# The preferences a user who went through the first start has: a home location, seconds shown,
# the default picture theme.
PREFS_FILE = os.path.join(HERE, "prefs.json")


class SessionError(AssertionError):
    pass


def wait_until(what, condition, timeout=20.0, step=0.1):
    """Polls condition() until it answers something true; that answer, or SessionError."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SessionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(step)


def can_hide_folders():
    """Whether this test may mount over folders in a namespace of its own (root, unshare)."""
    if shutil.which("unshare") is None:
        return False
    return subprocess.run(["unshare", "--mount", "true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def missing_tools(*extra):
    need = ["Xvfb", "dbus-daemon", "xdotool", "xwd"] + list(extra)
    return [t for t in need if shutil.which(t) is None]


# ---- pictures ------------------------------------------------------------------------------

class Shot:
    """One captured screen: width, height and RGB rows."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_xwd(data):
        h = struct.unpack(">25I", data[:100])
        header_size, fmt, width, height = h[0], h[2], h[4], h[5]
        byte_order, bpp, bpl, ncolors = h[7], h[11], h[12], h[19]
        if fmt != 2 or bpp not in (24, 32):
            raise SessionError("unsupported screen dump: format %d, %d bits" % (fmt, bpp))
        pixels = data[header_size + 12 * ncolors:]
        step = bpp // 8
        rgb = bytearray(width * height * 3)
        for y in range(height):
            line = pixels[y * bpl:y * bpl + width * step]
            if byte_order == 0:
                b, g, r = line[0::step], line[1::step], line[2::step]
            else:
                o = step - 3
                r, g, b = line[o::step], line[o + 1::step], line[o + 2::step]
            row = y * width * 3
            rgb[row:row + width * 3:3] = r
            rgb[row + 1:row + width * 3:3] = g
            rgb[row + 2:row + width * 3:3] = b
        return Shot(width, height, bytes(rgb))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, x, y, w, h):
        x, y = max(0, x), max(0, y)
        w, h = min(w, self.width - x), min(h, self.height - y)
        rows = [self.rgb[((y + j) * self.width + x) * 3:((y + j) * self.width + x + w) * 3] for j in range(h)]
        return Shot(w, h, b"".join(rows))

    def count(self, predicate, x=0, y=0, w=None, h=None):
        """How many pixels of the rectangle satisfy predicate(r, g, b)."""
        w = self.width - x if w is None else w
        h = self.height - y if h is None else h
        n = 0
        for j in range(y, min(y + h, self.height)):
            row = self.rgb[(j * self.width + x) * 3:(j * self.width + min(x + w, self.width)) * 3]
            for i in range(0, len(row), 3):
                if predicate(row[i], row[i + 1], row[i + 2]):
                    n += 1
        return n

    def mean(self, x, y, w, h):
        r = g = b = n = 0
        for j in range(y, y + h):
            for i in range(x, x + w):
                pr, pg, pb = self.pixel(i, j)
                r, g, b, n = r + pr, g + pg, b + pb, n + 1
        return (r / n, g / n, b / n) if n else (0, 0, 0)

    def distinct_colours(self, limit=64):
        seen = set()
        for i in range(0, len(self.rgb), 3 * 7):
            seen.add(self.rgb[i:i + 3])
            if len(seen) >= limit:
                break
        return len(seen)

    def save_png(self, path):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def near_white(r, g, b):
    return r >= 215 and g >= 215 and b >= 215


# ---- settings ------------------------------------------------------------------------------

TYPE_BOOL, TYPE_INT, TYPE_DOUBLE, TYPE_STRING, TYPE_COMPOSITE = 1, 2, 5, 6, 8


def load_prefs():
    with open(PREFS_FILE) as f:
        return json.load(f)


def prefs_with(**changes):
    """The stored preference triples with some values replaced (texts, as stored)."""
    out = []
    for key, kind, value in load_prefs():
        out.append([key, kind, str(changes.pop(key)) if key in changes else value])
    if changes:
        raise KeyError("no such preference: %s" % ", ".join(changes))
    return out


def write_settings(path, rows):
    """rows: (key, type, value text) triples stored as the program stores them."""
    c = sqlite3.connect(path)
    c.execute("PRAGMA journal_mode=WAL")
    c.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
              " value TEXT NOT NULL) WITHOUT ROWID")
    c.executemany("INSERT OR REPLACE INTO settings(key,type,value) VALUES(?,?,?)", rows)
    c.commit()
    c.close()


def alarm_record(alarm_id, hour, minute, title="Wake up", sound="Birdsong.ogg", on=True):
    """A daily alarm as the alarm store keeps it (key "RK" + id)."""
    now = time.localtime()
    items = [["IsOn", TYPE_BOOL, "1" if on else "0"], ["AlarmId", TYPE_STRING, str(alarm_id)],
             ["AlarmTitle", TYPE_STRING, title], ["AlarmContent", TYPE_STRING, ""],
             ["AlarmTime", TYPE_STRING, "%02d/%02d/%04d %02d:%02d:00" % (now.tm_mon, now.tm_mday, now.tm_year, hour, minute)],
             ["SnoozeInterval", TYPE_INT, "5"], ["AlarmSchedule", TYPE_STRING, "Daily"],
             ["AlarmSoundFileName", TYPE_STRING, sound], ["AlarmSoundType", TYPE_STRING, "BuiltIn"],
             ["AlarmRecurrenceType", TYPE_STRING, "Repeating"]]
    return ("RK%s" % alarm_id, TYPE_COMPOSITE, json.dumps(items, separators=(",", ":")))


# ---- the session ---------------------------------------------------------------------------

def _end_with_parent():
    # The helpers end with the test, also when it is killed.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class DesktopSession:
    def __init__(self, name, width=1280, height=720, settings=None, env=None, window_manager=False, hidden=()):
        self.name = name
        self.width, self.height = width, height
        self.settings_rows = [("LocalPrefs", TYPE_COMPOSITE, json.dumps(settings if settings is not None else load_prefs(),
                                                                       separators=(",", ":")))]
        self.extra_env = dict(env or {})
        self.window_manager = window_manager
        # Folders the program must not see (an empty folder is mounted over each, in a mount
        # namespace of the program's own): a machine that lacks what they hold.
        self.hidden = list(hidden)
        self.app_path = os.environ["VELMORA_APP"]
        self.agent_path = os.environ["VELMORA_AGENT"]
        out_root = os.environ.get("VELMORA_DESKTOP_OUT") or tempfile.gettempdir()
        os.makedirs(out_root, exist_ok=True)
        self.root = tempfile.mkdtemp(prefix="velmora-desktop-%s-" % name, dir=out_root)
        self.data = os.path.join(self.root, "data")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "run")
        for d in (self.data, self.home, self.runtime):
            os.makedirs(d, mode=0o700)
        self.log_path = os.path.join(self.root, "app.log")
        self.procs = []
        self.app = None
        self.window = None
        self.display = None
        self.bus = None
        self.shots = 0

    def add_settings(self, *rows):
        self.settings_rows.extend(rows)

    # -- start and stop --

    def _spawn(self, argv, env, log=None, **kw):
        out = open(log, "ab") if log else subprocess.DEVNULL
        try:
            p = subprocess.Popen(argv, env=env, stdout=out, stderr=subprocess.STDOUT if log else subprocess.DEVNULL,
                                 stdin=subprocess.DEVNULL, preexec_fn=_end_with_parent, **kw)
        finally:
            if log:
                out.close()
        self.procs.append(p)
        return p

    def base_env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "QSG_", "QML", "VELMORA_", "DBUS_", "XDG_", "WAYLAND_")) and k != "DISPLAY"}
        env.update({"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".local/share"), "VELMORA_DATA_DIR": self.data})
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def _spawn_reporting(self, argv, log, what, arg):
        """Starts a server that writes one line (its display or address) to the descriptor
        given by arg(fd); that line."""
        import select
        r, w = os.pipe()
        try:
            self._spawn(argv + [arg(w)], self.base_env(), log=os.path.join(self.root, log), pass_fds=(w,))
        finally:
            os.close(w)
        line = b""
        deadline = time.monotonic() + 20
        try:
            while not line.endswith(b"\n") and select.select([r], [], [], max(0, deadline - time.monotonic()))[0]:
                chunk = os.read(r, 256)
                if not chunk:
                    break
                line += chunk
        finally:
            os.close(r)
        if not line.strip():
            raise SessionError("%s did not start (see %s)" % (what, os.path.join(self.root, log)))
        return line.decode().strip()

    def start_x(self):
        number = self._spawn_reporting(["Xvfb", "-screen", "0", "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp",
                                        "-noreset", "-displayfd"], "xvfb.log", "Xvfb", str)
        self.display = ":" + number

    def start_bus(self):
        services = os.path.join(self.root, "services")
        os.makedirs(services)
        with open(os.path.join(services, "org.velmora.Agent1.service"), "w") as f:
            f.write("[D-BUS Service]\nName=org.velmora.Agent1\nExec=%s\n" % self.agent_path)
        conf = os.path.join(self.root, "session.conf")
        with open(conf, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    "<busconfig>\n  <include>/usr/share/dbus-1/session.conf</include>\n"
                    "  <servicedir>%s</servicedir>\n</busconfig>\n" % services)
        self.bus = self._spawn_reporting(["dbus-daemon", "--config-file=" + conf, "--nofork"], "bus.log",
                                         "the session bus", lambda fd: "--print-address=%d" % fd)
        # The notification server, as a desktop has one (activated by its own service file).
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus.StartServiceByName", "string:org.freedesktop.Notifications", "uint32:0"],
                       env=self.base_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)

    def start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"], self.base_env(), log=os.path.join(self.root, "openbox.log"))
        wait_until("the window manager", lambda: self.xprop_root("_NET_SUPPORTING_WM_CHECK"), timeout=20)

    def xprop_root(self, name):
        r = subprocess.run(["xprop", "-root", name], env=self.base_env(), capture_output=True, text=True, timeout=10)
        return r.returncode == 0 and "not found" not in r.stdout and "no such atom" not in r.stdout

    def start(self):
        # Daemons that the bus starts detach from it; they are re-parented to this process, so
        # that stop() can end them.
        ctypes.CDLL(None).prctl(36, 1)   # PR_SET_CHILD_SUBREAPER
        try:
            write_settings(os.path.join(self.data, "settings.sqlite"), self.settings_rows)
            self.start_x()
            self.start_bus()
            if self.window_manager:
                self.start_window_manager()
            self.start_app()
        except BaseException:
            self.stop()
            raise
        return self

    def start_app(self):
        env = self.base_env()
        env["QT_QPA_PLATFORM"] = "xcb"
        env.update(self.extra_env)
        argv = [self.app_path]
        if self.hidden:
            empty = os.path.join(self.root, "empty")
            os.makedirs(empty, exist_ok=True)
            mounts = "".join('mount --bind "%s" "%s" && ' % (empty, h) for h in self.hidden)
            argv = ["unshare", "--mount", "sh", "-c", mounts + 'exec "$0"', self.app_path]
        self.app = self._spawn(argv, env, log=self.log_path)
        self.window = wait_until("the main window", self.find_window, timeout=40, step=0.2)
        if self.geometry()[2:] != (self.width, self.height):
            self.resize(self.width, self.height)
        # The first frame that is not one flat colour.
        wait_until("the first frame", lambda: self.window_shot().distinct_colours(8) >= 8, timeout=40, step=0.2)

    def resize(self, width, height):
        """Gives the window the whole screen (the screen is the session's size)."""
        self.xdotool("windowmove", self.window, "0", "0")
        self.xdotool("windowsize", self.window, str(width), str(height))
        wait_until("the window at %dx%d" % (width, height), lambda: self.geometry()[2:] == (width, height), timeout=10)
        time.sleep(0.5)   # the next frames are drawn at the new size

    def find_window(self):
        if self.app.poll() is not None:
            raise SessionError("velmora ended with %s at start:\n%s" % (self.app.returncode, self.log()))
        r = self.xdotool("search", "--onlyvisible", "--name", "^Velmora$", check=False)
        ids = r.stdout.split()
        return ids[0] if ids else None

    def stop(self):
        if self.app and self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
        # The agent and the notification server were started by the bus: end them by their ids.
        started = self.bus_children()
        for pid in started:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 5
        for pid in started:
            while True:
                try:
                    done, _ = os.waitpid(pid, os.WNOHANG)
                except ChildProcessError:
                    break
                if done or time.monotonic() > deadline:
                    if not done:
                        os.kill(pid, signal.SIGKILL)
                        os.waitpid(pid, 0)
                    break
                time.sleep(0.05)
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(5)

    def bus_children(self):
        """What the bus started (the agent, the notification server): they leave the bus daemon
        and, this process being a subreaper, become children of this process."""
        mine = {p.pid for p in self.procs}
        out = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) in mine:
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                with open("/proc/%s/environ" % entry, "rb") as f:
                    ours = self.bus is not None and self.bus.encode() in f.read()
            except (OSError, IndexError, ValueError):
                continue
            if ppid == os.getpid() and ours:
                out.append(int(entry))
        return out

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    # -- looking --

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def alive(self):
        return self.app is not None and self.app.poll() is None

    def geometry(self):
        r = self.xdotool("getwindowgeometry", "--shell", self.window, check=False)
        if r.returncode != 0 and "BadWindow" in r.stderr:
            # A window seen in the first moments may be replaced by the one that stays.
            gone = self.window
            self.window = wait_until("the main window", self.find_window, timeout=10, step=0.1)
            print("velmora_desktop: window %s went away, now %s" % (gone, self.window), file=sys.stderr)
            r = self.xdotool("getwindowgeometry", "--shell", self.window)
        elif r.returncode != 0:
            raise SessionError("xdotool getwindowgeometry: %s" % r.stderr.strip())
        g = dict(line.split("=", 1) for line in r.stdout.split() if "=" in line)
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def screen_shot(self):
        r = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], capture_output=True, timeout=20)
        if r.returncode != 0:
            raise SessionError("xwd failed: %s" % r.stderr.decode(errors="replace"))
        return Shot.from_xwd(r.stdout)

    def window_shot(self):
        x, y, w, h = self.geometry()
        return self.screen_shot().crop(x, y, w, h)

    def keep(self, shot, label):
        """Saves a shot beside the session's logs (for a person to look at); its path."""
        self.shots += 1
        path = os.path.join(self.root, "%02d-%s.png" % (self.shots, label))
        shot.save_png(path)
        return path

    def settings(self):
        """key -> (type, value) of what the program has stored."""
        c = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.data, "settings.sqlite"), uri=True, timeout=5)
        try:
            return {k: (t, v) for k, t, v in c.execute("SELECT key, type, value FROM settings")}
        finally:
            c.close()

    def stored_alarms(self):
        out = []
        for key, (kind, value) in self.settings().items():
            if key.startswith("RK") and kind == TYPE_COMPOSITE:
                out.append({k: v for k, _, v in json.loads(value)})
        return out

    def windows(self):
        r = self.xdotool("search", "--onlyvisible", "--name", ".", check=False)
        return r.stdout.split()

    def window_name(self, wid):
        r = self.xdotool("getwindowname", wid, check=False)
        return r.stdout.strip()

    # -- input --

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool"] + list(args), env=self.base_env(), capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0:
            raise SessionError("xdotool %s: %s" % (" ".join(args), r.stderr.strip()))
        return r

    def move(self, x, y, window=None):
        self.xdotool("mousemove", "--window", window or self.window, str(int(x)), str(int(y)))

    def click(self, x, y, window=None, button=1):
        """A real press and release at (x, y) of the window (XTest)."""
        self.move(x, y, window)
        time.sleep(0.05)
        self.xdotool("click", str(button))

    def click_and_settle(self, x, y, min_area=15000, timeout=15, settle=0.6):
        """Clicks, then waits until the screen has changed over at least min_area pixels (a view,
        a menu or a dialog came up; slower on a busy machine) and its animation has run."""
        before = self.window_shot()
        self.click(x, y)
        def changed():
            box = changed_box(before, self.window_shot())
            return box is not None and (box[2] - box[0]) * (box[3] - box[1]) >= min_area
        try:
            wait_until("the screen to change after the click at (%d, %d)" % (x, y), changed, timeout=timeout, step=0.2)
        except SessionError:
            pass   # the test's own checks say what is missing
        time.sleep(settle)

    def type_text(self, text):
        self.xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        self.xdotool("key", *keys)


# ---- running a test file ----------------------------------------------------------------

def main(*extra_tools):
    """Runs the unittest cases of the calling file (or the one named on the command line);
    exit code 77 (skipped) on a machine without the tools a desktop session needs."""
    import unittest
    missing = missing_tools(*extra_tools)
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        raise SystemExit(SKIP)
    program = unittest.main(module="__main__", verbosity=2, exit=False)
    result = program.result
    if result.testsRun and len(result.skipped) == result.testsRun:
        raise SystemExit(SKIP)
    raise SystemExit(0 if result.wasSuccessful() else 1)


# ---- a radio server on the loopback --------------------------------------------------------

class StreamingServer:
    """Serves one body on every GET as a live radio server does: no length, no ranges, sent
    in small pieces over and over until the client goes. Counts the requests."""

    def __init__(self, body, content_type="audio/wav"):
        self.body, self.type = body, content_type
        self.requests = 0
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.stopping = False
        threading.Thread(target=self._accept, daemon=True).start()

    def url(self, path="/stream"):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def _accept(self):
        while not self.stopping:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(conn,), daemon=True).start()

    def _serve(self, conn):
        try:
            conn.settimeout(30)
            request = b""
            while b"\r\n\r\n" not in request:
                chunk = conn.recv(4096)
                if not chunk:
                    return
                request += chunk
            if not request.startswith(b"GET"):
                conn.sendall(b"HTTP/1.0 405 Method Not Allowed\r\n\r\n")
                return
            self.requests += 1
            conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: " + self.type.encode() + b"\r\nConnection: close\r\n\r\n")
            while not self.stopping:
                for i in range(0, len(self.body), 8192):
                    conn.sendall(self.body[i:i + 8192])
                    time.sleep(0.01)
        except OSError:
            pass
        finally:
            conn.close()

    def close(self):
        self.stopping = True
        self.sock.close()


# ---- finding things on the screen ----------------------------------------------------------

def accent(r, g, b):
    """The accent colour of highlighted buttons (Save, Dismiss, the loop toggle)."""
    return b >= 200 and r <= 110 and 60 <= g <= 140


def find_wide_button(shot, predicate, min_width, x0=0, y0=0, x1=None, y1=None):
    """Centre (x, y) of the rows that hold a run of at least min_width pixels satisfying
    predicate within the rectangle, or None: a highlighted button wider than the toggles."""
    x1 = shot.width if x1 is None else x1
    y1 = shot.height if y1 is None else y1
    hits = []
    for y in range(y0, y1):
        run = 0
        for x in range(x0, x1):
            if predicate(*shot.pixel(x, y)):
                run += 1
                if run == min_width:
                    hits.append((x - min_width + 1, y))
            else:
                if run >= min_width:
                    hits[-1] = (hits[-1][0], y, x - 1)
                run = 0
        if run >= min_width:
            hits[-1] = (hits[-1][0], y, x1 - 1)
    if not hits:
        return None
    # The lowest button wins; its rows are the hits within 40 px of the lowest one.
    last = max(h[1] for h in hits)
    rows = [h for h in hits if last - h[1] <= 40]
    left = min(h[0] for h in rows)
    right = max(h[2] if len(h) > 2 else h[0] + min_width for h in rows)
    return (left + right) // 2, (min(h[1] for h in rows) + last) // 2


def radio_rows(station_id, playlist_id, name, url):
    """A custom station and a radio playlist holding it, as the station store keeps them."""
    station = [["RDSTId", TYPE_INT, str(station_id)], ["RDSTName", TYPE_STRING, name], ["RDSTFormat", TYPE_STRING, "PLS"],
               ["RDSTType", TYPE_STRING, "Custom"], ["RDSTUrl", TYPE_STRING, url], ["RDSTGenre", TYPE_STRING, "Test"]]
    playlist = [["RPLId", TYPE_STRING, str(playlist_id)], ["RPLName", TYPE_STRING, "Loopback"],
                ["RPLStations", TYPE_STRING, "%d," % station_id]]
    return [("RDSTSK%d" % station_id, TYPE_COMPOSITE, json.dumps(station, separators=(",", ":"))),
            ("RPLSK%s" % playlist_id, TYPE_COMPOSITE, json.dumps(playlist, separators=(",", ":")))]


def wav_tone(seconds=2.0, rate=22050, freq=440):
    """A mono 16-bit WAV of a sine tone (the body a loopback station sends)."""
    import math
    n = int(seconds * rate)
    frames = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * freq * i / rate))) for i in range(n))
    return (b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(frames)) + frames)


def menu_bar_height(width):
    """The menu bar's height: on narrow windows the next-alarm line is a row of its own."""
    return 79 if width < 500 else 49


def clock_menu_item(width, y_on_wide):
    """Where an item of the clock menu lies (given where it lies on a wide window)."""
    return width - min(340, width) // 2, y_on_wide - 49 + menu_bar_height(width)


def changed_box(before, after, threshold=60, skip=None):
    """Bounding box (left, top, right, bottom) of the pixels that differ between two shots of
    one size, leaving out the rectangle skip (x0, y0, x1, y1); None when nothing changed."""
    box = None
    for y in range(0, before.height, 2):
        for x in range(0, before.width, 2):
            if skip and skip[0] <= x < skip[2] and skip[1] <= y < skip[3]:
                continue
            a, b = before.pixel(x, y), after.pixel(x, y)
            if abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > threshold:
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return box
