#pragma once
// The sounds of a folder: every `NAME.wav` in it (16-bit PCM, mono or stereo, or
// mono mu-law or IMA ADPCM; any rate) read into memory as mono samples under NAME. Loading needs no
// audio device, so headless runs and tests read the same bank the window plays.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng::audio {

struct Clip {
  int rate = 0;                       ///< samples per second
  std::vector<std::int16_t> samples;  ///< mono
  float Seconds() const { return rate > 0 ? static_cast<float>(samples.size()) / rate : 0.0f; }
};

class SoundBank {
 public:
  /// Reads every .wav of `folder`; a file that is not a clip this bank reads
  /// is left out with its reason in errors() (file name first).
  void LoadFolder(const std::string& folder);
  /// Reads one WAV text; "" on success, else why not.
  static std::string ParseWav(const std::string& bytes, Clip& out);

  const Clip* Find(const std::string& name) const;
  const std::map<std::string, Clip>& clips() const { return clips_; }
  const std::vector<std::string>& errors() const { return errors_; }
  /// The file a clip came from (for the music stream).
  std::string PathOf(const std::string& name) const;

 private:
  std::string folder_;
  std::map<std::string, Clip> clips_;
  std::vector<std::string> errors_;
};

}  // namespace eng::audio
