#include "platform/engine.h"

#include <algorithm>

#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene_file.h"
#include "platform/storage.h"
#include "platform/tween.h"

namespace platform {

static Engine* g_current = nullptr;

GameEngine& Current() { return *g_current; }
Engine& CurrentEngine() { return *g_current; }
bool HasCurrent() { return g_current != nullptr; }

enum { kUpdateList = 0, kFixedList = 1, kLateList = 2 };
static constexpr unsigned kListFlag[3] = {kCallsUpdate, kCallsFixedUpdate, kCallsLateUpdate};

Engine::Engine(uint64_t seed)
    : random_(seed),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      tweens_(std::make_unique<TweenManager>()),
      registry_(std::make_shared<Registry>()) {
  g_current = this;
  // Headless runs start on a fixed date and follow simulated time, so saves and day counters replay.
  wall_clock_ = [this] {
    return WallTime{1798761600 + static_cast<int64_t>(time_.realtimeSinceStartup), 0};  // 2027-01-01 UTC
  };
}

Engine::~Engine() {
  Engine* previous = g_current;
  g_current = this;  // components' OnDestroy may look the engine up
  tweens_->Clear();
  routines_->StopAll();
  for (GameObject* root : std::vector<GameObject*>(roots_)) DestroyNow(root, true);
  ReleaseDestroyed();
  systems_.clear();
  g_current = previous == this ? nullptr : previous;
}

void Engine::SetRegistry(std::shared_ptr<Registry> registry) {
  if (registry) registry_ = std::move(registry);
}

WallTime Engine::WallClockNow() const { return wall_clock_(); }

void Engine::OpenURL(const std::string& url) {
  if (url_opener_) {
    url_opener_(url);
    return;
  }
  log::Info("[Engine] no browser here; would open " + url);
}

void Engine::SetDataFolder(std::filesystem::path folder) {
  std::string error;
  if (!folder.empty() && !EnsureFolder(folder, &error)) log::Error("[Storage] " + error);
  data_folder_ = std::move(folder);
  settings_.reset();
}

SettingsStore& Engine::settings() {
  if (!settings_) settings_ = std::make_unique<SettingsStore>(data_folder_.empty() ? std::filesystem::path() : data_folder_ / "settings.json");
  return *settings_;
}

std::string Engine::deviceId() {
  if (data_folder_.empty()) return std::string(32, '0');
  return DeviceId(data_folder_);
}

// --- The frame ---------------------------------------------------------------------------------------
//
// The one place that fixes the order of a frame. Game rules lean on it: a show or hide queued through
// the task queue lands after every update and late update of the frame that asked for it, and trigger
// reports arrive before the updates of the frame whose fixed step produced them.
void Engine::Frame(float unscaled_dt) {
  g_current = this;
  // Counted at the start, so work begun between frames (set-up, a scene load) counts as the previous
  // frame's and a routine that waits for the next frame resumes in this one.
  ++time_.frameCount;
  for (const auto& file : TakeFrameCaptures())
    log::Info("[Engine] no host draws the frames; the capture " + file.string() + " is dropped");
  unscaled_dt = std::max(0.0f, unscaled_dt);
  time_.unscaledDeltaTime = unscaled_dt;
  time_.deltaTime = std::min(unscaled_dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.unscaledTime += unscaled_dt;
  time_.realtimeSinceStartup += unscaled_dt;
  time_.time += time_.deltaTime;

  // 1. Input has been filled by the host; systems route it (touch lists, UI pointer events).
  ForEachSystem(&EngineSystem::BeginFrame);

  // 2. Starts of components enabled since the last frame.
  RunPendingStarts();

  // 3. Fixed steps: fixed updates, then the physics step with its trigger and collision reports.
  fixed_accumulator_ += time_.deltaTime;
  const float frame_dt = time_.deltaTime;
  while (fixed_accumulator_ >= time_.fixedDeltaTime - 1e-6) {
    fixed_accumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    Dispatch(kFixedList, &Component::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frame_dt;
  }

  // 4. Starts of components enabled by the fixed steps, then updates.
  RunPendingStarts();
  Dispatch(kUpdateList, &Component::Update);

  // 5. Routines whose wait is over.
  routines_->Tick();

  // 6. Tweens and delayed calls.
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);

  // 7. Late updates (cameras follow what moved).
  Dispatch(kLateList, &Component::LateUpdate);

  // 8. The main-thread task queue: shows, hides, popups and answers of services from other threads.
  tasks_.RunAll();

  // 9. Systems that close the frame (audio time keeping, animator triggers).
  ForEachSystem(&EngineSystem::EndFrame);

  // 10. Memory of destroyed objects, then a scene load asked for during the frame.
  ReleaseDestroyed();
  CompactLists();
  if (pending_scene_ >= 0) {
    const int index = std::exchange(pending_scene_, -1);
    LoadSceneNow(index);
  }
  // The frame is done: what was asked of it can be drawn and captured now.
  for (auto& file : frame_captures_) drawable_captures_.push_back(std::move(file));
  frame_captures_.clear();
}

// By index: a hook may create another system (a panel shown by a click enables an audio source).
void Engine::ForEachSystem(void (EngineSystem::*hook)()) {
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].second.get()->*hook)();
}

