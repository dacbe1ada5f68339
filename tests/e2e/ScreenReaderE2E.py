#!/usr/bin/python3
"""A blind player's whole 5 x 5 game, by keys alone, heard as a screen
reader hears it.

    ScreenReaderE2E.py GAME            listens on the AT-SPI bus (pyatspi)
    ScreenReaderE2E.py GAME --orca     listens to Orca's speech

It starts its own X server, D-Bus session and AT-SPI bus, starts the game
with accessibility on, and after every key waits for what the listener
receives: the focused cell's name after each arrow, the result after each
Space or Enter, a refusal, a pause and going on, a hint's cell, the end
box, and then the game's replay step by step. With --orca the same keys are
checked against the lines Orca speaks, from its debug file, and Orca speaks
to a speech server of the session's own (below).
Exits 0 when everything was heard as expected, 77 when Orca cannot run
because another Orca of the same user does (Orca allows one per user on the
whole machine; its --replace would kill the others). Every process it
started has ended when it exits, or it fails.
"""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

GAME = os.path.abspath(sys.argv[1])
ORCA = "--orca" in sys.argv[2:]
W = H = 5
TIMEOUT = 20  # seconds for one awaited event; reaching it is a fault
STAMP = re.compile(r"\d\d:\d\d:\d\d\.\d+ - ")  # how Orca's debug lines begin
MAIN = r"^\[Ворлен Тиск\]"  # how the main window's title begins
FOCUS = re.compile(r"OBJECT EVENT: focus: \(\d+, \d+, \[(.+?) \| (.*)\]\)$")  # Orca's, logged
PRESSED = re.compile(r"\^+ PROCESS ATSPI_KEY_PRESSED_EVENT: '(.*)' \(\d+\) \^+$")  # and looked at


SKIPPED = 77  # the exit code when Orca cannot run here


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def skip(why):
    print("SKIPPED: the Orca check did not run:", why, flush=True)
    sys.exit(SKIPPED)


def other_orca():
    """Whether another Orca of this user runs: Orca starts once per user on
    the whole machine, not per session."""
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          stdout=subprocess.DEVNULL).returncode == 0


def name(x, y):
    return "%s%d" % (chr(ord("A") + x), H - y)


def jumps(x, y):
    for dx, dy in ((1, 2), (2, 1), (-1, 2), (-2, 1), (1, -2), (2, -1), (-1, -2), (-2, -1)):
        if 0 <= x + dx < W and 0 <= y + dy < H:
            yield x + dx, y + dy


def tour():
    """A knight's tour of the board, from the top-left corner."""
    path = [(0, 0)]

    def extend():
        if len(path) == W * H:
            return True
        moves = [c for c in jumps(*path[-1]) if c not in path]
        moves.sort(key=lambda c: sum(1 for d in jumps(*c) if d not in path))
        for c in moves:
            path.append(c)
            if extend():
                return True
            path.pop()
        return False

    extend()
    return path


class Board:
    """What each cell holds, as the player has seen it so far."""

    def __init__(self):
        self.visited = set()
        self.knight = None
        self.hint = None

    def moves(self):
        return [c for c in jumps(*self.knight) if c not in self.visited] if self.knight else []

    def cell(self, c):
        if c == self.knight:
            holds = "конь"
        elif c in self.visited:
            holds = "пройдена"
        elif c in self.moves():
            holds = "возможный ход"
        else:
            holds = "свободна"
        text = "%s, %s" % (name(*c), holds)
        return text + ", подсказка" if c == self.hint else text

    def place(self, c):
        self.visited.add(c)
        self.knight = c
        self.hint = None


