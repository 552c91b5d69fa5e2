#!/usr/bin/python3
"""Keys held down on a real X server: one press, one action, when the key comes up.

Starts the real program on a virtual X screen (Xvfb), whose keyboard repeats a held key as a real
one does, against the stand-in back-end serving the demo shop behind a proxy that notes every
request, and holds keys down there (xdotool: down, HOLD seconds, up) as a user does, in English and
in Dutch: Return in the login's password field, with a wrong password (one login request) and with
the right one (one login, no run, no report), and Return on Start (the run starts after the key came
up, once), Return and Space on the dark-mode toggle (one change, one write), Feedback, the language picker and the
about logo (each opens after the key came up, once); and Escape, which acts as it goes down, once:
on a failed restore's notice with the restore view open (the notice goes, the view stays), and in
the feedback overlay with a notice underneath (while navigating it brings the panel back, in the
panel it closes the overlay; the notice stays either way). The program is read over the
accessibility bus (as the screen-reader test does, whose machinery this test borrows) to find its
controls, put the focus on them and hear what changes.

    held_keys_test.py PROGRAM TESSEL_STUB FIXTURE

Exit code 0 when every check held, 1 when one failed, 77 (skipped) when this machine lacks what the
test needs (Xvfb, D-Bus, AT-SPI, xdotool; scripts/setup installs them). Every wait is bounded.
"""

import collections
import configparser
import glob
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_test as screen  # noqa: E402  the X screen, the buses and the reader

from screen_reader_test import Failure, WAIT  # noqa: E402

HOLD = 3.0  # seconds a key is held down: the repeats begin well within it
WHOLE = 360  # seconds, for the whole test
SETTLE = 2.5  # seconds after a key came up in which a late second action would show
LOOK = 0.3  # seconds between two looks at the program while a key is held


# A request as the proxy saw it come from the program: when, and which service it asked.
Request = collections.namedtuple("Request", "time kind")


class RequestLog(screen.Proxy):
    """The screen-reader test's proxy between the program and the back-end, noting each request the
    program sends: the service it asks (the login, the API level, the back-end's operations), never
    the rest of the path, which holds the user name and password."""

    def __init__(self, listener, back_end_port):
        self.log = []
        super().__init__(listener, back_end_port)

    @staticmethod
    def kind(target):
        for prefix, kind in (("/authentication/login/", "login"), ("/rest/", "operation"), ("/api/version", "version")):
            if target.startswith(prefix):
                return kind
        return target.split("/")[1] if "/" in target else target

    def watcher(self):
        """Notes each request on a connection as its head arrives."""
        pending = b""
        body_left = 0

        def note(data):
            nonlocal pending, body_left
            pending += data
            while True:
                if body_left:
                    taken = min(body_left, len(pending))
                    pending, body_left = pending[taken:], body_left - taken
                    if body_left:
                        break
                end = pending.find(b"\r\n\r\n")
                if end < 0:
                    break
                head, pending = pending[:end].decode("latin-1"), pending[end + 4:]
                lines = head.split("\r\n")
                target = lines[0].split(" ")[1] if len(lines[0].split(" ")) > 1 else ""
                with self.lock:
                    self.log.append(Request(time.monotonic(), self.kind(target)))
                body_left = next((int(line.split(":", 1)[1]) for line in lines[1:]
                                  if line.lower().startswith("content-length:")), 0)

        return note

    def since(self, start, kind):
        """The requests of `kind` noted after the first `start` ones."""
        with self.lock:
            return [request for request in self.log[start:] if request.kind == kind]

    def count(self):
        with self.lock:
            return len(self.log)


