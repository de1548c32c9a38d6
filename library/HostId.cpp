// The host table. Its order is part of the behaviour: a name that contains an earlier row's text is that row's host
// ("vst live" before "live", "wavelab elements" before "wavelab").
#include "library/HostId.h"

#include <array>
#include <string_view>

namespace
{
// Maps a host's name to a small number by searching for known texts in it, and maps that number
// back to a name for display. Both directions walk the same constant table from the top:
// identification stops at the first row whose text occurs, display at the row with the given
// number. There is no shared mutable state.
struct HostRow
{
    std::string_view match;
    std::string_view alsoMatch;
    HostId id;
    const char* displayName;
};

// Match texts must be lower case, since only the host's name is converted. Numbers are unique but
// do not follow the row order, so a row can be moved without changing its number. The array size
// must equal the number of rows: a missing row would be filled with an empty match text, which is
// found in every name.
constexpr std::array<HostRow, 60> kHostMatchTable = {{
    {"vst live", {}, 57, "VST Live"},
    {"reaper", {}, 1, "Reaper"},
    {"protools", {}, 2, "Protools"},
    {"cubase", {}, 3, "Cubase"},
    {"nuendo", {}, 4, "Nuendo"},
    {"cakewalk", {}, 5, "Cakewalk"},
    {"vegas", {}, 6, "Vegas"},
    {"fruity", {}, 7, "FL Studio"},
    {"samplitude", {}, 8, "Samplitude"},
    {"live", {}, 9, "Ableton Live"},
    {"tracktion", {}, 10, "Tracktion"},
    {"ntracks", {}, 11, "n-Track Studio"},
    {"melodyne", {}, 12, "Melodyne"},
    {"vstmanlib", {}, 13, "Vst-Scanner"},
    {"aulab", {}, 14, "Aulab"},
    {"forte", {}, 15, "Forte"},
    {"chainer", {}, 16, "Chainer"},
    {"audition", {}, 17, "Audition"},
    {"orion", {}, 18, "Orion"},
    {"bias", {}, 19, "Bias"},
    {"sawstudio", {}, 20, "Sawstudio"},
    {"logic", {}, 21, "Logic Pro"},
    {"garageband", {}, 22, "Garageband"},
    {"digital", {}, 23, "Digital Performer"},
    {"audiomulch", {}, 25, "Audiomulch"},
    {"presonus", {}, 26, "Studio One"},
    {"vst3plugintesthost", {}, 27, "Vst3 Test Host"},
    {"ardour", {}, 28, "Ardour"},
    {"renoise", {}, 29, "Renoise"},
    {"openmpt", {}, 30, "OpenMPT"},
    {"wavelab elements", {}, 32, "Wavelab Elements"},
    {"wavelab", {}, 31, "Wavelab"},
    {"twistedwave", {}, 33, "TwistedWave"},
    {"bitwig studio", {}, 34, "Bitwig Studio"},
    {"reason", {}, 36, "Reason"},
    {"gwvst", {}, 37, "GoldWave"},
    {"waveform", {}, 38, "Waveform"},
    {"audacity", {}, 39, "Audacity"},
    {"acoustica", {}, 40, "Acoustica"},
    {"plugindoctor", {}, 41, "Plugindoctor"},
    {"izotope rx", {}, 42, "Izotope RX"},
    {"savihost", {}, 43, "Savihost"},
    {"blue cat's vst host", {}, 44, "Blue Cat's Vst Host"},
    {"sadie", {}, 45, "Sadie"},
    {"spectralayers", {}, 46, "SpectraLayers"},
    {"vsthost", {}, 47, "VSTHost"},
    {"vst plugin analyser", {}, 48, "VST Plugin Analyser"},
    {"wavosaur", {}, 49, "Wavosaur"},
    {"mixbus32c", {}, 50, "Mixbus32C"},
    {"kv_elementfx", "element", 51, "Kushview Element"},
    {"juce vst host", {}, 52, "Juce VST Host"},
    {"komplete kontrol", {}, 53, "NI Komplete Kontrol"},
    {"vst3shell", {}, 54, "VST3Shell"},
    {"com.uaudio.luna", {}, 55, "Luna"}, // the host's application identifier
    {"audiogridderserver", {}, 56, "AudioGridderServer"},
    {"equalizer apo", {}, 58, "Equalizer APO"},
    {"architect", {}, 59, "Architect"},
    {"izotope vst3 host", {}, 60, "Izotope VST3 Host"},
    {"standalone", {}, 24, "Standalone"},
    {"www", {}, 35, "WWW"},
}};

// A text that lies wholly or partly beyond this many characters is not found.
constexpr std::size_t kMaxNameChars = 255;
} // namespace

HostId IdentifyHost(const char* hostName)
{
    // A null name becomes an empty string, which matches no row and gives 0.
    std::string lower(hostName ? std::string_view(hostName).substr(0, kMaxNameChars) : std::string_view());
    // Only A to Z change, whatever the locale.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // "Ableton Live 11" becomes "ableton live 11", passes the "vst live" row and stops at "live",
    // number 9. The second text is tested for emptiness first because an empty text would be found
    // in every name.
    for (const auto& row : kHostMatchTable)
        if (lower.find(row.match) != std::string::npos ||
            (!row.alsoMatch.empty() && lower.find(row.alsoMatch) != std::string::npos))
            return row.id;
    return 0;
}

// Searches by number instead of indexing, as row and number differ: 57 is the first row and 24 is
// near the end. The string is overwritten in either case.
void GetHostDisplayName(HostId id, std::string& name)
{
    for (const auto& row : kHostMatchTable)
    {
        if (row.id == id)
        {
            name = row.displayName;
            return;
        }
    }
    name = "Unknown";
}
