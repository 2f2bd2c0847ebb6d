// The mixer and its bank: what is read from a sounds folder, what a headless
// run traces, and that muting and pausing stop every sound and the music.

#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/platform/System.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

void Put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xff);
  b += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& b, std::uint32_t v) {
  Put16(b, static_cast<int>(v & 0xffff));
  Put16(b, static_cast<int>(v >> 16));
}

/// A WAV text; `samples` are interleaved.
std::string Wav(int channels, int rate, int bits, const std::vector<int>& samples, int format = 1) {
  std::string fmt, data, out = "RIFF";
  Put16(fmt, format);
  Put16(fmt, channels);
  Put32(fmt, static_cast<std::uint32_t>(rate));
  Put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(fmt, channels * bits / 8);
  Put16(fmt, bits);
  for (int s : samples) Put16(data, s);
  Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
  out += "WAVEfmt ";
  Put32(out, static_cast<std::uint32_t>(fmt.size()));
  out += fmt + "data";
  Put32(out, static_cast<std::uint32_t>(data.size()));
  return out + data;
}

/// A WAV text of a compressed sound: its "fmt " chunk, a "fact" chunk giving
/// `fact` samples unless 0, and its bytes.
std::string WavOf(const std::string& fmt, const std::string& data, std::uint32_t fact) {
  std::string chunks = "fmt ", out = "RIFF";
  Put32(chunks, static_cast<std::uint32_t>(fmt.size()));
  chunks += fmt;
  if (fact > 0) {
    chunks += "fact";
    Put32(chunks, 4);
    Put32(chunks, fact);
  }
  chunks += "data";
  Put32(chunks, static_cast<std::uint32_t>(data.size()));
  chunks += data;
  if (data.size() % 2) chunks += '\0';
  Put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
  return out + "WAVE" + chunks;
}

/// A mono IMA ADPCM WAV text of `blocks` blocks of `blockAlign` bytes, and a
/// "fact" chunk giving `fact` samples unless 0. Each block starts at `start` and step index
/// `index`; the codes are random (from `seed`), or all 7 (a full step up) when
/// `climb` drives the sound into clipping.
std::string AdpcmWav(std::size_t blockAlign, int blocks, std::uint32_t fact, int start, int index,
                     unsigned seed, bool climb = false, int channels = 1, int bits = 4) {
  const std::size_t perBlock = (blockAlign - 4) * 2 + 1;
  std::mt19937 random(seed);
  std::string fmt, data;
  for (int b = 0; b < blocks; ++b) {
    Put16(data, start);
    data += static_cast<char>(index);
    data += '\0';
    for (std::size_t i = 4; i < blockAlign; ++i)
      data += static_cast<char>(climb ? 0x77 : random() & 0xff);
  }
  Put16(fmt, 0x11);
  Put16(fmt, channels);
  Put32(fmt, 22050);
  Put32(fmt, 11100);
  Put16(fmt, static_cast<int>(blockAlign));
  Put16(fmt, bits);
  Put16(fmt, 2);
  Put16(fmt, static_cast<int>(perBlock));
  return WavOf(fmt, data, fact);
}

/// A mu-law WAV text of `codes` (one byte a sample and channel), and a "fact"
/// chunk giving `fact` samples unless 0.
std::string MulawWav(const std::string& codes, std::uint32_t fact = 0, int channels = 1,
                     int bits = 8) {
  std::string fmt;
  Put16(fmt, 7);
  Put16(fmt, channels);
  Put32(fmt, 22050);
  Put32(fmt, static_cast<std::uint32_t>(22050 * channels));
  Put16(fmt, channels);
  Put16(fmt, bits);
  Put16(fmt, 0);
  return WavOf(fmt, codes, fact);
}

/// Every one of mu-law's 256 codes, in an order that also steps across the sign.
std::string EveryMulawCode() {
  std::string codes;
  for (int i = 0; i < 256; ++i) codes += static_cast<char>((i * 37 + 11) & 0xff);
  return codes;
}

