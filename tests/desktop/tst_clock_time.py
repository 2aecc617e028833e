"""The time is drawn: the LED face's digits and the ringing screen's time, with the renderer the
program chooses by itself and with the OpenGL one."""
import time
import unittest

import velmora_desktop as vd

RENDERERS = {"default": {}, "opengl": {"QSG_RHI_BACKEND": "opengl"}}

# Rows of the window that hold the big figures and nothing else white: the LED face's digits
# lie between the menu bar and the date, the ringing screen's time above the schedule line.
LED_BAND = (0.20, 0.60)
RINGING_BAND = (0.15, 0.37)


def white_in_band(shot, band):
    top, bottom = int(shot.height * band[0]), int(shot.height * band[1])
    return shot.count(vd.near_white, 0, top, shot.width, bottom - top)


def accent(r, g, b):
    return b >= 200 and r <= 110 and 60 <= g <= 140


class ClockTime(unittest.TestCase):
    def led_digits(self, renderer):
        with vd.DesktopSession("led-" + renderer, env=RENDERERS[renderer]) as s:
            shot = None
            def drawn():
                nonlocal shot
                shot = s.window_shot()
                return white_in_band(shot, LED_BAND) >= 3000
            try:
                vd.wait_until("the LED digits", drawn, timeout=20, step=0.5)
            except vd.SessionError:
                self.fail("no digits drawn (%d near-white pixels in the digit band); see %s\n%s"
                          % (white_in_band(shot, LED_BAND), s.keep(shot, "no-digits"), s.log()))

    def ringing_time(self, renderer):
        s = vd.DesktopSession("ringing-" + renderer, env=RENDERERS[renderer])
        # Due at the next minute the program sees start (two when that is only seconds away).
        due = time.localtime(time.time() + (120 if time.localtime().tm_sec >= 50 else 60))
        s.add_settings(vd.alarm_record(1, due.tm_hour, due.tm_min, title="Wake up"))
        with s:
            # The ringing screen's buttons (the accent-coloured Dismiss among them) come up.
            bottom = int(s.height * 0.75)
            vd.wait_until("the ringing screen", lambda: s.window_shot().count(accent, 0, bottom) >= 2000,
                          timeout=150, step=0.5)
            time.sleep(1.5)   # its fade-in
            shot = s.window_shot()
            white = white_in_band(shot, RINGING_BAND)
            self.assertGreaterEqual(white, 800, "the ringing screen shows no time (%d near-white pixels); see %s\n%s"
                                    % (white, s.keep(shot, "ringing"), s.log()))

    def test_led_digits_default(self):
        self.led_digits("default")

    def test_led_digits_opengl(self):
        self.led_digits("opengl")

    def test_ringing_time_default(self):
        self.ringing_time("default")

    def test_ringing_time_opengl(self):
        self.ringing_time("opengl")


if __name__ == "__main__":
    vd.main()
