/*
 * Runs a painting chore: OnPress strokes the brush, finds a bar with the sphere cast shared with
 * the stain chore, and gives it a material of its own that fades to white. The painted count
 * drives both the done line and the finish in Update.
 */
#include "minigames/mini_game3.h"

#include <memory>

#include "minigames/mini_game1.h"
#include "platform/log.h"
#include "platform/render.h"

namespace sneakout {
namespace {

constexpr char kBarPainted[] = "material.ChangeComplete";

}  // namespace

void MiniGame3::OnChoreStart() {
  isMission = true;
  MiniGameHoldAtAnchor(paintBrush.Get(), {0, 0, 0});
}

void MiniGame3::OnPress(platform::Vec2 /*screenPoint*/) {
  if (platform::Transform* moving = paintBrushObject.Get(); moving && !animation) {
    animation = true;
    platform::tween::Kill(moving);
    // Down and up take 0.5 seconds each, so a new stroke can start after one second.
    platform::tween::NewSequence()
        .Append(platform::tween::LocalMoveY(moving, -1.5f, 0.5f))
        .Append(platform::tween::LocalMoveY(moving, 0, 0.5f))
        .AppendCallback([this] { animation = false; })
        .SetTarget(moving);
  }
  // A press during the stroke still paints: only the motion waits for the last one to end.
  platform::GameObject* bar = MiniGameCastAlongView(playerView.Get(), sphereRadius, rayDistance, layerMask);
  auto* renderer = bar ? bar->GetComponent<platform::MeshRenderer>() : nullptr;
  if (!renderer || !renderer->sharedMaterial()) return;
  platform::log::Info(renderer->sharedMaterial()->name);
  // The material's name marks a painted bar, so a second press neither repaints nor counts it.
  if (renderer->sharedMaterial()->name.starts_with(kBarPainted)) return;
  // Bars may share a material; fading a copy leaves the others their colour.
  auto fresh = std::make_shared<platform::Material>(*renderer->sharedMaterial());
  fresh->name = kBarPainted;
  renderer->SetSharedMaterial(fresh);
  // The weak pointer lets the material go with its bar; the tween's steps then change nothing.
  std::weak_ptr<platform::Material> paint = fresh;
  platform::tween::To(
      renderer, [paint] { auto m = paint.lock(); return m ? m->color : platform::Color::White(); },
      [paint](platform::Color c) {
        if (auto m = paint.lock()) m->color = c;
      },
      platform::Color::White(), 0.5f);
  // Equality shows the line once, on the tenth bar when NumberOfBar is 10.
  if (++_NumerOfColor == NumberOfBar) ShowDoneLine();
}

void MiniGame3::Update() {
  if (_NumerOfColor >= NumberOfBar && !changeToGame && NearParent()) {
    changeToGame = true;
    Finish();
  }
}

}  // namespace sneakout