/// What SDL's own WAV reader makes of a text, as 16-bit mono samples; told to
/// read a short last block and to stop at the "fact" chunk's count, as the bank does.
std::vector<std::int16_t> SdlDecoded(const std::string& bytes) {
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
  SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  const bool read = SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) != nullptr;
  SDL_ResetHint(SDL_HINT_WAVE_FACT_CHUNK);
  SDL_ResetHint(SDL_HINT_WAVE_TRUNCATION);
  EXPECT_TRUE(read) << SDL_GetError();
  if (!read) return {};
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  EXPECT_EQ(spec.channels, 1);
  std::vector<std::int16_t> out(length / 2);
  std::memcpy(out.data(), buffer, out.size() * 2);
  SDL_FreeWAV(buffer);
  return out;
}

struct CodedCase {
  const char* name;
  std::string bytes;
};
void PrintTo(const CodedCase& c, std::ostream* os) {
  *os << c.name;
}

class SoundBankDecoder : public ::testing::TestWithParam<CodedCase> {};

// SDL's reader is the reference: the bank must hear the same samples.
TEST_P(SoundBankDecoder, DecodesEverySampleAsSdlDoes) {
  eng::audio::Clip clip;
  ASSERT_EQ(eng::audio::SoundBank::ParseWav(GetParam().bytes, clip), "");
  EXPECT_EQ(clip.rate, 22050);
  const std::vector<std::int16_t> sdl = SdlDecoded(GetParam().bytes);
  ASSERT_EQ(clip.samples.size(), sdl.size());
  EXPECT_EQ(clip.samples, sdl);
}

INSTANTIATE_TEST_SUITE_P(
    Adpcm, SoundBankDecoder,
    ::testing::Values(CodedCase{"ThreeBlocks", AdpcmWav(64, 3, 0, -300, 20, 1)},
                      CodedCase{"FactEndsBeforeTheLastBlock",
                                AdpcmWav(256, 3, 505 + 37, 1200, 0, 2)},
                      CodedCase{"FactEndsMidBlock", AdpcmWav(256, 2, 505 + 36, 0, 40, 3)},
                      CodedCase{"ClimbsIntoClipping", AdpcmWav(64, 1, 0, 30000, 60, 4, true)},
                      CodedCase{"FallsFromTheTopStep", AdpcmWav(64, 2, 0, -32768, 88, 5)}),
    test::PrintedName());

INSTANTIATE_TEST_SUITE_P(
    Mulaw, SoundBankDecoder,
    ::testing::Values(CodedCase{"EveryCode", MulawWav(EveryMulawCode())},
                      CodedCase{"FactEndsEarly", MulawWav(EveryMulawCode(), 201)},
                      CodedCase{"OddLength", MulawWav(EveryMulawCode().substr(0, 77), 77)}),
    test::PrintedName());

TEST(SoundBank, ReadsMonoAndFoldsStereoToMono) {
  eng::audio::Clip mono, stereo;
  EXPECT_EQ(eng::audio::SoundBank::ParseWav(Wav(1, 22050, 16, {100, -200, 300}), mono), "");
  EXPECT_EQ(mono.rate, 22050);
  EXPECT_EQ(mono.samples, (std::vector<std::int16_t>{100, -200, 300}));
  EXPECT_EQ(eng::audio::SoundBank::ParseWav(Wav(2, 44100, 16, {100, 300, -400, -200}), stereo), "");
  EXPECT_EQ(stereo.rate, 44100);
  EXPECT_EQ(stereo.samples, (std::vector<std::int16_t>{200, -300}));
}

struct BadWav {
  const char* name;
  std::string bytes;
  const char* reason;  // part of the reason given
};
void PrintTo(const BadWav& c, std::ostream* os) {
  *os << c.name;
}

class SoundBankRefuses : public ::testing::TestWithParam<BadWav> {};

