#pragma once
// The minimap's top-down camera. It draws into `renderTextures` (the picture the map popup shows, found
// there by the texture's name) and follows Tom at height 30 while the map is shut; while the map is
// open it stands over the middle of the house, zoomed to show all of it.
//
// Whoever opens and closes the map sets `_State`: the map popup sets `Minimap` while it is open and
// `Ingame` when it closes. Nothing else writes it; the camera takes the change on its next frame.
//
// The camera's object is scene data: turned to look straight down with north (+z) at the top of the
// picture, and its culling mask choosing what the map shows (the house leaves out the ceilings).
//
// The camera draws only while the map is open. Nothing shows its picture in play, and drawing the
// whole house a second time every frame doubles the frame time on a slow GPU; it still follows Tom,
// so the picture is right the moment a view of it is added. The camera takes up `Minimap` in its
// update: a popup that sets it and shows the picture from the task queue (after the updates) has a
// picture from the next frame on; in the first one the window host finds no camera for the name.

#include <memory>

#include "core/mono_singleton.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace sneakout {

class MinimapManager : public MonoSingleton<MinimapManager> {
 public:
  enum class MinimapState { Ingame = 0, Minimap = 1 };

  // Heights and sizes in world units: the camera's height over the player, and half the picture's
  // height in play and with the map open, where it looks at the middle of the house.
  static constexpr float kFollowHeight = 30;
  static constexpr float kIngameSize = 150;
  static constexpr float kMinimapSize = 100;
  static constexpr float kHouseCentreX = 7.5f;
  static constexpr float kHouseCentreZ = 22;

  platform::Handle<platform::Transform> _playerTransform;
  platform::Handle<platform::Transform> _cameraTransform;
  std::shared_ptr<platform::RenderTexture> renderTextures;
  MinimapState _State = MinimapState::Ingame;

  template <class F>
  static void Reflect(F& f) {
    f.Field("_playerTransform", &MinimapManager::_playerTransform);
    f.Field("_cameraTransform", &MinimapManager::_cameraTransform);
    f.Field("renderTextures", &MinimapManager::renderTextures);
  }

  platform::Camera* camera() const { return _camera.Get(); }

  void Start() override;
  void Update() override;

 private:
  void OnStateChanged();

  MinimapState _state = MinimapState::Ingame;
  platform::Handle<platform::Camera> _camera;
};

}  // namespace sneakout