void Engine::RunPendingStarts() {
  for (int pass = 0; pass < 16 && !pending_start_.empty(); ++pass) {
    std::vector<Handle<Component>> batch;
    batch.swap(pending_start_);
    for (auto& h : batch) {
      Component* c = h.Get();
      if (!c || !c->live_ || c->started_) continue;
      c->started_ = true;
      c->Start();
      if (c->live_ && !c->destroyed_)
        for (int l = 0; l < 3; ++l)
          if ((c->callbacks_ & kListFlag[l]) && c->slot_[l] < 0) {
            c->slot_[l] = static_cast<int>(lists_[l].size());
            lists_[l].push_back(c);
          }
    }
  }
}

void Engine::Dispatch(int list, void (Component::*call)()) {
  auto& v = lists_[list];
  const size_t count = v.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = v[i]) (c->*call)();
}

void Engine::CompactLists() {
  if (!lists_dirty_) return;
  lists_dirty_ = false;
  for (int l = 0; l < 3; ++l) {
    auto& v = lists_[l];
    size_t out = 0;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i]) {
        v[i]->slot_[l] = static_cast<int>(out);
        v[out++] = v[i];
      }
    v.resize(out);
  }
}

// --- Lifecycle ---------------------------------------------------------------------------------------

void Engine::SetLive(Component* c, bool live) {
  if (c->live_ == live) return;
  c->live_ = live;
  if (live) {
    c->OnEnable();
    if (!c->live_) return;  // disabled itself in OnEnable
    if (!c->started_) {
      pending_start_.emplace_back(c);
    } else {
      for (int l = 0; l < 3; ++l)
        if ((c->callbacks_ & kListFlag[l]) && c->slot_[l] < 0) {
          c->slot_[l] = static_cast<int>(lists_[l].size());
          lists_[l].push_back(c);
        }
    }
  } else {
    for (int l = 0; l < 3; ++l)
      if (c->slot_[l] >= 0) {
        lists_[l][static_cast<size_t>(c->slot_[l])] = nullptr;
        c->slot_[l] = -1;
        lists_dirty_ = true;
      }
    c->OnDisable();
  }
}

void Engine::RefreshLive(Component* c) {
  NoteFindableChange();
  GameObject* o = c->owner_;
  if (o->staged_) return;
  if (o->active_in_hierarchy_ && !c->awoken_ && !c->destroyed_) {
    c->awoken_ = true;
    c->Awake();
  }
  SetLive(c, o->active_in_hierarchy_ && c->enabled_ && !c->destroyed_ && c->awoken_ && !o->destroyed_);
}

void Engine::OnComponentAdded(Component* c) { RefreshLive(c); }

void Engine::Walk(GameObject* o, bool parent_active) {
  if (o->staged_) return;
  NoteFindableChange();
  const bool now = parent_active && o->active_self_ && !o->destroyed_;
  const bool was = o->active_in_hierarchy_;
  o->active_in_hierarchy_ = now;
  if (now != was || now) {
    // Index loops: Awake and OnEnable may add components or children.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!now && was) routines_->StopAllOf(c);
      RefreshLive(c);
    }
  }
  if (now == was && !now) return;  // an inactive subtree stays inactive
  // A child may leave during its own walk (a duplicate singleton destroys itself in Awake, a global
  // one moves to the top level): the later siblings then shift down one, and none may be skipped.
  auto& children = o->transform_.children_;
  for (size_t i = 0; i < children.size();) {
    Transform* child = children[i];
    Walk(child->owner_, now);
    if (i < children.size() && children[i] == child) ++i;
  }
}

void Engine::PropagateActive(GameObject* object) {
  if (!object || object->staged_) return;
  const Transform* parent = object->transform_.parent_;
  Walk(object, parent ? parent->owner_->active_in_hierarchy_ : true);
}

// --- Objects -----------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
  GameObject* o = objects_.back().get();
  ++live_objects_;
  NoteFindableChange();
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
    o->survives_load_ = parent->owner_->survives_load_;
    o->active_in_hierarchy_ = parent->owner_->active_in_hierarchy_;
  } else {
    roots_.push_back(o);
  }
  if (staging_depth_ > 0 || (parent && parent->owner_->staged_)) {
    o->staged_ = true;
    o->active_in_hierarchy_ = false;
    staged_.push_back(o);
  }
  return o;
}