TEST_P(SoundBankRefuses, AFileItCannotPlayAndSaysWhy) {
  eng::audio::Clip clip;
  const std::string why = eng::audio::SoundBank::ParseWav(GetParam().bytes, clip);
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundBankRefuses,
    ::testing::Values(
        BadWav{"NotRiff", "hello, this is text", "not a WAV"},
        BadWav{"EightBit", Wav(1, 22050, 8, {1, 2}), "8-bit"},
        BadWav{"Float", Wav(1, 22050, 16, {1}, 3), "not plain PCM"},
        BadWav{"SixChannels", Wav(6, 22050, 16, {1, 2, 3, 4, 5, 6}), "channels"},
        BadWav{"Truncated", Wav(1, 22050, 16, {1, 2, 3, 4}).substr(0, 46), "past the end"},
        BadWav{"NoData", Wav(1, 22050, 16, {}).substr(0, 36), "no data"},
        BadWav{"Empty", Wav(1, 22050, 16, {}), "no samples"},
        BadWav{"StereoAdpcm", AdpcmWav(64, 1, 0, 0, 0, 1, false, 2), "mono wanted"},
        BadWav{"ThreeBitAdpcm", AdpcmWav(64, 1, 0, 0, 0, 1, false, 1, 3), "4-bit"},
        BadWav{"AdpcmStepPastTheTable", AdpcmWav(64, 1, 0, 0, 89, 1), "step index 89"},
        BadWav{"StereoMulaw", MulawWav("abcd", 0, 2), "mono wanted"},
        BadWav{"SixteenBitMulaw", MulawWav("abcd", 0, 1, 16), "8-bit"}),
    test::PrintedName());

TEST(SoundBank, LoadsAFolderByFileNameAndReportsBadFilesByName) {
  test::TestWorld w;
  w.WriteAsset("sounds/Ding.wav", Wav(1, 22050, 16, {1, 2, 3}));
  w.WriteAsset("sounds/Broken.wav", "nope");
  w.WriteAsset("sounds/readme.txt", "not a sound");
  eng::audio::SoundBank bank;
  bank.LoadFolder(w.assetsDir() + "/sounds");
  ASSERT_NE(bank.Find("Ding"), nullptr);
  EXPECT_EQ(bank.Find("Broken"), nullptr);
  EXPECT_EQ(bank.clips().size(), 1u);
  ASSERT_EQ(bank.errors().size(), 1u);
  EXPECT_EQ(bank.errors()[0].rfind("Broken.wav: ", 0), 0u) << bank.errors()[0];
}

TEST(SoundBank, TheShippedSoundsAllLoadAndStaySmall) {
  eng::audio::SoundBank bank;
  bank.LoadFolder(RUNNER_SOURCE_DIR "/assets/sounds");
  EXPECT_TRUE(bank.errors().empty()) << bank.errors().front();
  std::size_t bytes = 0;
  for (const auto& [name, clip] : bank.clips()) {
    EXPECT_EQ(clip.rate, eng::audio::Mixer::kRate) << name;
    EXPECT_LE(clip.Seconds(), name == "Music" ? 10.0f : 1.0f) << name;
    bytes += clip.samples.size() * 2;
  }
  EXPECT_LT(bytes, 1u << 20);
}

// The shipped sounds, ADPCM and mu-law alike, play as SDL would read them.
TEST(SoundBank, TheShippedSoundsDecodeAsSdlReadsThem) {
  int adpcm = 0, mulaw = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(RUNNER_SOURCE_DIR "/assets/sounds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::audio::Clip clip;
    ASSERT_EQ(eng::audio::SoundBank::ParseWav(bytes, clip), "") << entry.path();
    EXPECT_EQ(clip.samples, SdlDecoded(bytes)) << entry.path();
    if (bytes.size() > 22 && bytes[20] == 0x11) ++adpcm;
    if (bytes.size() > 22 && bytes[20] == 7) ++mulaw;
  }
  // The music at least is ADPCM and the loud squares mu-law: the check above covers both decoders.
  EXPECT_GT(adpcm, 0);
  EXPECT_GT(mulaw, 0);
}