class Reader(screen.Reader):
    """The screen-reader test's reader, noting when it heard each thing."""

    def __init__(self):
        self.when = []
        super().__init__()

    def hear(self, event):
        before = len(self.heard)
        super().hear(event)
        self.when.extend([time.monotonic()] * (len(self.heard) - before))

    def heard_since(self, start):
        """What was heard after the first `start` things, each with when it was heard."""
        return list(zip(self.when[start:], self.heard[start:]))

    def wait_a_while(self, seconds):
        """Listens for `seconds`."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump()
            time.sleep(0.02)


class Held:
    """A key held down on the X screen: when it went down and when it was let up, and when, if at all,
    the program was seen acting meanwhile."""

    def __init__(self, reader, key, acted, seconds=HOLD):
        """Holds `key` (as xdotool names it) down for `seconds`, looking every LOOK seconds whether
        `acted()` holds."""
        self.acted_at = None
        xdotool("keydown", key)
        self.down = time.monotonic()
        looked = 0.0
        try:
            while time.monotonic() < self.down + seconds:
                reader.pump()
                if self.acted_at is None and time.monotonic() - looked >= LOOK:
                    looked = time.monotonic()
                    try:
                        if acted():
                            self.acted_at = time.monotonic()
                    except Exception:  # a part went while it was read
                        pass
                time.sleep(0.02)
            reader.pump()
            if self.acted_at is None and acted():
                self.acted_at = time.monotonic()
        finally:
            self.up = time.monotonic()
            xdotool("keyup", key)

    def during(self):
        """What the program did while the key was down, for a message."""
        return f"{self.acted_at - self.down:.1f} s after the key went down" if self.acted_at else ""


def xdotool(*arguments):
    """Types on the X screen's keyboard, as the user does: to the window that has the focus."""
    subprocess.run(["xdotool", *arguments], check=True, timeout=WAIT, stdout=subprocess.DEVNULL)


class Language:
    """The names the test looks for, in English or in Dutch."""

    def __init__(self, dutch):
        self.dutch = dutch
        self.say = lambda english, in_dutch: in_dutch if dutch else english
        say = self.say
        self.name = say("English", "Dutch")
        self.login = say("Login", "Inloggen")
        self.user = say("Username", "Gebruikersnaam")
        self.password = say("Password", "Wachtwoord")
        self.invalid = say("Supply valid credentials...", "Voer valide inlog gegevens in...")
        self.start = say("Start processing", "Start verwerking")
        self.dark = say("Dark mode", "Donkere modus")
        self.picker = say("Language", "Taal")
        self.about = say("About ", "Over ") + screen.TITLE
        self.submit = say("Submit", "Versturen")
        self.close = say("Close", "Sluiten")
        self.navigate = say("Navigate", "Navigeren")
        self.ready = say("Ready...", "Klaar...")
        self.forgot = say("Forgot password?", "Wachtwoord vergeten?")
        self.email = "E-Mail"
        self.invalid_restore = say("Supply valid restore credentials...", "Voer valide herstel gegevens in...")
        self.package_page = say("Package page", "Pakketpagina")
        self.no_package_server = say(
            "The package page cannot be opened: no package server is set for this build.",
            "De pakketpagina kan niet worden geopend: voor deze versie is geen pakketserver ingesteld.")


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, holds, message):
        if not holds:
            self.failures.append(message)
        return holds


def check_repeats(checks, reader, language):
    """The X screen repeats a held key, and the program types a held letter again: what makes the
    other checks mean something."""
    user = reader.wait_for("the user name field", lambda: reader.find("text", language.user))
    reader.type_into(user, "")
    reader.focus(user)
    Held(reader, "a", lambda: False)
    typed = reader.wait_for("the held letter typed", lambda: user.queryText().getText(0, -1))
    print(f"--- 'a' held {HOLD:.0f} s in {language.user}: the field reads '{typed}'")
    checks.expect(typed.count("a") >= 5 and set(typed) == {"a"},
                  f"a held 'a' typed '{typed}': the X screen does not repeat held keys (xset r on)")


def login_with_return(reader, proxy, language, password, downloads):
    """Holds Return in the password field, the user "demo" and `password` typed: returns the key held,
    the number of requests and of things heard before, and the reports there were."""
    user = reader.wait_for(f"the field {language.user}", lambda: reader.find("text", language.user))
    reader.type_into(user, "demo")
    field = reader.wait_for(f"the field {language.password}", lambda: reader.find("password text", language.password))
    reader.type_into(field, password)
    reader.focus(field)
    requests, heard = proxy.count(), len(reader.heard)
    reports = set(os.listdir(downloads))
    held = Held(reader, "Return", lambda: len(proxy.since(requests, "login")) > 1)
    return held, requests, heard, reports