void Engine::RegisterRoot(GameObject* object) {
  NoteFindableChange();
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Engine::UnregisterRoot(GameObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

void Engine::EndStaging(bool commit) {
  NoteFindableChange();
  if (staging_depth_ > 0) --staging_depth_;
  if (staging_depth_ > 0) return;
  std::vector<GameObject*> staged;
  staged.swap(staged_);
  if (!commit) {
    for (auto it = staged.rbegin(); it != staged.rend(); ++it)
      if (!(*it)->destroyed_) DestroyNow(*it, false);
    return;
  }
  for (GameObject* o : staged) o->staged_ = false;
  // Every new object is active before any Awake runs, so lookups from Awake see the whole new scene.
  for (GameObject* o : staged) {
    const Transform* p = o->transform_.parent_;
    o->active_in_hierarchy_ = o->active_self_ && (!p || p->owner_->active_in_hierarchy_);
  }
  NoteFindableChange();
  // Awake and enable top-down from each staged subtree's top, in creation order.
  for (GameObject* o : staged) {
    const Transform* p = o->transform_.parent_;
    const bool top = !p || std::find(staged.begin(), staged.end(), p->owner_) == staged.end();
    if (top && !o->destroyed_) PropagateActive(o);
  }
}

void Engine::DestroyNow(GameObject* object, bool notify) {
  if (!object || object->destroyed_) return;
  // Disable first, the whole subtree, then destroy calls: handlers of OnDestroy may still look at
  // siblings, which are disabled but not yet gone.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
      stack.push_back((*it)->owner_);
  }
  object->destroyed_ = true;
  if (notify) PropagateActive(object);
  for (GameObject* o : subtree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      routines_->StopAllOf(c.get());
      if (notify && c->live_) SetLive(c.get(), false);
      c->destroyed_ = true;
      if (notify && c->awoken_) c->OnDestroy();
      c->Kill();
    }
  }
  for (GameObject* o : subtree) {
    o->Kill();
    o->transform_.Kill();
    --live_objects_;
  }
  if (object->transform_.parent_) object->transform_.DetachFromParent();
  else UnregisterRoot(object);
  has_destroyed_ = true;
}

void Engine::Destroy(GameObject* object) { DestroyNow(object, true); }

void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  routines_->StopAllOf(c);
  if (c->live_) SetLive(c, false);
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  c->Kill();
  has_destroyed_ = true;
}

void Engine::ReleaseDestroyed() {
  if (!has_destroyed_) return;
  has_destroyed_ = false;
  CompactLists();
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
  }
  // Children of a destroyed object are destroyed too, so no live object points at released memory.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                 objects_.end());
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform_.root();
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->owner_->survives_load_ = true;
    for (Transform* c : t->children_) stack.push_back(c);
  }
}

GameObject* Engine::Find(std::string_view name, bool include_inactive) const {
  std::vector<const Transform*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back((*it)->transform());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    GameObject* o = t->gameObject();
    if (o->destroyed_ || o->staged_) continue;
    if (!include_inactive && !o->active_in_hierarchy_) continue;
    if (o->name_ == name) return o;
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

GameObject* Engine::FindByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->destroyed_ || root->staged_ || root->name_ != first) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform_.Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

// --- Application notices -----------------------------------------------------------------------------

// Handles, because a notice may destroy what it reaches (a quit that tears down a manager).
std::vector<Handle<Component>> Engine::LiveComponents() const {
  std::vector<Handle<Component>> targets;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->active_in_hierarchy_)
      for (const auto& c : o->components_)
        if (c->live_) targets.emplace_back(c.get());
  return targets;
}

void Engine::SendApplicationPause(bool paused) {
  g_current = this;
  for (auto& h : LiveComponents())
    if (Component* c = h.Get()) c->OnApplicationPause(paused);
}

void Engine::Quit() {
  g_current = this;
  quit_requested_ = true;
  if (quit_sent_) return;
  quit_sent_ = true;
  for (auto& h : LiveComponents())
    if (Component* c = h.Get()) c->OnApplicationQuit();
}

// --- Scenes ------------------------------------------------------------------------------------------

SceneCatalog SceneCatalog::FromAssetDir(const std::filesystem::path& asset_dir) {
  SceneCatalog catalog;
  catalog.asset_dir = asset_dir;
  const auto index_file = asset_dir / "scenes" / "index.json";
  std::string error;
  auto text = ReadTextFile(index_file, &error);
  if (!text) {
    log::Error("[Scenes] " + error);
    return catalog;
  }
  auto json = JsonNestsTooDeep(*text) ? nlohmann::json() : nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_array()) {
    log::Error("[Scenes] " + index_file.string() + ": expected an array of scene file names");
    return catalog;
  }
  for (const auto& entry : json)
    if (entry.is_string()) catalog.scene_files.push_back(entry.get<std::string>());
  return catalog;
}

