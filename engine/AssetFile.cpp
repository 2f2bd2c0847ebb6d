#include "engine/AssetFile.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/Registry.h"

namespace eng {

namespace {

// Where the parser is in the document, so a problem found while reading the
// text still names its JSON path.
class PathTracker {
 public:
  // A nlohmann parser callback: keeps the path, refuses too deep a nesting.
  bool Event(int depth, json::parse_event_t event, const json& parsed, const std::string& file) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxAssetDepth)
          throw AssetError(file, Path(),
                           "nested deeper than " + std::to_string(kMaxAssetDepth) + " levels");
        levels_.push_back({event == json::parse_event_t::array_start, false, 0, ""});
        break;
      case json::parse_event_t::key:
        levels_.back().key = parsed.get<std::string>();
        levels_.back().keyed = true;
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        Next();
        break;
      case json::parse_event_t::value:
        Next();
        break;
    }
    return true;
  }

  std::string Path() const {
    std::string p;
    for (const Level& l : levels_) {
      if (!l.array && !l.keyed) break;  // inside an object, before its first key
      p += "/" + (l.array ? std::to_string(l.index) : l.key);
    }
    return p;
  }

 private:
  struct Level {
    bool array;
    bool keyed;  // an object that has seen a key
    std::size_t index;
    std::string key;
  };
  void Next() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }
  std::vector<Level> levels_;
};

// The parser's own tree builder with the depth limit and nothing else: most
// files are fine, and keeping the path for a message costs about as much as
// the parse itself. False (or a parse error thrown) when the file is not fine.
class DepthLimitedTree : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  using Tree = nlohmann::detail::json_sax_dom_parser<json>;
  explicit DepthLimitedTree(json& root) : Tree(root, true) {}
  bool start_object(std::size_t n) { return ++depth_ <= kMaxAssetDepth && Tree::start_object(n); }
  bool start_array(std::size_t n) { return ++depth_ <= kMaxAssetDepth && Tree::start_array(n); }
  bool end_object() {
    --depth_;
    return Tree::end_object();
  }
  bool end_array() {
    --depth_;
    return Tree::end_array();
  }

 private:
  int depth_ = 0;
};

}  // namespace

json ParseAssetJson(const std::string& text, const std::string& file) {
  // A file that parses within the depth limit is taken as it is; anything
  // else is read again with the path kept, to say what is wrong and where.
  try {
    json doc;
    DepthLimitedTree tree(doc);
    if (json::sax_parse(text, &tree)) return doc;
  } catch (const json::exception&) {
  }
  PathTracker at;
  try {
    return json::parse(text, [&](int depth, json::parse_event_t event, json& parsed) {
      return at.Event(depth, event, parsed, file);
    });
  } catch (const json::out_of_range& e) {
    // The parser's only range error: a number beyond what a double holds (1e400).
    throw AssetError(file, at.Path(), std::string("a number out of range: ") + e.what());
  } catch (const json::exception& e) {
    throw AssetError(file, at.Path(), std::string("not valid JSON: ") + e.what());
  }
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  for (;;) {
    const std::size_t at = out.size();
    out.resize(at + kBlock);
    const std::size_t got = std::fread(out.data() + at, 1, kBlock, f);
    out.resize(at + got);
    if (got < kBlock) break;
  }
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

json ReadAssetJson(const std::string& assetsDir, const std::string& file) {
  const std::string full = assetsDir + "/" + file;
  std::error_code ec;
  const auto status = std::filesystem::status(full, ec);
  if (ec || !std::filesystem::exists(status)) throw AssetError(file, "", "cannot open the file");
  if (!std::filesystem::is_regular_file(status))
    throw AssetError(file, "", "cannot open the file: not a regular file");
  const auto size = std::filesystem::file_size(full, ec);
  if (ec) throw AssetError(file, "", "cannot open the file: " + ec.message());
  if (size > kMaxAssetBytes)
    throw AssetError(file, "",
                     "the file is larger than " + std::to_string(kMaxAssetBytes >> 20) + " MiB");
  std::string text;
  if (!ReadWholeFile(full, text)) throw AssetError(file, "", "cannot open the file");
  return ParseAssetJson(text, file);
}

}  // namespace eng