def check_wrong_password(checks, reader, proxy, language, downloads):
    held, requests, heard, _ = login_with_return(reader, proxy, language, "wrong", downloads)
    reader.wait_for("the failed login told", lambda: reader.told("notification", language.invalid, heard))
    dialog = reader.find("dialog", language.login)
    reader.wait_for("the login dialog idle", lambda: dialog is None or "busy" not in reader.states(dialog))
    reader.wait_a_while(max(0.0, held.up + SETTLE - time.monotonic()))
    logins = proxy.since(requests, "login")
    told = sum(1 for _, (kind, role, name, on) in reader.heard_since(heard) if kind == "object:state-changed:showing"
               and role == "notification" and name.startswith(language.invalid) and on)
    print(f"--- Return held {HOLD:.0f} s with a wrong password, in {language.name}: {len(logins)} login request(s), "
          f"'{language.invalid}' told {told} time(s)")
    checks.expect(len(logins) == 1, f"{language.name}: Return held with a wrong password sent {len(logins)} logins "
                  f"{held.during()}")


def check_right_password(checks, reader, proxy, language, downloads):
    held, requests, heard, reports = login_with_return(reader, proxy, language, "demo", downloads)
    start = reader.wait_for("the runner page", lambda: reader.find("push button", language.start))
    reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
    reader.wait_a_while(max(0.0, held.up + SETTLE - time.monotonic()))
    logins, operations = proxy.since(requests, "login"), proxy.since(requests, "operation")
    written = set(os.listdir(downloads)) - reports
    print(f"--- Return held {HOLD:.0f} s with the right password, in {language.name}: {len(logins)} login request(s), "
          f"{len(operations)} request(s) of a run, report(s) written: {sorted(written)}")
    checks.expect(len(logins) == 1, f"{language.name}: Return held with the right password sent {len(logins)} logins")
    checks.expect(not operations and not written,
                  f"{language.name}: the Return held at the login started a run on the runner page "
                  f"({len(operations)} requests, reports {sorted(written)})")


def check_start(checks, reader, proxy, language, downloads):
    start = reader.wait_for("Start", lambda: reader.find("push button", language.start))
    reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
    reader.focus(start)
    requests, heard = proxy.count(), len(reader.heard)
    reports = set(os.listdir(downloads))
    held = Held(reader, "Return", lambda: proxy.since(requests, "operation"))
    operations = proxy.since(requests, "operation")
    checks.expect(not held.acted_at and (not operations or operations[0].time > held.up),
                  f"{language.name}: the run started while Start was held {held.during()}")
    reader.wait_for("the end of the run told", lambda: reader.told("notification", language.ready, heard),
                    seconds=90)
    reader.wait_for("Start again", lambda: reader.find("push button", language.start))
    ended = proxy.count()
    reader.wait_a_while(SETTLE)
    # The run's requests, also those that came after the first look (a screen reader listening delays
    # the key's release a little).
    operations = proxy.since(requests, "operation")
    written = set(os.listdir(downloads)) - reports
    print(f"--- Return held {HOLD:.0f} s on {language.start}: {len(proxy.since(requests, 'operation'))} requests of "
          f"the run, the first {operations[0].time - held.up:.1f} s after the key came up; report(s) written: "
          f"{sorted(written)}" if operations else f"--- Return held on {language.start}: no run")
    checks.expect(operations and len(written) == 1 and not proxy.since(ended, "operation"),
                  f"{language.name}: Start held started {len(written)} runs (reports {sorted(written)})")


def stored_mode():
    """The theme mode the program stored, as its settings file has it."""
    for path in glob.glob(os.path.join(os.environ["XDG_CONFIG_HOME"], "**", "*.conf"), recursive=True):
        settings = configparser.ConfigParser(interpolation=None)
        try:
            settings.read(path)
        except configparser.Error:
            continue
        for section in settings.sections():
            if "theme.mode" in settings[section]:
                return settings[section]["theme.mode"]
    return None


