#include "NetRadio/RadioManager.h"

namespace NetRadio {

namespace {
struct BuiltIn {
    qint32 id;
    const char* name;
    const char* genre;
    const char* url;
};

// The built-in stations. Their stream addresses are placeholders under the reserved example.net
// domain, not the stations' real servers.
constexpr BuiltIn kStations[] = {
    {101, "COOL fahrenheit 93", "Easy Listening", "http://stream.coolfahrenheit93.example.net:8000/cool93"},
    {102, "60s All The Time", "Trance", "http://stream.60salltime.example.net:8000/live"},
    {103, "All 80s", "Trance", "http://stream.all80s.example.net:8000/all80s"},
    {104, "idobi Radio", "Alternative", "http://stream.idobiradio.example.net:8000/idobi"},
    {105, "Aardvark Blues FM", "Blues", "http://stream.aardvarkblues.example.net:8000/blues"},
    {106, "Venice Classical Radio Italia", "Classical", "http://stream.veniceclassical.example.net:8000/venice"},
    {107, "Classical Weta", "Classical", "http://stream.classicalweta.example.net:8000/weta"},
    {108, "Abacus Mozart", "Classical", "http://stream.abacusmozart.example.net:8000/mozart"},
    {109, "Frisky (Electronic)", "Electronic", "http://stream.frisky.example.net:8000/frisky"},
    {110, "Audiophile Jazz", "Jazz", "http://stream.audiophilejazz.example.net:8000/jazz"},
    {111, "Latin Salsa", "Latin", "http://stream.latinsalsa.example.net:8000/salsa"},
    {112, "Antena (Pop)", "Pop", "http://stream.antenapop.example.net:8000/pop"},
};

RadioStation make(const BuiltIn& b)
{
    RadioStation s;
    s.StationId = b.id;
    s.StationName = QString::fromUtf8(b.name);
    s.StationType = StationType::BuiltIn;
    s.PlaylistFormat = StationPlaylistFormat::PLS;
    s.StationUrl = QString::fromUtf8(b.url);
    s.Genre = QString::fromUtf8(b.genre);
    s.IsTopStation = true;
    return s;
}
} // namespace

QList<RadioStation> RadioManager::GetAllBuiltInRadioStations()
{
    QList<RadioStation> list;
    list.reserve(int(std::size(kStations)));
    for (const BuiltIn& b : kStations) list.append(make(b));
    return list;
}

std::optional<RadioStation> RadioManager::GetBuiltInRadioStation(qint32 stationId)
{
    for (const BuiltIn& b : kStations)
        if (b.id == stationId) return make(b);
    return std::nullopt;
}

} // namespace NetRadio
