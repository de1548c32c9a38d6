// Sound files through libsndfile: read any format it knows, write 32-bit float WAV.
#pragma once

#include <string>
#include <vector>

struct Audio
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels;
    int Frames() const { return channels.empty() ? 0 : static_cast<int>(channels[0].size()); }
};

// False with `error` set when the file cannot be read.
bool ReadAudio(const std::string& path, Audio& audio, std::string& error);
// Writes to a temporary file beside `path` and renames it into place, so a failure leaves no half-written file.
bool WriteAudio(const std::string& path, const Audio& audio, std::string& error);