class Session:
    """A private X server, D-Bus session and AT-SPI bus."""

    def __init__(self, tmp):
        self.procs = []
        self.spoken = None  # the file the session's speech server writes
        # Every process of the session inherits it: how the ones still
        # alive at the end are found.
        os.environ["VT_A11Y_SESSION"] = tmp
        r, w = os.pipe()
        self.start(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=(w,))
        os.close(w)
        display = b""
        while not display.endswith(b"\n"):  # written once the server takes clients
            chunk = os.read(r, 64)
            if not chunk:
                fail("the X server did not start")
            display += chunk
        display = display.decode().strip()
        os.close(r)
        os.environ["DISPLAY"] = ":" + display
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        os.environ["XDG_RUNTIME_DIR"] = tmp
        os.environ["XDG_CONFIG_HOME"] = os.path.join(tmp, "config")
        os.environ["XDG_DATA_HOME"] = os.path.join(tmp, "data")  # the game in progress
        os.environ["HOME"] = tmp
        os.environ["LC_ALL"] = "C.UTF-8"
        os.environ["GTK_A11Y"] = "none"
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # The accessibility switch a screen reader turns on; toolkits read it.
        deadline = time.monotonic() + TIMEOUT
        while subprocess.call(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                               "--object-path", "/org/a11y/bus", "--method",
                               "org.freedesktop.DBus.Properties.Set", "org.a11y.Status",
                               "IsEnabled", "<true>"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL) != 0:
            if time.monotonic() > deadline:
                fail("no AT-SPI bus")
            time.sleep(0.05)

    def start(self, argv, **kw):
        # Each in a process group of its own, so that what it starts in
        # turn (a speech server's output module) ends with it.
        p = subprocess.Popen(argv, stderr=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def speech(self, tmp):
        """Gives Orca a speech server of this session's own, which says
        nothing, so that no audio device or speech synthesizer of the
        machine comes into it: Orca would otherwise start the machine's
        speech-dispatcher, with the synthesizer and sound output it is set
        up for, which on a machine without sound fails, after which Orca
        speaks no more. Where speech-dispatcher, its generic module or its
        libao output is missing (or VT_SPEECH_DISPATCHER names no program),
        Orca has no speech server, and still logs every line it would say. Either way speech-dispatcher is never
        started on Orca's request (its own autospawn, which would outlive
        the session). Returns what Orca speaks to, in words."""
        os.environ["SPEECHD_CMD"] = "/bin/false"  # the autospawn command
        sock = os.path.join(tmp, "speechd.sock")
        os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + sock
        server = os.environ.get("VT_SPEECH_DISPATCHER") or shutil.which("speech-dispatcher")
        module = "/usr/lib/speech-dispatcher-modules/sd_generic"
        output = "/usr/lib/%s-linux-gnu/speech-dispatcher/spd_libao.so" % os.uname().machine
        if server == "none":
            return "no speech server (VT_SPEECH_DISPATCHER=none)"
        missing = [f for f in (server or "speech-dispatcher", module, output) if not os.path.exists(f)]
        if missing:
            return "no speech server (%s missing)" % ", ".join(missing)
        conf = os.path.join(tmp, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        self.spoken = os.path.join(tmp, "spoken")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('LogDir "%s"\nAudioOutputMethod "libao"\n'
                    'AddModule "silent" "sd_generic" "silent.conf"\nDefaultModule silent\n' % conf)
        with open(os.path.join(conf, "modules", "silent.conf"), "w") as f:
            # The text goes to a file, for the check that Orca's speech
            # reached the server; nothing is synthesized or played.
            f.write('GenericExecuteSynth "printf \'%%s\\\\n\' \\\'$DATA\\\' >> %s"\n'
                    'GenericDefaultCharset "utf-8"\n'
                    'GenericLanguage "en" "en" "utf-8"\nGenericLanguage "ru" "ru" "utf-8"\n'
                    'AddVoice "ru" "MALE1" "ru"\nAddVoice "en" "MALE1" "en"\n' % self.spoken)
        with open(os.path.join(tmp, ".libao"), "w") as f:
            f.write("default_driver=null\n")  # libao's own silent driver; HOME is tmp
        self.start([server, "--run-single", "--timeout", "0", "--config-dir", conf,
                    "--communication-method", "unix_socket", "--socket-path", sock],
                   stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + TIMEOUT
        while True:  # the server takes clients once its module is up
            with socket.socket(socket.AF_UNIX) as s:
                try:
                    s.connect(sock)
                    break
                except OSError:
                    pass
            if time.monotonic() > deadline:
                fail("the session's speech-dispatcher did not start; see %s" % conf)
            time.sleep(0.05)
        return "a speech-dispatcher of this session's own, with a silent output module"

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            try:
                os.killpg(p.pid, signal.SIGKILL)  # anything it left in its group
            except ProcessLookupError:
                pass

    def end(self, tmp):
        """Ends every process of the session and removes its folder (kept
        with VT_KEEP set); fails if one of them still runs."""
        self.close()
        left = self.left_behind()
        deadline = time.monotonic() + TIMEOUT
        while left and time.monotonic() < deadline:  # a zombie's last moments
            time.sleep(0.05)
            left = self.left_behind()
        if os.environ.get("VT_KEEP") is None:
            shutil.rmtree(tmp, ignore_errors=True)
        else:
            print("kept", tmp)
        if left:
            fail("processes of the session still run:\n  " + "\n  ".join(left))

    def left_behind(self):
        """The processes still alive that were started in this session,
        known by the session's mark in their environment."""
        mark = ("VT_A11Y_SESSION=%s" % os.environ["VT_A11Y_SESSION"]).encode()
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit() or int(pid) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if mark not in f.read().split(b"\0"):
                        continue
                with open("/proc/%s/stat" % pid) as f:
                    if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                        continue  # ended; its parent's parent takes it
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    found.append("%s %s" % (pid, f.read().replace(b"\0", b" ").decode(errors="replace")))
            except OSError:
                pass
        return found


class BusEar:
    """Focus events, as an assistive program receives them (pyatspi)."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.heard = []
        self.before = []  # the last focus events taken, for the report of a fault
        self.renamed = set()  # names objects took, as reported
        pyatspi.Registry.registerEventListener(self.on_focus, "focus:")
        pyatspi.Registry.registerEventListener(self.on_name, "object:property-change:accessible-name")

    def on_name(self, event):
        # Qt 6.4 sends the changed object in the event, not its new name:
        # a client reads the name from the object.
        try:
            self.renamed.add(event.source.name)
        except Exception as e:
            self.renamed.add("<%s>" % e)

    def on_focus(self, event):
        try:
            self.heard.append((event.source.name, event.source.getRole(), event.source))
        except Exception as e:  # an object gone before it could be read
            self.heard.append(("<%s>" % e, None, None))

    def next(self, what):
        deadline = time.monotonic() + TIMEOUT
        while not self.heard:
            self.context.iteration(False)
            if time.monotonic() > deadline:
                fail("nothing heard for %s; the last focus events: %r" % (what, self.before[-8:]))
            time.sleep(0.002)
        got = self.heard.pop(0)
        self.before.append(got[0])
        return got

    def expect(self, text):
        got = self.next(repr(text))
        if got[0] != text:
            fail("heard %r, expected %r" % (got[0], text))
        return got

    def until(self, text):
        """Passes over what comes before text (a new window's own focus)."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            got = self.next(repr(text))
            if got[0] == text:
                return got
            if time.monotonic() > deadline:
                fail("never heard %r" % text)

    def quiet(self):
        self.context.iteration(False)
        self.before += ["(passed over) " + h[0] for h in self.heard]
        self.heard.clear()


class OrcaEar:
    """Orca's speech: the lines its debug output logs as spoken. Orca writes
    it through a buffered file, so it goes to a terminal, where Python
    writes every line as it comes."""

    def __init__(self, session, tmp):
        self.master, slave = os.openpty()
        os.set_blocking(self.master, False)
        # Never --replace: it kills every Orca of this user on the machine.
        self.orca = session.start(["orca", "--disable=braille",
                       "--user-prefs=" + os.path.join(tmp, "orca"), "--debug-file=/dev/stdout"],
                      stdout=slave)
        os.close(slave)
        self.pending = b""
        self.lines = []
        self.said = []  # every line, for the report of a fault
        self.focused = []  # (role, name) of each focus event Orca took in, said or not
        self.pressed = []  # each key whose press Orca has looked at, by its X name
        self.server = session.spoken  # what the session's speech server got, if it runs
        # Orca's whole debug output, kept where CTest runs the check for the
        # report of a fault, in a file of each check's own: the next check
        # would write over a shared one.
        check = os.path.splitext(os.path.basename(sys.argv[0]))[0]
        self.log = open(os.path.abspath("%s-orca-debug.log" % check), "wb")
        self.open = False  # the last debug line was speech

    def spoken(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except (BlockingIOError, OSError):
                break
            if not data:
                break
            self.pending += data
            self.log.write(data)
        *complete, self.pending = self.pending.split(b"\n")
        for raw in complete:
            line = raw.decode("utf-8", errors="replace").rstrip("\r")
            focus = FOCUS.search(line)
            if focus:
                self.focused.append(focus.groups())
            looked = PRESSED.match(line)
            if looked:
                self.pressed.append(looked.group(1))
            if "SPEECH OUTPUT: '" in line:
                self.lines.append(line.split("SPEECH OUTPUT: '", 1)[1])
                self.said.append(self.lines[-1])
                self.open = True
            elif self.open and not STAMP.match(line):
                # A spoken text of several lines goes on without a stamp.
                self.lines[-1] += "\n" + line.strip()
                self.said[-1] = self.lines[-1]
            else:
                self.open = False

    def expect(self, text):
        deadline = time.monotonic() + TIMEOUT
        while True:
            self.spoken()
            while self.lines:
                line = self.lines.pop(0)
                if text in line:
                    return (line, None, None)
            if time.monotonic() > deadline and not self.said and other_orca():
                skip("another Orca of this user started beside this one and took the speech")
            if time.monotonic() > deadline:
                self.log.flush()
                with open(self.log.name, encoding="utf-8", errors="replace") as f:
                    events = [l.rstrip() for l in f if STAMP.match(l)][-25:]
                fail("Orca did not say %r; its last lines:\n  %s\nits last debug lines:\n  %s\n"
                     "all of them: %s" % (text, "\n  ".join(self.said[-8:]), "\n  ".join(events),
                                          self.log.name))
            time.sleep(0.02)

    def until(self, text):
        return self.expect(text)

    def focus_back(self, role, name):
        """Waits until Orca has taken in the focus going to the object
        `name` after one of the given role had it (since the last quiet):
        a focus Orca says nothing of, such as the board's when a menu bar
        gives the keyboard back. Orca logs a focus event after the words it
        says for it, so one from before the last quiet can still come after
        it: only one after the role's counts."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            self.spoken()
            roles = [i for i, (r, _) in enumerate(self.focused) if r == role]
            if roles and any(n == name for _, n in self.focused[roles[-1] + 1:]):
                return
            if time.monotonic() > deadline:
                fail("Orca never took in the focus going back to %r; its last focus events:\n  %s"
                     % (name, "\n  ".join("%s | %s" % f for f in self.focused[-8:])))
            time.sleep(0.02)

    def looked_at(self, key):
        """Waits until Orca has looked at the press of key (an X key name)
        since the last call: what it makes of the next focus depends on it."""
        deadline = time.monotonic() + TIMEOUT
        while key not in self.pressed:
            self.spoken()
            if time.monotonic() > deadline:
                fail("Orca never looked at the press of %r" % key)
            time.sleep(0.005)
        self.pressed.clear()

    def reached_server(self, text):
        """Waits until the session's speech server has written text out: Orca
        speaks to it, not only to its log. Asked while Orca says nothing
        more, since its next words cancel what the server has not yet got
        to, and the server drops the words of a client that has gone."""
        if self.server is None:
            return
        deadline = time.monotonic() + TIMEOUT
        while True:
            self.spoken()
            if os.path.exists(self.server):
                with open(self.server, encoding="utf-8", errors="replace") as f:
                    if text in f.read():
                        return
            if time.monotonic() > deadline:
                fail("the session's speech server did not get Orca's words %r" % text)
            time.sleep(0.02)

    def quiet(self):
        self.spoken()
        self.lines.clear()
        self.focused.clear()

    def stop(self):
        """Orca is killed, its words checked: its handler of the signal that
        asks it to end runs only once an event calls into its Python, which
        a quiet session may never bring (seen: none in 150 s), and it then
        lets go of the keyboard by one call to the registry for each of 256
        sets of modifiers. The registry forgets a listener whose connection
        is gone."""
        self.orca.kill()
        self.orca.wait()
        self.spoken()


def xdo(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}  # xdotool's, as X names them


def press(ear, keys):
    """Presses keys ("ctrl+n") as a player does: with Orca listening, each
    modifier is held until Orca has looked at it, and then the key. Qt
    takes a shortcut the moment the X server sends its key, while it holds
    every other key back until the reader has looked at it; xdotool sends
    a whole chord within a millisecond, so a busy Orca looks at the Ctrl of
    Ctrl+N only after the new game has put the keyboard on the board, takes
    that focus as its own without a word and never says the new game (seen
    under load). A player's fingers leave Orca the time. A key the X
    server's keymap lacks (a Cyrillic letter) goes as one chord: xdotool
    maps it to a spare key code just before its press, and with a modifier
    already held the press was now and then lost (1 in 30 of Alt and a
    menu's letter, with Orca listening); in one chord xdotool maps it
    before the modifier goes down."""
    *held, last = keys.split("+")
    if not held or not isinstance(ear, OrcaEar) or last.startswith("Cyrillic_"):
        xdo("key", keys)
        return
    ear.spoken()
    ear.pressed.clear()
    try:
        for m in held:
            xdo("keydown", m)
            ear.looked_at(MODIFIERS[m])
        xdo("key", last)
    finally:
        for m in reversed(held):
            xdo("keyup", m)


def joined(pid):
    """Waits until the program of this pid is on the accessibility bus's
    desktop, and gives its name on that bus and the bus's address. Qt's
    bridge connects to the bus in the background, asks the registry who
    listens, and then joins the desktop; every event before that is
    dropped, so a key pressed earlier is heard by no one. Asked of the
    registry itself: a client's view of the desktop is a cache that
    follows events."""
    bus = gdbus("--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                "--method", "org.a11y.Bus.GetAddress")
    address = re.match(r"\('(.*)',\)", bus).group(1)
    deadline = time.monotonic() + TIMEOUT
    while True:
        children = gdbus("--address", address, "--dest", "org.a11y.atspi.Registry",
                         "--object-path", "/org/a11y/atspi/accessible/root",
                         "--method", "org.a11y.atspi.Accessible.GetChildren")
        for name in re.findall(r"\('(:[0-9.]+)',", children):
            owner = gdbus("--address", address, "--dest", "org.freedesktop.DBus",
                          "--object-path", "/org/freedesktop/DBus", "--method",
                          "org.freedesktop.DBus.GetConnectionUnixProcessID", name)
            if owner == "(uint32 %d,)" % pid:
                return name, address
        if time.monotonic() > deadline:
            fail("the game never joined the accessibility bus")
        time.sleep(0.02)


def focus_window(pid, title):
    """Gives the X focus to the program's visible window whose name matches
    title, and waits until the program itself holds that window active.
    Qt takes a window's activation from the X server's focus events in its
    own time, and a shortcut pressed before then finds no active window
    and is lost. Asked of the program over the accessibility bus (a
    window's "active" state), not of the X server, which is already
    sure."""
    win = xdo("search", "--sync", "--onlyvisible", "--name", title).split()[0]
    xdo("windowfocus", "--sync", win)
    app, address = joined(pid)
    pattern = re.compile(title)
    deadline = time.monotonic() + TIMEOUT
    while True:
        windows = gdbus("--address", address, "--dest", app,
                        "--object-path", "/org/a11y/atspi/accessible/root",
                        "--method", "org.a11y.atspi.Accessible.GetChildren")
        seen = []
        for path in re.findall(r"'(/org/a11y/atspi/accessible/[^']+)'", windows):
            call = ("--address", address, "--dest", app, "--object-path", path)
            named = gdbus(*call, "--method", "org.freedesktop.DBus.Properties.Get",
                          "org.a11y.atspi.Accessible", "Name")
            state = gdbus(*call, "--method", "org.a11y.atspi.Accessible.GetState")
            seen.append("%s %s" % (named, state))
            named = re.match(r"""\(<['"](.*)['"]>,\)""", named)
            state = re.match(r"\(\[uint32 (\d+), (?:uint32 )?\d+\],\)", state)
            if named and state and pattern.search(named.group(1)) and \
                    int(state.group(1)) & (1 << ATSPI_STATE_ACTIVE):
                return
        if time.monotonic() > deadline:
            fail("the window %r never became the program's active one; its windows:\n  %s"
                 % (title, "\n  ".join(seen) or windows))
        time.sleep(0.02)


ATSPI_STATE_ACTIVE = 1  # the bit of AtspiStateType in a state set


def gdbus(*args):
    """A call's answer, in GVariant text; "" when it failed (a name that
    went meanwhile)."""
    done = subprocess.run(["gdbus", "call", *args], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else ""


def main():
    tmp = tempfile.mkdtemp(prefix="vt-a11y-")
    session = Session(tmp)
    game = None
    ok = False
    try:
        os.makedirs(os.path.join(tmp, "config"))
        with open(os.path.join(tmp, "config", "Qvr.conf"), "w") as f:
            f.write("[Options]\nFieldWidth=%d\nFieldHeight=%d\n" % (W, H))
        if ORCA:
            if other_orca():
                skip("another Orca of this user runs on this machine (one per user)")
            print("Orca speaks to", session.speech(tmp), flush=True)
            ear = OrcaEar(session, tmp)
            ear.expect("Screen reader on")
        else:
            ear = BusEar()
        env = dict(os.environ, QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
        game = subprocess.Popen([GAME], cwd=tmp, env=env, stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(tmp, "game.log"), "w"))
        focus_window(game.pid, MAIN)
        play(ear)
        close_by_key("Return", "^Vorlen Tisk$", "the end box")
        focus_window(game.pid, MAIN)  # no window manager gives it back
        replay(ear)
        if ORCA:
            # Qt routes every key through the registry while a screen reader
            # listens, gives up on an answer after 100 ms (a loaded machine's
            # Orca takes longer) and never frees a key still waiting when the
            # program quits: with Orca, the game ends by a signal, as in the
            # other Orca checks, and what it reported meanwhile is checked.
            game.terminate()
        else:
            focus_window(game.pid, MAIN)
            xdo("key", "ctrl+x")
        try:
            code = game.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the game did not quit")
        with open(os.path.join(tmp, "game.log"), encoding="utf-8", errors="replace") as f:
            log = f.read()
        if ORCA and code == -signal.SIGTERM:
            code = 0
        if code != 0 or "Sanitizer" in log or "runtime error" in log:
            fail("the game ended with %d:\n%s" % (code, log))
        ok = True
    finally:
        if game and game.poll() is None:
            game.terminate()
            game.wait(10)
        session.end(tmp)
    if ok:
        print("OK: a whole game heard key by key, and its replay", flush=True)


def close_by_key(key, title, what):
    """A key that closes a window, its release sent only once the window is
    gone. Qt keeps a copy of every key a screen reader holds back and never
    frees it when the window the key was for is gone by the time Orca
    answers, as the release of a closing key's window always is."""
    xdo("keydown", key)
    gone(title, what)
    xdo("keyup", key)


def gone(title, what):
    deadline = time.monotonic() + TIMEOUT
    while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                         stdout=subprocess.DEVNULL).returncode == 0:
        if time.monotonic() > deadline:
            fail(what + " did not close")
        time.sleep(0.02)


def replay(ear):
    """The game just played, again, by the replay's keys: each step is the
    knight's cell."""
    cells = tour()
    n = len(cells)
    ear.quiet()
    press(ear, "ctrl+r")
    win = xdo("search", "--sync", "--onlyvisible", "--name", "^Повтор игры$").split()[0]
    xdo("windowfocus", "--sync", win)
    ear.until("Ход 0 из %d: доска пуста" % n)
    for k in (1, 2, 3):
        xdo("key", "Right")
        ear.expect("Ход %d из %d: %s" % (k, n, name(*cells[k - 1])))
    xdo("key", "Left")
    ear.expect("Ход 2 из %d: %s" % (n, name(*cells[1])))
    xdo("key", "End")
    ear.expect("Ход %d из %d: %s. Полный обход" % (n, n, name(*cells[-1])))
    xdo("key", "Home")
    ear.expect("Ход 0 из %d: доска пуста" % n)
    close_by_key("Escape", "^Повтор игры$", "the replay")


# The menus as the keys reach them: the letter that opens each with Alt
# (an X key name), its caption and keys, and its items with their keys, in
# the order the arrows go (over the separators).
MENUS = (
    ("Cyrillic_i", "Игра", "Alt+И", (
        ("Новая", "Ctrl+N"), ("Подсказка", "F2"), ("Отменить ход", "Ctrl+Z"),
        ("Вернуть ход", "Ctrl+Y, Ctrl+Shift+Z"), ("Пауза", "Pause, P"),
        ("Настройки...", "Ctrl+O"), ("Чемпионы...", "Ctrl+C"),
        ("Повтор последней игры...", "Ctrl+R"), ("Статистика...", "Ctrl+S"),
        ("Выход", "Ctrl+X"))),
    ("Cyrillic_es", "Справка", "Alt+С", (("О программе...", "F1"),)),
)


# The items greyed before the first game: nothing to ask, take back, bring
# back, pause or replay yet.
GREYED_AT_START = ("Подсказка", "Отменить ход", "Вернуть ход", "Пауза",
                   "Повтор последней игры...")


def heard_item(ear, caption, keys, greyed):
    """A menu item the focus went to, heard with its keys: on the bus, its
    name, whether it is greyed and the accelerator in its key binding
    (AT-SPI's "mnemonic;path;accelerator"); from Orca, one line."""
    if isinstance(ear, OrcaEar):
        ear.expect("%s%s %s." % (caption, " grayed" if greyed else "", keys))
        return
    got = ear.expect(caption)
    binding = got[2].queryAction().getKeyBinding(0).split(";")
    if len(binding) != 3 or binding[2] != keys:
        fail("%r has the key binding %r, not the keys %r" % (caption, ";".join(binding), keys))
    if got[2].getState().contains(ear.pyatspi.STATE_SENSITIVE) == greyed:
        fail("%r is%s greyed" % (caption, "" if greyed else " not"))


def walk_bar(ear, greyed=GREYED_AT_START):
    """Before the first game: Alt alone, Down into the first menu, Right to
    the next, and out with Escape. Orca takes a focus it finds while it
    looks at a key as its own, without a word: Alt tapped as fast as
    xdotool taps it can put the bar on its first menu before Orca has
    looked at the press, so with Orca that item is not awaited."""
    (_, first, first_keys, first_items), (_, second, second_keys, second_items) = MENUS
    ear.quiet()
    xdo("key", "alt")
    if not isinstance(ear, OrcaEar):
        heard_item(ear, first, first_keys, False)
    xdo("key", "Down")
    heard_item(ear, *first_items[0], first_items[0][0] in greyed)
    xdo("key", "Right")
    if not isinstance(ear, OrcaEar):
        heard_item(ear, second, second_keys, False)
    heard_item(ear, *second_items[0], second_items[0][0] in greyed)
    xdo("key", "Escape")  # back to the menu bar
    heard_item(ear, second, second_keys, False)
    xdo("key", "Escape")  # and out of it


def walk_menus(ear, greyed=GREYED_AT_START, back=None):
    """Each menu opened with Alt and its letter, every item walked with the
    arrows and heard with its keys, and the menu left with Escape. Orca
    says the menu bar's item as the menu closes; as it opens, the first
    item's focus follows at once. Walked with a game on the board (its
    items greyed as at the start, before the first placement): leaving the
    bar gives the keyboard back to the board, which the bus hears as
    `back` and Orca takes in without a word, and the next keys wait for
    it. While a reader listens, Qt holds each key back until the reader
    has looked at it, but takes Alt and a letter as a shortcut at once: an
    Escape still held back would close the next menu as it opens (seen
    under load). (Before the first game no widget has the keyboard, the
    bar keeps it once left, and under Orca the next Alt then now and then
    goes unseen.)"""
    for letter, caption, keys, items in MENUS:
        def item(i):
            heard_item(ear, *items[i], items[i][0] in greyed)

        ear.quiet()
        press(ear, "alt+" + letter)
        if not isinstance(ear, OrcaEar):
            heard_item(ear, caption, keys, False)
        item(0)
        for i in range(1, len(items)):
            xdo("key", "Down")
            item(i)
        if len(items) > 1:
            xdo("key", "Down")  # round to the first again
            item(0)
        xdo("key", "Escape")  # back to the menu bar
        heard_item(ear, caption, keys, False)
        xdo("key", "Escape")  # and out of it
        if back and isinstance(ear, OrcaEar):
            ear.focus_back("menu item", back)
        elif back:
            ear.until(back)


def play(ear):
    # Orca says the window as it takes it in: awaited, so that no change of
    # activation comes between the first Alt's press and its release (the
    # bar then takes no keys). The bus's view of it was focus_window's.
    if isinstance(ear, OrcaEar):
        ear.expect("Чтобы начать игру, нажмите Ctrl+N")
    walk_bar(ear)
    board = Board()
    ear.quiet()
    press(ear, "ctrl+n")
    ear.expect("Доска")
    walk_menus(ear, back="Доска")
    frame = ((W - 1) // 2, (H - 1) // 2)

    def key(k, expect):
        xdo("key", k)
        ear.expect(expect)

    # The first cursor key speaks the frame where it starts; Up past the
    # top edge speaks the same cell again.
    key("Right", board.cell(frame))
    for _ in range(frame[1]):
        frame = (frame[0], frame[1] - 1)
        key("Up", board.cell(frame))
    key("Up", board.cell(frame))

    def walk(to):
        nonlocal frame
        while frame != to:
            dx, dy = to[0] - frame[0], to[1] - frame[1]
            if dx:
                frame = (frame[0] + (1 if dx > 0 else -1), frame[1])
                k = "Right" if dx > 0 else "Left"
            else:
                frame = (frame[0], frame[1] + (1 if dy > 0 else -1))
                k = "Down" if dy > 0 else "Up"
            key(k, board.cell(frame))

    cells = tour()
    for i, c in enumerate(cells):
        walk(c)
        board.place(c)
        result = "конь на %s, ход %d, возможных ходов: %d" % (name(*c), i + 1, len(board.moves()))
        if i + 1 == len(cells) and isinstance(ear, OrcaEar):
            xdo("key", "space")  # Orca goes straight on to the end box
            break
        key("space" if i % 2 else "Return", result)
        if i == 5:  # a pause: said, and the knight's report again on going on
            key("p", "Пауза. Продолжить: пробел или щелчок")
            xdo("key", "space")
            if not isinstance(ear, OrcaEar):  # Orca says nothing of the board itself
                ear.expect("Доска")
            ear.expect(result)
        if i == 2:  # the knight's own cell: refused
            key("space", "%s: сюда ходить нельзя" % name(*c))
        if i == 12:  # the hint takes the frame to its cell
            xdo("key", "F2")
            frame = hint_cell(ear, board)
    end_box(ear)


def hint_cell(ear, board):
    """Waits for the hinted cell to be spoken: one of the knight's moves,
    named with its hint mark."""
    def match(text):
        for c in board.moves():
            board.hint = c
            if board.cell(c) in text:
                return c
        board.hint = None
        return None

    if isinstance(ear, BusEar):
        got = ear.next("the hint")[0]
        c = match(got)
        if c is None:
            fail("hint spoken as %r, not one of the knight's moves" % got)
        return c
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        ear.spoken()
        while ear.lines:
            c = match(ear.lines.pop(0))
            if c is not None:
                return c
        time.sleep(0.02)
    fail("Orca did not speak a hinted cell")


def end_box(ear):
    """The end box speaks the outcome: a whole tour, played with a hint;
    the counters and the window are named."""
    if isinstance(ear, OrcaEar):
        ear.expect("Вы сделали это!\n(с подсказкой)")
        ear.reached_server("Вы сделали это!")
        return
    pyatspi = ear.pyatspi
    alert = None
    while alert is None:
        got = ear.next("the end box")
        node = got[2]
        while node is not None and node.getRole() != pyatspi.ROLE_ALERT:
            node = node.parent
        alert = node

    def names(n, into):
        into.append((n.getRole(), n.name))
        for child in n:
            names(child, into)
        return into

    text = " ".join(n for _, n in names(alert, []))
    if "Вы сделали это!" not in text or "(с подсказкой)" not in text:
        fail("end box reads %r" % text)
    app = alert.getApplication()
    main = [f for f in app if f.getRole() == pyatspi.ROLE_FRAME and f.name.startswith("[Ворлен Тиск]")]
    if not main:
        fail("no frame named with the title among %r" % [(f.getRoleName(), f.name) for f in app])
    tree = names(main[0], [])
    for wanted in ((pyatspi.ROLE_LABEL, "Ходы: %d" % (W * H)), (pyatspi.ROLE_TABLE, "Доска")):
        if wanted not in tree:
            fail("%r not in the window's tree" % (wanted,))
    for n in range(1, W * H + 1):  # the moves counter told every change
        if "Ходы: %d" % n not in ear.renamed:
            fail("no name change to %r reported among %r" % ("Ходы: %d" % n, sorted(ear.renamed)))
    pictures = [n for r, n in tree if r == pyatspi.ROLE_IMAGE]
    if len(pictures) != 2 or not all(pictures):
        fail("the pictures are %r" % pictures)


if __name__ == "__main__":
    main()
