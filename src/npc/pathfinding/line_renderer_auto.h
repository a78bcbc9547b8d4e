#pragma once
// An authoring tool: the children of its object become the points of its line, as they stand or
// smoothed by a Catmull-Rom spline through them. The parents' routes are lines of this kind; the house
// generator runs it, the game never does.

#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace sneakout {

class LineRendererAuto : public platform::Component {
 public:
  platform::Handle<platform::LineRenderer> lineRenderer;  // its object's line when not set
  std::vector<platform::Handle<platform::Transform>> controlPoints;
  int numberOfPoints = 50;  // samples of the smoothed line

  template <class F>
  static void Reflect(F& f) {
    f.Field("lineRenderer", &LineRendererAuto::lineRenderer);
    f.Field("numberOfPoints", &LineRendererAuto::numberOfPoints);
  }

  void UpdateLineRenderer();
  void UpdateSmoothLineRenderer();
  // On the spline through controlPoints, t from 0 (the first) to 1 (the last).
  platform::Vec3 GetCatmullRomPosition(float t) const;

  // The uniform Catmull-Rom spline through `points`, its ends held at the first and last point. t is
  // taken into 0..1; no points give the origin, one point gives that point.
  static platform::Vec3 CatmullRom(std::span<const platform::Vec3> points, float t);
  // `count` samples from t = 0 to t = 1; a single sample is the first point, none for count below 1.
  static std::vector<platform::Vec3> Smooth(std::span<const platform::Vec3> points, int count);

 private:
  platform::LineRenderer* Line();
  std::vector<platform::Vec3> ChildPositions() const;
};

}  // namespace sneakout
