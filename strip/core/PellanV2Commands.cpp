// The editor's commands: presets, undo and redo, the GUI scale, the meters, the routing strip, loudness freezing,
// smart silence for every instance and copying one equaliser onto the other.
#include "strip/core/PellanV2.h"
#include "strip/core/StripNamedParams.h"

#include <cstdio>
#include <iterator>
#include <memory>

using namespace strip;

namespace
{
// The module of a routing slot: its solo parameter and the page the editor shows for it (-1: none).
struct SlotModule
{
    // Index of the solo parameter, or -1 for a slot without a module. SoloFromSlot tests this
    // before it uses the other two fields.
    int solo;
    int pageParam;
    int page;
};

// The solo numbers are plain parameter indexes, so they have to move along with the parameter
// table. The equalisers are shown through kEqDisplayMode with pages 0 and 1; the other modules
// share kModuleDisplayMode with pages 0 to 8.
SlotModule SlotModuleOf(int id)
{
    switch (id)
    {
    case kGate1:
        return {155, kModuleDisplayMode, 0};
    case kGate2:
        return {174, kModuleDisplayMode, 1};
    case kEq1:
        return {42, kEqDisplayMode, 0};
    case kEq2:
        return {78, kEqDisplayMode, 1};
    case kDees1:
        return {192, kModuleDisplayMode, 2};
    case kDees2:
        return {217, kModuleDisplayMode, 3};
    case kComp1:
        return {114, kModuleDisplayMode, 4};
    case kComp2:
        return {135, kModuleDisplayMode, 5};
    case kSat:
        return {256, kModuleDisplayMode, 6};
    case kLimit1:
        return {241, kModuleDisplayMode, 7};
    case kLimit2:
        return {249, kModuleDisplayMode, 8};
    default:
        return {-1, -1, -1};
    }
}

// Choices 1 to 9 of "Fixed GUI Scale"; 0 and 10 stand for the ends of "GUI Scale".
constexpr double kFixedScales[] = {0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75};
} // namespace

// The table is shifted by one against the choices: choice 1 gives 0.75, choice 4 reads entry 3 and
// gives 1.5. The choice for the maximum is the table size plus one, so it moves up by itself if
// the table grows. A negative choice, or one above 10, gets the parameter's default.
double PellanV2::GuiScaleForChoice(int choice) const
{
    const IParam& scale = *GetParam(kGuiScale);
    if (choice == 0) return scale.GetMin();
    if (choice == static_cast<int>(std::size(kFixedScales)) + 1) return scale.GetMax();
    if (choice > 0 && choice <= static_cast<int>(std::size(kFixedScales)))
        return kFixedScales[static_cast<std::size_t>(choice - 1)];
    return scale.GetDefault();
}

