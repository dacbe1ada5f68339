#!/usr/bin/python3
"""The statistics window by keys alone, heard as a screen reader hears it.

    StatisticsScreenReaderE2E.py GAME            listens on the AT-SPI bus (pyatspi)
    StatisticsScreenReaderE2E.py GAME --orca     listens to Orca's speech

With a prepared history in the player's data folder it opens "Статистика"
with Ctrl+S and walks the table of board sizes with the arrows: each cell
is heard with its text, and the table offers its rows, columns and column
headers (pyatspi); Orca says each cell with its column's header, and a
whole row on Down. Tab goes on to the table of games. Exits 0 when
everything was heard as expected, 77 when another Orca of the user runs.
"""
import os
import signal
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ScreenReaderE2E as sr  # noqa: E402  (its Session, ears and helpers)

GAME = os.path.abspath(sys.argv[1])
ORCA = "--orca" in sys.argv[2:]


def line(body):
    return "%s %08x\n" % (body, zlib.crc32(body.encode()))


def history():
    """5 x 5: a tour in 25 s, stuck after 1 (a corner has moves, so the
    centre of a 3 x 3 stands in), a hinted tour; 3 x 3: stuck at once."""
    cells = sr.tour()
    tour = "5x5 25 -- " + " ".join("%d,%d" % c for c in cells)
    hinted = "5x5 25 h- " + " ".join("%d,%d" % c for c in cells)
    stamp = "1 2026-12-26T09:0%d:14+01:00 "
    return "".join([
        line(stamp % 0 + "tour 25 1100 " + tour),
        line(stamp % 1 + "tour 40 725 " + hinted),
        line(stamp % 2 + "stuck 2 11 3x3 1 -- 1,1"),
    ])


# The table of sizes as the window shows it: the current size (5 x 5) first.
HEADERS = ["Доска", "Игр", "Обходов", "Доля обходов", "Лучшее время", "Медиана времени",
           "Лучшее покрытие", "Серия обходов", "Лучшая серия", "Игр с помощью",
           "Обходов с помощью", "Не доиграно"]
ROWS = [["5 × 5", "1", "1", "100,0 %", "25 с", "25 с", "100,0 %", "1", "1", "1", "1", "0"],
        ["3 × 3", "1", "0", "0,0 %", "—", "—", "11,1 %", "0", "0", "0", "0", "0"]]


def main():
    tmp = tempfile.mkdtemp(prefix="vt-a11y-stats-")
    session = sr.Session(tmp)
    game = None
    try:
        os.makedirs(os.path.join(tmp, "config"))
        with open(os.path.join(tmp, "config", "Qvr.conf"), "w") as f:
            f.write("[Options]\nFieldWidth=5\nFieldHeight=5\n")
        data = os.path.join(os.environ["XDG_DATA_HOME"], "vorlen-tisk")  # the session's
        os.makedirs(data)
        with open(os.path.join(data, "history.txt"), "w", encoding="utf-8") as f:
            f.write(history())
        if ORCA:
            if sr.other_orca():
                print("SKIPPED: another Orca of this user runs", flush=True)
                sys.exit(sr.SKIPPED)
            ear = sr.OrcaEar(session, tmp)
            ear.expect("Screen reader on")
        else:
            ear = sr.BusEar()
        env = dict(os.environ, QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
        game = subprocess.Popen([GAME], cwd=tmp, env=env, stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(tmp, "game.log"), "w"))
        sr.focus_window(game.pid, sr.MAIN)
        walk(ear)
        # Escape closes the statistics, with Orca still listening; its release
        # goes once the window is gone (see ScreenReaderE2E.close_by_key).
        sr.xdo("keydown", "Escape")
        deadline = time.monotonic() + sr.TIMEOUT
        while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Статистика$"],
                             stdout=subprocess.DEVNULL).returncode == 0:
            if ORCA:
                ear.spoken()  # Orca blocks once its debug output fills the terminal
            if time.monotonic() > deadline:
                sr.fail("Escape did not close the statistics")
            time.sleep(0.02)
        sr.xdo("keyup", "Escape")
        if ORCA:
            # A key that quits the game while Orca listens leaves Qt's copy
            # of it unfreed, and Orca, once told to stop, may wait in its
            # poll for an event that never comes: the game ends by a signal
            # and Orca with the session, and the game's log is checked.
            game.terminate()
        else:
            sr.focus_window(game.pid, sr.MAIN)
            sr.xdo("key", "ctrl+x")
        try:
            code = game.wait(sr.TIMEOUT)
        except subprocess.TimeoutExpired:
            sr.fail("the game did not quit")
        with open(os.path.join(tmp, "game.log"), encoding="utf-8", errors="replace") as f:
            log = f.read()
        if ORCA and code == -signal.SIGTERM:
            code = 0
        if code != 0 or "Sanitizer" in log or "runtime error" in log:
            sr.fail("the game ended with %d:\n%s" % (code, log))
        print("OK: the statistics heard by row and column", flush=True)
    finally:
        if game and game.poll() is None:
            game.terminate()
            game.wait(10)
        session.close()
        if os.environ.get("VT_KEEP") is None:
            shutil.rmtree(tmp, ignore_errors=True)
        else:
            print("kept", tmp)


