#pragma once
// The scene's list of pools, created when the generator first runs (at level
// start): one pool per template, each with its number of copies.
//
//   {"type": "PoolGenerator", "pools": [
//     {"prefab": {"ref": "firePoof"}, "count": 4},
//     {"name": "Dust Poof", "prefab": {"ref": "dustPoof"}, "count": 6}]}
//
// A record's count is 1 to kMaxCount (files saying otherwise are refused); its name is
// only a label and is set to the template's name when the scene wakes.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "pooling/PoolObject.h"

class PoolGenerator : public eng::Component {
 public:
  struct PoolData {
    std::string name;             ///< label: the template's name ("" without one)
    eng::Ref<PoolObject> prefab;  ///< the template
    int count = 1;                ///< copies to make, at least 1
  };
  /// The most copies one pool may hold.
  static constexpr int kMaxCount = 1000;

  std::vector<PoolData> pools;

  /// Creates every listed pool, in list order.
  void CreatePools();

  void Awake() override;
  void Start() override;
};

namespace eng {

template <>
struct Codec<PoolGenerator::PoolData> {
  static void Read(const json& v, PoolGenerator::PoolData& out, LoadContext& ctx,
                   const std::string& path);
  static void Copy(PoolGenerator::PoolData& dst, const PoolGenerator::PoolData& src,
                   const CloneMap& map);
};

}  // namespace eng