def check_toggle(checks, reader, language, key):
    """Holds `key` (as xdotool names it) on the dark-mode toggle: one change, after the key came up."""
    toggle = reader.wait_for("the dark-mode toggle", lambda: reader.find("check box", language.dark))
    dark = "checked" in reader.states(toggle)
    reader.focus(toggle)
    heard = len(reader.heard)

    def changes():
        return [(when, on) for when, (kind, _, name, on) in reader.heard_since(heard)
                if kind == "object:state-changed:checked" and name == language.dark]

    held = Held(reader, key, changes)
    reader.wait_for("the change of dark mode told", changes)
    reader.wait_a_while(SETTLE)
    seen = changes()
    mode = stored_mode()
    print(f"--- {key} held {HOLD:.0f} s on {language.dark}: told {[bool(on) for _, on in seen]}, stored '{mode}'")
    checks.expect(not held.acted_at and len(seen) == 1 and seen[0][0] > held.up and bool(seen[0][1]) != dark,
                  f"{language.name}: {key} held on {language.dark} changed it {len(seen)} times {held.during()}")
    checks.expect(mode == ("light" if dark else "dark"), f"{language.name}: after {language.dark} held the stored "
                  f"mode is '{mode}'")


def about_box(reader, language):
    app = reader.app
    return [window for window in (app.getChildAtIndex(i) for i in range(app.childCount))
            if window is not None and window.getRoleName() == "dialog" and window.name == language.about]


def check_opens_once(checks, reader, language, what, control, opened, close, opening=None):
    """Holds Return on `control`: `opened()` holds once the key came up, not before, and still a while
    later (a second press would have closed it again, or opened a second one); `close` ends it.
    `opening(heard)`, when given, tells from what was heard since `heard` whether it opened (what
    opens and closes again between two looks)."""
    reader.focus(control)
    heard = len(reader.heard)
    held = Held(reader, "Return", lambda: opened() or (opening and opening(heard)))
    found = reader.wait_for(f"{what} opened", opened)
    reader.wait_a_while(SETTLE / 2)
    still = opened()
    print(f"--- Return held {HOLD:.0f} s on {what}: opened after the key came up"
          + (f", and already {held.during()}" if held.acted_at else "") + ("" if still else ", and closed again"))
    checks.expect(not held.acted_at, f"{language.name}: {what} opened while Return was held {held.during()}")
    checks.expect(still, f"{language.name}: {what} opened and closed again after Return was held")
    close(found)


def check_feedback(checks, reader, language):
    button = reader.wait_for("Feedback", lambda: reader.find("push button", "Feedback"))

    def close(_):
        reader.press(reader.find("push button", language.close))
        reader.wait_for("the feedback overlay closed", lambda: reader.find("push button", language.submit) is None)

    check_opens_once(checks, reader, language, "Feedback", button,
                     lambda: reader.find("push button", language.submit), close)


def check_about(checks, reader, language):
    logo = reader.wait_for("the about logo", lambda: reader.find("push button", language.about))

    def close(boxes):
        checks.expect(len(boxes) == 1, f"{language.name}: {len(boxes)} about boxes open")
        reader.press(reader.find("push button", language.close, boxes[0]))
        reader.wait_for("the about box closed", lambda: not about_box(reader, language))

    check_opens_once(checks, reader, language, "the about logo", logo, lambda: about_box(reader, language), close)


def check_picker(checks, reader, language, arrow):
    """Holds Return on the language picker: its list opens when the key comes up; then `arrow` and
    Return choose the other language."""
    picker = reader.wait_for("the language picker", lambda: reader.find("combo box", language.picker))

    def choose(_):
        reader.key(arrow)
        reader.key(screen.RETURN)
        reader.wait_for("the language chosen", lambda: reader.find("combo box", language.picker) is None)

    def opening(heard):
        return any(kind == "object:state-changed:showing" and role == "list" and not name and on
                   for _, (kind, role, name, on) in reader.heard_since(heard))

    check_opens_once(checks, reader, language, language.picker, picker, lambda: "expanded" in reader.states(picker),
                     choose, opening)


def shown_at(reader, notice, since):
    """When the reader was told that the notification `notice` showed (after the first `since` things
    heard)."""
    return max((at for i, (at, _) in reader.shown.items() if i >= since and reader.heard[i][1] == "notification"
                and reader.heard[i][2].startswith(notice)), default=None)


def notices(reader):
    return [part.name for part in reader.walk(reader.app) if part.role == "notification"]


