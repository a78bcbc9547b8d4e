/*
 * Keeps one camera in step with a requested state: Update compares `_State` with the applied
 * `_state` and runs OnStateChanged once per difference, on the camera Start found beside the eye's
 * transform.
 */
#include "world/minimap_manager.h"

namespace sneakout {

void MinimapManager::Start() {
  platform::Transform* eye = _cameraTransform.Get();
  platform::Camera* camera = eye ? eye->gameObject()->GetComponent<platform::Camera>() : nullptr;
  _camera = camera;
  if (!camera) return;
  camera->targetTexture = renderTextures;
  camera->orthographicSize = kIngameSize;
  camera->SetEnabled(_state == MinimapState::Minimap);
}

void MinimapManager::Update() {
  platform::Transform* eye = _cameraTransform.Get();
  if (!eye) return;
  // Tests the request, not the applied state, so on closing the eye is back over the player before
  // the size changes below.
  if (_State == MinimapState::Ingame)
    if (const platform::Transform* player = _playerTransform.Get()) {
      const platform::Vec3 at = player->position();
      eye->SetPosition({at.x, kFollowHeight, at.z});
    }
  if (_State != _state) {
    _state = _State;
    OnStateChanged();
  }
}

void MinimapManager::OnStateChanged() {
  platform::Camera* camera = _camera.Get();
  platform::Transform* eye = _cameraTransform.Get();
  if (camera) camera->SetEnabled(_state == MinimapState::Minimap);
  if (_state == MinimapState::Ingame) {
    if (camera) camera->orthographicSize = kIngameSize;
    return;
  }
  if (camera) camera->orthographicSize = kMinimapSize;
  // Only x and z move; the height stays as following left it.
  if (eye) eye->SetPosition({kHouseCentreX, eye->position().y, kHouseCentreZ});
}

}  // namespace sneakout
