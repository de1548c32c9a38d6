// The host program's render and demo modes, run as a user runs them.
#include "BundleFixture.h"
#include "TestGain.h"
#include "host/WavFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Gives each test a directory named after the process, with a noise file as input, and removes it
// afterwards. Tests build an argument string, pass it to Run, then look at the exit status, the
// captured text and the files left in `dir`.
class HostProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("plughost_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Audio input;
        input.sampleRate = 44100.0;
        input.channels = Noise<float>(2, 20000);
        std::string error;
        ASSERT_TRUE(WriteAudio((dir / "in.wav").string(), input, error)) << error;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs plughost with these arguments; returns its exit status and keeps its error output.
    int Run(const std::string& args)
    {
        // The command goes through the shell, which splits `args` at spaces, so one string can
        // hold several settings. DISPLAY is removed so that the demo takes its path without
        // windows even when the tests run on a desktop.
        const std::string command = "env -u DISPLAY " + std::string(PLUGHOST) + " " + args + " >" +
                                    (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream err(dir / "err.txt");
        // Assigning replaces the text of an earlier Run, so a test sees the output of its latest
        // call only.
        errors.assign(std::istreambuf_iterator<char>(err), {});
        std::ifstream out(dir / "out.txt");
        output.assign(std::istreambuf_iterator<char>(out), {});
        // A shell that did not exit normally gives -1, which fails checks for zero and passes
        // checks for nonzero.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Render(const std::string& rest)
    {
        return std::string("render ") + TEST_BUNDLE_DIR + " TestGain " + (dir / "in.wav").string() + " " +
               (dir / "out.wav").string() + " " + rest;
    }

    fs::path dir;
    std::string errors;
    std::string output;
};

TEST_F(HostProgram, RendersWithSettingsAndWithoutTheLatency)
{
    ASSERT_EQ(Run(Render("Gain=-6.0 Latency=100 Mode=Invert")), 0) << errors;
    Audio in, out;
    std::string error;
    ASSERT_TRUE(ReadAudio((dir / "in.wav").string(), in, error));
    ASSERT_TRUE(ReadAudio((dir / "out.wav").string(), out, error)) << error;
    ASSERT_EQ(out.channels.size(), 2u);
    ASSERT_EQ(out.Frames(), in.Frames());
    EXPECT_EQ(out.sampleRate, 44100.0);
    // -6 dB is a factor of about 0.501, and Invert makes it negative. Comparing equal indexes,
    // with equal lengths, proves that the 100 frames of latency were cut from the front and made
    // up at the end.
    const double gain = -std::pow(10.0, -6.0 / 20.0);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < in.Frames(); i += 97) ASSERT_NEAR(out.channels[c][i], in.channels[c][i] * gain, 1e-6) << i;
}

TEST_F(HostProgram, APresetFileLoadsBeforeTheSettings)
{
    TestGain author{InstanceInfo{}};
    author.GetParam(TestGain::kGain)->Set(-12.0);
    author.GetParam(TestGain::kMode)->Set(1.0);
    const std::string preset = (dir / "quiet.qxs").string();
    ASSERT_TRUE(author.PresetReader().SavePresetXML(author, preset, "Quiet"));
    // The preset stores mode 1 and the command line asks for Normal. The factor expected below is
    // positive, about 0.251: the gain has to come from the preset and the mode from the setting,
    // which holds only if the preset is applied first.
    ASSERT_EQ(Run(Render(preset + " Mode=Normal")), 0) << errors;
    Audio in, out;
    std::string error;
    ASSERT_TRUE(ReadAudio((dir / "in.wav").string(), in, error));
    ASSERT_TRUE(ReadAudio((dir / "out.wav").string(), out, error)) << error;
    ASSERT_EQ(out.Frames(), in.Frames());
    for (int i = 0; i < in.Frames(); i += 101)
        ASSERT_NEAR(out.channels[0][i], in.channels[0][i] * std::pow(10.0, -12.0 / 20.0), 1e-6) << i;
}

TEST_F(HostProgram, BadInputGetsOneLineAndNoOutput)
{
    // Used twice below, once as the input sound and once in the place of a preset.
    std::ofstream(dir / "broken.wav") << "not audio";
    struct Case
    {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {std::string("render ") + TEST_BUNDLE_DIR + " NoSuch " + (dir / "in.wav").string() + " " +
             (dir / "out.wav").string(),
         "no plug-in named 'NoSuch'"},
        {std::string("render ") + TEST_BUNDLE_DIR + " TestGain " + (dir / "broken.wav").string() + " " +
             (dir / "out.wav").string(),
         "cannot read"},
        {Render("Volume=3"), "no parameter 'Volume'"},
        {Render("Gain=loud"), "'loud' is no value for Gain"},
        {Render((dir / "broken.wav").string()), "cannot load preset"},
    };
    for (const Case& c : cases)
    {
        EXPECT_NE(Run(c.args), 0) << c.args;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        // Counting line breaks proves that the message is a single finished line, with no second
        // error after it.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // All cases share this output path, so it is checked after each run, which shows which
        // case left a file.
        EXPECT_FALSE(fs::exists(dir / "out.wav")) << c.args;
    }
    // Nothing half-written is left beside the output either.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(HostProgram, DemoWithoutADisplayWritesASoundAndAPicturePerBundle)
{
    // The test does not create the `demo` directory; the program has to.
    ASSERT_EQ(Run(std::string("demo ") + TEST_BUNDLE_DIR + " " + (dir / "demo").string()), 0) << errors;
    Audio demo;
    std::string error;
    ASSERT_TRUE(ReadAudio((dir / "demo" / "TestGain.wav").string(), demo, error)) << error;
    EXPECT_GT(demo.Frames(), 48000);
    std::ifstream png(dir / "demo" / "TestGain.png", std::ios::binary);
    // The first byte of a PNG file is not a letter; the name follows in bytes 1 to 3. The zeroed
    // array makes a missing or short file fail the comparison.
    char magic[8] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_NE(output.find("TestGain.png"), std::string::npos) << output;

    // A directory without bundles is no error: the exit status is 0 and the message goes to
    // standard output.
    fs::create_directories(dir / "none");
    ASSERT_EQ(Run("demo " + (dir / "none").string() + " " + (dir / "demo2").string()), 0);
    EXPECT_NE(output.find("nothing to play"), std::string::npos) << output;
}
} // namespace