def check_restore_escape(checks, reader, language):
    """Escape held on a failed restore's notice, the restore view open: the notice goes at once (well
    before its time is up), the view stays, the focus in the e-mail field; a new Escape leaves the
    view, back on "Forgot password?"."""
    reader.wait_for("no notice showing", lambda: not notices(reader), seconds=20)
    forgot = reader.wait_for(language.forgot, lambda: reader.find("push button", language.forgot))
    reader.focus(forgot)
    xdotool("key", "Return")
    email = reader.wait_for("the restore view", lambda: reader.find("text", language.email))
    reader.type_into(reader.find("text", language.user), "demo")
    reader.type_into(email, "nobody@example.invalid")
    reader.focus(email)
    heard = len(reader.heard)
    xdotool("key", "Return")
    reader.wait_for("the failed restore told", lambda: reader.told("notification", language.invalid_restore, heard))
    told = shown_at(reader, language.invalid_restore, heard)
    held = Held(reader, "Escape", lambda: reader.find("notification", language.invalid_restore) is None)
    reader.wait_a_while(SETTLE)
    email = reader.find("text", language.email)
    gone = f"{held.acted_at - told:.1f} s after it showed" if held.acted_at and told else "not while the key was held"
    print(f"--- Escape held {HOLD:.0f} s on '{language.invalid_restore}' in the restore view: the notice went {gone}; "
          f"the view {'stays' if email else 'closed'}")
    # The notice lasts 4 s: gone by Escape, not at the end of its time.
    checks.expect(held.acted_at and told and held.acted_at - told < 3.5,
                  f"{language.name}: Escape held left the restore notice showing ({gone})")
    checks.expect(email is not None, f"{language.name}: Escape held on the restore notice also left the restore view")
    if email is None:
        return
    checks.expect("focused" in reader.states(email), f"{language.name}: Escape held moved the focus off the e-mail")
    xdotool("key", "Escape")
    reader.wait_for(f"back on '{language.forgot}' after a new Escape", lambda: next(
        (part for part in [reader.find("push button", language.forgot)] if part and "focused" in reader.states(part)),
        None))


def check_feedback_escape(checks, reader, language):
    """Escape held in the feedback overlay, a notice underneath: while navigating it brings the panel
    back and closes nothing; in the panel it closes the overlay and leaves the notice; a new Escape
    dismisses the notice."""
    reader.wait_for("no notice showing", lambda: not notices(reader), seconds=20)
    package = reader.wait_for(language.package_page, lambda: reader.find("push button", language.package_page))
    reader.focus(package)
    heard = len(reader.heard)
    xdotool("key", "Return")
    reader.wait_for("the package page's notice", lambda: reader.told("notification", language.no_package_server,
                                                                      heard))
    button = reader.wait_for("Feedback", lambda: reader.find("push button", "Feedback"))
    reader.focus(button)
    xdotool("key", "Return")
    reader.wait_for("the feedback panel", lambda: reader.find("push button", language.submit))
    reader.press(reader.find("radio button", language.navigate))
    reader.wait_for("navigating", lambda: reader.find("push button", language.submit) is None)

    def notice_shows():
        return reader.find("notification", language.no_package_server) is not None

    Held(reader, "Escape", lambda: reader.find("push button", language.submit), seconds=2.0)
    reader.wait_a_while(SETTLE / 2)
    panel, notice = reader.find("push button", language.submit) is not None, notice_shows()
    print(f"--- Escape held 2 s in the feedback overlay while navigating: the panel "
          f"{'is back' if panel else 'is not back (the overlay closed)'}; the notice {'stays' if notice else 'went'}")
    checks.expect(panel, f"{language.name}: Escape held while navigating closed the feedback overlay")
    checks.expect(notice, f"{language.name}: Escape held while navigating dismissed the notice underneath")
    if not panel:
        return
    Held(reader, "Escape", lambda: reader.find("push button", language.submit) is None, seconds=2.0)
    reader.wait_a_while(SETTLE / 2)
    closed, notice = reader.find("push button", language.submit) is None, notice_shows()
    print(f"--- Escape held 2 s in the feedback panel: the overlay {'closed' if closed else 'stays'}; the notice "
          f"{'stays' if notice else 'went'}")
    checks.expect(closed, f"{language.name}: Escape held in the feedback panel left it open")
    checks.expect(notice, f"{language.name}: Escape held in the feedback panel also dismissed the notice underneath")
    if notice:
        xdotool("key", "Escape")
        reader.wait_for("the notice dismissed by a new Escape", lambda: not notice_shows(), seconds=5)


