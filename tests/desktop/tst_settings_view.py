"""The settings view's last button ("Reset all settings") lies wholly above the player's command
bar once scrolled to the end, at phone, laptop and full-HD window sizes."""
import time
import unittest

import velmora_desktop as vd

BAR_HEIGHT = 64


def button_grey(r, g, b):
    return 60 <= r <= 90 and 60 <= g <= 90 and 60 <= b <= 90 and max(r, g, b) - min(r, g, b) <= 8


def runs(shot, x, y0, y1):
    """(first, last) rows of the runs of button-grey pixels in column x."""
    out, start = [], None
    for y in range(y0, y1):
        if button_grey(*shot.pixel(x, y)):
            start = y if start is None else start
        elif start is not None:
            out.append((start, y - 1))
            start = None
    if start is not None:
        out.append((start, y1 - 1))
    return out


class SettingsView(unittest.TestCase):
    def reset_button_above_bar(self, width, height):
        with vd.DesktopSession("settings-%dx%d" % (width, height), width=width, height=height) as s:
            time.sleep(1.0)
            s.click_and_settle(s.width - 27, 23)                    # the clock menu
            s.click_and_settle(*vd.clock_menu_item(s.width, 536))   # Settings
            s.move(s.width // 2, s.height // 2)
            s.xdotool("click", "--repeat", "60", "--delay", "20", "5")   # to the end
            time.sleep(1.5)
            shot = s.window_shot()
            bar_top = s.height - BAR_HEIGHT
            # The view's buttons, in the column just inside their left edge.
            found = [r for r in runs(shot, 16 if s.width < 500 else 28, 60, s.height) if r[1] - r[0] >= 6]
            self.assertGreaterEqual(len(found), 2, "no buttons found; see %s" % s.keep(shot, "settings"))
            full = max(r[1] - r[0] for r in found[:-1])   # a button seen whole (the home location's Save)
            last = found[-1]
            self.assertLess(last[1], bar_top, "the last button runs under the command bar (rows %s, bar from %d); see %s"
                            % (last, bar_top, s.keep(shot, "settings")))
            self.assertGreaterEqual(last[1] - last[0], full - 2, "the last button is cut (rows %s); see %s"
                                    % (last, s.keep(shot, "settings")))

    def test_reset_button_above_bar_360x640(self):
        self.reset_button_above_bar(360, 640)

    def test_reset_button_above_bar_1280x720(self):
        self.reset_button_above_bar(1280, 720)

    def test_reset_button_above_bar_1920x1080(self):
        self.reset_button_above_bar(1920, 1080)


if __name__ == "__main__":
    vd.main()