def walk(ear):
    ear.quiet()
    sr.press(ear, "ctrl+s")
    if isinstance(ear, sr.OrcaEar):
        walk_orca(ear)
    else:
        walk_bus(ear)


def walk_bus(ear):
    pyatspi = ear.pyatspi
    # Opening puts the focus in the sizes: Qt tells of the table and of the
    # current cell it takes, in either order as the window system hands the
    # focus on.
    heard = [ear.next("the statistics window's table"), ear.next("its first cell")]
    cells = [h for h in heard if h[1] == pyatspi.ROLE_TABLE_CELL]
    tables = [h for h in heard if h[1] == pyatspi.ROLE_TABLE]
    if len(cells) != 1 or cells[0][0] != ROWS[0][0] or len(tables) != 1 or \
            tables[0][0] != "По размерам доски":
        sr.fail("the window opened with %r, not the table and its cell %r" %
                ([h[:2] for h in heard], ROWS[0][0]))
    name, role, cell = cells[0]
    table = cell.parent
    if table.getRole() != pyatspi.ROLE_TABLE or table.name != "По размерам доски":
        sr.fail("the cell is in %r (%s), not the table of sizes" % (table.name, table.getRoleName()))
    grid = table.queryTable()
    if (grid.nRows, grid.nColumns) != (len(ROWS), len(HEADERS)):
        sr.fail("the table has %d x %d cells" % (grid.nRows, grid.nColumns))
    for c, header in enumerate(HEADERS):
        got = grid.getColumnHeader(c)
        if got is None or got.name != header:
            sr.fail("column %d's header is %r, not %r" % (c, got and got.name, header))
        for r, row in enumerate(ROWS):
            if grid.getAccessibleAt(r, c).name != row[c]:
                sr.fail("cell %d,%d reads %r, not %r" % (r, c, grid.getAccessibleAt(r, c).name, row[c]))

    def key(k, r, c):
        sr.xdo("key", k)
        name, _, source = ear.expect(ROWS[r][c])
        at = (grid.getRowAtIndex(source.getIndexInParent()),
              grid.getColumnAtIndex(source.getIndexInParent()))
        if at != (r, c):
            sr.fail("%r heard at %r, not %r" % (name, at, (r, c)))

    key("Right", 0, 1)
    key("Right", 0, 2)
    key("Right", 0, 3)
    key("Down", 1, 3)
    key("End", 1, len(HEADERS) - 1)
    key("Home", 1, 0)
    # Tab goes on to the games, the newest first.
    sr.xdo("key", "Tab")
    name, role, cell = ear.next("the table of games")
    if name != "26.12.2026 09:02:14" or cell.parent.name != "Игры":
        sr.fail("Tab went to %r in %r" % (name, cell.parent.name))


def another_orca(ear):
    """Whether an Orca of this user other than ours runs: Orca allows one
    per user on the whole machine, and a second one takes the speech."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True).stdout.split()
    return any(int(pid) != ear.orca.pid for pid in found)


def said_exactly(ear, text):
    """Waits for a line of Orca's that is text itself (Orca ends most lines
    with a full stop)."""
    deadline = time.monotonic() + sr.TIMEOUT
    while True:
        ear.spoken()
        while ear.lines:
            # What follows the text is the voice Orca would use.
            said = re.sub(r"'\s*\{[^']*'established'.*$", "", ear.lines.pop(0), flags=re.S)
            if said.strip().rstrip(".") == text:
                return
        if time.monotonic() > deadline and another_orca(ear):
            print("SKIPPED: another Orca of this user started beside this one", flush=True)
            sys.exit(sr.SKIPPED)
        if time.monotonic() > deadline:
            sr.fail("Orca did not say %r; its last lines:\n  %s" % (text, "\n  ".join(ear.said[-14:])))
        time.sleep(0.02)


def walk_orca(ear):
    # Orca names the table and its size as the window opens.
    said_exactly(ear, "По размерам доски")
    said_exactly(ear, "table with %d rows %d columns" % (len(ROWS), len(HEADERS)))
    # The first move within the table reads its whole row, cell by cell.
    sr.xdo("key", "Right")
    for cell in ROWS[0]:
        said_exactly(ear, cell)
    # Along a row: each cell with its column's header.
    for c in (2, 3):
        sr.xdo("key", "Right")
        said_exactly(ear, "%s column header %s" % (HEADERS[c], ROWS[0][c]))
    # To another row: the whole row.
    sr.xdo("key", "Down")
    for cell in ROWS[1]:
        said_exactly(ear, cell)
    sr.xdo("key", "Tab")
    said_exactly(ear, "Игры")
    said_exactly(ear, "table with 3 rows 7 columns")


if __name__ == "__main__":
    main()
