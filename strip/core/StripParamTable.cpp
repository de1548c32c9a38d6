// The parameter table: parameters 0 to 39 row by row, the equalisers, dynamics and the rest as loops over their
// families.
#include "strip/core/ShapeLinearCustom.h"
#include "strip/core/StripParams.h"

#include <cassert>

namespace strip
{
namespace
{
using Texts = std::vector<ParamDef::Text>;

// Builds the list that describes every plug-in parameter and applies it to the plug-in's parameter
// objects. The Add functions describe one family each through a TableBuilder, which files a row
// under its parameter index, so the order of the calls does not affect the result. BuildTable runs
// them all once, ParamDefs keeps the finished list for the life of the process, and InitParameters
// walks it to set up each parameter. A row without an identifier stays out of the named-parameter
// table, so the presence of an id is a decision about presets and not just a label.
constexpr int kCannotAutomate = kFlagCannotAutomate;
// The meta flag tells the host that changing one of these parameters may change others.
constexpr int kRoutingFlags = kFlagCannotAutomate | kFlagMeta;

// Numbers the texts from 0 in list order, so {"off", "2x", "4x"} becomes 0, 1 and 2. Inserting a
// text anywhere but at the end renumbers those after it and changes what an already stored value
// means.
Texts Items(std::initializer_list<const char*> texts)
{
    Texts out;
    double value = 0.0;
    for (const char* text : texts) out.push_back({value++, text});
    return out;
}

// Built on the first call and shared from then on; Enum takes its texts by value, so each row gets
// its own copy and a caller may alter that copy freely.
const Texts& OffOn()
{
    static const Texts texts = Items({"off", "on"});
    return texts;
}

// One list serves the first monitor mode, the equalisers, the dynamics and the saturation, so a
// change here reaches all of them and their ranges.
const Texts& Placements()
{
    static const Texts texts = Items({"Stereo", "Left", "Right", "Mid", "Side"});
    return texts;
}

// The parameter holds the position in this list, not the slope: 3 is 24dB but 4 is 36dB, so the
// slope can't be had by multiplying the value by 6.
const Texts& Slopes()
{
    static const Texts texts = Items({"6dB", "12dB", "18dB", "24dB", "36dB", "48dB"});
    return texts;
}

// Same as the placements except for entry 0, which is the sum here and stereo there.
const Texts& SignalModes()
{
    static const Texts texts = Items({"Sum", "Left", "Right", "Mid", "Side"});
    return texts;
}

// Collects rows in any order. The typed methods fill in what their type needs on top of At and
// return the row, so a caller can still adjust its texts or maximum.
class TableBuilder
{
public:
    // All rows exist from the start and the vector is not resized again, so the references the
    // methods return stay valid until Take.
    TableBuilder() { mDefs.resize(kNumParams); }

    // Assumes the texts carry the values 0 to size - 1. A list with values of its own keeps the
    // same range only if it has no gaps; otherwise the caller has to set maxValue on the returned
    // row.
    ParamDef& Enum(int index, std::string name, int defaultValue, Texts texts, const char* group, int flags = 0,
                   std::string id = {})
    {
        ParamDef& def = At(index, std::move(name), std::move(id), group, flags);
        def.type = EParamType::Enum;
        def.defaultValue = defaultValue;
        def.minValue = 0.0;
        // Read before the texts are moved into the row below, since a moved-from list no longer
        // has a dependable size. Five texts give a maximum of 4.
        def.maxValue = static_cast<double>(texts.size()) - 1.0;
        def.step = 1.0;
        def.texts = std::move(texts);
        return def;
    }

    // A two-entry Enum, so its type is Enum and not Bool. Here the id comes before the flags, the
    // reverse of Enum and Double; a row with flags but no id passes {} for the id.
    ParamDef& Switch(int index, std::string name, int defaultValue, const char* group, std::string id = {},
                     int flags = 0)
    {
        return Enum(index, std::move(name), defaultValue, OffOn(), group, flags, std::move(id));
    }

    // The step also decides how the named-parameter table writes the value: two decimals below
    // 0.1, otherwise one.
    ParamDef& Double(int index, std::string name, double defaultValue, double minValue, double maxValue, double step,
                     const char* label, const char* group, ParamShapeKind shape = ParamShapeKind::Linear, int flags = 0,
                     std::string id = {})
    {
        ParamDef& def = At(index, std::move(name), std::move(id), group, flags);
        def.type = EParamType::Double;
        def.defaultValue = defaultValue;
        def.minValue = minValue;
        def.maxValue = maxValue;
        def.step = step;
        def.label = label;
        def.shape = shape;
        return def;
    }

    // Leaves step, label and texts at the row's defaults and takes no flags. The id has no
    // default, unlike in the other methods.
    ParamDef& Int(int index, std::string name, int defaultValue, int minValue, int maxValue, const char* group,
                  std::string id)
    {
        ParamDef& def = At(index, std::move(name), std::move(id), group, 0);
        def.type = EParamType::Int;
        def.defaultValue = defaultValue;
        def.minValue = minValue;
        def.maxValue = maxValue;
        return def;
    }

