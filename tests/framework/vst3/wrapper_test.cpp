// The wrapper in-process: what reaches the plug-in (host, transport, format) and what reaches the host (edits,
// units, deferred notices).
#include "WrapperFixture.h"
#include "framework/vst3/PluginFactory.h"
#include "framework/vst3/Vst3String.h"

namespace
{
using WrapperTest = Wrapped;

TEST_F(WrapperTest, HostNameReachesThePlugin)
{
    // The name came in through initialize(&app) in the fixture.
    EXPECT_STREQ(plugin().GetHostName(), HostApplication::kName);
}

TEST_F(WrapperTest, EditGesturesReachTheHandlerInOrder)
{
    plugin().BeginInformHostOfParamChangeFromUI(TestGain::kGain);
    plugin().SendParameterValueFromUI(TestGain::kGain, 0.25);
    plugin().EndInformHostOfParamChangeFromUI(TestGain::kGain);
    const auto edits = handler.Edits();
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].kind, HostHandler::EEdit::kBegin);
    EXPECT_EQ(edits[1].kind, HostHandler::EEdit::kPerform);
    EXPECT_DOUBLE_EQ(edits[1].value, 0.25);
    EXPECT_EQ(edits[2].kind, HostHandler::EEdit::kEnd);
    for (const auto& edit : edits) EXPECT_EQ(edit.id, static_cast<vst::ParamID>(TestGain::kGain));
    // The edit also has to land in the wrapper's own value, without the host sending it back.
    EXPECT_DOUBLE_EQ(controller()->getParamNormalized(TestGain::kGain), 0.25);
}

TEST_F(WrapperTest, AnEditEchoedBackInSinglePrecisionChangesNothing)
{
    // As a float this is about 0.123456791, some 2e-9 away. If the wrapper took the echo for a new
    // value, the parameter would drift from what the user set, so the comparison below is exact.
    const double edited = 0.123456789;
    plugin().SendParameterValueFromUI(TestGain::kGain, edited);
    const double value = plugin().GetParam(TestGain::kGain)->Value();
    ASSERT_EQ(controller()->setParamNormalized(TestGain::kGain, static_cast<float>(edited)), vst::kResultOk);
    EXPECT_EQ(plugin().GetParam(TestGain::kGain)->Value(), value);
    // A real change from the host still lands.
    ASSERT_EQ(controller()->setParamNormalized(TestGain::kGain, 0.5), vst::kResultOk);
    EXPECT_DOUBLE_EQ(controller()->getParamNormalized(TestGain::kGain), 0.5);
}

TEST_F(WrapperTest, GroupsBecomeUnitsAndTheBypassIsFlagged)
{
    auto units = vst::QueryRef<vst::IUnitInfo>(component());
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 3);
    const char* names[] = {"Root", "Level", "Timing"};
    for (int i = 0; i < 3; ++i)
    {
        vst::UnitInfo info{};
        ASSERT_EQ(units->getUnitInfo(i, info), vst::kResultOk);
        EXPECT_EQ(vst::ToUtf8(info.name, 128), names[i]);
        // Groups do not nest here: both hang from the root, and the root itself has no parent.
        EXPECT_EQ(info.parentUnitId, i == 0 ? vst::kNoParentUnitId : vst::kRootUnitId);
    }
    // Unit of each parameter by index: groups are numbered from 1 in the order above, and 0 is the
    // root, for a parameter without a group.
    const vst::UnitID expected[] = {1, 2, 1, 0};
    for (int i = 0; i < TestGain::kNumParams; ++i)
    {
        vst::ParameterInfo info{};
        ASSERT_EQ(controller()->getParameterInfo(i, info), vst::kResultOk);
        EXPECT_EQ(info.unitId, expected[i]) << i;
    }
    vst::ParameterInfo info{};
    controller()->getParameterInfo(TestGain::kFault, info);
    EXPECT_FALSE(info.flags & vst::ParameterInfo::kCanAutomate);
    controller()->getParameterInfo(TestGain::kMode, info);
    EXPECT_EQ(info.stepCount, 1);
    EXPECT_TRUE(info.flags & vst::ParameterInfo::kIsList);
    // The bypass is the wrapper's own parameter, added after those of the plug-in, so its index is
    // kNumParams and the next one is out of range.
    ASSERT_EQ(controller()->getParameterCount(), TestGain::kNumParams + 1);
    controller()->getParameterInfo(TestGain::kNumParams, info);
    EXPECT_EQ(info.id, PlugVst3::kBypassParamId);
    EXPECT_TRUE(info.flags & vst::ParameterInfo::kIsBypass);
    EXPECT_EQ(controller()->getParameterInfo(TestGain::kNumParams + 1, info), vst::kInvalidArgument);
}

