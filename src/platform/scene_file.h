#pragma once
// Scene files and templates: JSON descriptions of objects that the registry turns into components.
// The format is documented in docs/scene-format.md; keep the two in step.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace platform {

class Engine;

// A template: one object description that copies are built from. Templates of a scene file keep the
// file's template table, so a template may refer to its siblings; copies of live objects keep the
// targets of references that point outside the copied hierarchy.
struct Prefab {
  Json object;
  std::string source;  // file (or object) it came from, for messages
  std::string name;
  std::shared_ptr<const Json> templates;
  std::vector<Handle<GameObject>> external;
  std::vector<std::shared_ptr<const Prefab>> held_templates;
};

// A file holding one template: either an object description, or {"templates": {...}, "object": {...}}.
std::shared_ptr<const Prefab> LoadPrefabFile(const std::filesystem::path& file, std::string* error = nullptr);
// The registered fields of `object` and its children, as a template.
Prefab PrefabFromObject(const GameObject& object);

// Builds objects aside (no lifecycle calls) and either commits them, which runs Awake and OnEnable,
// or throws them away without a trace.
class SceneBuilder final : public ReadContext {
 public:
  explicit SceneBuilder(Engine& engine);
  ~SceneBuilder() override;
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  bool BuildFile(const std::filesystem::path& file, std::string* error);
  bool BuildText(std::string_view text, const std::string& source_name, std::string* error);
  GameObject* BuildPrefab(const Prefab& prefab, Transform* parent, std::string* error);
  void Commit();
  void Abort();

  void DeferReference(const Json& reference, std::function<std::string(GameObject*)> assign) override;
  std::shared_ptr<const Prefab> ResolveTemplate(std::string_view name, std::string* error) override;

 private:
  struct Frame {
    std::string source;
    std::shared_ptr<const Json> templates;
    const Prefab* prefab = nullptr;  // for external references of copies
    GameObject* relative_root = nullptr;
  };
  struct Pending {
    Json reference;
    std::function<std::string(GameObject*)> assign;
    std::string where;  // "file: object 'a/b', component 'T', field 'f'"
    Frame frame;
    GameObject* self;
  };

  GameObject* BuildObject(const Json& desc, Transform* parent, const std::string& path, int depth,
                          std::string* error);
  bool ApplyObject(GameObject* o, const Json& desc, const std::string& path, int depth, std::string* error);
  bool ResolveAll(std::string* error);
  GameObject* FindNamed(const std::vector<GameObject*>& roots, std::string_view path, std::string* error) const;
  std::string Where(const std::string& path) const;

  Engine& engine_;
  bool open_ = true;
  bool scene_mode_ = false;
  std::vector<GameObject*> scene_roots_;
  std::vector<Frame> frames_;
  int nesting_ = 0;  // objects being built inside each other now
  std::vector<Pending> pending_;
  std::string current_where_;
  GameObject* current_object_ = nullptr;
  std::map<std::string, std::shared_ptr<const Prefab>> file_templates_;
};

}  // namespace platform
