// Reading and writing sound files.
#include "host/WavFile.h"

#include <cstdio>
#include <sndfile.h>
#include <unistd.h>

// Converts between sound files, which libsndfile reads and writes as interleaved frames, and one
// float vector per channel. Reading checks the header before sizing its buffer and leaves `audio`
// untouched on failure. Writing fills a temporary file and renames it only after a complete write
// and a successful close.
bool ReadAudio(const std::string& path, Audio& audio, std::string& error)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
    {
        // There is no handle to ask after a failed open, so the null one yields the library's last
        // open error.
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.frames < 0)
    {
        sf_close(file);
        error = path + ": no audio channels";
        return false;
    }
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    audio.sampleRate = info.samplerate;
    // Sized by the frames really read, so a file that ends early gives shorter channels.
    audio.channels.assign(static_cast<std::size_t>(info.channels), std::vector<float>(static_cast<std::size_t>(read)));
    // Frame 3 of channel 1 in a stereo file comes from index 3 * 2 + 1 = 7.
    for (sf_count_t i = 0; i < read; ++i)
        for (int c = 0; c < info.channels; ++c) audio.channels[c][i] = interleaved[i * info.channels + c];
    return true;
}

bool WriteAudio(const std::string& path, const Audio& audio, std::string& error)
{
    // Staying in the target's directory keeps the rename within one file system; the process
    // number keeps two processes apart.
    const std::string temporary = path + ".part" + std::to_string(::getpid());
    SF_INFO info{};
    info.samplerate = static_cast<int>(audio.sampleRate);
    info.channels = static_cast<int>(audio.channels.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file)
    {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // The first channel sets the length, so the others must hold at least as many samples.
    const int frames = audio.Frames();
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * audio.channels.size());
    for (int i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < audio.channels.size(); ++c)
            interleaved[i * audio.channels.size() + c] = audio.channels[c][i];
    const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    const bool closed = sf_close(file) == 0;
    if (written != frames || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}