TEST_F(WrapperTest, TransportReachesThePluginAndMovesWithTheSplitBlock)
{
    Activate();
    auto requirements = vst::QueryRef<vst::IProcessContextRequirements>(component());
    ASSERT_TRUE(requirements);
    using R = vst::IProcessContextRequirements;
    // Masked, so the wrapper may ask for more than these two.
    EXPECT_EQ(requirements->getProcessContextRequirements() & (R::kNeedTempo | R::kNeedTransportState),
              R::kNeedTempo | R::kNeedTransportState);

    vst::ProcessContext context{};
    context.state = vst::ProcessContext::kPlaying | vst::ProcessContext::kTempoValid |
                    vst::ProcessContext::kTimeSigValid | vst::ProcessContext::kProjectTimeMusicValid;
    context.sampleRate = 48000.0;
    context.tempo = 90.0;
    context.timeSigNumerator = 3;
    context.timeSigDenominator = 4;
    context.projectTimeSamples = 48000;
    context.projectTimeMusic = 1.5;
    ParameterChanges changes;
    // A change at frame 100 splits the block of 256 into pieces of 100 and 156 frames.
    changes.Add(TestGain::kGain, 100, 0.3);
    ASSERT_EQ(Process(256, &changes, &context), vst::kResultOk);
    // The last piece started 100 frames in.
    const ITimeInfo& time = plugin().GetTimeInfo();
    EXPECT_EQ(time.tempo, 90.0);
    EXPECT_EQ(time.numerator, 3);
    EXPECT_TRUE(time.transportIsRunning);
    EXPECT_EQ(time.samplePos, 48100.0);
    // At 90 BPM a second holds 1.5 quarter notes, so 100 frames at 48 kHz add 0.003125 to the 1.5
    // at the start of the block.
    EXPECT_NEAR(time.ppqPos, 1.5 + 100.0 / 48000.0 * 90.0 / 60.0, 1e-12);

    // A tempo of 0, or none, means 120 and 4/4.
    context.tempo = 0.0;
    // The 3/4 is still in the context, but its flag is gone, so the numerator has to fall back to
    // 4.
    context.state = vst::ProcessContext::kTempoValid;
    ASSERT_EQ(Process(64, nullptr, &context), vst::kResultOk);
    EXPECT_EQ(plugin().GetTempo(), 120.0);
    EXPECT_EQ(plugin().GetTimeInfo().numerator, 4);
    ASSERT_EQ(Process(64), vst::kResultOk);
    EXPECT_EQ(plugin().GetTempo(), 120.0);
    EXPECT_FALSE(plugin().GetTransportIsRunning());
}

// A plug-in that tells the host its values changed whenever it restores.
class NotifyingGain : public TestGain
{
public:
    using TestGain::TestGain;
    int UnserializeState(const IByteChunk& chunk, int startPos) override
    {
        const int end = TestGain::UnserializeState(chunk, startPos);
        // Runs while setState() is still on the stack, which is the moment the test below needs.
        InformHostOfAllParams();
        return end;
    }
};

// Uses its own wrapper, since the fixture builds a plain TestGain. initialize() and setActive()
// are not called: the notice needs only a handler, a restore and a block.
TEST(WrapperNotices, ValueChangesFromInsideARestoreWaitForTheNextBlock)
{
    auto* wrapper = new PlugVst3(std::make_unique<NotifyingGain>(InstanceInfo{}));
    HostHandler handler;
    vst::IComponent* component = wrapper;
    vst::IEditController* controller = wrapper;
    controller->setComponentHandler(&handler);
    MemoryStream saved;
    ASSERT_EQ(component->getState(&saved), vst::kResultOk);
    // getState() left the position at the end of what it wrote; setState() has to read from the
    // start.
    saved.Rewind();
    ASSERT_EQ(component->setState(&saved), vst::kResultOk);
    EXPECT_EQ(handler.RestartCount(vst::kParamValuesChanged), 0);
    // A zeroed block with no frames and no buses is enough to deliver the waiting notice.
    vst::ProcessData empty{};
    ASSERT_EQ(static_cast<vst::IAudioProcessor*>(wrapper)->process(empty), vst::kResultOk);
    EXPECT_EQ(handler.RestartCount(vst::kParamValuesChanged), 1);
    // Outside a restore the host hears at once.
    wrapper->GetPlugin().InformHostOfAllParams();
    EXPECT_EQ(handler.RestartCount(vst::kParamValuesChanged), 2);
    // The handler lives on this stack frame, so the wrapper lets go of it before its own release.
    controller->setComponentHandler(nullptr);
    component->release();
}

class WithoutPresetFiles : public TestGain
{
public:
    using TestGain::TestGain;
    bool HasPresetFiles() const override { return false; }
};

