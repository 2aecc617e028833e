#pragma once
// Helpers shared by the alarm tests: generated WAV sounds and a loopback HTTP stream server.
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <cmath>

#include "AlarmOps/Models/Alarm.h"
#include "StreamingHttpServer.h"
#include <QList>
#include <QStringList>

namespace AlarmTest {

// The titles of a query's answer in order, snoozed copies marked "(SZ)".
inline QStringList Titles(const QList<AlarmOps::Models::Alarm>& list)
{
    QStringList t;
    for (const auto& a : list) t << a.Title + (a.Type == AlarmOps::Models::Enums::AlarmType::Snoozed ? "(SZ)" : "");
    return t;
}

// A 16-bit mono PCM WAV with a sine tone.
inline QByteArray MakeWav(double seconds, double freq = 440.0, int rate = 8000)
{
    const int frames = int(seconds * rate);
    QByteArray pcm(frames * 2, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(8000.0 * std::sin(2.0 * M_PI * freq * i / rate));
        qToLittleEndian<qint16>(v, pcm.data() + 2 * i);
    }
    QByteArray h;
    auto u32 = [&h](quint32 v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
    auto u16 = [&h](quint16 v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
    h.append("RIFF"); u32(36 + pcm.size()); h.append("WAVE");
    h.append("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    h.append("data"); u32(pcm.size());
    return h + pcm;
}

inline bool WriteWav(const QString& path, double seconds, double freq = 440.0)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(MakeWav(seconds, freq)) > 0;
}

// Serves one body on every GET as a live stream would (tests/support).
using StreamServer = TestSupport::StreamingHttpServer;

} // namespace AlarmTest
