#pragma once
// An authoring tool for laying out movement over a floor: a regular grid of node objects, linked where
// they see each other, and on its first frame the shortest node route between two markers drawn as a
// line. A level designer runs the grid steps on the scene; the game itself never does.

#include <vector>

#include "npc/pathfinding/node.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace sneakout {

class AStarPathfinding : public platform::Component {
 public:
  platform::Handle<platform::Transform> target;  // not used
  float speed = 5;                               // not used
  platform::Vec2 nodeRadius{1, 1};               // spacing along x and z
  platform::Vec2 offSet{0, 0};
  platform::Vec2 gridWorldSize{0, 0};             // extent along x and z
  std::vector<std::vector<platform::Vec3>> grid;  // [gridSizeX][gridSizeY], on the ground plane
  int gridSizeX = 0;
  int gridSizeY = 0;
  platform::Handle<platform::LineRenderer> lineRenderer;
  platform::Handle<platform::GameObject> _cubePoint;  // copied for every node; its name starts "Nodes"
  std::vector<platform::Handle<Node>> nodes;
  platform::Handle<platform::Transform> startPosition;
  platform::Handle<platform::Transform> targetPosition;

  template <class F>
  static void Reflect(F& f) {
    f.Field("target", &AStarPathfinding::target);
    f.Field("speed", &AStarPathfinding::speed);
    f.Field("nodeRadius", &AStarPathfinding::nodeRadius);
    f.Field("offSet", &AStarPathfinding::offSet);
    f.Field("gridWorldSize", &AStarPathfinding::gridWorldSize);
    f.Field("gridSizeX", &AStarPathfinding::gridSizeX);
    f.Field("gridSizeY", &AStarPathfinding::gridSizeY);
    f.Field("lineRenderer", &AStarPathfinding::lineRenderer);
    f.Field("_cubePoint", &AStarPathfinding::_cubePoint);
    f.Field("nodes", &AStarPathfinding::nodes);
    f.Field("startPosition", &AStarPathfinding::startPosition);
    f.Field("targetPosition", &AStarPathfinding::targetPosition);
  }

  void Start() override;

  // How many nodes along one axis: extent / spacing, halves to the even count; 0 for a spacing that
  // is not positive or an extent that gives no finite count.
  static int GridCount(float extent, float spacing);

  void CreateGrid();
  void DestroyGrid();
  void ConnectNodes();
  void RemoveConnect();
  // The nearest node closer than 10; null when none is.
  Node* GetClosestNode(const platform::Vec3& position) const;
  void FindPath(Node* startNode, Node* targetNode);
  void RetracePath(Node* startNode, Node* endNode);
  void UpdateLineRenderer(const std::vector<Node*>& path);
};

}  // namespace sneakout