    // Call it last and once: it moves the rows out of the builder. In builds with asserts it stops
    // on an index that no Add function described, which catches a parameter added to the
    // enumeration but not to the table.
    std::vector<ParamDef> Take()
    {
        for ([[maybe_unused]] const ParamDef& def : mDefs) assert(def.index >= 0);
        return std::move(mDefs);
    }

private:
    // Claims the row of one index. A row's place in the vector equals its parameter index, which
    // keeps the list in index order whatever order the rows arrive in.
    ParamDef& At(int index, std::string name, std::string id, const char* group, int flags)
    {
        ParamDef& def = mDefs[static_cast<size_t>(index)];
        // An unclaimed row still has a negative index, so a second claim of the same parameter
        // stops here instead of overwriting the first.
        assert(def.index < 0);
        def.index = index;
        def.name = std::move(name);
        def.id = std::move(id);
        def.group = group;
        def.flags = flags;
        return def;
    }

    // One row for each parameter, addressed by parameter index.
    std::vector<ParamDef> mDefs;
};

// Apart from the routing slots these rows have no identifier, so a preset chosen in the preset
// menu leaves scale, volumes, metering and monitoring as they are.
void AddGlobals(TableBuilder& t)
{
    t.Double(kGuiScale, "GUI Scale", 1.0, 0.5, 3.0, 0.01, "", "GUI", ParamShapeKind::Linear, kCannotAutomate);
    t.Switch(kToggleTooltips, "Toggle Tooltips", 1, "GUI", {}, kCannotAutomate);
    t.Enum(kOversampling, "OS Off/2x/4x", 0, Items({"off", "2x", "4x"}), "Processing");
    t.Switch(kByPass, "ByPass Off/On", 0, "Processing");
    t.Enum(kQvrnLiteMode, "QV-RN Lite Mode", 0, Items({"QV-RN Lite off", "QV-RN Lite fast", "QV-RN Lite slow"}),
           "QVRN");
    t.Switch(kPhase0Invert, "Phase0 Invert Off/On", 0, "Processing");
    t.Switch(kPhase1Invert, "Phase1 Invert Off/On", 0, "Processing");
    // The fader shape brings its own end points, -144 and 12, and takes nothing from the row's
    // range. The limits given here must match them, or positions and values would disagree. The
    // same holds for the other three volumes.
    t.Double(kInVolumeL, "In Volume L", 0.0, -144.0, 12.0, 0.1, "dB", "Processing", ParamShapeKind::Fader);
    t.Double(kInVolumeR, "In Volume R", 0.0, -144.0, 12.0, 0.1, "dB", "Processing", ParamShapeKind::Fader);
    t.Switch(kLinkInVolume, "Link In Volume Off/On", 1, "Processing");
    t.Double(kOutVolumeL, "Out Volume L", 0.0, -144.0, 12.0, 0.1, "dB", "Processing", ParamShapeKind::Fader);
    t.Double(kOutVolumeR, "Out Volume R", 0.0, -144.0, 12.0, 0.1, "dB", "Processing", ParamShapeKind::Fader);
    t.Switch(kLinkOutVolume, "Link Out Volume Off/On", 1, "Processing");
    t.Switch(kLinkInOutVolume, "Link In/Out Volume Off/On", 0, "Processing");
    t.Switch(kClipOnOff, "Clip Off/On", 0, "Clip");
    t.Double(kClipCeiling, "Clip Ceiling", -0.1, -60.0, 0.0, 0.1, "", "Clip");
    t.Enum(kMeterDisplayMode, "Meter Display Mode", 0, Items({"In", "Gr", "Out", "In/Out"}), "Meter");
    // The default 4 is a position in the list, VU.
    t.Enum(kMeterMode, "Meter Mode", 4, Items({"PEAK", "RMS", "EBU ML", "EBU SL", "VU"}), "Meter");
    t.Double(kVuReference, "VU Reference", -18.0, -36.0, 0.0, 1.0, "dBFS", "Meter");
    t.Double(kEbuSlReference, "EBU SL Reference", -23.0, -36.0, 0.0, 1.0, "dBFS", "Meter");
    t.Double(kEbuMlReference, "EBU ML Reference", -23.0, -36.0, 0.0, 1.0, "dBFS", "Meter");
    t.Double(kRmsReference, "RMS Reference", -18.0, -36.0, 0.0, 1.0, "dBFS", "Meter");
    t.Double(kPeakReference, "PEAK Reference", 0.0, -36.0, 0.0, 1.0, "dBFS", "Meter");
    t.Enum(kMonitorMode0, "Monitor Mode 0", 0, Placements(), "Monitor");
    t.Enum(kMonitorMode1, "Monitor Mode 1", 0, Items({"Mormal", "In place"}), "Monitor");

    // Routing texts name the module ids, set in this order.
    const Texts routing = {{0, "Input Meter"}, {4, "EQ1"},   {5, "EQ2"},      {8, "Comp1"},    {9, "Comp2"},
                           {1, "Gate1"},       {2, "Gate2"}, {6, "Deesser1"}, {7, "Deesser2"}, {11, "Limit1"},
                           {12, "Limit2"},     {10, "Sat"},  {3, "Noise"}};
    for (int k = 0; k < kRoutingSlots; ++k)
    {
        // Slot k starts with module id k, so no module appears twice by default: slot 0 shows
        // "Input Meter" and slot 1 "Gate1". The default is an id and not a position in the texts,
        // where entry 1 would be "EQ1".
        ParamDef& def = t.Enum(kRoutingPos0 + k, "Pos" + std::to_string(k), k, routing, "Routing", kRoutingFlags,
                               "kRoutingPos" + std::to_string(k));
        // Ties the range to the number of slots; Enum derived it from the 13 texts, which gives
        // 12.
        def.maxValue = kRoutingSlots - 1;
    }
    t.Enum(kEqDisplayMode, "EQ Display Mode", 0, Items({"EQ1", "EQ2"}), "GUI");
    // The texts are listed in display order and carry their own values, so the default 4 means
    // "Comp1", the first entry.
    ParamDef& modules = t.Enum(kModuleDisplayMode, "Module Display Mode", 4,
                               {{4, "Comp1"},
                                {5, "Comp2"},
                                {0, "Gate1"},
                                {1, "Gate2"},
                                {2, "Deesser1"},
                                {3, "Deesser2"},
                                {7, "Limit1"},
                                {8, "Limit2"},
                                {6, "Sat"}},
                               "GUI");
    // The highest value in the list, "Limit2". It has to follow the values and not the count,
    // although nine texts without gaps give the same 8.
    modules.maxValue = 8;
}

// Describes one equaliser. Names and identifiers count from 0, so eq 0 yields "Filter0" and
// "kFilter0", while the routing texts call the first one "EQ1".
void AddEqualiser(TableBuilder& t, int eq)
{
    const std::string n = std::to_string(eq);
    const std::string name = "Filter" + n;
    const std::string id = "kFilter" + n;
    const std::string group = "EQ" + n;
    // Points into the local string, which outlives every use below.
    const char* g = group.c_str();
    const auto at = [eq](int offset) { return EqParam(eq, offset); };
    // The four kinds of frequency rows of an equaliser share range, step and curve; only place,
    // name, identifier and default differ.
    const auto freq = [&](int offset, std::string display, std::string ident, double defaultValue)
    {
        t.Double(at(offset), std::move(display), defaultValue, 10.0, 40000.0, 1.0, "Hz", g, ParamShapeKind::Pow4, 0,
                 std::move(ident));
    };

    // The first equaliser starts switched on, the second off. The identifier departs from the
    // "kFilter" pattern of the rows below, so it can't be built from `id`.
    t.Switch(at(kEqOnOff), name + " Off/On", eq == 0 ? 1 : 0, g, "kAllEQ" + n + "_offon");
    t.Enum(at(kEqPlacement), name + " Stereo Placement", 0, Placements(), g, 0, id + "_ProcMode");
    t.Switch(at(kEqSolo), name + " Solo Off/On", 0, g, id + "_Solo");
    // Relies on switch, frequency and slope lying at consecutive offsets from `base`. For eq 0 the
    // high pass gives "Filter0 HP F" with the identifier "kFilter0HP_freq".
    for (const char* pass : {"HP", "LP"})
    {
        const bool hp = pass[0] == 'H';
        const int base = hp ? kEqHpOn : kEqLpOn;
        t.Switch(at(base), name + " " + pass + " Off/On", 0, g, id + pass + "_offon");
        // The defaults sit near the ends of the audible range, 30 Hz for the high pass and 20000
        // Hz for the low pass.
        freq(base + 1, name + " " + pass + " F", id + pass + "_freq", hp ? 30.0 : 20000.0);
        t.Enum(at(base + 2), name + " " + pass + " Slope 6-48dB", 0, Slopes(), g, 0, id + pass + "_slope");
    }

    // Names, default frequencies and kEqBandLayout are read with the same index, so all three must
    // keep the order from HF down to LF.
    constexpr const char* kBandNames[kEqBands] = {"HF", "HMF", "MF", "LMF", "LF"};
    constexpr double kBandFreqs[kEqBands] = {12000.0, 6000.0, 1500.0, 250.0, 150.0};
    for (int b = 0; b < kEqBands; ++b)
    {
        const EqBandLayout& band = kEqBandLayout[b];
        const std::string bandName = name + " " + kBandNames[b];
        const std::string bandId = id + kBandNames[b];
        t.Switch(at(band.on), bandName + " Off/On", 0, g, bandId + "_offon");
        // A negative offset marks a band without a choice of type; passing it on would address
        // another parameter's row. Band 0 offers a high shelf, any other band with a type a low
        // shelf.
        if (band.type >= 0)
            t.Enum(at(band.type), bandName + " Type", 0, Items({b == 0 ? "high shelf" : "low shelf", "bell"}), g, 0,
                   bandId + "_type");
        freq(band.freq, bandName + " F", bandId + "_freq", kBandFreqs[b]);
        t.Double(at(band.gain), bandName + " G", 0.0, -18.0, 18.0, 0.1, "dB", g, ParamShapeKind::Linear, 0,
                 bandId + "_gain");
        t.Double(at(band.q), bandName + " Q", 0.7, 0.1, 10.0, 0.1, "", g, ParamShapeKind::Pow2, 0, bandId + "_q");
        t.Switch(at(band.solo), bandName + " Solo", 0, g, bandId + "_solo");
    }
}

// One dynamics instance: its header and side chain, then the family's own settings through `settings`.
template <class Settings>
void AddDynamics(TableBuilder& t, int family, int instance, const char* prefix, Settings settings)
{
    // The prefix, such as "Comp0", serves three ends: display name, group, and with "k" in front
    // the identifier, as in "kComp0_offon". Changing it therefore renames the rows in the
    // named-parameter table too.
    const std::string p = prefix;
    const std::string id = "k" + p;
    const char* g = prefix;
    // Captures by reference, which is sound because `settings` uses it only while this function
    // runs.
    const auto at = [&](int offset) { return DynParam(family, instance, offset); };

    t.Switch(at(kDynOnOff), p + " Off/On", 0, g, id + "_offon");
    t.Enum(at(kDynPlacement), p + " Stereo Placement", 0, Placements(), g, 0, id + "_ProcMode");
    t.Switch(at(kDynSolo), p + " Solo Off/On", 0, g, id + "_Solo");
    // One link covers the pair, so only the first instance has the row. Asking for it on the
    // second would claim an offset that instance does not describe here.
    if (instance == 0)
    {
        // Indexed by family, so the names must stay in the order of the family constants.
        constexpr const char* kLinkNames[kDynFamilies] = {"Comp0 Comp1 link", "Gate0 Gate1 link", "Dees0 Dees1 link",
                                                          "Limit0 Limit1 link"};
        t.Switch(at(kDynLink), kLinkNames[family], 0, g, id + "_ModLink");
    }
    // A family without a side chain describes none of these offsets, so this flag and the
    // parameter layout have to agree.
    if (kDynHasSideChain[family])
    {
        t.Enum(at(kDynScMode), p + " SC Mode In/Ext", 0, Items({"internal", "external"}), g, 0, id + "_SCMode");
        t.Switch(at(kDynScMonitor), p + " SC Monitor Off/On", 0, g, id + "_SCMonitor");
        t.Switch(at(kDynScLcOn), p + " SC LC Off/On", 0, g, id + "_SCLCoffon");
        t.Enum(at(kDynScLcSlope), p + " SC LC Slope", 0, Slopes(), g, 0, id + "_SCLCSlope");
        // The two filter corners default to 300 and 3400 Hz and share one range, so nothing here
        // keeps the low cut below the high cut.
        t.Double(at(kDynScLcFreq), p + " SC LC F", 300.0, 20.0, 20000.0, 1.0, "Hz", g, ParamShapeKind::Pow4, 0,
                 id + "_SCLCf");
        t.Switch(at(kDynScHcOn), p + " SC HC Off/On", 0, g, id + "_SCHCoffon");
        t.Enum(at(kDynScHcSlope), p + " SC HC Slope", 0, Slopes(), g, 0, id + "_SCHCSlope");
        t.Double(at(kDynScHcFreq), p + " SC HC F", 3400.0, 20.0, 20000.0, 1.0, "Hz", g, ParamShapeKind::Pow4, 0,
                 id + "_SCHCf");
        // Stored under this spelling in presets and saved states.
        const std::string linkName = family == kDees && instance == 0 ? "Deess0 SC LC/HC Link" : p + " SC LC/HC Link";
        t.Switch(at(kDynScLcHcLink), linkName, 0, g, id + "_SCLCHCLink");
    }
    // The family adds its rows with the same index function and naming, which keeps both instances
    // alike except where the callback itself looks at the instance number.
    settings(at, p, id, g);
}

// Both compressors get the same rows and defaults; only the prefix and the index base differ.
void AddCompressors(TableBuilder& t)
{
    for (int i = 0; i < 2; ++i)
        AddDynamics(
            t, kComp, i, i == 0 ? "Comp0" : "Comp1",
            [&](auto at, const std::string& p, const std::string& id, const char* g)
            {
                using S = ParamShapeKind;
                t.Enum(at(kCompType), p + " Type", 0, Items({"VCA", "FET", "OPTO", "FET 1"}), g, 0, id + "_type");
                t.Double(at(kCompThreshold), p + " Threshold", 0.0, -60.0, 0.0, 0.1, "dB", g, S::Linear, 0,
                         id + "_thres");
                t.Double(at(kCompAttack), p + " Attack", 10.0, 0.1, 100.0, 0.1, "ms", g, S::Pow2, 0, id + "_attack");
                // In seconds, unlike the attack in milliseconds. The step of 0.01 makes the
                // named-parameter table write two decimals; with one, the minimum of 0.01 would
                // come out as 0.0.
                t.Double(at(kCompRelease), p + " Release", 0.1, 0.01, 10.0, 0.01, "s", g, S::Pow2, 0, id + "_release");
                t.Double(at(kCompRatio), p + " Ratio", 2.0, 1.0, 50.0, 0.1, "", g, S::Pow2, 0, id + "_ratio");
                t.Switch(at(kCompAutoRelease), p + " Auto release", 0, g, id + "_autorelease");
                t.Double(at(kCompMakeUpGain), p + " MakeUpGain", 0.0, -12.0, 12.0, 0.1, "dB", g, S::Linear, 0,
                         id + "_makeupgain");
                // Only the two ends get a text, set on the returned row; nothing is attached to
                // the values between them.
                t.Double(at(kCompMix), p + " Mix", 100.0, 0.0, 100.0, 1.0, "%", g, S::Linear, 0, id + "_mix").texts = {
                    {0.0, "Dry"}, {100.0, "Wet"}};
            });
}

// The callback does not look at the instance number, so both gates start with equal settings.
void AddGates(TableBuilder& t)
{
    for (int i = 0; i < 2; ++i)
        AddDynamics(
            t, kGate, i, i == 0 ? "Gate0" : "Gate1",
            [&](auto at, const std::string& p, const std::string& id, const char* g)
            {
                using S = ParamShapeKind;
                t.Double(at(kGateThreshold), p + " Threshold", -60.0, -90.0, 0.0, 0.1, "dB", g, S::Linear, 0,
                         id + "_thres");
                t.Double(at(kGateAttack), p + " Attack", 5.0, 0.1, 200.0, 0.1, "ms", g, S::Pow2, 0, id + "_attack");
                // The one gate time that may be 0; attack and release stop at 0.1 ms.
                t.Double(at(kGateHold), p + " Hold", 50.0, 0.0, 1000.0, 0.1, "ms", g, S::Pow2, 0, id + "_hold");
                t.Double(at(kGateRelease), p + " Release", 100.0, 0.1, 5000.0, 0.1, "ms", g, S::Pow2, 0,
                         id + "_release");
                t.Enum(at(kGateRangeMode), p + " Mode Gate/Exp.", 0, Items({"gate", "expander"}), g, 0,
                       id + "_rangemode");
                // The default is the lower limit, and the text attaches "off" to exactly that
                // value. If the minimum moves, the text's value has to move with it.
                t.Double(at(kGateRange), p + " Range", -72.0, -72.0, 0.0, 0.1, "dB", g, S::Linear, 0, id + "_range")
                    .texts = {{-72.0, "off"}};
            });
}

// The instances share ranges but differ in default frequency and in the letter case of the listen
// texts.
void AddDeEssers(TableBuilder& t)
{
    for (int i = 0; i < 2; ++i)
        AddDynamics(
            t, kDees, i, i == 0 ? "Dees0" : "Dees1",
            [&](auto at, const std::string& p, const std::string& id, const char* g)
            {
                using S = ParamShapeKind;
                // Starts on entry 1, the bell, unlike most type lists here, which start on entry
                // 0.
                t.Enum(at(kDeesType), p + " Type", 1, Items({"Low Shelf", "Bell", "High Shelf"}), g, 0, id + "_Type");
                t.Switch(at(kDeesWideBand), p + " Wide Band Off/On", 0, g, id + "_Wideband");
                // 8000 Hz for the first instance and 10000 Hz for the second.
                t.Double(at(kDeesFrequency), p + " Frequency", i == 0 ? 8000.0 : 10000.0, 20.0, 20000.0, 1.0, "Hz", g,
                         S::Pow4, 0, id + "_Freq");
                t.Double(at(kDeesQ), p + " Q", 0.7, 0.1, 10.0, 0.1, "", g, S::Pow2, 0, id + "_Q");
                t.Double(at(kDeesGain), p + " Gain", 0.0, -24.0, 24.0, 0.1, "dB", g, S::Linear, 0, id + "_Gain");
                t.Double(at(kDeesThreshold), p + " Threshold", 0.0, -90.0, 0.0, 0.1, "dBFS", g, S::Linear, 0,
                         id + "_Threshold");
                t.Double(at(kDeesRatio), p + " Ratio", 2.0, 0.1, 10.0, 0.1, "", g, S::Pow2, 0, id + "_Ratio");
                t.Double(at(kDeesAttack), p + " Attack", 2.0, 1.0, 100.0, 0.1, "ms", g, S::Pow2, 0, id + "_Attack");
                t.Double(at(kDeesRelease), p + " Release", 50.0, 1.0, 5000.0, 0.1, "ms", g, S::Pow2, 0,
                         id + "_Release");
                t.Double(at(kDeesRange), p + " Range", -6.0, -24.0, 0.0, 0.1, "db", g, S::Linear, 0, id + "_MaxGr");
                t.Double(at(kDeesOutput), p + " Output", 0.0, -12.0, 12.0, 0.1, "db", g, S::Linear, 0, id + "_Output");
                // Only the letter case of the texts differs between the instances; the values 0 to
                // 2 mean the same in both.
                t.Enum(at(kDeesListen), p + " Listen Mode", 0,
                       i == 0 ? Items({"Off", "Delta", "Band"}) : Items({"off", "delta", "band"}), g, 0,
                       id + "_Listen");
            });
}

// Threshold has no row here: the family is described by input gain, release and ceiling.
void AddLimiters(TableBuilder& t)
{
    for (int i = 0; i < 2; ++i)
        AddDynamics(t, kLimit, i, i == 0 ? "Limit0" : "Limit1",
                    [&](auto at, const std::string& p, const std::string& id, const char* g)
                    {
                        using S = ParamShapeKind;
                        // Gain can only be added, from 0 to 48 dB.
                        t.Double(at(kLimitGain), p + " Gain", 0.0, 0.0, 48.0, 0.1, "dB", g, S::Linear, 0, id + "_Gain");
                        t.Double(at(kLimitRelease), p + " Release", 50.0, 0.1, 5000.0, 0.1, "ms", g, S::Pow2, 0,
                                 id + "_Release");
                        // On by default, whereas the compressors' auto release is off.
                        t.Switch(at(kLimitAutoRelease), p + " Auto release", 1, g, id + "_Autorelease");
                        t.Double(at(kLimitCeiling), p + " Ceiling", -0.1, -60.0, 0.0, 0.1, "dBFS", g, S::Linear, 0,
                                 id + "_Ceiling");
                    });
}

// Single parameters rather than instances of a family, so indices and identifiers are written out.
// The saturation and noise rows have identifiers; those from the theme onwards have none and stay
// out of the named-parameter table.
void AddSaturationAndOptions(TableBuilder& t)
{
    const char* sat = "Saturation";
    t.Switch(kSat_offon, "Saturation Off/On", 0, sat, "kSat_offon");
    t.Enum(kSat_ProcMode, "Saturation Stereo Placement", 0, Placements(), sat, 0, "kSat_ProcMode");
    t.Switch(kSat_Solo, "Saturation Solo Off/On", 0, sat, "kSat_Solo");
    t.Enum(kSat_mode, "Saturation Mode", 0, Items({"Clean", "Warm", "Crisp", "Classic"}), sat, 0, "kSat_mode");
    // The one whole-number row of the table that counts something instead of choosing from a list,
    // hence Int with a minimum of 1.
    t.Int(kSat_stages, "Saturation Stages", 1, 1, 5, sat, "kSat_stages");
    t.Double(kSat_driveeven, "Saturation Even Harmonics", 0.0, 0.0, 100.0, 1.0, "%", sat, ParamShapeKind::Linear, 0,
             "kSat_driveeven");
    t.Double(kSat_driveodd, "Saturation Odd Harmonics", 0.0, 0.0, 100.0, 1.0, "%", sat, ParamShapeKind::Linear, 0,
             "kSat_driveodd");
    t.Double(kSat_fluctuation, "Saturation Fluctuation", 0.0, 0.0, 100.0, 1.0, "%", sat, ParamShapeKind::Linear, 0,
             "kSat_fluctuation");
    t.Double(kSat_mix, "Saturation Mix", 100.0, 0.0, 100.0, 1.0, "%", sat, ParamShapeKind::Linear, 0, "kSat_mix")
        .texts = {{0.0, "Dry"}, {100.0, "Wet"}};

    // A group of its own, though it shares this function with the saturation.
    const char* noise = "Analog Noise";
    t.Switch(kAnalog_offon, "Analog Off/On", 0, noise, "kAnalog_offon");
    t.Switch(kEQ_Tolerances, "Enable EQ Component Tolerances", 0, noise, "kEQ_Tolerances");
    t.Enum(kAnalogueNoiseLevelMode, "Analogue Noise Level Mode", 0,
           Items({"-87 dB", "-114 dB", "Dither 16 Bit", "Dither 24 Bit"}), noise, 0, "kAnalogueNoiseLevelMode");

    // From here on no row has an identifier, so choosing a preset in the menu keeps the user's
    // theme, update and processing choices.
    t.Enum(kTheme, "Theme", 0,
           Items({"Default", "Amber", "Black", "Red", "Purple", "White", "Blue", "Turquoise", "Gold"}), "GUI");
    t.Switch(kHideKnobOverlayText, "Hide Knob Overlay Text", 0, "GUI");
    t.Switch(kForceMonoMode, "Force Mono Mode", 0, "Processing");
    // The {} is the empty identifier, needed to reach the flags that follow it.
    t.Switch(kOnlineUpdateCheck, "Online Update Check", 1, "GUI", {}, kCannotAutomate);
    t.Double(kQvrnLiteGain, "QVRNLiteGain", 0.0, -12.0, 12.0, 0.1, "dB", "QVRN");
    t.Enum(kClipPosition, "Clip Position", 0, Items({"Post out fader", "Pre out fader"}), "Processing");
    t.Enum(kQvrnLiteStartPosition, "QV-RN Lite Start Position", 0, Items({"Post in fader", "Pre in fader"}),
           "Processing");
    t.Enum(kQvrnLiteEndPosition, "QV-RN Lite End Position", 0, Items({"Post modules", "Post out fader", "Post clip"}),
           "Processing");
    // The texts are labels only; the value is the position, 0 for off up to 4 for the custom
    // threshold.
    t.Enum(kSmartSilence, "Smart silence processing", 0,
           Items({"off", "< -186 dBFS", "< -138 dBFS", "< -90 dBFS", "Custom threshold"}), "Processing",
           kCannotAutomate);
    // Defaults to the lower limit of its range.
    t.Double(kSspCustomThreshold, "SSP custom threshold", -180.0, -180.0, 0.0, 0.01, "", "Processing",
             ParamShapeKind::Linear, kCannotAutomate);
}

// Every row here is closed to automation and has no identifier, so the display settings stay out
// of both host automation and the named-parameter table.
void AddDisplays(TableBuilder& t)
{
    constexpr int c = kCannotAutomate;
    using S = ParamShapeKind;
    const char* scope = "Oscilloscope";
    const char* spectrum = "Spectrum analyzer";
    const char* peak = "Peak level display";
    t.Enum(kDisplayConfiguration, "display configuration", 0,
           Items({"VU meter", "Oscilliscope", "Spectrum", "Peak Level"}), "GUI", c);
    // The zooms have a lower limit above 0, while the offsets start at 0. A zoom of 100 with an
    // offset of 0 is the default for time and, in the spectrum, for frequency and magnitude.
    t.Double(kScopeZoomTime, "Oscilloscope zoom time", 100.0, 0.1, 100.0, 0.1, "%", scope, S::Linear, c);
    t.Double(kScopeOffsetTime, "Oscilloscope offset time", 0.0, 0.0, 100.0, 0.1, "%", scope, S::Linear, c);
    t.Double(kScopeZoomMag, "Oscilloscope zoom mag", 100.0, 1.0, 150.0, 0.1, "%", scope, S::Linear, c);
    // The oscilloscope's page switch carries the spectrum's group.
    t.Switch(kScopeConfigPage, "Oscilloscope config page", 0, spectrum, {}, c);
    t.Switch(kScopePause, "Oscilloscope pause", 0, scope, {}, c);
    t.Enum(kScopeSignalMode, "Oscilloscope signal mode", 0, SignalModes(), scope, c);
    t.Switch(kScopeShowIn, "Oscilloscope show IN", 1, scope, {}, c);
    t.Switch(kScopeShowSc, "Oscilloscope show SC", 0, scope, {}, c);
    t.Switch(kScopeShowOut, "Oscilloscope show OUT", 1, scope, {}, c);
    t.Double(kScopeLoopLength, "Oscilloscope loop Length", 1000.0, 10.0, 9999.0, 0.01, "ms", scope, S::Linear, c);
    t.Double(kSpectrumZoomFreq, "Spectrum analyzer zoom freq", 100.0, 1.0, 100.0, 0.1, "%", spectrum, S::Linear, c);
    t.Double(kSpectrumOffsetFreq, "Spectrum analyzer offset freq", 0.0, 0.0, 100.0, 0.1, "%", spectrum, S::Linear, c);
    t.Double(kSpectrumZoomMag, "Spectrum analyzer zoom mag", 100.0, 1.0, 100.0, 0.1, "%", spectrum, S::Linear, c);
    t.Double(kSpectrumOffsetMag, "Spectrum analyzer offset mag", 0.0, 0.0, 100.0, 0.1, "%", spectrum, S::Linear, c);
    t.Double(kSpectrumZoomEq, "Spectrum analyzer zoom EQ", 100.0, 1.0, 100.0, 0.1, "%", spectrum, S::Linear, c);
    t.Switch(kSpectrumConfigPage, "Spectrum analyzer config page", 0, spectrum, {}, c);
    t.Switch(kSpectrumShowIn, "Spectrum analyzer show IN", 1, spectrum, {}, c);
    t.Switch(kSpectrumShowSc, "Spectrum analyzer show SC", 0, spectrum, {}, c);
    t.Switch(kSpectrumShowOut, "Spectrum analyzer show OUT", 1, spectrum, {}, c);
    t.Switch(kSpectrumPause, "Spectrum analyzer pause", 0, spectrum, {}, c);
    t.Enum(kSpectrumSignalMode, "Spectrum analyzer signal mode", 0, SignalModes(), spectrum, c);
    // The value is the position, and each position adds 1.5 to the text: 3 stands for "4.5".
    t.Enum(kSpectrumTilt, "Spectrum analyzer tilt", 0, Items({"0.0", "1.5", "3.0", "4.5", "6.0"}), spectrum, c);
    // Starts on "Slow", the last entry.
    t.Enum(kSpectrumSpeed, "Spectrum analyzer speed", 2, Items({"Fast", "Medium", "Slow"}), spectrum, c);
    t.Switch(kSpectrumShowRtMax, "Spectrum analyzer show RTMax", 0, spectrum, {}, c);
    t.Switch(kSpectrumShowBars, "Spectrum analyzer show bars", 0, spectrum, {}, c);
    t.Switch(kSpectrumShowEq, "Spectrum analyzer show EQ", 1, spectrum, {}, c);
    t.Switch(kPeakConfigPage, "Peak display config page", 0, peak, {}, c);
    t.Switch(kPeakShowIn, "Peak display show IN", 1, peak, {}, c);
    t.Switch(kPeakShowOut, "Peak display show OUT", 1, peak, {}, c);
    t.Enum(kPeakSignalMode, "Peak display signal mode", 0, SignalModes(), peak, c);
    // Starts on "-48dB", the last entry; the parameter holds 4 and not -48.
    t.Enum(kPeakMeterScale, "Peak display meter scale", 4, Items({"-12dB", "-18dB", "-24dB", "-36dB", "-48dB"}), peak,
           c);
    t.Enum(kPeakSpeed, "Peak display speed", 0, Items({"10ms", "20ms", "50ms", "100ms", "infinite"}), peak, c);
    t.Switch(kPeakPause, "Peak display pause", 0, peak, {}, c);
    t.Switch(kScopeDawSyncMode, "Oscilloscope DAW sync mode", 0, scope, {}, c);
    // The default 6 is "1 bar". "Locator" holds position 0, so the note lengths count from 1.
    t.Enum(kScopeDawSyncTime, "Oscilloscope DAW sync time", 6,
           Items({"Locator", "1/32 note", "1/16 note", "1/8 note", "1/4 note", "1/2 note", "1 bar", "2 bar"}), scope,
           c);
    // Past "ms" at 0, value v stands for 1/(v + 1): 1 is "1/2" and 9 is "1/10".
    t.Enum(kScopeTimeScale, "Oscilloscope time scale", 0,
           Items({"ms", "1/2", "1/3", "1/4", "1/5", "1/6", "1/7", "1/8", "1/9", "1/10"}), scope, c);
}

// Each function must run exactly once. Running one twice trips the assert in At, and leaving one
// out trips the one in Take.
std::vector<ParamDef> BuildTable()
{
    TableBuilder t;
    AddGlobals(t);
    AddEqualiser(t, 0);
    AddEqualiser(t, 1);
    AddCompressors(t);
    AddGates(t);
    AddDeEssers(t);
    AddLimiters(t);
    AddSaturationAndOptions(t);
    AddDisplays(t);
    return t.Take();
}
} // namespace

// Built on the first call, which the language makes safe for several threads at once, and constant
// afterwards. The named-parameter table keeps pointers to the identifiers in these rows, so the
// list must not be rebuilt or have its strings changed.
const std::vector<ParamDef>& ParamDefs()
{
    static const std::vector<ParamDef> defs = BuildTable();
    return defs;
}

// Translates one row into the init call of its type, then attaches the display texts.
void InitParam(IParam& param, const ParamDef& def)
{
    const char* label = def.label.c_str();
    switch (def.type)
    {
    case EParamType::Double:
    {
        // Keeps the long argument list in one place, so that the cases below differ only in the
        // shape. The shape passed in is a temporary that lives until the call returns.
        const auto init = [&](const IParamShape& shape)
        {
            param.InitDouble(def.name.c_str(), def.defaultValue, def.minValue, def.maxValue, def.step, label, def.flags,
                             def.group.c_str(), shape);
        };
        // There is no default case: a shape kind added without a branch here would leave its
        // parameter without any init call.
        switch (def.shape)
        {
        case ParamShapeKind::Linear:
            init(ShapeLinear());
            break;
        case ParamShapeKind::Pow2:
            init(ShapePowCurve(2.0));
            break;
        case ParamShapeKind::Pow4:
            // The fourth power gives the low end most of the travel: halfway is 0.5^4 = 1/16 of
            // the range, so a 10 to 40000 Hz row reaches about 2509 Hz there.
            init(ShapePowCurve(4.0));
            break;
        case ParamShapeKind::Fader:
            // The curve's own breakpoints set the scale, with 0 dB at position 211/307.
            init(MakeFaderCurve());
            break;
        }
        break;
    }
    case EParamType::Int:
        // The row holds its numbers as doubles whatever its type, hence the casts. The step is not
        // passed on.
        param.InitInt(def.name.c_str(), static_cast<int>(def.defaultValue), static_cast<int>(def.minValue),
                      static_cast<int>(def.maxValue), label, def.flags, def.group.c_str());
        break;
    case EParamType::Enum:
    case EParamType::Bool:
        // This call takes the number of entries, not the highest value, so a switch with maximum 1
        // passes 2. No minimum is passed, which is why list values have to start at 0.
        param.InitEnum(def.name.c_str(), static_cast<int>(def.defaultValue), static_cast<int>(def.maxValue) + 1, label,
                       def.flags, def.group.c_str());
        break;
    }
    // Each text is attached to its own value and not to its position in the list, which is what
    // lets the routing list give 4 to its second entry. Rows without texts pass through untouched.
    for (const ParamDef::Text& text : def.texts) param.SetDisplayText(text.value, text.text.c_str());
}

// Looks parameters up by the index stored in the row and skips those for which the plug-in returns
// null.
void InitParameters(IEditorDelegate& plugin)
{
    for (const ParamDef& def : ParamDefs())
        if (IParam* param = plugin.GetParam(def.index)) InitParam(*param, def);
}
} // namespace strip
