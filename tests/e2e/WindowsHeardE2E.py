#!/usr/bin/python3
"""Every window by ear: Orca listens while a blind player uses the options
dialog, the champions window, the About window, the menus by their letters
and the keys that change nothing on the board, and each result is checked
against the lines Orca speaks (its debug file).

    WindowsHeardE2E.py GAME [CASE...]   the cases named (all of them unless given):
                                        options silent_keys champions about menus

The session, Orca and the keys are those of ScreenReaderE2E.py; each case
starts the game anew, with one Orca listening throughout. Exits 0
when everything was heard as expected, 77 when Orca cannot run because
another Orca of the same user does.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ScreenReaderE2E as sr  # noqa: E402
from ScreenReaderE2E import fail, xdo  # noqa: E402

MAIN = sr.MAIN
GAMES = []  # every game started, ended at the end whatever happened


class Game:
    """The game, started in a folder of its own with a board size stored."""

    def __init__(self, tmp, name, w, h):
        self.dir = os.path.join(tmp, name)
        os.makedirs(os.path.join(self.dir, "config"))
        with open(os.path.join(self.dir, "config", "Qvr.conf"), "w") as f:
            f.write("[Options]\nFieldWidth=%d\nFieldHeight=%d\n" % (w, h))
        # Its settings and its game in progress its own: a case's game,
        # ended mid-game, is not the next case's kept game.
        env = dict(os.environ, QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                   XDG_DATA_HOME=os.path.join(self.dir, "data"))
        self.log = os.path.join(self.dir, "game.log")
        self.proc = subprocess.Popen([sr.GAME], cwd=self.dir, env=env, stdout=subprocess.DEVNULL,
                                     stderr=open(self.log, "w"))
        GAMES.append(self)
        sr.joined(self.proc.pid)
        self.focus()

    def focus(self, title=MAIN):
        """No window manager gives the focus back when a window closes."""
        sr.focus_window(self.proc.pid, title)

    def gone(self, title):
        deadline = time.monotonic() + sr.TIMEOUT
        # A window that goes while it is searched makes xdotool complain.
        while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                             stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode == 0:
            if time.monotonic() > deadline:
                fail("the window %r did not close" % title)
            time.sleep(0.02)

    def quit(self, ear):
        """Ends the game with a signal, not its keys: Orca holds back every
        key until it has looked at it, and a program that quits on a key
        leaves Qt's copies of the keys still held back unfreed; Orca stays
        for the next case. What the game reported meanwhile is checked."""
        ear.quiet()
        self.proc.terminate()
        try:
            self.proc.wait(sr.TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the game did not end")
        with open(self.log, encoding="utf-8", errors="replace") as f:
            log = f.read()
        if "Sanitizer" in log or "runtime error" in log:
            fail("the game reported:\n%s" % log)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def key(ear, k, *expect):
    ear.quiet()
    sr.press(ear, k)
    for text in expect:
        ear.expect(text)


def typed(ear, text, *expect):
    ear.quiet()
    xdo("type", text)
    for t in expect:
        ear.expect(t)


def options(ear, tmp):
    """Both values heard whole and selected, a new size typed over them, an
    error heard and the wrong value typed anew."""
    g = Game(tmp, "options", 8, 8)
    key(ear, "ctrl+n", "Новая игра, поле 8 на 8")
    key(ear, "ctrl+o", "На стройку", "По горизонтали:", "8 selected")
    typed(ear, "2")
    key(ear, "Return", "Инвалидный горизонтальный размер:")
    key(ear, "Return")  # closes the error box
    g.gone("^Vorlen Tisk$")
    ear.quiet()
    g.focus("На стройку")
    ear.expect("2 selected")
    typed(ear, "12")
    key(ear, "Tab", "По вертикали:", "8 selected")
    typed(ear, "5")
    key(ear, "Tab", "OK push button")
    key(ear, "Tab", "Отмена push button")
    key(ear, "Tab", "По горизонтали:", "12 selected")
    key(ear, "Return")
    g.gone("На стройку")
    ear.quiet()
    g.focus()
    ear.expect("Новая игра, поле 12 на 5")
    g.quit(ear)


def silent_keys(ear, tmp):
    """Every key that changes nothing a reader hears of itself says so."""
    g = Game(tmp, "keys", 5, 5)
    ear.expect("Чтобы начать игру, нажмите Ctrl+N")  # with the window, at start
    key(ear, "ctrl+t", "Игра не начата")
    key(ear, "ctrl+z", "Отменять нечего")
    key(ear, "F2", "Подсказки нет: игра не идёт")
    key(ear, "ctrl+n", "Новая игра, поле 5 на 5")
    key(ear, "ctrl+y", "Возвращать нечего")
    key(ear, "Right", "C3, свободна")
    key(ear, "space", "конь на C3, ход 1")
    key(ear, "ctrl+y", "Возвращать нечего")
    ear.quiet()
    sr.press(ear, "ctrl+t")
    said = ear.expect(", ходов: 1")[0]
    if not said.startswith("Секунды: "):
        fail("the time said as %r" % said)
    key(ear, "ctrl+z", "Первый ход отменён, коня нет на доске")
    key(ear, "ctrl+z", "Отменять нечего")
    key(ear, "F2", "Подсказки нет: коня нет на доске")
    key(ear, "space", "конь на C3, ход 1")
    key(ear, "ctrl+n", "Новая игра, поле 5 на 5")
    key(ear, "ctrl+n", "Новая игра, поле 5 на 5")  # again: said again
    g.quit(ear)


def champions(ear, tmp):
    """The table read by rows and columns, the score with the name box, a
    name typed and stored."""
    g = Game(tmp, "champions", 3, 3)
    key(ear, "ctrl+c", "Чемпионы dialog", "OK push button")
    key(ear, "Tab", "Таблица рекордов", "6 rows 3 columns", "1.")
    key(ear, "Down", "2.", "4.")
    key(ear, "Right", "Имя column header")
    key(ear, "End", "Итого:", "15.")
    key(ear, "Tab", "OK push button")
    key(ear, "Return")
    g.gone("Чемпионы")
    g.focus()
    key(ear, "ctrl+n", "Новая игра, поле 3 на 3")
    key(ear, "Right", "B2, свободна")
    key(ear, "space", "Некуда больше ходить :(\nНо Вы все-таки попали... на доску почёта.")
    ear.quiet()
    xdo("key", "Return")  # closes the end box: the champions window opens
    ear.expect("Чемпионы dialog")
    ear.expect("Имя, место 1, счёт 11 text")
    ear.expect("Аноним selected")
    ear.spoken()
    later = [line for line in ear.lines if "Имя, место" in line or "Анони selected" in line]
    if later:
        fail("the name box was read again: %r" % later)
    typed(ear, "Bob")
    key(ear, "Return", "Имя сохранено. Кнопка OK закрывает окно")
    key(ear, "Tab", "Таблица рекордов", "1.", "Bob.", "11.")
    key(ear, "Tab", "OK push button")
    key(ear, "Return")
    g.gone("Чемпионы")
    g.quit(ear)


def about(ear, tmp):
    """The About window speaks as it opens; Tab reaches both links and OK,
    and Return on OK closes it."""
    g = Game(tmp, "about", 5, 5)
    key(ear, "ctrl+n", "Новая игра, поле 5 на 5")
    key(ear, "F1", "О программе", "OK push button")
    key(ear, "Tab", "Сайт программы: https://vorlen.example.org/ link")
    key(ear, "Tab", "Письмо автору: © Студия «Кривой конь» link")
    key(ear, "Tab", "OK push button")
    key(ear, "Return")
    g.gone("О программе")
    g.quit(ear)


def menus(ear, tmp):
    """Each menu opened by Alt and its letter, its items heard with their
    keys; an item's letter does what the item does."""
    g = Game(tmp, "menus", 5, 5)
    ear.expect("Чтобы начать игру, нажмите Ctrl+N")  # with the window, at start
    sr.walk_bar(ear)
    key(ear, "ctrl+n", "Новая игра, поле 5 на 5")
    sr.walk_menus(ear, back="Доска")
    key(ear, "alt+Cyrillic_i", "Новая Ctrl+N")
    key(ear, "Cyrillic_en", "Новая игра, поле 5 на 5")
    key(ear, "alt+Cyrillic_es", "О программе... F1")
    key(ear, "Cyrillic_o", "О программе", "OK push button")
    key(ear, "Return")
    g.gone("О программе")
    g.focus()
    key(ear, "alt+Cyrillic_i", "Новая Ctrl+N")
    key(ear, "Cyrillic_che", "Чемпионы dialog", "OK push button")
    key(ear, "Return")
    g.gone("Чемпионы")
    g.quit(ear)


def main():
    tmp = tempfile.mkdtemp(prefix="vt-windows-")
    session = sr.Session(tmp)
    ok = False
    try:
        cases = (options, silent_keys, champions, about, menus)
        chosen = [c for c in cases if c.__name__ in sys.argv[2:]] or cases
        if sr.other_orca():
            sr.skip("another Orca of this user runs on this machine (one per user)")
        print("Orca speaks to", session.speech(tmp), flush=True)
        ear = sr.OrcaEar(session, tmp)
        ear.expect("Screen reader on")
        for case in chosen:
            case(ear, tmp)
            print("OK:", case.__name__, flush=True)
        ear.stop()
        ok = True
    finally:
        for g in GAMES:
            g.kill()
        session.end(tmp)
    if ok:
        print("OK: every window heard", flush=True)


if __name__ == "__main__":
    main()
