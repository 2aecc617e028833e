"""A tap on a station row of the player's playlists panel opens the row's commands, and its
"play" command starts the station (a loopback stream)."""
import time
import unittest

import velmora_desktop as vd

STATION, PLAYLIST = 5000001, 7001


class StationRow(unittest.TestCase):
    def test_tap_opens_the_commands_and_play_starts_the_station(self):
        server = vd.StreamingServer(vd.wav_tone(), "audio/wav")
        self.addCleanup(server.close)
        s = vd.DesktopSession("station-row", settings=vd.prefs_with(IsMusicMode=0, RadioPlaylistId=PLAYLIST))
        s.add_settings(*vd.radio_rows(STATION, PLAYLIST, "Loopback", server.url("/live")))
        with s:
            time.sleep(1.0)
            s.click_and_settle(24, s.height - 32)     # the command bar's playlists button
            row = (s.width - 333, 302)     # the station's name in the radio list
            before = s.window_shot()
            s.click(*row)
            time.sleep(1.5)
            after = s.window_shot()
            self.assertEqual(server.requests, 0, "the tap itself started the station")
            # The commands open over the panel: something changes in the panel beyond the row
            # itself (whose box may tick and whose background may light up). The clock and the
            # pictures behind the panel change on their own, so only the panel is compared.
            left = s.width - 480
            menu = vd.changed_box(before.crop(left, 0, 480, s.height), after.crop(left, 0, 480, s.height),
                                  skip=(0, row[1] - 28, 480, row[1] + 30))
            self.assertIsNotNone(menu, "a tap on the station row opened no commands; see %s\n%s"
                                 % (s.keep(after, "row-tapped"), s.log()))
            # The commands open at the tap, play first.
            s.click(row[0] + 40, row[1] + 18)
            try:
                vd.wait_until("the station's stream requested", lambda: server.requests > 0, timeout=20)
            except vd.SessionError:
                self.fail("play started nothing; commands at %s; see %s\n%s"
                          % (menu, s.keep(after, "commands"), s.log()))


if __name__ == "__main__":
    vd.main()