void Engine::AddSceneLoadedListener(std::function<void(int)> listener) {
  if (listener) scene_loaded_listeners_.push_back(std::move(listener));
}

bool Engine::LoadSceneNow(int index, std::string* error) {
  if (index < 0 || static_cast<size_t>(index) >= catalog_.scene_files.size()) {
    const std::string message = "[Scenes] no scene at load index " + std::to_string(index);
    log::Error(message);
    if (error) *error = message;
    return false;
  }
  return LoadSceneFile(catalog_.asset_dir / "scenes" / catalog_.scene_files[static_cast<size_t>(index)], error,
                       index);
}

void Engine::UnloadScene() {
  ForEachSystem(&EngineSystem::SceneUnloading);
  for (GameObject* root : std::vector<GameObject*>(roots_))
    if (!root->survives_load_ && !root->staged_) DestroyNow(root, true);
  template_cache_.clear();
}

bool Engine::LoadSceneFile(const std::filesystem::path& file, std::string* error, int index) {
  g_current = this;
  // The new scene is built aside first, so a refused file leaves the current scene as it was.
  SceneBuilder builder(*this);
  std::string why;
  if (!builder.BuildFile(file, &why)) {
    log::Error("[Scenes] " + why);
    if (error) *error = why;
    builder.Abort();
    return false;
  }
  UnloadScene();
  active_scene_ = index;
  builder.Commit();
  log::Info("[Scenes] loaded " + file.filename().string() + " (" + std::to_string(live_objects_) + " objects)");
  auto listeners = scene_loaded_listeners_;
  for (auto& l : listeners) l(index);
  return true;
}

std::shared_ptr<const Prefab> Engine::LoadTemplate(std::string_view resource_path, std::string* error) {
  const std::string key(resource_path);
  if (auto it = template_cache_.find(key); it != template_cache_.end()) return it->second;
  // Templates come from the assets folder only: a scene names them, and a scene may come from anywhere.
  const std::filesystem::path relative(key);
  if (key.empty() || relative.is_absolute() ||
      std::any_of(relative.begin(), relative.end(), [](const std::filesystem::path& part) { return part == ".."; })) {
    if (error) *error = "template '" + key + "' is not a path inside the assets folder";
    return nullptr;
  }
  auto prefab = LoadPrefabFile(catalog_.asset_dir / (key + ".json"), error);
  if (prefab) template_cache_[key] = prefab;
  return prefab;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiateAt(prefab, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  return InstantiateAt(prefab, parent, &position, &rotation);
}

// The pose is set before Awake, so a copy wakes where it is meant to be.
GameObject* Engine::InstantiateAt(const Prefab& prefab, Transform* parent, const Vec3* position,
                                  const Quat* rotation) {
  SceneBuilder builder(*this);
  std::string why;
  GameObject* o = builder.BuildPrefab(prefab, parent, &why);
  if (!o) {
    log::Error("[Instantiate] " + why);
    builder.Abort();
    return nullptr;
  }
  o->SetName(o->name() + "(Clone)");
  if (position && rotation) o->transform()->SetPositionAndRotation(*position, *rotation);
  builder.Commit();
  return o->IsDestroyed() ? nullptr : o;
}

GameObject* Engine::Instantiate(GameObject* original, Transform* parent) {
  if (!original || original->IsDestroyed()) return nullptr;
  const Prefab copy = PrefabFromObject(*original);
  GameObject* o = Instantiate(copy, parent);
  if (o && !parent) {
    o->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
  }
  return o;
}

GameObject* Engine::Instantiate(GameObject* original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  if (!original || original->IsDestroyed()) return nullptr;
  const Prefab copy = PrefabFromObject(*original);
  return Instantiate(copy, position, rotation, parent);
}

// --- Systems and components by name --------------------------------------------------------------

EngineSystem* Engine::FindSystemOf(std::type_index type) const {
  for (const auto& [t, system] : systems_)
    if (t == type) return system.get();
  return nullptr;
}

EngineSystem& Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  systems_.emplace_back(type, std::move(system));
  return *systems_.back().second;
}

Component* Engine::AddComponentNamed(GameObject& object, std::string_view type) {
  const ComponentTypeInfo* info = registry_ ? registry_->Find(type) : nullptr;
  return info ? object.AddComponentOwned(info->create(), info->callbacks) : nullptr;
}

}  // namespace platform