// The slot actions are four blocks of kRoutingSlots consecutive indexes, resolved before the
// switch. Index minus block start is the slot, so kActionSoloSlot + 2 solos slot 2. An index that
// matches nothing is ignored.
void PellanV2::Command(int index, const ChangeContext& c)
{
    (void)c;
    // The uses of mEditor below, and in the two preset methods called from here, depend on this
    // test. Actions that only touch parameters also run with the editor closed.
    const bool open = EditorOpen();
    if (index >= kActionShowSlotPage && index < kActionShowSlotPage + kRoutingSlots)
    {
        if (open) mEditor->ShowModulePageForSlot(index - kActionShowSlotPage);
        RequestPageLogic();
        return;
    }
    // A second block with the same effect as the first, so two sets of controls can open a slot's
    // page.
    if (index >= kActionShowSlotPage2 && index < kActionShowSlotPage2 + kRoutingSlots)
    {
        if (open) mEditor->ShowModulePageForSlot(index - kActionShowSlotPage2);
        RequestPageLogic();
        return;
    }
    if (index >= kActionToggleSlot && index < kActionToggleSlot + kRoutingSlots)
    {
        const int slot = index - kActionToggleSlot;
        if (open) mEditor->ToggleModuleInSlot(slot, ShiftHeld(StripEditorLink::ShiftControl::RoutingOnOff, slot));
        RequestPageLogic();
        return;
    }
    if (index >= kActionSoloSlot && index < kActionSoloSlot + kRoutingSlots)
    {
        SoloFromSlot(index - kActionSoloSlot);
        return;
    }
    switch (index)
    {
    case kActionInfoBox:
        // Only a flag is raised here. With the editor closed the request is dropped, not kept for
        // the next opening.
        if (open) mInfoBoxRequest = true;
        break;
    case kActionUpdateCheck:
        if (open) mUpdateCheckRequest = true;
        break;
    case kActionPresetSource:
        WritePresetSource();
        break;
    case kActionLoadPreset:
        if (open) LoadChosenPreset();
        break;
    case kActionSavePreset:
        if (open) SaveChosenPreset();
        break;
    case kActionSaveDefault:
        if (open) mPresetReader.SaveDefaultPreset(*this, mPaths.PresetPath());
        break;
    case kActionRescanPresets:
        if (open) RescanUserPresets(*this, mPresetReader, mPresetLists, mPaths.DataPath());
        break;
    case kActionClearUndo:
        mUndo.Reset();
        break;
    case kActionScaleFromEditor:
        // The value comes from the scale the editor already draws at, so it is recorded without
        // asking for a resize.
        if (open) SetGuiScale(mEditor->DrawScale(), false);
        break;
    case kActionScaleReset:
        SetGuiScale(1.0, true);
        break;
    case kActionScaleMinimum:
        SetGuiScale(GetParam(kGuiScale)->GetMin(), true);
        break;
    case kActionMeterReset:
    {
        std::lock_guard lock(mLock);
        mProcessor->ResetMeters();
        break;
    }
    case kActionFreezeMatch:
        FreezeMatch();
        break;
    case kActionUndo:
        // With shift held, undo and redo both clear the whole history, as kActionClearUndo does,
        // instead of moving one step.
        if (ShiftHeld(StripEditorLink::ShiftControl::Undo, 0))
            mUndo.Reset();
        else
            mUndo.Undo();
        break;
    case kActionRedo:
        if (ShiftHeld(StripEditorLink::ShiftControl::Redo, 0))
            mUndo.Reset();
        else
            mUndo.Redo();
        break;
    case kActionSmartSilenceAll:
        // The registry has its own lock; the plug-in lock is not needed around posting.
        InstanceRegistry::Get().Push(kSspCustomThreshold, ParamValue(kSspCustomThreshold), -1);
        InstanceRegistry::Get().Push(kSmartSilence, ParamValue(kSmartSilence), -1);
        break;
    case kActionThresholdFromInput:
    {
        // 3 dB above the level of the last block the smart silence measured.
        constexpr double kHeadroomDb = 3.0;
        // A measured level of -60 dB asks for a threshold of -57 dB.
        SetDoubleParamAndNotify(kSspCustomThreshold, Processor().InputLevelDb() + kHeadroomDb, false);
        // The cache is filled from the parameter and not from the sum above, so it holds what the
        // parameter accepted.
        SetCached(kSspCustomThreshold, ParamValue(kSspCustomThreshold));
        break;
    }
    case kActionCopyEq1ToEq2:
        CopyEqualiser(0, 1);
        break;
    case kActionCopyEq2ToEq1:
        CopyEqualiser(1, 0);
        break;
    case kActionFixedGuiScale:
    {
        SetGuiScale(GuiScaleForChoice(mFixedGuiScale.Int()), true);
        break;
    }
    default:
        break;
    }
}

// Sets the parameter first and raises mResizePending last, so whoever sees the flag finds the new
// scale in place. The flag only asks for the resize; nothing is resized here.
void PellanV2::SetGuiScale(double scale, bool resize)
{
    SetDoubleParamAndNotify(kGuiScale, scale, false);
    SetCached(kGuiScale, ParamValue(kGuiScale));
    if (resize) mResizePending.store(true);
}

void PellanV2::CopyEqualiser(int from, int to)
{
    // Every copied value takes effect at once: the target's cached values follow the parameters and are committed
    // together, so it sounds as its knobs show. Placement and solo stay the target's own.
    const int shift = EqParam(to, 0) - EqParam(from, 0);
    // The switch is copied on its own because placement and solo lie between it and kEqHpOn and
    // must be left out. The shift is the distance between the two equalisers, negative when
    // copying the second onto the first.
    const int first = EqParam(from, kEqOnOff);
    SetDoubleParamAndNotify(first + shift, ParamValue(first), false);
    SetCached(first + shift, ParamValue(first + shift));
    // This relies on the layout: everything from kEqHpOn up to kEqStride is copied, so a setting
    // added in that range is copied too.
    for (int offset = kEqHpOn; offset < kEqStride; ++offset)
    {
        const int source = EqParam(from, offset);
        SetDoubleParamAndNotify(source + shift, ParamValue(source), false);
        SetCached(source + shift, ParamValue(source + shift));
    }
    RequestSlotIndicators();
    RequestPageLogic();
}

