// What the checker tells of a picture or sound file's bytes.
#pragma once

#include <string>

namespace check {

struct PictureFacts {
    enum Verdict { kFine, kNotBmp, kRefused } verdict = kFine;
    std::string problem;  // in plain words, when not fine
    int width = 0, height = 0;  // pixels, when the header could be read
};

// A BMP as the menu takes it: one it can show, one that is no BMP at all, or
// a BMP it refuses (and why).
PictureFacts InspectPicture(const std::string& bytes);

struct SoundFacts {
    bool fine = true;
    std::string problem;
};

// A WAV file of uncompressed PCM sound, which every Windows plays.
SoundFacts InspectSound(const std::string& bytes);

}  // namespace check
