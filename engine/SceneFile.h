#pragma once
// Reading scene and prefab files (JSON, under assets/).
//
// A scene file:   {"objects": [OBJECT, ...]}
// A prefab file:  {"object": OBJECT}
// OBJECT:
//   {"name": "Player", "id": "player", "tag": "Player", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "PlayerMovement", "enabled": true, "speed": 12}],
//    "children": [OBJECT, ...]}
// or a prefab instance, with the same name/id/tag/active/pose keys:
//   {"prefab": "prefabs/Demon.json", "name": "Demon 1", "position": [2, 0, 40],
//    "overrides": [{"path": "Body", "type": "Renderer", "fields": {...}}]}
// Component fields sit beside "type"; references are {"ref": "id"} or
// {"ref": "id/Child/Path"} to an object with that id in the same file.
// Anything unknown or mistyped is an AssetError naming the file and the path.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class GameObject;
class Scene;

/// Builds every object of a scene file into `scene` and wakes them (Awake and
/// OnEnable of the active ones, in file order). Throws AssetError; nothing of
/// a failed file stays in the scene.
void LoadSceneFile(const std::string& assetsDir, const std::string& file, Scene& scene);

/// Builds a prefab file as a new root object of `scene` and wakes it.
GameObject* InstantiatePrefab(const std::string& assetsDir, const std::string& file, Scene& scene);

/// Checks a scene or prefab file without keeping anything; the first error, or "".
std::string CheckAssetFile(const std::string& assetsDir, const std::string& file);

}  // namespace eng
