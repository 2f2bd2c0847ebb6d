/*
 * Turns the scene's pool records into pools. The codec reads and checks each record as the scene
 * loads, Awake then relabels the records from their templates, and Start hands templates and
 * counts to the PoolManager. The manager has to exist by Start, since the list is not tried again
 * later.
 */
#include "pooling/PoolGenerator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "pooling/PoolManager.h"

ENG_COMPONENT(PoolGenerator, f("pools", &PoolGenerator::pools););

void PoolGenerator::Awake() {
  for (PoolData& pool : pools) pool.name = pool.prefab ? pool.prefab->name() : std::string();
}

void PoolGenerator::Start() {
  CreatePools();
}

void PoolGenerator::CreatePools() {
  PoolManager* manager = PoolManager::Instance();
  if (!manager) return;
  // Records without a template are skipped. The lower bound covers counts set from code, which do
  // not pass the checks in Read: a 0 still makes one copy. If a template is listed twice, the
  // first record decides the size.
  for (const PoolData& pool : pools)
    if (PoolObject* prefab = pool.prefab.get())
      manager->CreatePool(prefab->gameObject(), std::max(1, pool.count));
}

namespace eng {

void Codec<PoolGenerator::PoolData>::Read(const json& v, PoolGenerator::PoolData& out,
                                          LoadContext& ctx, const std::string& path) {
  if (!v.is_object())
    ctx.Fail(path, "expected a pool {\"prefab\": {\"ref\": \"id\"}, \"count\": n}, found " +
                       detail::JsonKind(v));
  // Unknown keys are refused so that a misspelt "count" is reported instead of quietly leaving the
  // pool at its default of one copy.
  for (auto& [k, _] : v.items())
    if (k != "name" && k != "prefab" && k != "count")
      ctx.Fail(path + "/" + k, "unknown key \"" + k + "\"");
  if (v.contains("name")) Codec<std::string>::Read(v["name"], out.name, ctx, path + "/name");
  if (v.contains("prefab"))
    Codec<Ref<PoolObject>>::Read(v["prefab"], out.prefab, ctx, path + "/prefab");
  if (v.contains("count")) {
    Codec<int>::Read(v["count"], out.count, ctx, path + "/count");
    if (out.count < 1) ctx.Fail(path + "/count", "a pool holds at least one copy");
    if (out.count > PoolGenerator::kMaxCount)
      ctx.Fail(path + "/count",
               "a pool holds at most " + std::to_string(PoolGenerator::kMaxCount) + " copies");
  }
}

void Codec<PoolGenerator::PoolData>::Copy(PoolGenerator::PoolData& dst,
                                          const PoolGenerator::PoolData& src, const CloneMap& map) {
  dst.name = src.name;
  // The template reference goes through its own codec with the clone map, unlike the plain values
  // around it.
  Codec<Ref<PoolObject>>::Copy(dst.prefab, src.prefab, map);
  dst.count = src.count;
}

}  // namespace eng
