#!/usr/bin/python3
"""What a screen reader gets of the tool's windows, over the desktop's accessibility bus.

    screen_reader_walk.py QDPROP_TOOL SAMPLE_PICTURE

Runs `qdprop file PICTURE --gui` and `qdprop folder DIR --gui` on an X server, a D-Bus session
and an accessibility bus of its own (all stopped at the end) and walks the windows with pyatspi
as a reader would: the sheet's three pages reached with Ctrl+Tab (each tab current, its page's
controls named, no name twice, the focus told on the tab now current, no name sent), a
character typed into the memo heard as one inserted character, the caret's move and a
selection told, Backspace heard as the character removed and no name sent again; the Author
glossary (a letter typed into its Name box heard as one inserted letter, a name the reader
inserts typed, the warning for a name added twice an alert whose icon reads "Warning"); the
folder dialog, Inbox Settings (its path boxes labelled by their check boxes) and the folder
chooser it opens (named controls, modal dialogs; the chooser's tree: the folder it opens on
selected and focused, a reader's "focus here" and Down on its rows, and no object the reader
held lost), and the message box the folder dialog shows (an alert whose text is read once,
with no icon).

Exit status 0 when every check holds, 1 when one fails (what and where on standard output, the
tool's own output after it), 77 when a tool it needs is missing (CTest reports a skip)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from session import Failure, Session, missing_tools  # noqa: E402

SKIP = 77
INSIDE = "QDPROP_ATSPI_OWN_SESSION"
# Generous: the run must hold on a machine busy with other builds and tests.
TIMEOUT = 40

# The controls a person can focus or press, by their roles' names as AT-SPI gives them.
CONTROL_ROLES = {"push button", "check box", "text", "combo box", "list", "tree", "tree table",
                 "spin button", "radio button", "page tab"}


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    missing = missing_tools()
    if missing:
        print("skipped: the screen reader's run needs " + ", ".join(missing) +
              " (scripts/deps.sh installs them)")
        return SKIP
    if os.environ.get(INSIDE) != "1":
        # A session bus of the run's own, which dbus-run-session ends with the run.
        env = dict(os.environ, **{INSIDE: "1"})
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        return subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv,
                              env=env).returncode
    tool, picture = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="qdprop-atspi-")
    session = None
    status = 1
    try:
        session = Session(folder)
        walk = Walk(session, tool, folder)
        walk.sheet(picture)
        walk.folder_dialog()
        print("ok: every check held")
        status = 0
    except Exception as failure:  # a check, or the bus or the tool failing under it
        print("FAILED: " + (str(failure) if isinstance(failure, Failure)
                            else traceback.format_exc()))
        for log in sorted(os.listdir(folder)):
            if log.endswith(".log"):
                with open(os.path.join(folder, log), errors="replace") as f:
                    text = f.read()[-3000:]
                if text.strip():
                    print("--- " + log + "\n" + text)
    finally:
        if session is not None:
            session.close()
        shutil.rmtree(folder, ignore_errors=True)
    return status


class Walk:
    def __init__(self, session, tool, folder):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.session = session
        self.tool = tool
        self.folder = folder
        self.profile = os.path.join(folder, "profile")
        self.heard = []
        # Listened for before the tool starts, so that its bridge knows from the first event.
        pyatspi.Registry.registerEventListener(
            self._hear, "object:text-changed:insert", "object:text-changed:delete",
            "object:text-caret-moved", "object:text-selection-changed",
            "object:property-change:accessible-name", "focus:")

    # --- what the reader hears

    def _hear(self, event):
        try:
            source = (event.source.getRoleName(), event.source.name)
        except Exception:  # an object gone already: not one this run asks about
            return
        self.heard.append((event.type, source, event.detail1, event.detail2, event.any_data))

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait_for(self, what, probe, timeout=TIMEOUT):
        """Polls `probe` (with the events pumped) until it gives a value; a Failure naming
        `what` when it never does. An object that goes while it is asked counts as no value; a
        Failure the probe raises ends the wait."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            try:
                value = probe()
            except Failure:
                raise
            except Exception:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(what + " (waited %d s)" % timeout)
            time.sleep(0.1)

    def settle(self, seconds=1.0):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump()
            time.sleep(0.05)

    # --- the tree

    def application(self, process):
        def probe():
            if process.poll() is not None:
                raise Failure("the tool ended with status %d before it showed a window"
                              % process.returncode)
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "qdprop" and app.childCount > 0:
                    return app
            return None
        return self.wait_for("the tool's application on the accessibility bus", probe)

    def state(self, obj, state):
        return obj.getState().contains(state)

    def descendants(self, obj):
        for child in obj:
            if child is None:
                continue
            yield child
            yield from self.descendants(child)

    def window(self, app, role, name):
        """The top-level window of that role and name, once it shows."""
        def probe():
            for child in app:
                if (child is not None and child.getRoleName() == role and child.name == name and
                        self.state(child, self.pyatspi.STATE_SHOWING)):
                    return child
            return None
        window = self.wait_for("a %s \"%s\"" % (role, name), probe)
        if not self.state(window, self.pyatspi.STATE_MODAL):
            raise Failure("the %s \"%s\" is not marked modal" % (role, name))
        return window

    def gone(self, app, window_name):
        self.wait_for("the window \"%s\" to close" % window_name, lambda: not any(
            child is not None and child.name == window_name and
            self.state(child, self.pyatspi.STATE_SHOWING) for child in app))

    def find(self, root, role, name):
        for obj in self.descendants(root):
            if obj.getRoleName() == role and obj.name == name:
                return obj
        return None

    def control(self, root, role, name):
        return self.wait_for("a %s \"%s\" in \"%s\"" % (role, name, root.name),
                             lambda: self.find(root, role, name))

    def shown_controls(self, root):
        S = self.pyatspi
        return [obj for obj in self.descendants(root)
                if obj.getRoleName() in CONTROL_ROLES and self.state(obj, S.STATE_SHOWING) and
                self.state(obj, S.STATE_FOCUSABLE)]

    def check_names(self, window, where, expected, within=None):
        """Every shown control of the window a person can focus has a name, none shares its
        name and role with another, and the `expected` (role, name) pairs are among those
        `within` (the window itself, or a part of it)."""
        seen = {}
        for obj in self.shown_controls(window):
            key = (obj.getRoleName(), obj.name)
            if not obj.name:
                raise Failure("%s: a %s without a name" % (where, obj.getRoleName()))
            if key in seen:
                raise Failure("%s: two of %s named \"%s\"" % (where, key[0], key[1]))
            seen[key] = obj
        inside = {(obj.getRoleName(), obj.name) for obj in self.shown_controls(within or window)}
        for role, name in expected:
            if (role, name) not in inside:
                raise Failure("%s: no shown %s named \"%s\" among %s" %
                              (where, role, name, sorted(inside)))
        print("ok: %s: %d controls, each named once" % (where, len(seen)))

    def check_labelled_by(self, field, label):
        """The field tells, on its own side, the (role, name) of the control that names it."""
        labels = [(target.getRoleName(), target.name) for relation in field.getRelationSet()
                  if relation.getRelationType() == self.pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        if label not in labels:
            raise Failure("the %s \"%s\" is labelled by %s, not by the %s \"%s\"" %
                          (field.getRoleName(), field.name, labels, label[0], label[1]))
        print("ok: the %s \"%s\" is labelled by the %s of that name" %
              (field.getRoleName(), field.name, label[0]))

    # --- a person's input

    def do(self, obj, action):
        actions = obj.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == action:
                actions.doAction(i)
                return
        raise Failure("the %s \"%s\" has no action %s" % (obj.getRoleName(), obj.name, action))

    def xdotool(self, *args):
        run = subprocess.run(["timeout", "20", "xdotool"] + list(args), capture_output=True,
                             text=True)
        if run.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), run.stderr.strip()))

    def keys_to(self, window):
        """Keys typed from now on go to the window: the pointer rests on it (the X server
        without a window manager gives the keyboard to the window under the pointer)."""
        x, y, _, _ = window.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.xdotool("mousemove", str(x + 3), str(y + 3))

    # --- the runs

    def start(self, name, *args):
        process = self.session.run_tool(name, [self.tool, "--profile", self.profile] +
                                        list(args) + ["--gui"])
        return process, self.application(process)

    def ended(self, process, what):
        try:
            status = process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(what + ": the tool did not end")
        if status != 0:
            raise Failure("%s: the tool ended with status %d" % (what, status))

    def sheet(self, picture):
        S = self.pyatspi
        document = os.path.join(self.folder, "Docs", "photo.jpg")
        os.makedirs(os.path.dirname(document))
        shutil.copy(picture, document)
        process, app = self.start("sheet", "file", document)
        sheet = self.window(app, "dialog", "File Property")
        tabs = self.wait_for("the sheet's page tab list", lambda: next(
            (obj for obj in self.descendants(sheet) if obj.getRoleName() == "page tab list"),
            None))
        names = [tab.name for tab in tabs if tab is not None and tab.getRoleName() == "page tab"]
        if names != ["Information", "File Content", "EXIF"]:
            raise Failure("the sheet's tabs are %s" % names)
        expected = {
            "Information": [("text", "Title :"), ("text", "Memo :"),
                            ("push button", "Author: +/-"), ("push button", "Keywords: +/-"),
                            ("check box", "Read Only")],
            "File Content": [("combo box", "Unit:")],
            "EXIF": [("text", "EXIF")],
        }
        # Ctrl+Tab goes round the three pages and back to the first.
        shown_before = set()
        for page in ["Information", "File Content", "EXIF", "Information"]:
            if self.current_tab(tabs) != page:
                self.heard.clear()
                self.press_until(sheet, "ctrl+Tab", "the tab \"%s\" current after Ctrl+Tab" % page,
                                 lambda: self.current_tab(tabs) == page)
                # The tabs took the focus (from a page's control the first time): the reader
                # is told the tab now current has it, not the tab list.
                self.wait_for("the focus told on the tab \"%s\", not on %s" %
                              (page, self.focus_heard()),
                              lambda: self.focus_heard() == ("page tab", page))
                # Back on a page shown before, no control's name changed, and none is sent
                # (the letters of the captions come and go with the pages, their names stay;
                # a page shown the first time is made then, its controls named as they come).
                if page in shown_before:
                    self.settle(0.5)
                    renamed = [source for kind, source, _, _, _ in self.heard
                               if kind.startswith("object:property-change:accessible-name")]
                    if renamed:
                        raise Failure("turning back to the page \"%s\" sent the names of %s" %
                                      (page, renamed))
            shown_before.add(page)
            shown = [tab.name for tab in tabs if tab is not None and
                     self.state(tab, S.STATE_SHOWING)]
            if shown != ["Information", "File Content", "EXIF"]:
                raise Failure("on the page \"%s\" the tabs showing are %s" % (page, shown))
            # The page's tab holds the page's controls, once they show.
            body = next(tab for tab in tabs if tab is not None and tab.name == page)
            self.wait_for("the page \"%s\" holding its controls" % page,
                          lambda: self.shown_controls(body))
            self.check_names(sheet, "the sheet's page \"%s\"" % page, expected[page], body)
            if page == "File Content":
                self.check_combo_item(self.control(sheet, "combo box", "Unit:"))
        self.type_into_memo(sheet)
        self.glossary(app, sheet)
        self.do(self.control(sheet, "push button", "Cancel"), "Press")
        self.ended(process, "the sheet's Cancel")

    def press_until(self, window, key, what, probe):
        """Presses `key` on the window until `probe` holds: a key the X server took before the
        window was ready for it is pressed again, never one that is only slow to show."""
        for attempt in range(3):
            self.keys_to(window)
            self.xdotool("key", key)
            try:
                return self.wait_for(what, probe, timeout=TIMEOUT / 2 if attempt < 2 else TIMEOUT)
            except Failure:
                if attempt == 2:
                    raise
        return None

    def current_tab(self, tabs):
        """The one tab the tab list marks selected, or None."""
        marked = [tab.name for tab in tabs if tab is not None and tab.getRoleName() == "page tab"
                  and self.state(tab, self.pyatspi.STATE_SELECTED)]
        return marked[0] if len(marked) == 1 else None

    def check_combo_item(self, combo):
        """The combo box, named by its field, still tells its chosen item: as its text."""
        text = combo.queryText()
        chosen = text.getText(0, text.characterCount)
        if not chosen:
            raise Failure("the combo box \"%s\" tells no chosen item" % combo.name)
        print("ok: the combo box \"%s\" tells its chosen item \"%s\"" % (combo.name, chosen))

    def focus_as_a_reader(self, obj):
        """A reader's "move the focus here" on the control; what was heard before is forgotten."""
        obj.queryComponent().grabFocus()
        self.wait_for("the %s \"%s\" focused after a reader's set-focus" %
                      (obj.getRoleName(), obj.name),
                      lambda: self.state(obj, self.pyatspi.STATE_FOCUSED))
        self.settle(0.5)
        self.heard.clear()

    def focus_heard(self):
        """The (role, name) of the object last heard taking the focus, or None."""
        taken = [source for kind, source, _, _, _ in self.heard if kind.startswith("focus")]
        return taken[-1] if taken else None

    def heard_from(self, obj, prefix):
        """The events of kinds starting with `prefix` heard from the control, as (kind, start,
        length, data)."""
        return [(kind, start, length, data) for kind, source, start, length, data in self.heard
                if kind.startswith(prefix) and source == (obj.getRoleName(), obj.name)]

    def type_into_memo(self, sheet):
        memo = self.control(sheet, "text", "Memo :")
        self.focus_as_a_reader(memo)

        def memo_heard(prefix):
            return self.heard_from(memo, prefix)

        self.press_until(sheet, "x", "the memo's text to change",
                         lambda: memo_heard("object:text-changed"))
        self.settle(1.0)
        text = memo_heard("object:text-changed")
        if text != [("object:text-changed:insert", 0, 1, "x")]:
            raise Failure("typing one letter into the memo was heard as %s" % text)
        # The caret moved back over it, then the letter selected (Shift+End): both told.
        self.press_until(sheet, "Left", "the memo's caret told to move back over the letter",
                         lambda: 0 in [at for _, at, _, _ in memo_heard("object:text-caret-moved")])
        self.press_until(sheet, "shift+End", "the memo's selection of the letter told",
                         lambda: memo_heard("object:text-selection-changed"))
        # End, then Backspace: the letter removed is heard as that letter.
        self.press_until(sheet, "End", "the memo's caret told to move to the end",
                         lambda: 1 in [at for _, at, _, _ in memo_heard("object:text-caret-moved")])
        self.press_until(sheet, "BackSpace", "the memo's text to lose the letter",
                         lambda: memo_heard("object:text-changed:delete"))
        self.settle(1.0)
        removed = memo_heard("object:text-changed:delete")
        if removed != [("object:text-changed:delete", 0, 1, "x")]:
            raise Failure("Backspace after the letter in the memo was heard as %s" % removed)
        named = memo_heard("object:property-change")
        if named:
            raise Failure("typing, a caret move and a selection sent the memo's name %d times"
                          % len(named))
        print("ok: one letter typed into the memo is heard as one inserted letter, the caret's "
              "move and the selection are told, Backspace as that letter removed, and no name "
              "is sent")

    def glossary(self, app, sheet):
        """The Author glossary the sheet's "+/-" opens: a letter typed into its Name box heard
        as one inserted letter, a name the reader inserts taken by the dialog as typed, and the
        warning a name added twice brings: an alert with its icon read as "Warning"."""
        S = self.pyatspi
        self.do(self.control(sheet, "push button", "Author: +/-"), "Press")
        glossary = self.window(app, "dialog", "Add/Remove Authors")
        name = self.control(glossary, "text", "Name")
        add = self.control(glossary, "push button", "Add")
        self.focus_as_a_reader(name)

        def name_heard():
            return self.heard_from(name, "object:text-changed")

        self.press_until(glossary, "q", "the Name box's text to change", name_heard)
        self.settle(1.0)
        if name_heard() != [("object:text-changed:insert", 0, 1, "q")]:
            raise Failure("typing one letter into the Name box was heard as %s" % name_heard())
        self.do(add, "Press")
        # The same name again, inserted by the reader: Add takes it as typed, and refuses it.
        self.wait_for("the Name box emptied once its name is added",
                      lambda: name.queryText().characterCount == 0)
        name.queryEditableText().insertText(0, "q", 1)
        self.wait_for("Add enabled once the reader inserted a name",
                      lambda: self.state(add, S.STATE_SENSITIVE))
        self.do(add, "Press")
        box = self.window(app, "alert", "QDProp")
        self.check_icon(box, "Warning")
        self.do(self.control(box, "push button", "OK"), "Press")
        self.gone(app, "QDProp")
        print("ok: a letter typed into the glossary's Name box is heard as one inserted letter, "
              "and a name the reader inserts is typed")
        self.do(self.control(glossary, "push button", "Cancel"), "Press")
        self.gone(app, "Add/Remove Authors")

    def check_icon(self, box, meaning):
        """The message box's icon is an image named by what it means; `meaning` None: no icon."""
        images = [obj.name for obj in self.descendants(box) if obj.getRoleName() == "image"]
        if images != ([meaning] if meaning else []):
            raise Failure("the message box \"%s\" shows the images %s" % (box.name, images))
        print("ok: the message box \"%s\" reads %s" %
              (box.name, "its icon as \"%s\"" % meaning if meaning else "no icon, as it shows none"))

    def folder_chooser(self, app, inbox_settings):
        """The folder chooser that the fax folder's Browser... opens: a modal dialog whose
        controls are named, and its tree of folders (see chooser_tree)."""
        fax = self.control(inbox_settings, "check box", "Fax folder or a special folder:")
        self.do(fax, "Toggle")
        browse = self.control(inbox_settings, "push button",
                              "Fax folder or a special folder: Browser...")
        self.wait_for("the fax folder's Browser... enabled once its box is ticked",
                      lambda: self.state(browse, self.pyatspi.STATE_SENSITIVE))
        self.heard.clear()
        self.do(browse, "Press")
        chooser = self.window(app, "dialog", "Browse For Folder")
        self.check_names(chooser, "the folder chooser", [
            ("push button", "OK"), ("push button", "Cancel"), ("push button", "Make New Folder")])
        self.chooser_tree(chooser)
        self.do(self.control(chooser, "push button", "Cancel"), "Press")
        self.gone(app, "Browse For Folder")

    def chooser_tree(self, chooser):
        """The chooser's tree as a reader walks it: its rows are the shown folders, the folder
        it opens on is the one selected row and the reader is left on it; a reader's "focus
        here" on another row selects that one (the model's selection, as a click makes it), and
        Down then moves to the next row, the focus event naming it."""
        S = self.pyatspi
        tree = self.control(chooser, "tree", "Choose the fax folder or special folder to bring "
                            "documents from:")

        def rows():
            return [row for row in tree if row is not None and row.getRoleName() == "table cell"]

        def selected():
            return [row.name for row in rows() if self.state(row, S.STATE_SELECTED)]

        def last_focus():
            heard = [source for kind, source, _, _, _ in self.heard if kind.startswith("focus")]
            return heard[-1] if heard else None

        opened = self.wait_for("one selected row as the chooser opens",
                               lambda: selected() if len(selected()) == 1 else None)[0]
        self.wait_for("the reader left on the row \"%s\" the chooser opens on" % opened,
                      lambda: last_focus() == ("table cell", opened))
        names = [row.name for row in rows()]
        at = names.index(opened)
        if at == 0:
            raise Failure("the chooser opens on its first row \"%s\", above its drives" % opened)
        # The row above: the opened folder's parent, or the last row shown under a sibling.
        other = rows()[at - 1]
        self.focus_as_a_reader(other)
        self.wait_for("the row \"%s\" selected after a reader's focus here" % other.name,
                      lambda: selected() == [other.name])
        self.press_until(chooser, "Down", "Down selecting the row \"%s\" again" % opened,
                         lambda: selected() == [opened])
        self.wait_for("the focus event naming the row \"%s\" after Down" % opened,
                      lambda: last_focus() == ("table cell", opened))
        print("ok: the folder chooser opens on the selected row \"%s\" and leaves the reader on "
              "it; a reader's focus here selects \"%s\", Down the next row" % (opened, other.name))

    def folder_dialog(self):
        docs = os.path.join(self.folder, "Inbox")
        os.makedirs(docs)
        process, app = self.start("folder", "folder", docs)
        dialog = self.window(app, "dialog", "Folder Property")
        self.check_names(dialog, "the folder dialog", [
            ("text", "Author :"), ("text", "Memo :"), ("push button", "Author: +/-"),
            ("push button", "Keywords: +/-"), ("check box", "Set this folder as an Inbox")])
        inbox = self.control(dialog, "check box", "Set this folder as an Inbox")
        self.do(inbox, "Toggle")
        settings = self.control(dialog, "push button", "Settings...")
        self.wait_for("Settings... enabled once the folder is an inbox",
                      lambda: self.state(settings, self.pyatspi.STATE_SENSITIVE))
        self.do(settings, "Press")
        inbox_settings = self.window(app, "dialog", "Inbox Settings")
        self.check_names(inbox_settings, "Inbox Settings", [
            ("text", "Your e-mail folder:"), ("push button", "Your e-mail folder: Browser..."),
            ("text", "Fax folder or a special folder:")])
        for path_box in ["Your e-mail folder:", "Fax folder or a special folder:"]:
            self.check_labelled_by(self.control(inbox_settings, "text", path_box),
                                   ("check box", path_box))
        self.folder_chooser(app, inbox_settings)
        self.do(self.control(inbox_settings, "push button", "Cancel"), "Press")
        self.gone(app, "Inbox Settings")
        # OK on an inbox that brings from nowhere is refused with a message box.
        self.do(self.control(dialog, "push button", "OK"), "Press")
        box = self.window(app, "alert", "QDProp")
        # Its text is read once, as a plain message box's: a reader says the description and
        # the labels both.
        readings = ([box.description] if box.description else []) + [
            obj.name for obj in self.descendants(box) if obj.getRoleName() == "label"]
        said = [reading for reading in readings if "Settings..." in reading]
        if len(said) != 1:
            raise Failure("the message box reads its text %d times, in %s" % (len(said), readings))
        print("ok: the message box is an alert \"%s\" that reads \"%s\" once" %
              (box.name, said[0]))
        self.check_icon(box, None)  # a box of style 0
        self.do(self.control(box, "push button", "OK"), "Press")
        self.gone(app, "QDProp")
        self.do(self.control(dialog, "push button", "Cancel"), "Press")
        self.ended(process, "the folder dialog's Cancel")
        self.check_no_lost_objects("folder")

    def check_no_lost_objects(self, run):
        """Qt's bridge warns of every object a reader asked for that no longer exists."""
        with open(os.path.join(self.folder, run + ".log"), errors="replace") as f:
            lost = [line.strip() for line in f if "Accessible invalid" in line or
                    "Cannot create accessible child interface" in line]
        if lost:
            raise Failure("the %s run lost %d objects the reader held, the first: %s"
                          % (run, len(lost), lost[0]))


if __name__ == "__main__":
    sys.exit(main())
