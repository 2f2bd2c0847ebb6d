#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>

#include "engine/AssetFile.h"

namespace eng::audio {

namespace {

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

}  // namespace

std::string SoundBank::ParseWav(const std::string& b, Clip& out) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return "not a WAV file (no RIFF/WAVE header)";
  int channels = 0, bits = 0, rate = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (size > b.size() - body) return "chunk \"" + id + "\" runs past the end of the file";
    if (id == "fmt ") {
      if (size < 16) return "format chunk too short";
      if (U16(b, body) != 1) return "not plain PCM (format " + std::to_string(U16(b, body)) + ")";
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if (bits != 16) return std::to_string(bits) + "-bit samples (16-bit wanted)";
      if (channels < 1 || channels > 2)
        return std::to_string(channels) + " channels (1 or 2 wanted)";
      if (rate < 8000 || rate > 192000) return "sample rate " + std::to_string(rate);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return "data before the format chunk";
      const std::size_t frames = size / (2u * static_cast<std::size_t>(channels));
      out.rate = rate;
      out.samples.resize(frames);
      if (channels == 1 && std::endian::native == std::endian::little) {
        // Mono little-endian samples (every sound of the game) are the clip as they stand.
        if (frames > 0) std::memcpy(out.samples.data(), b.data() + body, frames * 2);
      } else {
        for (std::size_t i = 0; i < frames; ++i) {
          int sum = 0;
          for (int c = 0; c < channels; ++c)
            sum += static_cast<std::int16_t>(U16(b, body + (i * channels + c) * 2));
          out.samples[i] = static_cast<std::int16_t>(sum / channels);
        }
      }
      if (frames == 0) return "no samples";
      return "";
    }
    at = body + size + (size & 1u);
  }
  return haveFormat ? "no data chunk" : "no format chunk";
}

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
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    const std::string file = p.filename().string();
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

std::string SoundBank::PathOf(const std::string& name) const {
  return folder_ + "/" + name + ".wav";
}

}  // namespace eng::audio