TEST(PresetFiles, APluginWithoutThemSaysSoAndABadFileChangesNothing)
{
    auto* without = new PlugVst3(std::make_unique<WithoutPresetFiles>(InstanceInfo{}));
    // PlugVst3 reaches the base interface by several paths, so the cast picks one of them for the
    // query.
    auto loader = vst::QueryRef<vst::IPresetFileLoader>(static_cast<vst::IComponent*>(without));
    ASSERT_TRUE(loader);
    // kNotImplemented tells a host there are no preset files at all; kResultFalse, below, that
    // this one could not be loaded.
    EXPECT_EQ(loader->loadPresetFile("/nonexistent.qxs"), vst::kNotImplemented);
    // The loader holds a reference of its own; with it dropped, the release() below gives up the
    // last one.
    loader.reset();
    static_cast<vst::IComponent*>(without)->release();

    auto* with = new PlugVst3(std::make_unique<TestGain>(InstanceInfo{}));
    loader = vst::QueryRef<vst::IPresetFileLoader>(static_cast<vst::IComponent*>(with));
    EXPECT_EQ(loader->loadPresetFile("/nonexistent.qxs"), vst::kResultFalse);
    EXPECT_EQ(with->GetPlugin().GetParam(TestGain::kGain)->Value(), 0.0);
    loader.reset();
    static_cast<vst::IComponent*>(with)->release();
}

// The empty classVendor is handed on as it is: the class reports an empty vendor and not the
// factory's "Vendor".
const Vst3ProductInfo kInfo{
    .vendor = "Vendor",
    .url = "https://example.invalid",
    .email = "help@example.invalid",
    .classId = PluginClassUid("CVNL", "KR50"),
    .name = "Made",
    .subCategories = "Fx|EQ",
    .classVendor = "",
    .version = "2.3.7",
    .create = [](const InstanceInfo& info) -> std::unique_ptr<Plugin> { return std::make_unique<TestGain>(info); },
};

TEST(Factory, OneSharedFactoryMakesVst3Instances)
{
    vst::IPluginFactory* factory = PluginFactory::Get(kInfo);
    EXPECT_EQ(PluginFactory::Get(kInfo), factory);
    // Two calls to Get() made two references and this makes the third. It is given back at once,
    // and the two releases at the end pay for the calls.
    EXPECT_EQ(factory->addRef(), 3u) << "each call adds a reference";
    factory->release();
    // The identifier is built from four words; on Linux its bytes are the words, highest byte first.
    const unsigned char expected[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                        'C',  'V',  'N',  'L',  'K',  'R',  '5',  '0'};
    vst::PClassInfo2 info{};
    auto factory2 = vst::QueryRef<vst::IPluginFactory2>(factory);
    ASSERT_EQ(factory2->getClassInfo2(0, &info), vst::kResultOk);
    EXPECT_EQ(std::memcmp(info.cid, expected, 16), 0);
    EXPECT_STREQ(info.subCategories, "Fx|EQ");
    EXPECT_STREQ(info.version, "2.3.7");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_EQ(info.classFlags, vst::kSimpleModeSupported);
    EXPECT_EQ(factory2->getClassInfo2(1, &info), vst::kInvalidArgument);

    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, vst::IAudioProcessor::iid.tuid(), &object), vst::kResultOk);
    // createInstance() returns an untyped pointer to the interface asked for, so it may be cast
    // only to that one. PlugVst3 is then reached through a typed interface, where static_cast can
    // adjust the address.
    auto* processor = static_cast<vst::IAudioProcessor*>(object);
    auto controller = vst::QueryRef<vst::IEditController>(processor);
    ASSERT_TRUE(controller);
    auto* wrapper = static_cast<PlugVst3*>(controller.get());
    EXPECT_EQ(wrapper->GetPlugin().GetAPI(), EAPI::kVST3);
    // Both pointers hold a reference to the same object, so both are given back, the processor's
    // last.
    controller.reset();
    processor->release();
    factory->release();
    factory->release();
}

TEST(Text, Utf16FieldsCutAtCharactersAndReadBack)
{
    struct Case
    {
        std::string text;
        // Counted in 16-bit units, the terminator included.
        std::size_t field;
        std::string kept;
    };
    const Case cases[] = {
        {"Gain", 128, "Gain"},
        {"Pegel µ", 128, "Pegel µ"},
        {"ab\xF0\x9F\x8E\x9B", 4, "ab"}, // two units and the terminator do not fit in the two left
        {"ab\xF0\x9F\x8E\x9B", 5, "ab\xF0\x9F\x8E\x9B"},
        {"abc", 3, "ab"},
        {"bad \xFF byte", 128, "bad \xEF\xBF\xBD byte"},
    };
    for (const Case& c : cases)
    {
        // Filled with x, so a missing terminator shows. The last unit must be zero even for "Gain"
        // in a field of 128, which a single terminator straight after the text would not achieve.
        std::vector<vst::char16> field(c.field, u'x');
        vst::CopyUtf16(c.text, field.data(), field.size());
        EXPECT_EQ(vst::ToUtf8(field.data(), field.size()), c.kept) << c.text;
        EXPECT_EQ(field.back(), u'\0');
    }
}
} // namespace
