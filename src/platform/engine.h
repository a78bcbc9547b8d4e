#pragma once
// The engine the game runs on: owner of every scene object, the clock, the random source, the task
// queue, routines, tweens and the per-frame systems (physics, input, UI, audio) that hosts plug in.
//
// One Engine is current per process; hosts create it, tests create one per test. The order of one
// frame is written once, in Engine::Frame (engine.cpp).
//
// Two faces. The game sees `GameEngine` (`platform::Current()`): objects and lookup, copies and
// destruction, time, random, tasks, settings and storage, scene loads, display settings and frame
// captures. Hosts, tests and tools hold the `Engine` itself, which adds running frames, the
// application notices, the wall clock, the registry, the scene catalog and the loader.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/task_queue.h"
#include "platform/time.h"

namespace platform {

class RoutineScheduler;
class TweenManager;
class Registry;
struct Prefab;

// A per-frame service with hooks in the frame order. Physics, input routing, UI events and audio time
// keeping are systems; they are created on first use with Engine::System<T>().
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}                   // after input, before starts and fixed steps
  virtual void FixedStep(float /*fixed_dt*/) {}  // after every FixedUpdate pass
  virtual void EndFrame() {}                     // after the task queue
  virtual void SceneUnloading() {}               // before the current scene's objects are destroyed
};

class Engine;

// Graphics and display settings the game asks for; the desktop host applies them.
struct DisplaySettings {
  int vSyncCount = 1;
  int targetFrameRate = -1;
  int antiAliasing = 0;
  // The share of the window's pixels the scene is drawn at (the UI is always drawn at full size).
  float renderScale = 1;
  // Off: surfaces that carry a generated texture of what they are made of draw in their plain colour,
  // which spares a software rasteriser a texture read per pixel.
  bool surfaceDetail = true;
  std::string graphicsInterface;  // filled by the host: "OpenGL 3.3 (Mesa ...)"; empty headless
  std::string graphicsVendor;
  std::string graphicsDevice;
};

// What game code may ask of the engine (see the top of this file).
class GameEngine {
 public:
  virtual ~GameEngine() = default;

  // Objects. Destruction: disable and destroy calls run now and handles turn null now; memory goes
  // at frame end.
  virtual GameObject* CreateObject(std::string name, Transform* parent = nullptr) = 0;
  virtual void Destroy(GameObject* object) = 0;
  virtual void Destroy(Component* component) = 0;
  virtual void DontDestroyOnLoad(GameObject* object) = 0;
  // Adds the component type registered under `type`; null, with nothing added, for an unknown name.
  virtual Component* AddComponentNamed(GameObject& object, std::string_view type) = 0;
  // Copies: from a template, or from a live object (its registered fields are copied, and references
  // inside the copied hierarchy point at the copy). The copy's name gets the suffix "(Clone)".
  // Returns null, with a logged error, when the template cannot be built.
  virtual GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) = 0;
  virtual GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                  Transform* parent = nullptr) = 0;
  virtual GameObject* Instantiate(GameObject* original, Transform* parent = nullptr) = 0;
  virtual GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation,
                                  Transform* parent = nullptr) = 0;
  virtual std::shared_ptr<const Prefab> LoadTemplate(std::string_view resource_path,
                                                     std::string* error = nullptr) = 0;

  // Lookups over the live scene, roots in creation order, children in child order.
  virtual const std::vector<GameObject*>& Roots() const = 0;
  virtual GameObject* Find(std::string_view name, bool include_inactive = false) const = 0;
  // "House/Kitchen/Door": a root's name, then children's names; inactive objects included.
  virtual GameObject* FindByPath(std::string_view path) const = 0;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const;
  virtual size_t LiveObjectCount() const = 0;

  // Scenes: a load asked for during a frame happens at that frame's end, keeping the objects that
  // survive loads.
  virtual void LoadScene(int index) = 0;
  virtual int activeSceneIndex() const = 0;
  // How many scenes the catalog lists: load indices 0 to sceneCount() - 1 exist.
  virtual int sceneCount() const = 0;

  // Time, random, the main-thread task queue.
  virtual TimeState& time() = 0;
  virtual const TimeState& time() const = 0;
  virtual WallTime WallClockNow() const = 0;
  virtual Random& random() = 0;
  virtual TaskQueue& tasks() = 0;

  // The folder the scenes and the other assets are read from (the translation table's fragments).
  virtual const std::filesystem::path& assetFolder() const = 0;
  // Storage. Without a data folder (most tests) the settings store lives in memory only.
  virtual const std::filesystem::path& dataFolder() const = 0;
  virtual SettingsStore& settings() = 0;
  virtual std::string deviceId() = 0;

  virtual DisplaySettings& display() = 0;
  // The system's browser or store at `url` (the store page). A host without one logs it.
  virtual void OpenURL(const std::string& url) = 0;
  // A picture of the frame asked for during it (or, between frames, of the next one): the host that
  // draws saves it as a PNG once the frame is done. Headless runs draw nothing and drop it.
  virtual void RequestFrameCapture(std::filesystem::path file) = 0;

  // The engine's per-frame systems (input, physics, UI, audio), made on first use.
  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;

 protected:
  virtual EngineSystem* FindSystemOf(std::type_index type) const = 0;
  virtual EngineSystem& AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) = 0;
  virtual Engine& Whole() = 0;

  // Called by the engine whenever a component may have become findable: one added, enabled, or on an
  // object that became active, and objects made, committed from staging or made roots. Whatever
  // only removes (destroying, disabling) needs no call.
  void NoteFindableChange() { ++findable_revision_; }

 private:
  // Singletons that a run does not hold (a house loaded without the Loading scene's managers) are
  // asked for every frame, each time a walk of the whole scene; a miss is remembered until something
  // could have made one findable.
  bool KnownAbsent(std::type_index type) const {
    const auto it = absent_.find(type);
    return it != absent_.end() && it->second == findable_revision_;
  }
  void NoteAbsent(std::type_index type) const { absent_[type] = findable_revision_; }

  uint64_t findable_revision_ = 0;
  mutable std::unordered_map<std::type_index, uint64_t> absent_;
};