def read(phase, listener, back_end_port, downloads):
    """The reader, in a process of its own: `phase` "first" logs in in Dutch and checks the runner
    page in Dutch and English; "again" logs in in English (the language stored by the first)."""
    try:
        proxy = RequestLog(socket.socket(fileno=int(listener)), int(back_end_port))
        reader = Reader()
        checks = Checks()
        reader.app = reader.wait_for("the program on the accessibility bus", reader.application)
        english, dutch = Language(dutch=False), Language(dutch=True)
        reader.wait_for("the login page", lambda: reader.find("push button", english.login))
        if phase == "first":
            check_repeats(checks, reader, english)
            check_wrong_password(checks, reader, proxy, english, downloads)
            check_restore_escape(checks, reader, english)
            check_picker(checks, reader, english, screen.UP)
            reader.wait_for("the login page in Dutch", lambda: reader.find("push button", dutch.login))
            check_wrong_password(checks, reader, proxy, dutch, downloads)
            check_restore_escape(checks, reader, dutch)
            check_right_password(checks, reader, proxy, dutch, downloads)
            for language, other, arrow in ((dutch, english, screen.DOWN), (english, None, None)):
                check_feedback_escape(checks, reader, language)
                check_start(checks, reader, proxy, language, downloads)
                check_toggle(checks, reader, language, "Return" if language.dutch else "space")
                check_feedback(checks, reader, language)
                check_about(checks, reader, language)
                if other:
                    check_picker(checks, reader, language, arrow)
                    reader.wait_for("the runner page in English", lambda: reader.find("push button", other.start))
        else:
            check_right_password(checks, reader, proxy, english, downloads)
        for failure in checks.failures:
            print("FAILED: " + failure)
        return 1 if checks.failures else 0
    except Failure as failure:
        print("FAILED: " + str(failure))
        return 1


def run(executable, stub, fixture):
    """Starts the screen, the buses, the back-end and the program (twice), lets the reader hold the
    keys, and ends every process again, whatever happened."""
    deadline = time.monotonic() + WHOLE
    folder = tempfile.mkdtemp(prefix="held_keys_test.")
    log_file = os.path.join(folder, "program.log")
    machine = screen.Machine(folder)
    failed = False
    try:
        environment, back_end = machine.desktop(stub, fixture)
        downloads = os.path.join(environment["HOME"], "Downloads")
        listener = socket.create_server(("127.0.0.1", 0))
        with listener, open(log_file, "wb") as log:
            rest = f"http://127.0.0.1:{listener.getsockname()[1]}"
            for phase in ("first", "again"):
                program = machine.program(executable, rest, log, environment)
                sys.stdout.flush()
                reader = machine.reader(__file__, [phase, str(listener.fileno()), back_end.rsplit(":", 1)[1],
                                                   downloads], listener, environment)
                code = screen.reader_ended(reader, deadline, WHOLE)
                if program.poll() is not None:
                    raise Failure(f"the program ended with {screen.describe_end(program.returncode)}")
                if code != 0:
                    failed = True
                    if code < 0:
                        print(f"FAILED: the reader ended with {screen.describe_end(code)}")
                    break
                # The choices are stored when made; the program ends as the desktop ends it.
                screen.end_group(program.pid)
        if not failed:
            print(f"passed: every key held {HOLD:.0f} s acted once, when it came up")
            return 0
    except Failure as failure:
        print("FAILED: " + str(failure))
    finally:
        output = open(log_file, errors="replace").read()[-4000:] if os.path.exists(log_file) else ""
        machine.end()
        shutil.rmtree(folder, ignore_errors=True)
    print("the program's output:\n" + output)
    return 1


if __name__ == "__main__":
    sys.exit(screen.main(__doc__, read, run, ["xdotool"]))
