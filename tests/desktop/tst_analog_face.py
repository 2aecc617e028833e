"""The analog face shows no square behind its dial: the pixels just inside the corners of the
dial's square (outside the round dial) agree with those just beside it, over a plain colour at
half brightness and over a picture after sleep mode."""
import statistics
import time
import unittest

import velmora_desktop as vd


def lum(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def dial_box(shot, top_limit):
    """(left, top, right, bottom) of the round dial: its ring is the lightest thing around it."""
    cx = shot.width // 2
    base = lum(shot.pixel(cx, top_limit + 4))
    light = lambda x, y: 0 <= x < shot.width and 0 <= y < shot.height and lum(shot.pixel(x, y)) > base + 60
    near = lambda x, y: any(light(x + i, y + j) for i in (-2, -1, 0, 1, 2) for j in (-2, -1, 0, 1, 2))
    top = next((y for y in range(top_limit + 8, shot.height // 2) if light(cx, y)), None)
    if top is None:
        return None
    # The ring's radius: its left, right and lowest points are light, just outside them is not.
    radii = [r for r in range(40, (shot.height - top) // 2)
             if near(cx - r, top + r) and near(cx + r, top + r) and near(cx, top + 2 * r)
             and not light(cx - r - 5, top + r)]
    if not radii:
        return None
    r = max(radii)
    return cx - r, top, cx + r, top + 2 * r


def corner_differences(shot, box):
    """For each corner of the dial's square: how far a patch just inside it (outside the dial)
    is from patches just beside it, in luminance."""
    left, top, right, bottom = box
    out = []
    for (x, y, dx, dy) in ((left, top, 1, 1), (right, top, -1, 1), (left, bottom, 1, -1), (right, bottom, -1, -1)):
        inside = shot.mean(x + dx * 1 - 1, y + dy * 1 - 1, 3, 3)
        for bx, by in ((x - dx * 14, y + dy * 1), (x + dx * 1, y - dy * 14)):
            out.append(abs(lum(inside) - lum(shot.mean(bx - 1, by - 1, 3, 3))))
    return out


def picture_shown(shot):
    # A picture behind the face: many colours in a strip left of the dial.
    return shot.crop(20, 100, shot.width // 4, shot.height // 2).distinct_colours(40) >= 40


class AnalogFace(unittest.TestCase):
    def check_over_picture(self, s, label):
        try:
            vd.wait_until("a picture behind the face", lambda: picture_shown(s.window_shot()), timeout=30, step=0.5)
        except vd.SessionError:
            self.fail("no picture came up behind the face; see %s" % s.keep(s.window_shot(), label))
        # The face over it, several times: the picture cross-fades and a square may come later.
        for _ in range(6):
            self.check_no_square(s, label, 20)
            time.sleep(1.0)

    def check_no_square(self, s, label, limit):
        shot = s.window_shot()
        box = dial_box(shot, vd.menu_bar_height(s.width))
        diffs = corner_differences(shot, box) if box else []
        kept = s.keep(shot, label) if not box or statistics.median(diffs) > limit else ""
        self.assertIsNotNone(box, "no dial found; see %s" % kept)
        self.assertLessEqual(statistics.median(diffs), limit,
                             "a square behind the dial %s: corner differences %s; see %s"
                             % (box, [round(d) for d in diffs], kept))

    def test_over_a_plain_colour_at_half_brightness(self):
        prefs = vd.prefs_with(ClockStyle="Style2", Theme="Single Color Background", ClockBrightness="0.5", ClockSize="0.6")
        with vd.DesktopSession("analog-plain", settings=prefs) as s:
            time.sleep(3.0)
            self.check_no_square(s, "plain", 6)

    def test_over_a_picture_after_sleep_mode(self):
        prefs = vd.prefs_with(ClockStyle="Style2", ClockSize="0.6", PlaySleepMusic="0")
        with vd.DesktopSession("analog-picture", settings=prefs) as s:
            time.sleep(3.0)
            # Twice: the square does not come after every return from sleep mode.
            for round in (1, 2):
                s.click_and_settle(s.width - 27, 23)                  # the clock menu
                s.click_and_settle(*vd.clock_menu_item(s.width, 410))  # Sleep
                time.sleep(2.0)                                        # the sleep clock's fade-in
                s.click_and_settle(s.width - 30, 28)                  # the sleep settings
                s.click(*vd.clock_menu_item(s.width, 368))            # Exit sleep mode
                time.sleep(2.0)
                self.check_over_picture(s, "after-sleep-%d" % round)

    def test_over_a_picture_after_a_plain_colour(self):
        prefs = vd.prefs_with(ClockStyle="Style2", Theme="Single Color Background", ClockSize="0.6")
        with vd.DesktopSession("analog-theme-switch", settings=prefs) as s:
            time.sleep(3.0)
            s.click_and_settle(s.width - 27, 23)       # the clock menu
            s.click_and_settle(s.width - 204, 178)     # the theme list
            s.click(s.width - 283, 266)                # Nature
            time.sleep(0.5)
            s.click(s.width - 46, 178)                 # Apply
            time.sleep(1.0)
            self.check_over_picture(s, "theme-switch")


if __name__ == "__main__":
    vd.main()
