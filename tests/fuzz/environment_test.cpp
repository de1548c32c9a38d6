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

// Points the user data folder somewhere else while it lives.
class DataFolder
{
public:
    explicit DataFolder(const std::string& path)
    {
        if (const char* old = std::getenv("XDG_DATA_HOME")) mOld = old;
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~DataFolder()
    {
        if (mOld.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mOld.c_str(), 1);
    }

private:
    std::string mOld;
};

// Every parameter but the bypass set to values with fractional parts; the texts the user then reads.
std::vector<std::string> SetOddValues(PluginInstance& plugin)
{
    std::vector<std::string> texts;
    const auto bypass = plugin.BypassParam();
    for (int i = 0; i < plugin.ParamCount(); ++i)
    {
        const auto id = plugin.ParamInfo(i).id;
        if (bypass && id == *bypass) continue;
        plugin.SetParam(id, 0.137 + 0.71 * ((i * 7) % 10) / 10.0);
        texts.push_back(plugin.ParamText(id, plugin.Controller()->getParamNormalized(id)));
    }
    return texts;
}

std::vector<std::string> Texts(PluginInstance& plugin)
{
    std::vector<std::string> texts;
    const auto bypass = plugin.BypassParam();
    for (int i = 0; i < plugin.ParamCount(); ++i)
    {
        const auto id = plugin.ParamInfo(i).id;
        if (!(bypass && id == *bypass))
            texts.push_back(plugin.ParamText(id, plugin.Controller()->getParamNormalized(id)));
    }
    return texts;
}

TEST_P(Environment, UnwritableOrMissingDataFolderLosesNothing)
{
    ScratchFolder scratch;
    const std::string readOnly = scratch.File("read-only");
    std::filesystem::create_directory(readOnly);
    chmod(readOnly.c_str(), 0555); // holds for users; root writes anyway, so the cases below hold for root too
    WriteText(scratch.File("a-file"), "not a folder");
    for (const std::string& folder : {readOnly, scratch.File("a-file/data"), std::string("/proc/self/fdinfo")})
    {
        SCOPED_TRACE(folder);
        DataFolder data(folder);
        Loaded loaded(GetParam());
        ASSERT_TRUE(loaded.instance);
        PluginInstance::Setup setup;
        ASSERT_TRUE(loaded.instance->Start(setup));
        const auto set = SetOddValues(*loaded.instance);
        EXPECT_TRUE(AllFinite(loaded.instance->Render(Noise<float>(2, 4096))));
        auto view = vst::Ref<vst::IPlugView>::Adopt(loaded.instance->Controller()->createView(vst::kEditorViewName));
        if (view && view->attached(nullptr, vst::kPlatformTypeX11EmbedWindowID) == vst::kResultOk) view->removed();
        view.reset();
        const auto state = loaded.instance->SaveState();
        ASSERT_FALSE(state.empty());
        auto fresh = loaded.Another();
        ASSERT_TRUE(fresh);
        ASSERT_TRUE(fresh->LoadState(state));
        EXPECT_EQ(Texts(*fresh), set);
    }
    chmod(readOnly.c_str(), 0755);
}

TEST_P(Environment, DecimalCommaLocaleLosesNothing)
{
    Loaded loaded(GetParam());
    ASSERT_TRUE(loaded.instance);
    const auto set = SetOddValues(*loaded.instance);
    const auto savedInC = loaded.instance->SaveState();
    std::vector<uint8_t> savedInComma;
    {
        DecimalCommaLocale comma;
        ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made";
        savedInComma = loaded.instance->SaveState();
        // A state saved in either locale restores in the decimal-comma one.
        for (const std::vector<uint8_t>& state : {savedInC, savedInComma})
        {
            auto fresh = loaded.Another();
            ASSERT_TRUE(fresh);
            ASSERT_TRUE(fresh->LoadState(state));
            EXPECT_EQ(Texts(*fresh), set);
        }
        // Texts the user types read as they do in C.
        for (int i = 0; i < loaded.instance->ParamCount(); ++i)
        {
            const auto id = loaded.instance->ParamInfo(i).id;
            const double normalized = loaded.instance->Controller()->getParamNormalized(id);
            const std::string text = loaded.instance->ParamText(id, normalized);
            double back = -1.0;
            if (loaded.instance->ValueFromText(id, text, back))
            {
                EXPECT_EQ(loaded.instance->ParamText(id, back), text)
                    << vst::ToUtf8(loaded.instance->ParamInfo(i).title, 128);
            }
        }
    }
    // The saved bytes do not depend on the locale, and the comma state restores in C.
    EXPECT_EQ(savedInComma, savedInC);
    auto fresh = loaded.Another();
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->LoadState(savedInComma));
    EXPECT_EQ(Texts(*fresh), set);
}

INSTANTIATE_TEST_SUITE_P(Bundles, Environment, testing::ValuesIn(BundlesUnderTest()), BundleTestName);
} // namespace
