/*
 * Registers the component classes of the mother, the father, the dog and the route finding under
 * the names scene files use for them.
 */
#include "npc/npc_registration.h"

#include "npc/npc_dog.h"
#include "npc/npc_father.h"
#include "npc/npc_mother.h"
#include "npc/npc_point_data.h"
#include "npc/pathfinding/a_star_pathfinder.h"
#include "npc/pathfinding/a_star_pathfinding.h"
#include "npc/pathfinding/graph_manager.h"
#include "npc/pathfinding/line_renderer_auto.h"
#include "npc/pathfinding/node.h"
#include "npc/pathfinding/path_drawer.h"
#include "npc/pathfinding/point_node.h"
#include "platform/registry.h"

namespace sneakout {

// Each string equals its class name. Changing one breaks scene files that still use the old name.
// NPCHandle has no entry because it serves here only as a base.
void RegisterNpcTypes(platform::Registry& r) {
  r.Add<NPCMother>("NPCMother");
  r.Add<NPCFather>("NPCFather");
  r.Add<NPCDog>("NPCDog");
  r.Add<NPCPointData>("NPCPointData");
  r.Add<PointNode>("PointNode");
  r.Add<GraphManager>("GraphManager");
  r.Add<AStarPathfinder>("AStarPathfinder");
  r.Add<PathDrawer>("PathDrawer");
  r.Add<Node>("Node");
  r.Add<AStarPathfinding>("AStarPathfinding");
  r.Add<LineRendererAuto>("LineRendererAuto");
}

}  // namespace sneakout
