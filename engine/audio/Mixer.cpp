/*
 * Turns the clips of a sound bank into stereo chunks at the device's rate and starts them through
 * SDL_mixer. Play and StartMusic take the same path: refuse when muted or paused, find the clip,
 * trace the start, then, if this mixer holds the device, fetch a chunk from ChunkFor and give it
 * to a channel. music_ is the track asked for and musicPlaying_ whether it has been started, so
 * unmuting and resuming only need to call StartMusic again.
 */
#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/System.h"

namespace eng::audio {

namespace {

constexpr int kMusicChannel = 0;  // reserved: sounds never take it
constexpr int kChannels = 16;
bool g_deviceTaken = false;  // SDL_mixer's one device

// Rounding to thousandths lets nearly equal pitches share one cached chunk: 1.12246 becomes 1.122,
// and 9 is held to 4.
float RoundPitch(float p) {
  return std::round(std::clamp(p, 0.25f, 4.0f) * 1000.0f) / 1000.0f;
}

}  // namespace

Mixer::~Mixer() {
  Close();
}

void Mixer::Open(const std::string& folder) {
  // Cached chunks are keyed by name and pitch alone, so those of the old folder must go before the
  // new bank is read.
  Close();
  bank_.LoadFolder(folder);
  for (const std::string& e : bank_.errors()) LogError("sound: " + e);
  if (IsHeadless() || g_deviceTaken) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("sound: no audio (") + SDL_GetError() + "); the game plays silent");
    return;
  }
  // No format changes allowed: SDL converts to whatever the card takes, and the
  // chunks made here are in exactly this format.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    LogWarning(std::string("sound: no audio device (") + Mix_GetError() +
               "); the game plays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  device_ = g_deviceTaken = true;
}

void Mixer::Close() {
  if (device_) {
    // Channels must fall silent before the chunks go, as they play straight from the pcm buffers.
    Mix_HaltChannel(-1);
    FreeChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = g_deviceTaken = false;
  }
  FreeChunks();
  music_.clear();
  musicPlaying_ = false;
}

void Mixer::FreeChunks() {
  // The chunk only borrows its samples: Mix_FreeChunk leaves them alone and clear() releases them
  // with the vector.
  for (auto& kv : chunks_)
    if (kv.second->chunk) Mix_FreeChunk(kv.second->chunk);
  chunks_.clear();
}

void Mixer::Trace(const std::string& name, float pitch, bool loop) {
  if (!Engine::HasCurrent()) return;
  // Three decimals, as a double: the trace reads 1.122, not 1.12200009822845.
  const double shown = std::round(static_cast<double>(pitch) * 1000.0) / 1000.0;
  eng::Trace& trace = Engine::Current().trace;
  if (loop)
    trace.Write("sound", {{"name", name}, {"pitch", shown}, {"loop", true}});
  else
    trace.Write("sound", {{"name", name}, {"pitch", shown}});
}

Mixer::Chunk* Mixer::ChunkFor(const std::string& name, const Clip& clip, float pitch) {
  const std::string key = name + "@" + std::to_string(pitch);
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second.get();
  // Resampled once per pitch, linearly: higher pitch, shorter sound.
  auto c = std::make_unique<Chunk>();
  // Clip samples passed per output frame: a 44100 Hz clip at pitch 1 gives 2, so 1000 samples
  // become 500 frames.
  const double step = static_cast<double>(pitch) * clip.rate / kRate;
  const std::size_t n = clip.samples.size();
  const auto frames = static_cast<std::size_t>(static_cast<double>(n) / step);
  c->pcm.resize(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto j = static_cast<std::size_t>(at);
    const double f = at - static_cast<double>(j);
    // At the end of the clip the last sample stands in for its missing neighbour; an empty clip
    // makes no frames, so n - 1 is not reached.
    const double a = clip.samples[std::min(j, n - 1)];
    const double b = clip.samples[std::min(j + 1, n - 1)];
    const auto s = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
    c->pcm[i * 2] = c->pcm[i * 2 + 1] = s;
  }
  c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->pcm.data()),
                               static_cast<Uint32>(c->pcm.size() * sizeof(std::int16_t)));
  Chunk* out = c.get();
  chunks_[key] = std::move(c);
  return out;
}

bool Mixer::Play(const std::string& name, float pitch) {
  if (muted_ || paused_) return false;
  const Clip* clip = bank_.Find(name);
  if (!clip) {
    if (std::find(unknown_.begin(), unknown_.end(), name) == unknown_.end()) {
      unknown_.push_back(name);
      LogError("sound: there is no sound \"" + name + "\" (" + bank_.PathOf(name) + ")");
    }
    return false;
  }
  pitch = RoundPitch(pitch);
  Trace(name, pitch, false);
  if (device_)
    if (Chunk* c = ChunkFor(name, *clip, pitch); c && c->chunk) Mix_PlayChannel(-1, c->chunk, 0);
  return true;
}

void Mixer::PlayMusic(const std::string& name) {
  if (name == music_ && musicPlaying_) return;
  StopMusic();
  music_ = name;
  StartMusic();
}

void Mixer::StartMusic() {
  if (music_.empty() || musicPlaying_ || muted_ || paused_) return;
  const Clip* clip = bank_.Find(music_);
  if (!clip) {
    Play(music_);  // says once that it is missing
    return;
  }
  musicPlaying_ = true;
  Trace(music_, 1.0f, true);
  if (!device_) return;
  if (Chunk* c = ChunkFor(music_, *clip, 1.0f); c && c->chunk) {
    // 0.45 of MIX_MAX_VOLUME (128) is 57.6, cut to 57; a later change of musicVolume is heard from
    // the next start.
    Mix_Volume(kMusicChannel,
               static_cast<int>(std::clamp(musicVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_PlayChannel(kMusicChannel, c->chunk, -1);
  }
}

void Mixer::StopMusic() {
  // Cleared before the early return, so a track that waits behind mute or pause is forgotten too.
  music_.clear();
  if (!musicPlaying_) return;
  musicPlaying_ = false;
  if (device_) Mix_HaltChannel(kMusicChannel);
}

void Mixer::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  if (muted) {
    musicPlaying_ = false;  // asked for still: it starts again when unmuted
    // Halting loses the position: after unmuting, the music begins from its start.
    if (device_) Mix_HaltChannel(-1);
  } else {
    StartMusic();
  }
}

void Mixer::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // musicPlaying_ stays true through a pause, so StartMusic below leaves a held track to go on
  // where it was.
  if (device_) {
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }
  // Music asked for while paused starts on resume.
  if (!paused) StartMusic();
}

}  // namespace eng::audio