// Where scene files and the other assets live, and which file each scene index loads.
struct SceneCatalog {
  std::filesystem::path asset_dir;
  std::vector<std::string> scene_files;  // relative to asset_dir/scenes, one per load index
  static SceneCatalog FromAssetDir(const std::filesystem::path& asset_dir);  // reads scenes/index.json
};

class Engine final : public GameEngine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame of `unscaled_dt` seconds. Hosts fill input before and draw after.
  void Frame(float unscaled_dt);

  // The game's face (GameEngine) says what these do.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr) override;
  void Destroy(GameObject* object) override;
  void Destroy(Component* component) override;
  void DontDestroyOnLoad(GameObject* object) override;
  Component* AddComponentNamed(GameObject& object, std::string_view type) override;
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) override;
  GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr) override;
  GameObject* Instantiate(GameObject* original, Transform* parent = nullptr) override;
  GameObject* Instantiate(GameObject* original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr) override;
  const std::vector<GameObject*>& Roots() const override { return roots_; }
  GameObject* Find(std::string_view name, bool include_inactive = false) const override;
  GameObject* FindByPath(std::string_view path) const override;
  size_t LiveObjectCount() const override { return live_objects_; }

  // Scenes. A load asked for during a frame happens at that frame's end; LoadSceneNow replaces the
  // scene at once (tests, start-up). Both keep the objects that survive loads. Returns false, with the
  // error logged and the current scene untouched, when the file is refused.
  void SetSceneCatalog(SceneCatalog catalog) { catalog_ = std::move(catalog); }
  const SceneCatalog& sceneCatalog() const { return catalog_; }
  const std::filesystem::path& assetFolder() const override { return catalog_.asset_dir; }
  void LoadScene(int index) override { pending_scene_ = index; }
  bool LoadSceneNow(int index, std::string* error = nullptr);
  // Loads a scene from a file outside the catalog (tools, tests).
  bool LoadSceneFile(const std::filesystem::path& file, std::string* error = nullptr, int index = -1);
  int activeSceneIndex() const override { return active_scene_; }
  int sceneCount() const override { return static_cast<int>(catalog_.scene_files.size()); }
  void AddSceneLoadedListener(std::function<void(int)> listener);
  std::shared_ptr<const Prefab> LoadTemplate(std::string_view resource_path, std::string* error = nullptr) override;

  // Application notices from the host.
  void SendApplicationPause(bool paused);
  void Quit();  // sends the quit notice once
  bool quitRequested() const { return quit_requested_; }
  void RequestQuit() { quit_requested_ = true; }

  // Storage. Without a data folder (most tests) the settings store lives in memory only.
  void SetDataFolder(std::filesystem::path folder);
  const std::filesystem::path& dataFolder() const override { return data_folder_; }
  SettingsStore& settings() override;
  std::string deviceId() override;
  using DisplaySettings = ::platform::DisplaySettings;
  DisplaySettings& display() override { return display_; }
  void OpenURL(const std::string& url) override;
  // The window host opens addresses in the system's browser; without an opener they are logged.
  void SetUrlOpener(std::function<void(const std::string&)> opener) { url_opener_ = std::move(opener); }
  // What no host has taken by the next frame is dropped with a log line.
  void RequestFrameCapture(std::filesystem::path file) override { frame_captures_.push_back(std::move(file)); }
  std::vector<std::filesystem::path> TakeFrameCaptures() { return std::exchange(drawable_captures_, {}); }

  TimeState& time() override { return time_; }
  const TimeState& time() const override { return time_; }
  void SetWallClock(std::function<WallTime()> clock) { wall_clock_ = std::move(clock); }
  WallTime WallClockNow() const override;
  Random& random() override { return random_; }
  TaskQueue& tasks() override { return tasks_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenManager& tweens() { return *tweens_; }
  Registry& registry() { return *registry_; }
  void SetRegistry(std::shared_ptr<Registry> registry);

 private:
  EngineSystem* FindSystemOf(std::type_index type) const override;
  EngineSystem& AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) override;
  Engine& Whole() override { return *this; }

  // The scene graph's and the scene loader's side of the engine: objects tell it what changed, the
  // loader builds a scene out of sight and commits or drops it whole.
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend class SceneBuilder;
  void OnComponentAdded(Component* c);
  void OnComponentEnabledChanged(Component* c) { RefreshLive(c); }
  void PropagateActive(GameObject* object);
  void Stage(GameObject* object) { staged_.push_back(object); }
  void BeginStaging() { ++staging_depth_; }
  void EndStaging(bool commit);
  bool IsStaging() const { return staging_depth_ > 0; }
  void RegisterRoot(GameObject* object);
  void UnregisterRoot(GameObject* object);

  void RunPendingStarts();
  std::vector<Handle<Component>> LiveComponents() const;
  GameObject* InstantiateAt(const Prefab& prefab, Transform* parent, const Vec3* position, const Quat* rotation);
  void ForEachSystem(void (EngineSystem::*hook)());
  void SetLive(Component* c, bool live);
  void RefreshLive(Component* c);
  void Walk(GameObject* o, bool parent_active);
  void Dispatch(int list, void (Component::*call)());
  void CompactLists();
  void DestroyNow(GameObject* object, bool notify);
  void ReleaseDestroyed();
  void UnloadScene();

  TimeState time_;
  std::function<WallTime()> wall_clock_;
  Random random_;
  TaskQueue tasks_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::shared_ptr<Registry> registry_;
  SceneCatalog catalog_;
  int active_scene_ = -1;
  int pending_scene_ = -1;
  bool quit_requested_ = false;
  bool quit_sent_ = false;
  bool loading_scene_ = false;
  double fixed_accumulator_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;  // every object, live or awaiting release
  std::vector<GameObject*> roots_;
  size_t live_objects_ = 0;
  bool has_destroyed_ = false;
  std::vector<Component*> lists_[3];  // update, fixed update, late update; null = removed
  bool lists_dirty_ = false;
  std::vector<Handle<Component>> pending_start_;
  std::vector<GameObject*> staged_;
  int staging_depth_ = 0;
  std::vector<std::function<void(int)>> scene_loaded_listeners_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
  std::unordered_map<std::string, std::shared_ptr<const Prefab>> template_cache_;
  std::filesystem::path data_folder_;
  std::unique_ptr<SettingsStore> settings_;
  DisplaySettings display_;
  std::function<void(const std::string&)> url_opener_;
  std::vector<std::filesystem::path> frame_captures_;     // asked for in the frame under way
  std::vector<std::filesystem::path> drawable_captures_;  // of the frame just done, for the host
};

