/*
 * Reads a folder of WAV files into mono 16-bit clips, kept at their own sample rates and found by
 * file name without the extension. LoadFolder hands the bytes of each file to ParseWav, which
 * walks the chunks, checks the format and decodes the samples. An empty string means success all
 * the way up; any other text is the reason a file is left out, and the rest still load. The walk
 * ends at the data chunk, so the format chunk, and a "fact" chunk if it is to count, must come
 * before it.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>

#include "engine/AssetFile.h"

namespace eng::audio {

namespace {

// Puts the little-endian bytes together by hand, so the host's byte order does not matter. Without
// the unsigned char casts a byte of 0x80 or more could spread its sign over the higher bits. The
// caller makes sure that four bytes are there.
std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr std::size_t kMaxBytes = 16u << 20;  // no sound of the game comes near this

constexpr int kPcm = 1, kMulaw = 7, kImaAdpcm = 0x11;

// mu-law (G.711): a byte a sample, all bits inverted: the sign, a 3-bit
// exponent and a 4-bit mantissa on a scale that is finer near silence.
constexpr std::int16_t MulawSample(unsigned char code) {
  const int u = ~code & 0xff;
  // Code 0x00 inverts to 0xff: (120 + 132) << 7 is 32256, less 132 is 32124, and the sign bit
  // makes it -32124. Code 0xff inverts to 0 and gives exact silence.
  const int magnitude = ((((u & 0x0f) << 3) + 132) << ((u >> 4) & 7)) - 132;
  return static_cast<std::int16_t>(u & 0x80 ? -magnitude : magnitude);
}

// IMA ADPCM: every 4-bit code steps the sample up or down by a step that grows
// and shrinks with the sound. Each block starts from a plain 16-bit sample and
// its step index, then holds two codes a byte, low half first.
constexpr std::int16_t kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Looked up by the low three bits of a code: small moves shrink the next step by one place, large
// ones grow it by up to eight.
constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

/// Decodes mono IMA ADPCM blocks of `blockAlign` bytes (the last may be short)
/// into `out`; "" on success.
std::string DecodeImaAdpcm(const std::string& b, std::size_t at, std::size_t size,
                           std::size_t blockAlign, std::vector<std::int16_t>& out) {
  out.clear();
  // Needs blockAlign above 4, which ParseWav checks. A block gives one sample from its header and
  // two from each byte after it: 256 bytes make 1 + 252 * 2 = 505.
  out.reserve((size / blockAlign + 1) * (blockAlign - 4) * 2 + 1);
  for (std::size_t block = at; block < at + size; block += blockAlign) {
    const std::size_t end = std::min(block + blockAlign, at + size);
    if (end - block < 4) break;  // not even a block header: nothing to play
    int sample = static_cast<std::int16_t>(U16(b, block));
    int index = static_cast<unsigned char>(b[block + 2]);
    // The index comes from the file and picks from the 89 steps, so it is checked before use;
    // inside the block the clamp keeps it in range.
    if (index > 88) return "ADPCM step index " + std::to_string(index) + " (0 to 88 wanted)";
    out.push_back(static_cast<std::int16_t>(sample));
    for (std::size_t i = block + 4; i < end; ++i) {
      const auto byte = static_cast<unsigned char>(b[i]);
      for (int code : {byte & 0xf, byte >> 4}) {
        const int step = kSteps[index];
        // The eighth is added whatever the code, so even code 0 moves the sample when the step is
        // 8 or more. With step 16 (index 8), code 5 gives 2 + 16 + 4 = 22 up and moves the index
        // to 12; code 13 goes 22 down.
        int delta = step >> 3;
        if (code & 4) delta += step;
        if (code & 2) delta += step >> 1;
        if (code & 1) delta += step >> 2;
        sample = std::clamp(code & 8 ? sample - delta : sample + delta, -32768, 32767);
        index = std::clamp(index + kIndexMoves[code & 7], 0, 88);
        out.push_back(static_cast<std::int16_t>(sample));
      }
    }
  }
  return "";
}

}  // namespace

std::string SoundBank::ParseWav(const std::string& b, Clip& out) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return "not a WAV file (no RIFF/WAVE header)";
  int format = 0, channels = 0, bits = 0, rate = 0;
  std::size_t blockAlign = 0, frameCount = 0;  // frameCount: the "fact" chunk's, 0 if none
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas body
    // + size might where size_t is 32 bits.
    if (size > b.size() - body) return "chunk \"" + id + "\" runs past the end of the file";
    if (id == "fmt ") {
      if (size < 16) return "format chunk too short";
      format = U16(b, body);
      if (format != kPcm && format != kMulaw && format != kImaAdpcm)
        return "not plain PCM, mu-law or IMA ADPCM (format " + std::to_string(format) + ")";
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      blockAlign = U16(b, body + 12);
      bits = U16(b, body + 14);
      if (format == kPcm && bits != 16)
        return std::to_string(bits) + "-bit samples (16-bit wanted)";
      if (format == kImaAdpcm && bits != 4)
        return std::to_string(bits) + "-bit ADPCM codes (4-bit wanted)";
      if (format == kMulaw && bits != 8)
        return std::to_string(bits) + "-bit mu-law codes (8-bit wanted)";
      if (channels < 1 || channels > 2)
        return std::to_string(channels) + " channels (1 or 2 wanted)";
      if (format == kImaAdpcm && channels != 1)
        return "ADPCM in " + std::to_string(channels) + " channels (mono wanted)";
      if (format == kMulaw && channels != 1)
        return "mu-law in " + std::to_string(channels) + " channels (mono wanted)";
      if (format == kImaAdpcm && blockAlign <= 4)
        return "ADPCM blocks of " + std::to_string(blockAlign) + " bytes";
      // A rate too large for int turns negative and is refused here as well. The lower bound also
      // keeps the mixer's resampling step above zero.
      if (rate < 8000 || rate > 192000) return "sample rate " + std::to_string(rate);
      haveFormat = true;
    } else if (id == "fact" && size >= 4) {
      frameCount = U32(b, body);
    } else if (id == "data") {
      if (!haveFormat) return "data before the format chunk";
      out.rate = rate;
      if (format == kImaAdpcm) {
        if (std::string why = DecodeImaAdpcm(b, body, size, blockAlign, out.samples); !why.empty())
          return why;
        // The last block is filled up past the sound's end: the "fact" chunk says where it is.
        if (frameCount > 0 && frameCount < out.samples.size()) out.samples.resize(frameCount);
        return out.samples.empty() ? "no samples" : "";
      }
      if (format == kMulaw) {
        // One byte is one sample, so the count from "fact" may shorten the sound but not read past
        // the chunk.
        const std::size_t frames = frameCount > 0 ? std::min<std::size_t>(frameCount, size) : size;
        out.samples.resize(frames);
        for (std::size_t i = 0; i < frames; ++i)
          out.samples[i] = MulawSample(static_cast<unsigned char>(b[body + i]));
        return frames == 0 ? "no samples" : "";
      }
      // A trailing part of a frame is dropped: 7 bytes of stereo hold one frame of 4.
      const std::size_t frames = size / (2u * static_cast<std::size_t>(channels));
      out.samples.resize(frames);
      if (channels == 1 && std::endian::native == std::endian::little) {
        // Mono little-endian samples (every sound of the game) are the clip as they stand.
        if (frames > 0) std::memcpy(out.samples.data(), b.data() + body, frames * 2);
      } else {
        for (std::size_t i = 0; i < frames; ++i) {
          // Stereo is averaged in int, since two samples of 30000 add up to more than 16 bits
          // hold.
          int sum = 0;
          for (int c = 0; c < channels; ++c)
            sum += static_cast<std::int16_t>(U16(b, body + (i * channels + c) * 2));
          out.samples[i] = static_cast<std::int16_t>(sum / channels);
        }
      }
      if (frames == 0) return "no samples";
      return "";
    }
    // Chunks are padded to an even length: one of 5 bytes is followed by the next after 6.
    at = body + size + (size & 1u);
  }
  return haveFormat ? "no data chunk" : "no format chunk";
}

// Replaces the whole bank, so pointers from an earlier Find do not outlive this call. If the
// folder cannot be read, the bank stays empty with a single error.
void SoundBank::LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  folder_ = folder;
  clips_.clear();
  errors_.clear();
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".wav") files.push_back(it->path());
  if (ec) {
    errors_.push_back(folder + ": cannot read the sounds folder: " + ec.message());
    return;
  }
  // Directory order is unspecified; sorting gives the errors a steady order.
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    const std::string file = p.filename().string();
    // A failed size query sets ec and is refused here, before anything is read into memory.
    if (fs::file_size(p, ec) > kMaxBytes || ec) {
      errors_.push_back(file + ": larger than 16 MiB or unreadable");
      continue;
    }
    std::string bytes;
    Clip clip;
    std::string why = ReadWholeFile(p.string(), bytes) ? ParseWav(bytes, clip) : "cannot be read";
    if (!why.empty()) {
      errors_.push_back(file + ": " + why);
      continue;
    }
    clips_[p.stem().string()] = std::move(clip);
  }
}

const Clip* SoundBank::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

// Only builds the name and does not look for the file, so the mixer can use it to say where a
// missing sound was expected.
std::string SoundBank::PathOf(const std::string& name) const {
  return folder_ + "/" + name + ".wav";
}

}  // namespace eng::audio
