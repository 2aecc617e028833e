#pragma once
#include <QLoggingCategory>
#include <exception>

// Logging categories ("velmora.<area>"); warnings go to stderr / the journal.
namespace Platform::Log {
const QLoggingCategory& Store();    // "velmora.store": settings and schedule database
const QLoggingCategory& Alarm();    // "velmora.alarm": alarm records, minute check, ringing
const QLoggingCategory& Agent();    // "velmora.agent": the background agent
const QLoggingCategory& Shell();    // "velmora.shell": start-up, views, dialogs
const QLoggingCategory& Notify();   // "velmora.notify": notification server calls
const QLoggingCategory& Audio();    // "velmora.audio": sound playback
const QLoggingCategory& Render();   // "velmora.render": renderer choice, frames
const QLoggingCategory& Net();      // "velmora.net": HTTP requests
const QLoggingCategory& Media();    // "velmora.media": stations, playlists, the player
const QLoggingCategory& World();    // "velmora.world": world clocks, time zones, weather, rates
const QLoggingCategory& Feeds();    // "velmora.feeds": news feeds, the wall feed, the login
const QLoggingCategory& Faces();    // "velmora.faces": clock faces, themes, sleep mode, torch

// Runs fn at a slot or timer boundary: an exception is written as one warning line
// ("<what> failed: <message>") and goes no further. Answers false when fn threw.
template <typename F>
bool Guard(const QLoggingCategory& category, const char* what, F&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        qCWarning(category, "%s failed: %s", what, e.what());
    } catch (...) {
        qCWarning(category, "%s failed", what);
    }
    return false;
}
} // namespace Platform::Log