// The engine of this process; set by whoever constructs an Engine (the last one constructed wins, and
// destroying it clears the pointer). The game's face, and the whole of it for the platform's own
// systems.
GameEngine& Current();
Engine& CurrentEngine();
bool HasCurrent();

template <class T>
std::vector<T*> GameEngine::FindObjectsOfType(bool include_inactive) const {
  // Enabled components on active objects count even before their Awake, so a singleton found during
  // a scene's start-up is the one the scene holds.
  std::vector<T*> out;
  for (GameObject* root : Roots()) {
    if (root->IsDestroyed()) continue;
    for (T* c : root->GetComponentsInChildren<T>(include_inactive))
      if (include_inactive || c->enabled()) out.push_back(c);
  }
  return out;
}

template <class T>
T* GameEngine::FindObjectOfType(bool include_inactive) const {
  if (!include_inactive && KnownAbsent(std::type_index(typeid(T)))) return nullptr;
  for (GameObject* root : Roots()) {
    if (root->IsDestroyed()) continue;
    for (T* c : root->GetComponentsInChildren<T>(include_inactive))
      if (include_inactive || c->enabled()) return c;
  }
  if (!include_inactive) NoteAbsent(std::type_index(typeid(T)));
  return nullptr;
}

template <class T>
T& GameEngine::System() {
  if (T* s = FindSystem<T>()) return *s;
  return static_cast<T&>(AddSystem(std::type_index(typeid(T)), std::make_unique<T>(Whole())));
}

template <class T>
T* GameEngine::FindSystem() const {
  return static_cast<T*>(FindSystemOf(std::type_index(typeid(T))));
}

}  // namespace platform