// A headless world whose sounds folder holds "Ding" and "Loop".
struct MixerRig {
  test::TestWorld world;
  eng::audio::Mixer mixer;
  MixerRig() {
    world.WriteAsset("sounds/Ding.wav", Wav(1, 22050, 16, {0, 1000, 0, -1000}));
    world.WriteAsset("sounds/Loop.wav", Wav(1, 22050, 16, {0, 500, 0, -500}));
    world.Boot();
    mixer.Open(world.assetsDir() + "/sounds");
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (auto& l : world.TraceOf("sound"))
      out.push_back(l["name"].get<std::string>() + "@" + l["pitch"].dump() +
                    (l.contains("loop") ? " loop" : ""));
    return out;
  }
};

TEST(Mixer, HeadlessOpensNoDeviceButTracesEverySoundWithItsPitch) {
  MixerRig r;
  ASSERT_TRUE(eng::IsHeadless());
  EXPECT_FALSE(r.mixer.DeviceOpen());
  EXPECT_TRUE(r.mixer.Play("Ding"));
  EXPECT_TRUE(r.mixer.Play("Ding", 1.5f));
  EXPECT_FALSE(r.mixer.Play("Nothing"));
  EXPECT_FALSE(r.mixer.Play("Nothing"));
  r.mixer.PlayMusic("Loop");
  r.mixer.PlayMusic("Loop");  // already playing: not started again
  EXPECT_EQ(r.Sounds(), (std::vector<std::string>{"Ding@1.0", "Ding@1.5", "Loop@1.0 loop"}));
  int missing = 0;
  for (auto& l : r.world.TraceOf("log"))
    if (l.dump().find("no sound \\\"Nothing\\\"") != std::string::npos) ++missing;
  EXPECT_EQ(missing, 1);  // said once, not every time
}

TEST(Mixer, MutedNothingStartsAndTheMusicComesBackWhenUnmuted) {
  MixerRig r;
  r.mixer.SetMuted(true);
  r.mixer.PlayMusic("Loop");
  EXPECT_FALSE(r.mixer.Play("Ding"));
  EXPECT_FALSE(r.mixer.MusicPlaying());
  EXPECT_TRUE(r.Sounds().empty());
  r.mixer.SetMuted(false);
  EXPECT_TRUE(r.mixer.MusicPlaying());
  r.mixer.SetMuted(true);  // muting stops the music...
  EXPECT_FALSE(r.mixer.MusicPlaying());
  r.mixer.SetMuted(false);  // ...and it starts again
  r.mixer.StopMusic();
  r.mixer.SetMuted(true);
  r.mixer.SetMuted(false);  // stopped: it stays stopped
  EXPECT_EQ(r.Sounds(), (std::vector<std::string>{"Loop@1.0 loop", "Loop@1.0 loop"}));
}

TEST(Mixer, PausedNothingStartsAndWhatPlayedGoesOnUnrestarted) {
  MixerRig r;
  r.mixer.PlayMusic("Loop");
  r.mixer.SetPaused(true);
  EXPECT_FALSE(r.mixer.Play("Ding"));
  r.mixer.SetPaused(false);
  EXPECT_TRUE(r.mixer.MusicPlaying());
  EXPECT_EQ(r.Sounds(), (std::vector<std::string>{"Loop@1.0 loop"}));
  // Music asked for in the background starts when the game comes back.
  r.mixer.StopMusic();
  r.mixer.SetPaused(true);
  r.mixer.PlayMusic("Loop");
  EXPECT_FALSE(r.mixer.MusicPlaying());
  r.mixer.SetPaused(false);
  EXPECT_EQ(r.Sounds(), (std::vector<std::string>{"Loop@1.0 loop", "Loop@1.0 loop"}));
}

}  // namespace
