"""While the sleep clock shows, a tap reaches only the sleep clock's own controls: a tap where
the hidden player's play button lies starts nothing."""
import time
import unittest

import velmora_desktop as vd

STATION, PLAYLIST = 5000001, 7001


def menu_button(s):
    return s.width - 27, 23


def sleep_button(s):
    return s.width - 171, 410


def play_button(s):
    return 188, s.geometry()[3] - 32   # the window's own height (a window manager may frame it)


def sleep_shown(shot):
    # Black all over but for the sleep clock (the main layout has faded out).
    return shot.count(lambda r, g, b: r + g + b < 12, 0, shot.height // 2, shot.width, shot.height // 2) > \
        0.97 * shot.width * (shot.height // 2)


class SleepInput(unittest.TestCase):
    def test_a_tap_in_sleep_mode_presses_no_hidden_button(self):
        server = vd.StreamingServer(vd.wav_tone(), "audio/wav")
        self.addCleanup(server.close)
        s = vd.DesktopSession("sleep-input", settings=vd.prefs_with(
            IsMusicMode=0, RadioPlaylistId=PLAYLIST, CurrentRadioStationId=STATION, PlaySleepMusic=0),
            window_manager=True)   # sleep mode asks for full screen: a window manager grants it
        s.add_settings(*vd.radio_rows(STATION, PLAYLIST, "Loopback", server.url("/live")))
        with s:
            time.sleep(1.0)
            s.click_and_settle(*menu_button(s))
            s.click(*sleep_button(s))
            vd.wait_until("the sleep clock", lambda: sleep_shown(s.window_shot()), timeout=15)
            time.sleep(1.5)   # the sleep clock's own fade-in
            s.click(*play_button(s))
            time.sleep(5.0)
            self.assertEqual(server.requests, 0, "a tap on the dark sleep screen started the station; see %s"
                             % s.keep(s.window_shot(), "sleep"))
            self.assertTrue(s.alive())
            # The same tap with the player shown starts it: the tap above hit the button's place.
            s.click_and_settle(s.width - 30, 28)   # the sleep settings
            s.click(s.width - 171, 368)            # exit sleep mode
            vd.wait_until("the main layout", lambda: not sleep_shown(s.window_shot()), timeout=15)
            time.sleep(2.0)
            s.click(*play_button(s))
            vd.wait_until("the station's stream requested", lambda: server.requests > 0, timeout=20)


if __name__ == "__main__":
    vd.main()
