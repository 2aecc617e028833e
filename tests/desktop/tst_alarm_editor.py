"""An alarm made in the alarm editor with real clicks is stored, with the player's command bar
open (it opens at the first start): the editor's buttons are not covered, at phone, laptop and
full-HD window sizes."""
import time
import unittest

import velmora_desktop as vd

# Where the views put what the test clicks, per window width (the menu bar shows icons only on
# narrow windows).
def alarms_tab(width):
    return (78, 23) if width < 500 else (148, 23)


def new_alarm_button(width):
    return (width - 69, 106) if width < 500 else (width - 81, 89)


def editor_panel_left(width):
    return (width - min(width - 16, 760)) // 2


class AlarmEditor(unittest.TestCase):
    def open_editor(self, s):
        s.click_and_settle(*alarms_tab(s.width))
        s.click(*new_alarm_button(s.width))
        # The editor's dark panel comes up (over the dimmed view).
        left = editor_panel_left(s.width)
        vd.wait_until("the alarm editor", lambda: s.window_shot().pixel(left + 4, s.height // 2) in
                      {(30, 30, 30), (0x1E, 0x1E, 0x1E)}, timeout=10)
        time.sleep(0.7)

    def save(self, s):
        shot = s.window_shot()
        left = editor_panel_left(s.width)
        save = vd.find_wide_button(shot, vd.accent, 40, left, s.height // 2, s.width - left, s.height)
        if save is None:
            self.fail("the editor's Save button is not to be seen (covered?); see %s" % s.keep(shot, "editor"))
        s.click(*save)
        try:
            return vd.wait_until("the stored alarm", s.stored_alarms, timeout=10)
        except vd.SessionError:
            self.fail("a click on Save stored nothing; see %s\n%s" % (s.keep(s.window_shot(), "after-save"), s.log()))

    def wheels_and_save(self, width, height):
        with vd.DesktopSession("editor-%dx%d" % (width, height), width=width, height=height) as s:
            before = time.time()
            self.open_editor(s)
            # The wheels start at a time a few minutes from now; one notch of the mouse wheel over
            # each moves it on by one row.
            shot = s.window_shot()
            left = editor_panel_left(s.width)
            hour_wheel, minute_wheel, middle_row = left + 39, left + 111, 57 + 243
            s.click(hour_wheel, middle_row, button=5)
            time.sleep(0.8)
            s.click(minute_wheel, middle_row, button=5)
            time.sleep(0.8)
            alarms = self.save(s)
            self.assertEqual(len(alarms), 1)
            stored = alarms[0]["AlarmTime"].split()[1]
            hour, minute = int(stored[:2]), int(stored[3:5])
            # What the wheels started at: now + 5 minutes, at the time the editor opened.
            starts = {time.localtime(t + 300)[3:5] for t in (before, time.time())}
            wanted = {((h + 1) % 24, (m + 1) % 60) for h, m in starts}
            self.assertIn((hour, minute), wanted, "stored %s; the wheels started at %s; see %s"
                          % (stored, sorted(starts), s.keep(shot, "wheels")))

    def test_wheels_and_save_1280x720(self):
        self.wheels_and_save(1280, 720)

    def test_wheels_and_save_1920x1080(self):
        self.wheels_and_save(1920, 1080)

    def test_save_360x640(self):
        with vd.DesktopSession("editor-360x640", width=360, height=640) as s:
            self.open_editor(s)
            alarms = self.save(s)
            self.assertEqual(len(alarms), 1)


if __name__ == "__main__":
    vd.main()