// Works as a toggle. While the mode is on, the current gain is stored and the mode switched off;
// the next call then finds mode 0 and sets the stored gain back to 0 dB.
void PellanV2::FreezeMatch()
{
    // The applied gain is the stored one: the parameter keeps it within its range, and the frozen gain is read
    // back from the parameter.
    if (CachedInt(kQvrnLiteMode) != 0)
    {
        double gain = 0.0;
        {
            // The lock covers only the read of the processor and is released before the parameters
            // are set and their change is notified.
            std::lock_guard lock(mLock);
            gain = mProcessor->GetLevelMatch().GainDb();
        }
        SetDoubleParamAndNotify(kQvrnLiteGain, gain, false);
        SetCached(kQvrnLiteGain, ParamValue(kQvrnLiteGain));
        // The cached mode goes to 0 ahead of the notification, so code that reads the cache during
        // it already sees the mode as off.
        SetCached(kQvrnLiteMode, 0);
        SetIntParamAndNotify(kQvrnLiteMode, 0);
    }
    else
    {
        SetDoubleParamAndNotify(kQvrnLiteGain, 0.0, false);
        SetCached(kQvrnLiteGain, ParamValue(kQvrnLiteGain));
    }
}

void PellanV2::SoloFromSlot(int slot)
{
    // The slot must lie within the routing; the range test in Command ensures that.
    const SlotModule module = SlotModuleOf(mRouting[slot]);
    if (module.solo >= 0)
    {
        // Any value other than 0 counts as soloed and is switched to 0. The module's page is shown
        // whether the solo goes on or off.
        const int value = CachedInt(module.solo) == 0 ? 1 : 0;
        SetModuleSolo(module.solo, value, ShiftHeld(StripEditorLink::ShiftControl::RoutingSolo, slot));
        SetCached(module.pageParam, module.page);
        SetIntParamAndNotify(module.pageParam, module.page);
        RequestSlotIndicators();
    }
    RequestPageLogic();
}

void PellanV2::LoadChosenPreset()
{
    // There is no test for an open editor here, so the caller has to make it, as Command does.
    const std::string path = mEditor->ChosenPresetPath();
    if (path.empty()) return;
    // The file's values go in through the preset-recall road, so links and auto-enable never bend them.
    std::string name;
    mPresetReader._LoadPresetXML(*this, path, name, false, false);
}

void PellanV2::SaveChosenPreset()
{
    const std::string path = mEditor->ChosenPresetPath();
    if (path.empty()) return;
    const std::size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    // The preset is named after the file without its last extension: "/a/Warm.v2.xml" gives
    // "Warm.v2". A name whose only dot comes first, such as ".xml", is kept whole, since cutting
    // it would leave nothing.
    mPresetReader.SavePresetXML(*this, path, dot == std::string::npos || dot == 0 ? file : file.substr(0, dot));
}

// Writes the current parameter values as a piece of source text: a counter line, then one call
// with the number of table rows followed by id and value pairs. An existing preset.txt is
// overwritten.
void PellanV2::WritePresetSource() const
{
    if (mPaths.DataPath().empty()) return;
    const std::string path = mPaths.DataPath() + "/preset.txt";
    // The pointer closes the file when it goes out of scope and does nothing if opening failed.
    // Binary mode keeps the line ends as plain "\n" on Windows too.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return;
    const NamedParamEntry* table = StripNamedParams();
    int rows = 0;
    while (table[rows].paramIdx != kTableEnd) ++rows;
    std::fprintf(file.get(), "mmax_presets++;\n");
    std::fprintf(file.get(), "MakePresetFromNamedParams(\"xxx\",\n");
    // With an empty table the count is the last argument, so it must not be followed by a comma.
    std::fprintf(file.get(), rows > 0 ? "\t\t\t\t\t\t\t%d,\n" : "\t\t\t\t\t\t\t%d\n", rows);
    // Numbers are written with a decimal point whatever the locale.
    for (int r = 0; r < rows; ++r)
    {
        const NamedParamEntry& row = table[r];
        const double value = GetParam(row.paramIdx)->Value();
        char number[64];
        if (row.kind == 2 || row.kind == 3)
            std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
        else if (row.kind == 4)
        {
            const int decimals = std::string(row.fmt) == "%.2lf" ? 2 : 1;
            std::snprintf(number, sizeof number, "%.*f", decimals, value);
            // A locale with a decimal comma would print "0,75", which source text would read as
            // two arguments; this makes it "0.75".
            for (char* at = number; *at; ++at)
                if (*at == ',') *at = '.';
        }
        else
            continue;
        std::fprintf(file.get(), "\t\t\t\t\t\t\t%s,\t\t\t\t%s%s", row.id, number, r + 1 < rows ? ",\n" : "\n");
    }
    std::fprintf(file.get(), "\t\t\t\t\t\t\t%s\n", ");");
}
