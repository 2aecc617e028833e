"""The file pickers open the real file dialog and return the chosen file: the alarm editor's
music file and the theme manager's pictures. Without the dialog's QML modules the program
logs it and goes on (it does not crash, the unsaved alarm stays)."""
import glob
import os
import shutil
import subprocess
import time
import unittest

import velmora_desktop as vd

FOLDER_LIST_MODEL = "/usr/lib/x86_64-linux-gnu/qt6/qml/Qt/labs/folderlistmodel"


def dialog_up(shot):
    # The dialog's black path bar across its top, centred in the window.
    cx, cy = shot.width // 2, shot.height // 2
    return all(shot.pixel(x, cy - 166) == (0, 0, 0) for x in (cx - 270, cx, cx + 270))


def choose_first_file(s):
    """In the open dialog (the chosen start folder holds one file): selects it and opens it."""
    try:
        vd.wait_until("the file dialog", lambda: dialog_up(s.window_shot()), timeout=15)
    except vd.SessionError:
        raise vd.SessionError("no file dialog came up; see %s\n%s" % (s.keep(s.window_shot(), "no-dialog"), s.log()))
    time.sleep(0.5)
    cx, cy = s.width // 2, s.height // 2
    s.click(cx, cy - 74)       # the first row
    time.sleep(0.5)
    s.click(cx + 163, cy + 159)   # Open
    vd.wait_until("the file dialog closed", lambda: not dialog_up(s.window_shot()), timeout=10)


def open_music_picker(s):
    s.click_and_settle(148, 23)             # Alarms
    s.click_and_settle(s.width - 81, 89)    # new alarm
    s.click(768, 143)                       # Music file
    time.sleep(0.7)
    s.click(894, 180)            # Choose file…


def write_music(folder):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "tone.mp3")
    if shutil.which("sox"):
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", path, "synth", "1", "sine", "440"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(b"ID3\x03\x00\x00\x00\x00\x00\x00" + b"\x00" * 1024)
    return path


class FilePickers(unittest.TestCase):
    def click_highlighted(self, s, what, required=True):
        """Clicks the highlighted button of the dialog in the middle of the window."""
        shot = s.window_shot()
        cx, cy = s.width // 2, s.height // 2
        button = vd.find_wide_button(shot, vd.accent, 30, cx - 240, cy - 120, cx + 240, cy + 120)
        if button is None:
            if required:
                self.fail("no %s to be seen; see %s" % (what, s.keep(shot, "no-button")))
            return False
        s.click(*button)
        return True

    def test_music_file_of_the_alarm_editor(self):
        s = vd.DesktopSession("music-picker")
        write_music(os.path.join(s.home, "Music"))
        with s:
            open_music_picker(s)
            choose_first_file(s)
            self.assertTrue(s.alive(), s.log())
            time.sleep(0.5)
            shot = s.window_shot()
            save = vd.find_wide_button(shot, vd.accent, 40, 260, s.height // 2, 1020, s.height)
            self.assertIsNotNone(save, "no Save button to be seen; see %s" % s.keep(shot, "editor"))
            s.click(*save)
            alarms = vd.wait_until("the stored alarm", s.stored_alarms, timeout=10)
            self.assertEqual(alarms[0].get("AlarmSoundType"), "CustomMusic", alarms)
            self.assertEqual(alarms[0].get("AlarmSoundFileName"), "tone.mp3", alarms)
            vd.wait_until("the music copied to the alarms folder",
                          lambda: glob.glob(os.path.join(s.data, "**", "Alarms", "tone.mp3"), recursive=True), timeout=10)

    def test_pictures_of_a_new_theme(self):
        s = vd.DesktopSession("pictures-picker")
        pictures = os.path.join(s.home, "Pictures")
        os.makedirs(pictures)
        vd.Shot(64, 48, bytes([200, 30, 30]) * 64 * 48).save_png(os.path.join(pictures, "red.png"))
        with s:
            s.click_and_settle(s.width - 27, 23)    # the clock menu
            s.click_and_settle(s.width - 171, 494)  # Themes
            s.click_and_settle(83, 168)             # + New theme
            s.type_text("Mine")
            self.click_highlighted(s, "the name dialog's Save")
            time.sleep(1.5)
            # "Add pictures?" - Yes (or, where the view does not ask, its Add pictures button).
            if not self.click_highlighted(s, "Yes", required=False):
                s.click(405, 168)
            choose_first_file(s)
            self.assertTrue(s.alive(), s.log())
            try:
                vd.wait_until("the picture in the new theme",
                              lambda: glob.glob(os.path.join(s.data, "**", "red.png"), recursive=True), timeout=15)
            except vd.SessionError:
                self.fail("the chosen picture is not in the theme; see %s\n%s" % (s.keep(s.window_shot(), "themes"), s.log()))

    def test_no_crash_without_the_dialog_modules(self):
        if not os.path.isdir(FOLDER_LIST_MODEL) or not vd.can_hide_folders():
            self.skipTest("cannot hide %s here" % FOLDER_LIST_MODEL)
        s = vd.DesktopSession("picker-no-dialog", hidden=[FOLDER_LIST_MODEL])
        with s:
            open_music_picker(s)
            vd.wait_until("the failure logged", lambda: "No file dialog" in s.log() or not s.alive(), timeout=15)
            time.sleep(1.0)
            self.assertTrue(s.alive(), "the program ended (%s):\n%s" % (s.app.returncode, s.log()))
            shot = s.window_shot()
            self.assertIsNotNone(vd.find_wide_button(shot, vd.accent, 40, 260, s.height // 2, 1020, s.height),
                                 "the alarm editor is gone; see %s" % s.keep(shot, "editor"))


if __name__ == "__main__":
    vd.main()
