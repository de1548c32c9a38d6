// Each bundle with a data folder that cannot be written or made, and under a decimal-comma locale: it loads,
// processes, and its state keeps every setting.
#include "framework/vst3/Vst3String.h"
#include "framework/vst3/Vst3View.h"
#include "tests/bundles/BundleFixture.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <sys/stat.h>

namespace
{
class Environment : public testing::TestWithParam<std::string>
{
};

// Every parameter but the bypass set to values with fractional parts.
void SetOddValues(PluginInstance& plugin)
{
    const auto bypass = plugin.BypassParam();
    for (int i = 0; i < plugin.ParamCount(); ++i)
    {
        const auto id = plugin.ParamInfo(i).id;
        if (!(bypass && id == *bypass)) plugin.SetParam(id, 0.137 + 0.71 * ((i * 7) % 10) / 10.0);
    }
}

// What a user reads after `state` was restored into a fresh instance made where the caller stands.
std::vector<std::string> TextsAfterRestore(const Loaded& loaded, const std::vector<uint8_t>& state)
{
    std::vector<std::string> texts;
    auto fresh = loaded.Another();
    if (!fresh || !fresh->LoadState(state))
    {
        ADD_FAILURE() << "the state did not restore";
        return texts;
    }
    const auto bypass = fresh->BypassParam();
    for (int i = 0; i < fresh->ParamCount(); ++i)
    {
        const auto id = fresh->ParamInfo(i).id;
        if (!(bypass && id == *bypass))
            texts.push_back(fresh->ParamText(id, fresh->Controller()->getParamNormalized(id)));
    }
    return texts;
}

// The oracle is the same bundle in a sound environment: a writable data folder and C numbers.
struct Reference
{
    explicit Reference(const std::string& path) : loaded(path)
    {
        SetOddValues(*loaded.instance);
        state = loaded.instance->SaveState();
        texts = TextsAfterRestore(loaded, state);
    }
    Loaded loaded;
    std::vector<uint8_t> state;
    std::vector<std::string> texts;
};

TEST_P(Environment, UnwritableOrMissingDataFolderLosesNothing)
{
    const Reference reference(GetParam());
    ASSERT_FALSE(reference.state.empty());
    ScratchFolder scratch;
    const std::string readOnly = scratch.File("read-only");
    std::filesystem::create_directory(readOnly);
    chmod(readOnly.c_str(), 0555); // holds for users; root writes anyway, so the cases below hold for root too
    WriteText(scratch.File("a-file"), "not a folder");
    for (const std::string& folder : {readOnly, scratch.File("a-file/data"), std::string("/proc/self/fdinfo")})
    {
        SCOPED_TRACE(folder);
        ScopedDataHome data(folder);
        Loaded loaded(GetParam());
        ASSERT_TRUE(loaded.instance);
        PluginInstance::Setup setup;
        ASSERT_TRUE(loaded.instance->Start(setup));
        SetOddValues(*loaded.instance);
        EXPECT_TRUE(AllFinite(loaded.instance->Render(Noise<float>(2, 4096))));
        auto view = vst::Ref<vst::IPlugView>::Adopt(loaded.instance->Controller()->createView(vst::kEditorViewName));
        if (view && view->attached(nullptr, vst::kPlatformTypeX11EmbedWindowID) == vst::kResultOk) view->removed();
        view.reset();
        const auto state = loaded.instance->SaveState();
        EXPECT_EQ(state, reference.state);
        EXPECT_EQ(TextsAfterRestore(loaded, state), reference.texts);
    }
    chmod(readOnly.c_str(), 0755);
}

TEST_P(Environment, DecimalCommaLocaleLosesNothing)
{
    const Reference reference(GetParam());
    ASSERT_FALSE(reference.state.empty());
    std::vector<uint8_t> savedInComma;
    {
        DecimalCommaLocale comma;
        ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made";
        Loaded loaded(GetParam());
        ASSERT_TRUE(loaded.instance);
        SetOddValues(*loaded.instance);
        savedInComma = loaded.instance->SaveState();
        // A state saved in C restores in the decimal-comma locale as it does in C.
        EXPECT_EQ(TextsAfterRestore(loaded, reference.state), reference.texts);
        // Texts the user types read back as they were shown.
        PluginInstance& plugin = *loaded.instance;
        for (int i = 0; i < plugin.ParamCount(); ++i)
        {
            const auto id = plugin.ParamInfo(i).id;
            const std::string text = plugin.ParamText(id, plugin.Controller()->getParamNormalized(id));
            double back = -1.0;
            EXPECT_TRUE(plugin.ValueFromText(id, text, back)) << text;
            EXPECT_EQ(plugin.ParamText(id, back), text) << vst::ToUtf8(plugin.ParamInfo(i).title, 128);
        }
    }
    // The saved bytes do not depend on the locale.
    EXPECT_EQ(savedInComma, reference.state);
}

INSTANTIATE_TEST_SUITE_P(Bundles, Environment, testing::ValuesIn(BundlesUnderTest()), BundleTestName);
} // namespace
