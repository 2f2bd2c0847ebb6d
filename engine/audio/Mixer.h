#pragma once
// Plays the sounds of a SoundBank: short sounds at a pitch, and one looping
// music track, behind a mute switch and a pause.
//
// Open reads the bank and, unless the run is headless (platform/System.h),
// opens the audio device through SDL_mixer; with no device (no sound card, no
// audio server) it logs one line and plays silent. Every sound started is
// traced, headless or not, so runs can be checked without hearing them:
//   {"kind":"sound","name":"Pickup","pitch":1.122}
//   {"kind":"sound","name":"Music","pitch":1,"loop":true}
// Muted or paused, nothing starts and nothing is traced. Muting stops what
// plays; the music asked for comes back when unmuted. Pausing holds what
// plays where it is and lets it go on when resumed.
//
// SDL_mixer has one device per program: while one mixer holds it, a second
// one plays silent (it still traces).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"

struct Mix_Chunk;

namespace eng::audio {

class Mixer {
 public:
  static constexpr int kRate = 22050;  ///< the device's rate: the game's sounds are made at it

  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  ~Mixer();

  /// Reads the sounds of `folder` (each bad file logged with its reason) and
  /// opens the device unless headless.
  void Open(const std::string& folder);
  void Close();
  bool DeviceOpen() const { return device_; }
  const SoundBank& bank() const { return bank_; }

  /// Starts sound `name` at `pitch` (1 = as made, 2 = an octave up); false
  /// when it did not start (muted, paused, unknown name: logged once).
  bool Play(const std::string& name, float pitch = 1.0f);
  /// Loops `name` as the music until StopMusic (a second call with the same
  /// name leaves it playing).
  void PlayMusic(const std::string& name);
  void StopMusic();
  /// The music asked for ("" = none), whether or not it can be heard now.
  const std::string& music() const { return music_; }
  bool MusicPlaying() const { return musicPlaying_; }

  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  /// Music volume against the sounds, 0 to 1.
  float musicVolume = 0.45f;

 private:
  struct Chunk {
    std::vector<std::int16_t> pcm;  // stereo at kRate; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  Chunk* ChunkFor(const std::string& name, const Clip& clip, float pitch);
  void StartMusic();
  void Trace(const std::string& name, float pitch, bool loop);
  void FreeChunks();

  SoundBank bank_;
  bool device_ = false;
  bool muted_ = false;
  bool paused_ = false;
  std::string music_;
  bool musicPlaying_ = false;
  std::map<std::string, std::unique_ptr<Chunk>> chunks_;  // "name@pitch"
  std::vector<std::string> unknown_;                      // names already logged
};

}  // namespace eng::audio
