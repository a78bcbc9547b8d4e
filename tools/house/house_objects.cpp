// The interactive objects of the house, room by room: their shapes, their clickable parts and the names
// the game looks their parts up by. Which component each of them gets, with which values, is the table
// in house_components.cpp.
//
// Several objects move parts by small local offsets (a painting frame slides up 0.3, a stair hatch drops
// to -0.32): those objects are scaled by 10, and their children are written in tenths, so the offsets the
// game uses move them by a visible amount.

#include <cmath>

#include "core/display_text.h"
#include "house/builder.h"

namespace house {

namespace {

Json M(const std::string& name, const std::string& color) {
  return Builder::Mat(name, color);
}

// The glyph strip's cell of `c` (assets/textures/glyphs.png, in the order of DisplayText::kGlyphs),
// unlit, so a label reads the same in any light.
Json GlyphMaterial(char c, const std::string& color) {
  const auto glyphs = sneakout::DisplayText::kGlyphs;
  const float step = 1.0f / static_cast<float>(glyphs.size());
  const size_t at = glyphs.find(c);
  return Json{{"name", std::string("Glyph ") + c},
              {"shader", "Unlit Transparent"},
              {"color", color},
              {"mainTexture", "textures/glyphs.png"},
              {"mainTextureScale", Json::array({step, 1})},
              {"mainTextureOffset", Json::array({step * static_cast<float>(at == std::string_view::npos ? 0 : at), 0})}};
}

// A character `height` tall on a quad at `center` of `parent`'s frame, its face towards `facing` and
// upright along `up`: the digits of keys and wheels, and the cells of the displays.
Node& Label(Node& parent, const std::string& name, char c, const Vec3& center, const Vec3& facing, const Vec3& up,
            float height, const std::string& color) {
  Node& n = parent.Child(name);
  // The quad shows its -z face.
  n.At(center).Euler(platform::EulerFromQuat(platform::QuatLookRotation(-facing, up)));
  n.Scale({height * 32 / 48, height, 1});
  n.Add("MeshRenderer", Json{{"mesh", "Quad"}, {"material", GlyphMaterial(c, color)}, {"castShadows", false}});
  return n;
}

// `text` written on a face of an item whose node is scaled by `size` (b.Item): on its +z face
// (`front` 1) or its -z face (-1), centred at `at` (in world units from the item's centre, across and
// up the face), each character `height` tall, 0.01 proud of the face.
void Inscription(Node& item, const std::string& text, const Vec3& size, int front, platform::Vec2 at, float height,
                 const std::string& color) {
  const float width = height * 32 / 48;
  // The reader's right: -x on the +z face, +x on the -z face.
  const float right = front > 0 ? -1.0f : 1.0f;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    const float across = at.x + right * width * (static_cast<float>(i) - static_cast<float>(text.size() - 1) / 2);
    Node& n = Label(item, "Text " + std::to_string(i), text[i],
                    {across / size.x, at.y / size.y, front * (0.5f + 0.01f / size.z)}, {0, 0, static_cast<float>(front)},
                    {0, 1, 0}, 1, color);
    n.Scale({width / size.x, height / size.y, 1});
  }
}

// A display of `cells` characters along parent's -x (the reader's right when the face looks along +z),
// its first cell at `first`; the DisplayText on `display` writes into them.
void DisplayCells(Node& display, int cells, const Vec3& first, float step, float height, const std::string& color) {
  Json refs = Json::array();
  for (int i = 0; i < cells; ++i) {
    Node& cell = Label(display, "Cell " + std::to_string(i), '_', first + Vec3(-step * i, 0, 0), {0, 0, 1},
                       {0, 1, 0}, height, color);
    refs.push_back(cell.Ref());
  }
  display.Add("DisplayText", Json{{"color", color}, {"_cells", refs}});
}

// ---------------------------------------------------------------------------------------------------
// Tom's bedroom: the tutorial. The door is locked; its key lies in the dresser's top drawer.
//
// The dresser comes up to Tom's chest, so the top drawer is shallow: its tray sits high behind the
// front, and the key lies on it just in front of the body once the drawer is pulled out, where a boy
// standing a few steps back still sees it over the front.

void Bedroom(Builder& b) {
  Node& p = b.Props("Bedroom");
  Node& dresser = p.Child("Dresser");
  dresser.At({17.75f, 0, 28}).Yaw(-90);
  b.Hollow(dresser, "Body", {0, 1.75f, 0}, {8, 3.5f, 3.5f}, M("Dresser", "#F4F4F4"));
  // The fronts fill the body's opening with a small gap all round and stand 0.01 proud of its edges:
  // a front flush with the panels around it would flicker against them.
  for (int i = 1; i <= 2; ++i) {
    const std::string n = std::to_string(i);
    Node& drawer = dresser.Child("Drawer_" + n);
    drawer.At({0, i == 1 ? 2.55f : 0.95f, 0});
    Node& front = b.Piece(drawer, "Front_" + n, {0, 0, 1.66f}, {7.66f, 1.56f, 0.2f},
                          M("Drawer Front", "#7FB3E0"), kSolid);
    b.Piece(drawer, "Tray_" + n, {0, i == 1 ? 0.38f : -0.6f, -0.02f}, {7.4f, 0.1f, 3.16f},
            M("Drawer Tray", "#DDDDDD"), 0);
    b.Piece(drawer, "Handle_" + n, {0, 0, 1.86f}, {1.2f, 0.2f, 0.2f}, M("Brass", "#C8A040"), 0);
    b.Clickable(front, dresser);
  }
  b.Item(*dresser.Find("Drawer_1"), "Bedroom Key", {-2, 0.505f, -0.4f}, {0.9f, 0.15f, 0.45f}, "#E8C040");
  b.Mark("Bedroom Key (Key)", dresser.WorldPoint({-2, 3.055f, -0.4f}), "item", 1);

  Node& computer = p.Child("Computer");
  computer.At({10, 2.6f, 40.5f}).Yaw(180);
  Node& monitor = b.Piece(computer, "Monitor", {0, 1.3f, 0}, {3, 2, 0.3f},
                          Builder::Glow("Monitor", "#203040", "#102840"), kSolid);
  b.Piece(computer, "Keyboard", {0, 0.05f, -1.0f}, {2.4f, 0.1f, 0.8f}, M("Keyboard", "#303030"), 0);
  b.Clickable(monitor, computer);
  b.Mark("Computer", computer.WorldPosition(), "puzzle");

  // The card stands open on the desk, its face to the room: it wishes him a happy birthday with the
  // code of his computer. The alarm clock's face shows half past seven.
  Node& card = b.Item(p, "Birthday Card", {7.5f, 3.075f, 39.6f}, {1.2f, 0.9f, 0.05f}, "#F090C0");
  Inscription(card, "6071", {1.2f, 0.9f, 0.05f}, -1, {0, 0}, 0.3f, "#802050");
  Node& alarm = b.Item(p, "Alarm Clock", {-1.75f, 2.2f, 40.25f}, {0.7f, 0.8f, 0.5f}, "#E04040");
  Inscription(alarm, "7:30", {0.7f, 0.8f, 0.5f}, -1, {0, 0.1f}, 0.15f, "#FFFFFF");
  b.Item(p, "Rubix Cube", {13, 2.9f, 39.8f}, {0.6f, 0.6f, 0.6f}, "#40C0F0");

  const Json arrow = Builder::Glow("Tutorial Arrow", "#FFE040", "#806000");
  Node& door_marker = p.Child("Tutorial Door Marker");
  door_marker.At({8, 8, 14.5f});
  b.Piece(door_marker, "Arrow", {0, 0, 0}, {0.8f, 1.2f, 0.8f}, arrow, 0, "Sphere");
  b.Piece(door_marker, "Tail", {0, 1.2f, 0}, {0.3f, 0.6f, 0.3f}, arrow, 0, "Cylinder");
  Node& cabinet_marker = p.Child("Tutorial Cabinet Marker");
  cabinet_marker.At({15, 6, 28});
  b.Piece(cabinet_marker, "Arrow", {0, 0, 0}, {0.8f, 1.2f, 0.8f}, arrow, 0, "Sphere");
  b.Piece(cabinet_marker, "Tail", {0, 1.2f, 0}, {0.3f, 0.6f, 0.3f}, arrow, 0, "Cylinder");
}

// ---------------------------------------------------------------------------------------------------
// Bathroom: the medicine cabinet, held shut by a four-wheel padlock, keeps the lock pick and medicine.
// It hangs just over the vanity, its floor below Tom's eyes: he looks down into it, and what lies on
// its floor shows (a shelf above his eyes would hide what lies on it).

void Bathroom(Builder& b) {
  Node& p = b.Props("Bathroom");
  Node& cab = p.Child("Medicine Cabinet");
  cab.At({-39.5f, 3.1f, 23}).Yaw(90);
  b.Hollow(cab, "Body", {0, 1.2f, 0.6f}, {3, 2.4f, 1.2f}, M("Medicine Cabinet", "#FFFFFF"), 0.1f);
  b.Piece(cab, "Shelf", {0, 1.5f, 0.6f}, {2.8f, 0.06f, 1.0f}, M("Medicine Cabinet", "#FFFFFF"), 0);
  const Json mirror = Builder::Glow("Mirror", "#C8E8F0", "#182830");
  // Seen from the front, the left wing hangs on the cabinet's left edge (+x of the cabinet) and opens to
  // +90; the right wing opens to -90.
  Node& left = cab.Child("_rotationLeft");
  left.At({1.5f, 0, 1.2f});
  left.Add("BoxCollider", Json{{"center", V({-0.75f, 1.2f, 0})}, {"size", V({1.5f, 2.4f, 0.12f})}});
  Node& lp = b.Piece(left, "Panel", {-0.75f, 1.2f, 0}, {1.48f, 2.38f, 0.1f}, mirror, 0);
  Node& right = cab.Child("_rotationRight");
  right.At({-1.5f, 0, 1.2f});
  right.Add("BoxCollider", Json{{"center", V({0.75f, 1.2f, 0})}, {"size", V({1.5f, 2.4f, 0.12f})}});
  Node& rp = b.Piece(right, "Panel", {0.75f, 1.2f, 0}, {1.48f, 2.38f, 0.1f}, mirror, 0);
  b.Clickable(left, cab, &lp);
  b.Clickable(right, cab, &rp);
  // On the cabinet's floor, either side of the padlock that hangs between the wings.
  b.Item(cab, "Lock Pick", {-0.9f, 0.14f, 0.6f}, {0.8f, 0.08f, 0.2f}, "#B0B8C8");
  b.Item(cab, "Medicine", {0.85f, 0.45f, 0.6f}, {0.4f, 0.35f, 0.4f}, "#F8F8F8", "Cylinder");
  b.Mark("Lock Pick (KeyBedRoom)", cab.WorldPoint({-0.9f, 0.14f, 0.6f}), "item", 2);
  b.Mark("Medicine", cab.WorldPoint({0.85f, 0.45f, 0.6f}), "item", 2);

  Node& lock = p.Child("Padlock");
  lock.At({-38.05f, 3.8f, 23}).Yaw(90);
  b.Piece(lock, "Shackle", {0, 0.45f, 0}, {0.5f, 0.5f, 0.08f}, M("Steel", "#A0A8B0"),
          0);  // first child: rises when open
  Node& body = b.Piece(lock, "Case", {0, 0, 0}, {0.8f, 0.6f, 0.25f}, M("Brass", "#C8A040"), kSolid);
  b.Clickable(body, lock);
  const float angles[] = {0, 108, 252, 36};  // digits 0 3 7 1: not the code
  for (int i = 0; i < 4; ++i) {
    // A wheel turns about its own Z, which the yaw of 90 lays along the row of wheels. The first wheel is
    // the one on the left as the lock is read, at +x (the front faces +z).
    Node& gear = lock.Child(std::to_string(i + 1) + "Gear");
    gear.At({0.27f - 0.18f * i, -0.05f, 0.16f}).Euler({0, 90, angles[i]});
    gear.Add("BoxCollider", Json{{"size", V({0.3f, 0.3f, 0.16f})}});
    b.Piece(gear, "Wheel", {0, 0, 0}, {0.3f, 0.08f, 0.3f}, M("Gear", "#303030"), 0, "Cylinder")
        .Euler({90, 0, 0});
    // Digit d on the rim where the lock's front meets it when the wheel is turned d * 36 degrees.
    for (int d = 0; d < 10; ++d) {
      const float a = platform::kDegToRad * 36.0f * static_cast<float>(d);
      const Vec3 out(-std::cos(a), std::sin(a), 0), up(std::sin(a), std::cos(a), 0);
      Label(gear, "Digit " + std::to_string(d), static_cast<char>('0' + d), out * 0.158f, out, up, 0.085f, "#FFFFFF");
    }
  }
  b.Mark("Padlock 7049", lock.WorldPosition(), "puzzle");

  // On the vanity, clear of the cabinet's wing when it swings open.
  b.Item(p, "Sleeping Pills", {-38, 3.35f, 25.3f}, {0.35f, 0.35f, 0.35f}, "#F0E060", "Cylinder");
}

// ---------------------------------------------------------------------------------------------------
// The parents' bedroom: the wedding photo (the laptop's password), the sliding-tile cabinet with the
// silver key, and the safe that takes the gold and the silver key and keeps the lighter.

void MasterBedroom(Builder& b) {
  Node& p = b.Props("MasterBedroom");
  // On the dresser, facing the room; the year of the wedding under the couple.
  Node& picture = b.Item(p, "Wedding Picture", {-64.5f, 3.8f, 13.6f}, {1.4f, 1.2f, 0.1f}, "#E8D090");
  picture.Yaw(90);
  Inscription(picture, "1998", {1.4f, 1.2f, 0.1f}, 1, {0, -0.35f}, 0.25f, "#604020");

  Node& cab = p.Child("Puzzle Cabinet");
  cab.At({-41.75f, 0, 23.5f}).Yaw(-90);
  b.Hollow(cab, "Body", {0, 3, 0}, {4, 6, 2.5f}, M("Puzzle Cabinet", "#8A5A70"));
  b.Piece(cab, "Key Shelf", {0, 5.1f, 0}, {3.7f, 0.1f, 2.2f}, M("Puzzle Cabinet", "#8A5A70"), 0);
  // The key hangs on the back at Tom's eye height, its face to him, above the collider below.
  b.Item(cab, "Silver Key", {0, 4.3f, -1.015f}, {0.9f, 0.15f, 0.45f}, "#D0D8E0").Euler({90, 0, 0});
  // Clicking the cabinet opens its close view; this collider covers the tiles and is switched off while
  // the view is open, so the tiles behind it can be clicked. It stays when the door opens, so the tiles
  // sit low on the door: the way to the key passes over it.
  cab.Add("BoxCollider", Json{{"center", V({0, 2, 1.55f})}, {"size", V({3.4f, 3.4f, 0.2f})}});
  b.Clickable(cab, cab);
  Node& door = cab.Child("Door");
  door.At({2, 0, 1.25f});
  b.Piece(door, "Panel", {-2, 3, 0.05f}, {3.9f, 5.9f, 0.1f}, M("Puzzle Door", "#6A3A50"), kSolid);
  Node& grid = door.Child("xephinh");
  grid.At({-2, 2, 0.15f});
  // The tiles start scrambled by legal moves from the solved picture (tile k in position "k.pos").
  int where[10];  // position -> tile, 0 = empty
  for (int i = 1; i <= 8; ++i) where[i] = i;
  where[9] = 0;
  int empty = 9, previous = 0;
  unsigned seed = 12345;
  for (int step = 0; step < 40; ++step) {
    int options[4], n = 0;
    for (int d : {-3, 3, -1, 1}) {
      const int c = empty + d;
      if (c >= 1 && c <= 9 && c != previous) options[n++] = c;
    }
    seed = seed * 1103515245u + 12345u;
    const int from = options[(seed >> 16) % n];
    where[empty] = where[from];
    where[from] = 0;
    previous = empty;
    empty = from;
  }
  const char* shades[] = {"",        "#F2D0A0", "#E8B888", "#DEA070", "#D48858",
                          "#CA7040", "#C05830", "#B64020", "#AC2810"};
  for (int pos = 1; pos <= 9; ++pos) {
    const int r = (pos - 1) / 3, c = (pos - 1) % 3;
    Node& slot = grid.Child(std::to_string(pos) + ".pos");
    slot.At({(1 - c) * 1.05f, (1 - r) * 1.05f, 0});
    if (where[pos] != 0) {
      const int t = where[pos];
      Node& tile = b.Piece(slot, std::to_string(t), {0, 0, 0}, {1.0f, 1.0f, 0.15f},
                           M("Tile " + std::to_string(t), shades[t]), kSolid);
      b.Clickable(tile, cab);
    }
  }
  b.Mark("Puzzle Cabinet", cab.WorldPosition(), "puzzle");
  b.Mark("Silver Key (KeySliver)", cab.WorldPoint({0, 4.3f, -1.015f}), "item", 3);

  Node& safe = p.Child("Bedroom Safe");
  safe.At({-68.25f, 0, 24}).Yaw(90);
  b.Hollow(safe, "Body", {0, 1.75f, 0}, {3, 3.5f, 2.5f}, M("Safe", "#404848"));
  Node& sdoor = safe.Child("Door");
  sdoor.At({-1.5f, 0, 1.25f});
  Node& panel =
      b.Piece(sdoor, "Panel", {1.5f, 1.75f, 0.06f}, {2.9f, 3.4f, 0.12f}, M("Safe Door", "#505858"), kSolid);
  b.Clickable(panel, safe);
  b.Piece(sdoor, "Silver Key Slot", {1.0f, 2.3f, 0.2f}, {0.5f, 0.15f, 0.1f}, M("Silver", "#D0D8E0"), 0)
      .Inactive();
  b.Piece(sdoor, "Gold Key Slot", {2.0f, 2.3f, 0.2f}, {0.5f, 0.15f, 0.1f}, M("Gold", "#E8C040"), 0)
      .Inactive();
  b.Item(safe, "Lighter", {0, 0.45f, 0}, {0.3f, 0.6f, 0.2f}, "#E03030");  // on the safe's floor
  b.Mark("Bedroom Safe", safe.WorldPosition(), "puzzle");
  b.Mark("Lighter", safe.WorldPoint({0, 0.45f, 0}), "item", 10);
}

// ---------------------------------------------------------------------------------------------------
// Living room: the father's TV corner, the phone (pizza number +1202), the painting that hides the
// keypad safe with the gold key.

void LivingRoom(Builder& b) {
  Node& p = b.Props("LivingRoom");
  Node& safe = p.Child("Wall Safe");
  safe.At({-69.5f, 4, -8}).Yaw(90);
  b.Hollow(safe, "Body", {0, 0, 0.5f}, {2.6f, 2.6f, 1.0f}, M("Safe", "#404848"), 0.1f);
  Node& door = safe.Child("Door");
  door.At({-1.3f, -1.3f, 1.0f});
  Node& panel =
      b.Piece(door, "Panel", {1.3f, 1.3f, 0.05f}, {2.5f, 2.5f, 0.1f}, M("Safe Door", "#505858"), kSolid);
  b.Clickable(panel, safe);
  b.Piece(door, "Bolt", {2.2f, 1.3f, 0.15f}, {0.25f, 0.05f, 0.25f}, M("Steel", "#A0A8B0"), 0, "Cylinder");
  Node& display = b.Piece(door, "Display", {1.3f, 2.2f, 0.14f}, {1.4f, 0.35f, 0.05f},
                          Builder::Glow("Keypad Display", "#102010", "#104010"), 0);
  // The cells hang from the door, not from the display's scaled box, 0.01 proud of its face.
  Node& cells = door.Child("Display Text");
  cells.At({1.3f, 2.2f, 0.177f});
  DisplayCells(cells, 5, {0.48f, 0, 0}, 0.24f, 0.27f, "#60FF60");
  (void)display;
  const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Clear", "0"};
  for (int i = 0; i < 11; ++i) {
    const int r = i / 3, c = i % 3;
    const Vec3 at{1.8f - 0.4f * c, 1.7f - 0.35f * r, 0.14f};
    Node& key = b.Piece(door, keys[i], at, {0.3f, 0.25f, 0.06f}, M("Keypad Key", "#C8C8C8"), kSolid);
    b.Clickable(key, safe);
    Label(door, std::string("Label ") + keys[i], i == 9 ? 'C' : keys[i][0], at + Vec3(0, 0, 0.042f), {0, 0, 1},
          {0, 1, 0}, 0.2f, "#101010");
  }
  b.Item(safe, "Gold Key", {0, -1.125f, 0.5f}, {0.9f, 0.15f, 0.45f}, "#E8C040");  // on the safe's floor
  b.Mark("Wall Safe 4712", safe.WorldPosition(), "puzzle");
  b.Mark("Gold Key (KeyGold)", safe.WorldPoint({0, -1.125f, 0.5f}), "item", 9);

  Node& painting = p.Child("Living Room Painting");
  painting.At({-68.3f, 4, -8}).Yaw(90);
  Node& frame = painting.Child("Frame");
  frame.At({1.9f, 1.6f, 0});
  Node& canvas = b.Piece(frame, "Canvas", {-1.9f, -1.6f, 0}, {3.8f, 3.2f, 0.12f},
                         M("Landscape Painting", "#4A7AA8"), kSolid);
  b.Clickable(canvas, painting);

  // A desk phone standing on the side table, its keypad and display on the face towards the room: held
  // up, that face is turned to Tom, centred in the view: the phone's origin is its middle.
  Node& phone = p.Child("Phone");
  phone.At({-64, 2.85f, -17}).Yaw(90);
  Node& handset = b.Piece(phone, "Handset", {0, 0, 0}, {1.0f, 1.3f, 0.5f}, M("Phone", "#2A2A2A"), kSolid);
  b.Clickable(handset, phone);  // first child: its collider is off while the phone is in the hand
  const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Call", "0"};
  for (int i = 0; i < 11; ++i) {
    const int r = i / 3, c = i % 3;
    const Vec3 at{0.28f - 0.28f * c, 0.21f - 0.19f * r, 0.28f};
    Node& key = b.Piece(phone, digits[i], at, {0.22f, 0.15f, 0.06f},
                        M(i == 9 ? "Call Key" : "Phone Key", i == 9 ? "#40C040" : "#D0D0D0"), kSolid);
    b.Clickable(key, phone);
    if (i != 9)
      Label(phone, std::string("Label ") + digits[i], digits[i][0], at + Vec3(0, 0, 0.042f), {0, 0, 1}, {0, 1, 0},
            0.12f, "#101010");
  }
  b.Piece(phone, "Display", {0, 0.47f, 0.27f}, {0.9f, 0.2f, 0.04f},
          Builder::Glow("Phone Display", "#102010", "#104010"), 0);
  Node& text = phone.Child("Display Text");
  text.At({0, 0.47f, 0.302f});
  DisplayCells(text, 12, {0.385f, 0, 0}, 0.07f, 0.1f, "#60FF60");
  b.Mark("Phone", phone.WorldPosition(), "puzzle");

  Node& tv = p.Child("TV");
  tv.At({-55, 4.75f, -1});
  b.Piece(tv, "Screen", {0, 0, 0}, {8, 4.5f, 0.3f}, Builder::Glow("TV Screen", "#101820", "#203050"), kSolid);
  // Built upright with its buttons on +z, and laid on its back on the table: held up, its buttons face Tom.
  Node& remote = p.Child("TV Remote");
  remote.At({-57, 1.375f, -10.5f}).Euler({-90, 0, 0});
  Node& rbody = b.Piece(remote, "Body", {0, 0, 0}, {0.4f, 1.1f, 0.15f}, M("Remote", "#202020"), kSolid);
  b.Clickable(rbody, remote);
  b.Piece(remote, "Lit Buttons", {0, 0.2f, 0.09f}, {0.3f, 0.5f, 0.03f},
          Builder::Glow("Remote Light", "#40F040", "#20A020"), 0)
      .Inactive();
  b.Item(p, "Cola", {-55.5f, 1.7f, -10.5f}, {0.35f, 0.4f, 0.35f}, "#C02020", "Cylinder");
}

// ---------------------------------------------------------------------------------------------------
// Kitchen: the mother's stove, the knife, the spice puzzle that gives the chili powder, the battery in
// a drawer, the wine in the fridge, and the painting whose missing piece hides the attic stair switch;
// a wall cupboard and a pull-out cutting board to open on the way.

void Kitchen(Builder& b) {
  Node& p = b.Props("Kitchen");
  Node& fridge = p.Child("Fridge");
  fridge.At({-8, 0, -6.25f}).Yaw(90);
  b.Hollow(fridge, "Body", {0, 3.75f, 0}, {3.5f, 7.5f, 3}, M("Fridge", "#F0F4F8"));
  b.Piece(fridge, "Divider", {0, 3.1f, 0}, {3.3f, 0.12f, 2.8f}, M("Fridge", "#F0F4F8"), kSolid);
  b.Piece(fridge, "Shelf", {0, 4.9f, 0}, {3.3f, 0.06f, 2.8f}, M("Fridge Shelf", "#D0E0F0"), 0);
  const struct {
    const char* name;
    float y, h;
  } doors[] = {{"Top Door", 3.2f, 4.2f}, {"Bottom Door", 0, 3.0f}};
  for (const auto& d : doors) {
    Node& hinge = fridge.Child(d.name);
    hinge.At({1.75f, d.y, 1.5f});
    // The fridge tells its doors apart by the clicked part's name, so each panel has its own.
    Node& panel = b.Piece(hinge, std::string(d.name) + " Panel", {-1.75f, d.h / 2 + 0.05f, 0.06f},
                          {3.45f, d.h, 0.12f}, M("Fridge Door", "#E8F0F8"), kSolid);
    b.Clickable(panel, fridge);
  }
  // The bottle stands on the divider, the floor of the top part, where the shelf above Tom's eyes does
  // not hide it.
  b.Item(fridge, "Wine", {0.6f, 3.71f, 0.3f}, {0.45f, 0.55f, 0.45f}, "#30602A", "Cylinder");

  Node& oven = p.Child("Oven");
  oven.At({5, 0, -28});
  b.Hollow(oven, "Body", {0, 1.65f, 0}, {4, 3.3f, 3}, M("Oven", "#303030"));  // child 0
  Node& ohinge = oven.Child("Door Pivot");                                    // child 1: the door
  ohinge.At({2, 0.3f, 1.5f});
  Node& opanel = b.Piece(ohinge, "Panel", {-2, 1.35f, 0.06f}, {3.9f, 2.7f, 0.12f},
                         Builder::Glow("Oven Door", "#202020", "#301000"), kSolid);
  b.Clickable(opanel, oven);
  b.Piece(oven, "Hob", {0, 3.35f, 0}, {4, 0.1f, 3}, M("Hob", "#101010"), 0);

  Node& drawers = p.Child("Kitchen Drawers");
  drawers.At({14, 0, -28});
  b.Hollow(drawers, "Body", {0, 1.65f, 0}, {4, 3.3f, 3}, M("Kitchen Cabinet", "#5E8C7A"));
  b.Piece(drawers, "Top", {0, 3.35f, 0}, {4, 0.1f, 3}, M("Counter Top", "#EEEEEE"), kSolid);
  // A shallow drawer under the counter top: the front fills the body's opening, 0.01 proud of it, and
  // the tray sits high behind it, so the battery standing on it shows over the front.
  Node& drawer = drawers.Child("Position");
  drawer.At({0, 2.6f, 0});
  Node& front =
      b.Piece(drawer, "Front", {0, 0, 1.435f}, {3.66f, 1.0f, 0.15f}, M("Drawer Front", "#6FA08C"), kSolid);
  b.Piece(drawer, "Tray", {0, 0.08f, 0.005f}, {3.6f, 0.1f, 2.71f}, M("Drawer Tray", "#DDDDDD"), 0);
  b.Clickable(front, drawer);
  b.Item(drawer, "Battery", {0.5f, 0.33f, 0.2f}, {0.3f, 0.2f, 0.3f}, "#E0C020", "Cylinder");
  b.Mark("Battery", drawer.WorldPosition(), "item", 4);

  // The wall cupboard over the last counter: two wings, each turned to its own yaw by the cupboard.
  Node& cupboard = p.Child("Wall Cupboard");
  cupboard.At({17.75f, 5.6f, -29.5f});
  b.Hollow(cupboard, "Body", {0, 1, 0.75f}, {3.5f, 2, 1.5f}, M("Kitchen Cabinet", "#6FA08C"));
  b.Piece(cupboard, "Shelf", {0, 1, 0.75f}, {3.3f, 0.06f, 1.3f}, M("Kitchen Cabinet", "#6FA08C"), 0);
  for (const char* side : {"Left", "Right"}) {
    const float edge = std::string(side) == "Left" ? -1 : 1;  // the hinge's side
    Node& hinge = cupboard.Child(std::string(side) + " Wing");
    hinge.At({edge * 1.75f, 0, 1.5f});
    Node& panel = b.Piece(hinge, std::string(side) + " Panel", {-edge * 0.87f, 1, 0.05f}, {1.72f, 1.96f, 0.1f},
                          M("Cupboard Door", "#7FB09C"), kSolid);
    b.Piece(hinge, std::string(side) + " Knob", {-edge * 1.5f, 1, 0.15f}, {0.15f, 0.3f, 0.1f},
            M("Brass", "#C8A040"), 0);
    b.Clickable(panel, cupboard);
  }

  // A cutting board that pulls out from under the counter top and draws out to its full length. The
  // board is written in sixths so that the sliding part's small offsets move it visibly.
  Node& board = p.Child("Cutting Board");
  board.At({9.5f, 3.0f, -24.88f}).Scale({6, 6, 6});
  Node& slide = board.Child("Slander");
  slide.At({0, 0, -0.253f});
  Node& plank = b.Piece(slide, "Board", {0, 0, -0.25f}, {0.7f, 0.04f, 0.5f}, M("Cutting Board", "#C89B60"), kSolid);
  b.Piece(slide, "Grip", {0, 0, 0.015f}, {0.3f, 0.04f, 0.03f}, M("Cutting Board", "#A07840"), 0);
  b.Clickable(plank, slide);

  b.Item(p, "Kitchen Knife", {9.5f, 3.33f, -28}, {1.4f, 0.06f, 0.25f}, "#C8D0D8");  // on the counter
  b.Mark("Kitchen Knife", {9.5f, 3.33f, -28}, "item", 4);
  b.Item(p, "Apple", {4, 4.2f, -15}, {0.6f, 0.6f, 0.6f}, "#D02020", "Sphere");

  // The spice puzzle: five colours, four layers each, seven bottles.
  Node& rack = p.Child("Spice Rack");
  rack.At({18.8f, 4.2f, -15}).Yaw(-90);  // its back against the wall face
  rack.Add("BoxCollider", Json{{"center", V({0, 1.3f, 0.55f})}, {"size", V({8, 2.8f, 0.3f})}});
  b.Clickable(rack, rack);
  b.Piece(rack, "Board", {0, -0.08f, 0}, {8.4f, 0.15f, 1.4f}, M("Spice Shelf", "#8A6A40"), kSolid);
  const char* fill[7][4] = {{"Red", "Blue", "Yellow", "Green"},
                            {"Orange", "Red", "Blue", "Yellow"},
                            {"Green", "Orange", "Red", "Blue"},
                            {"Yellow", "Green", "Orange", "Red"},
                            {"Blue", "Yellow", "Green", "Orange"},
                            {},
                            {}};
  const std::map<std::string, std::string> colors = {{"Blue", "#3060D0"},
                                                     {"Green", "#40A040"},
                                                     {"Orange", "#F08020"},
                                                     {"Red", "#D02020"},
                                                     {"Yellow", "#F0D020"}};
  for (int i = 1; i <= 7; ++i) {
    Node& bottle = rack.Child("Bottle_" + std::to_string(i));
    bottle.At({(4 - i) * 1.1f, 0, 0});
    Node& glass = bottle.Child("Glass");  // child 0
    Node& cap = glass.Child("Rotation");
    cap.At({0, 2.3f, 0});
    b.Piece(cap, "Cap", {0, 0, 0}, {0.45f, 0.2f, 0.45f}, M("Bottle Cap", "#603010"), 0, "Cylinder");
    Node& slots = glass.Child("Slots");  // the slot container is the glass's second child
    for (int s = 0; s < 4; ++s) {
      Node& slot = slots.Child("Slot " + std::to_string(s + 1));
      slot.At({0, 0.3f + 0.5f * s, 0});
      if (fill[i - 1][s]) {
        const std::string c = fill[i - 1][s];
        b.Piece(slot, c, {0, 0, 0}, {0.5f, 0.45f, 0.5f}, M("Spice " + c, colors.at(c)), 0);
      }
    }
    b.Piece(glass, "Tube", {0, 1.1f, 0}, {0.62f, 1.1f, 0.62f}, Builder::Glass("Bottle Glass", "#E0F0F860"), 0,
            "Cylinder");
    Node& part = bottle.Child(std::to_string(i));  // the clickable part is named by the number alone
    part.Add("BoxCollider", Json{{"center", V({0, 1.2f, 0})}, {"size", V({0.8f, 2.4f, 0.8f})}});
    b.Clickable(part, rack);
  }
  b.Piece(rack, "Panel", {-4.5f, 1.2f, 0}, {0.2f, 2.4f, 1.4f}, M("Spice Shelf", "#8A6A40"), 0);
  // On the end of the rack's board, beside the first bottle.
  Node& chili =
      b.Item(p, "Chili Powder", {18.8f, 4.545f, -11.05f}, {0.5f, 0.35f, 0.5f}, "#C03010", "Cylinder");
  chili.Inactive();  // shown when the spices are sorted
  b.Mark("Spice Rack", rack.WorldPosition(), "puzzle");

  // The kitchen painting, scaled by 10 (see the top of this file).
  Node& kp = p.Child("Kitchen Painting");
  // Low enough that the frame, slid up, stays below the ceiling.
  kp.At({14, 4.4f, -0.5f}).Yaw(180).Scale({10, 10, 10});
  Node& kframe = kp.Child("cadre_Cube.001");
  kframe.At({0, 0, 0.031f});
  kframe.Add("BoxCollider", Json{{"size", V({0.36f, 0.3f, 0.02f})}});
  Node& kcanvas = b.Piece(kframe, "Canvas", {0, 0, 0}, {0.36f, 0.3f, 0.02f}, M("Still Life", "#C89048"), 0);
  b.Clickable(kframe, kp, &kcanvas);
  // The hole, the piece over it and the canvas keep their faces 0.001 (0.01 in the room) apart; the
  // piece is a little larger than the hole it fills.
  b.Piece(kframe, "Missing Piece", {0.1f, -0.07f, 0.01125f}, {0.102f, 0.102f, 0.0025f},
          M("Painting Piece", "#6A9AC8"), 0)
      .Inactive();
  b.Piece(kframe, "Hole", {0.1f, -0.07f, 0.01f}, {0.1f, 0.1f, 0.002f}, M("Painting Hole", "#202020"), 0);
  Node& sw = b.Piece(kp, "switcher_button.001", {0, 0, 0.01005823f}, {0.04f, 0.06f, 0.01f},
                     Builder::Glow("Stair Switch", "#F0F0F0", "#303030"), kSolid);
  b.Clickable(sw, kp);
  b.Mark("Kitchen Painting", kp.WorldPosition(), "puzzle", 11);
}

// ---------------------------------------------------------------------------------------------------
// Drying room: the washing machine (chili powder keeps the mother there), the paper box with the
// crowbar (the knife opens it), the dog's bowl (medicine makes the dog sleep), a sliding shelf and a
// linen cupboard.

void DryingRoom(Builder& b) {
  Node& p = b.Props("DryingRoom");
  Node& wm = p.Child("WashingMachine");
  wm.At({77.75f, 0, 18}).Yaw(-90).Layer(kLayerVolumes);
  // The volume the mother walks into: she stops at the machine while on her way.
  wm.Add("BoxCollider", Json{{"isTrigger", true}, {"center", V({0, 2, 4.75f})}, {"size", V({8, 4, 6})}});
  b.Piece(wm, "Body", {0, 1.75f, 0}, {4, 3.5f, 3.5f}, M("Washing Machine", "#F4F4F4"), kObstacle);
  Node& drum =
      b.Piece(wm, "Drum", {0, 1.9f, 1.78f}, {2.2f, 0.04f, 2.2f}, M("Drum", "#FFFFFF"), 0, "Cylinder");
  drum.Euler({90, 0, 0});
  drum.Add("BoxCollider");
  b.Clickable(drum, wm);
  Node& hinge = wm.Child("Door");
  hinge.At({1.4f, 0, 1.9f});
  Node& panel = b.Piece(hinge, "Panel", {-1.4f, 1.9f, 0.05f}, {2.6f, 2.6f, 0.1f},
                        Builder::Glass("Machine Glass", "#A0C8E0A0"), kSolid);
  b.Clickable(panel, wm);
  b.Mark("Washing machine", wm.WorldPosition(), "puzzle");

  // Its flaps face the room: the two front flaps swing aside and the two on top fold back, and the
  // crowbar lies on the bottom in plain view. The walls stand on the bottom and between each other.
  Node& box = p.Child("Paper Box");
  box.At({54, 0, 38}).Yaw(180);
  const Json card = M("Cardboard", "#C8A068");
  b.Piece(box, "Bottom", {0, 0.05f, 0}, {4, 0.1f, 4}, card, kSolid);
  b.Piece(box, "Back", {0, 1.3f, -1.97f}, {4, 2.4f, 0.06f}, card, kSolid);
  b.Piece(box, "Left", {-1.97f, 1.3f, 0.03f}, {0.06f, 2.4f, 3.94f}, card, kSolid);
  b.Piece(box, "Right", {1.97f, 1.3f, 0.03f}, {0.06f, 2.4f, 3.94f}, card, kSolid);
  b.Obstacle({{52, 0, 36}, {56, 2.5f, 40}});
  struct Flap {
    Vec3 hinge, center, size;
  };
  // The top flaps are a little narrower than the box: open, they hang down its front and back, and
  // their ends would share the planes of its sides.
  const Flap flaps[] = {{{2, 0, 2}, {-1, 1.3f, 0.03f}, {2, 2.4f, 0.06f}},
                        {{-2, 0, 2}, {1, 1.3f, 0.03f}, {2, 2.4f, 0.06f}},
                        {{0, 2.5f, -2}, {0, 0.03f, 1}, {3.98f, 0.06f, 2}},
                        {{0, 2.5f, 2}, {0, 0.03f, -1}, {3.98f, 0.06f, 2}}};
  for (int i = 0; i < 4; ++i) {
    Node& f = box.Child("Flap " + std::to_string(i));
    f.At(flaps[i].hinge);
    Node& fp = b.Piece(f, "Card", flaps[i].center, flaps[i].size, card, kSolid);
    b.Clickable(fp, box);
  }
  // Crumpled paper fills the box nearly to the top: open, the front top flap hangs down in front of it,
  // and Tom sees over that only what lies high in the box.
  b.Piece(box, "Crumpled Paper", {0, 1.05f, 0.03f}, {3.86f, 1.9f, 3.86f}, M("Crumpled Paper", "#E8E4D8"), 0);
  b.Item(box, "Crowbar", {0, 2.11f, 0}, {3, 0.2f, 0.3f}, "#A02020");
  b.Mark("Paper Box", box.WorldPosition(), "puzzle");
  b.Mark("Crowbar", box.WorldPosition(), "item", 5);

  Node& bowl = p.Child("Dog Bowl");
  bowl.At({76.5f, 0, 36.5f});
  Node& holder = bowl.Child("Bowl");  // child 0; its second child is the food the medicine tints
  Node& dish = b.Piece(holder, "Dish", {0, 0.25f, 0}, {1.4f, 0.25f, 1.4f}, M("Dog Dish", "#3070C0"), kSolid,
                       "Cylinder");
  b.Piece(holder, "Food", {0, 0.52f, 0}, {1.1f, 0.05f, 1.1f}, M("Dog Food", "#8A5A30"), 0, "Cylinder");
  b.Clickable(dish, bowl);
  b.Mark("Dog bowl", bowl.WorldPosition(), "puzzle");

  Node& shelf = p.Child("Sliding Shelf");
  shelf.At({50.5f, 3, 34}).Yaw(-90).Scale({10, 10, 10});
  Node& slide = shelf.Child("Slide");
  slide.At({0, 0, -0.001f});
  slide.Add("BoxCollider", Json{{"center", V({0, 0, -0.06f})}, {"size", V({0.3f, 0.02f, 0.12f})}});
  Node& board = b.Piece(slide, "Board", {0, 0, -0.06f}, {0.3f, 0.02f, 0.12f}, M("Shelf Board", "#9A8AB0"), 0);
  b.Clickable(slide, shelf, &board);

  Node& cup = p.Child("Linen Cupboard");
  cup.At({73, 0, 12.5f});
  b.Hollow(cup, "Body", {0, 3.5f, 1.25f}, {5, 7, 2.5f}, M("Cupboard", "#B0A0C8"));
  Node& wing = cup.Child("Rotation");
  wing.At({2.5f, 0, 2.5f});
  Node& wpanel =
      b.Piece(wing, "Panel", {-2.5f, 3.5f, 0.05f}, {4.9f, 6.9f, 0.1f}, M("Cupboard Door", "#9A88B8"), kSolid);
  b.Clickable(wpanel, wing);
}

// ---------------------------------------------------------------------------------------------------
// The study (LockedRoom): the pendulum clock hides the garage key, the father's laptop shows the wall
// safe's code once it is charged and unlocked, the screwdriver lies on the desk.

void LockedRoom(Builder& b) {
  Node& p = b.Props("LockedRoom");
  Node& clock = p.Child("Pendulum Clock");
  clock.At({48.75f, 0, 28}).Yaw(-90);
  b.Piece(clock, "Case", {0, 4, -0.1f}, {2.5f, 8, 1.3f}, M("Clock Case", "#5A3018"), kObstacle);
  Node& face = b.Piece(clock, "Face", {0, 6.3f, 0.58f}, {1.8f, 0.04f, 1.8f}, M("Clock Face", "#F8F0E0"), 0,
                       "Cylinder");
  face.Euler({90, 0, 0});
  face.Add("BoxCollider");
  b.Clickable(face, clock);
  Node& hour = clock.Child("Hour Hand");
  hour.At({0, 6.3f, 0.64f});
  b.Piece(hour, "Hand", {0, 0.35f, 0}, {0.12f, 0.7f, 0.04f}, M("Clock Hand", "#101010"), 0);
  Node& minute = clock.Child("Minute Hand");
  minute.At({0, 6.3f, 0.68f});
  b.Piece(minute, "Hand", {0, 0.5f, 0}, {0.08f, 1.0f, 0.04f}, M("Clock Hand", "#101010"), 0);
  b.Piece(clock, "Pendulum", {0, 4.2f, 0.6f}, {0.6f, 0.6f, 0.1f}, M("Brass", "#C8A040"), 0, "Sphere");
  // The compartment under the pendulum: its cover slides down 1.2 when the clock shows half past seven.
  b.Hollow(clock, "Compartment", {0, 2.6f, 0.85f}, {1.6f, 1.2f, 0.6f}, M("Clock Case", "#5A3018"), 0.08f);
  Node& slot = clock.Child("Door Slot");
  slot.At({0, 2.6f, 1.18f});
  b.Piece(slot, "Cover", {0, 0, 0}, {1.5f, 1.1f, 0.06f}, M("Clock Cover", "#7A4020"), kSolid);
  Node& key = b.Item(clock, "Garage Key", {0, 2.2f, 0.85f}, {0.9f, 0.15f, 0.4f}, "#C0C0C0");
  b.Piece(key, "Tag", {0.7f, 0, 0}, {0.5f, 1.5f, 1.2f}, M("Key Tag", "#F0E040"), 0);
  b.Mark("Pendulum Clock 7:30", clock.WorldPosition(), "puzzle");
  b.Mark("Garage Key (KeyGarage)", clock.WorldPoint({0, 2.2f, 0.85f}), "item", 6);

  Node& laptop = p.Child("Laptop");
  laptop.At({29, 2.6f, 22.5f}).Yaw(180);
  Node& base = b.Piece(laptop, "Base", {0, 0.05f, 0}, {2.2f, 0.1f, 1.5f}, M("Laptop", "#808890"), kSolid);
  b.Clickable(base, laptop);
  // The lid stands on the base, not beside it: their sides would share a plane.
  b.Piece(laptop, "Lid", {0, 0.85f, -0.72f}, {2.2f, 1.5f, 0.06f}, M("Laptop", "#808890"), kSolid);
  Node& off = laptop.Child("Screen Off");
  off.At({0, 0.85f, -0.67f});
  b.Piece(off, "Glass", {0, 0, 0}, {2.0f, 1.3f, 0.02f}, M("Dark Screen", "#101010"), 0);
  b.Piece(off, "nobaterry", {0, 0, 0.02f}, {0.6f, 0.3f, 0.01f},
          Builder::Glow("Empty Battery", "#F02020", "#800000"), 0)
      .Inactive();
  b.Piece(laptop, "Screen", {0, 0.85f, -0.66f}, {2.0f, 1.3f, 0.02f},
          Builder::Glow("Desktop", "#3070D0", "#2050A0"), 0)
      .Inactive();
  b.Piece(laptop, "Power", {0.95f, 0.11f, 0.65f}, {0.08f, 0.02f, 0.08f},
          Builder::Glow("Power Light", "#40F040", "#20C020"), 0)
      .Inactive();
  b.Mark("Laptop 1998", laptop.WorldPosition(), "puzzle", 8);

  b.Item(p, "Screwdriver", {25.5f, 2.675f, 21}, {1.2f, 0.15f, 0.2f}, "#F0C020");  // on the desk
  b.Mark("Screwdriver", {25.5f, 2.675f, 21}, "item", 6);
}

// ---------------------------------------------------------------------------------------------------
// Garage: the wooden box with two screwed bars keeps the painting piece; the charger and a flashlight
// lie on the workbench; the light switch by the door turns the garage lamps on.

void Garage(Builder& b) {
  Node& p = b.Props("Garage");
  Node& box = p.Child("Wooden Box");
  box.At({74, 0, -4}).Yaw(180);
  const Json wood = M("Crate Wood", "#A07040");
  // The boards stand on the bottom, the sides between the front and the back.
  b.Piece(box, "Bottom", {0, 0.05f, 0}, {4, 0.1f, 3}, wood, kSolid);
  Node& front = b.Piece(box, "Front", {0, 1.05f, 1.45f}, {4, 1.9f, 0.1f}, wood, kSolid);
  b.Piece(box, "Back", {0, 1.05f, -1.45f}, {4, 1.9f, 0.1f}, wood, kSolid);
  b.Piece(box, "Left", {-1.95f, 1.05f, 0}, {0.1f, 1.9f, 2.8f}, wood, kSolid);
  b.Piece(box, "Right", {1.95f, 1.05f, 0}, {0.1f, 1.9f, 2.8f}, wood, kSolid);
  // Wood wool fills the crate most of the way up: the piece lies on it, where Tom sees it over the
  // front once the lid is up.
  b.Piece(box, "Wood Wool", {0, 0.95f, 0}, {3.78f, 1.7f, 2.78f}, M("Wood Wool", "#D8B878"), 0);
  b.Obstacle({{72, 0, -5.5f}, {76, 2.2f, -2.5f}});
  b.Clickable(front, box);
  Node& lid = box.Child("Lid");
  lid.At({0, 2, -1.5f});
  Node& lid_panel =
      b.Piece(lid, "Panel", {0, 0.05f, 1.5f}, {4.1f, 0.1f, 3.1f}, M("Crate Lid", "#B08050"), kSolid);
  b.Clickable(lid_panel, box);
  // Two bars hold the lid, each screwed down at both ends; four empty holes on the front take the
  // screws. A bar has a body but no collider: when it falls it drops out of sight, and a moving body
  // inside a room volume would keep reporting that room.
  for (int bar = 0; bar < 2; ++bar) {
    const float z = bar == 0 ? -0.7f : 0.7f;
    Node& n = b.Piece(box, bar == 0 ? "Bar A" : "Bar B", {0, 2.25f, z}, {4.4f, 0.2f, 0.4f},
                      M("Iron Bar", "#505050"), 0);
    n.Add("Rigidbody", Json{{"isKinematic", true}});
  }
  const Json ring = M("Screw Hole", "#303030");
  for (int h = 1; h <= 8; ++h) {
    Vec3 at = h <= 4 ? Vec3((h % 2 ? -1.9f : 1.9f), 2.37f, h <= 2 ? -0.7f : 0.7f)
                     : Vec3(-1.5f + (h - 5) * 1.0f, 1.0f, 1.52f);
    Node& hole = box.Child("Hole " + std::to_string(h));
    hole.At(at);
    if (h > 4) hole.Euler({90, 0, 0});  // the front holes face out
    Node& pos = b.Piece(hole, "_Position" + std::to_string(h), {0, 0, 0}, {0.35f, 0.04f, 0.35f}, ring, kSolid,
                        "Cylinder");
    b.Clickable(pos, box);
    if (h <= 4) {
      // A screw is written at a hundred times its parent's scale, as the puzzle sets it when it moves.
      Node& screw = hole.Child("Cylinder.001");
      screw.Scale({100, 100, 100});
      b.Piece(screw, "Thread", {0, 0.0008f, 0}, {0.0015f, 0.0008f, 0.0015f}, M("Screw", "#C8C8D0"), 0,
              "Cylinder");
    }
  }
  b.Item(box, "Painting Piece", {0, 1.835f, 0}, {1, 0.05f, 1}, "#6A9AC8");
  b.Mark("Wooden Box", box.WorldPosition(), "puzzle");
  b.Mark("Painting Piece", box.WorldPosition(), "item", 7);

  b.Item(p, "Charger", {78, 3.35f, -19}, {0.6f, 0.3f, 0.4f}, "#202020");
  b.Mark("Charger", {78, 3.35f, -19}, "item", 7);
  b.Item(p, "Flashlight", {78, 3.375f, -15}, {0.35f, 0.35f, 1.2f}, "#F0A020");  // on the workbench

  Node& sw = p.Child("Light Switch");
  sw.At({61, 4.5f, -0.55f}).Yaw(180);
  Node& plate = b.Piece(sw, "Plate", {0, 0, 0}, {0.5f, 0.8f, 0.1f}, M("Switch Plate", "#F0F0F0"), kSolid);
  b.Clickable(plate, sw);
  Node& lamps = p.Child("Garage Lamps");
  lamps.Inactive();
  b.LightAt(lamps, "Lamp West", {58, 8.5f, -15}, "#F0F4FF", 1.1f, 26);
  b.LightAt(lamps, "Lamp East", {72, 8.5f, -15}, "#F0F4FF", 1.1f, 26);
}

// ---------------------------------------------------------------------------------------------------
// Garret: the candle puzzle (the lighter lights it, a red gem when solved), the toy cat (a battery
// wakes it, a blue gem), and the chest that takes both gems and keeps the gate key.

void Garret(Builder& b) {
  Node& p = b.Props("Garret");
  Node& candles = p.Child("Candle Holders");
  candles.At({34, 16.8f, -26}).Scale({10, 10, 10});
  candles.Add("BoxCollider", Json{{"center", V({0, 0.1f, 0})}, {"size", V({0.6f, 0.2f, 0.25f})}});
  b.Clickable(candles, candles);
  b.Piece(candles, "Plate", {0, 0.002f, 0}, {0.62f, 0.004f, 0.2f}, M("Candle Plate", "#C8A040"), 0);
  // Holder totals 3, 7 and 5; every holder must come to 5.
  const int sizes[3][2] = {{1, 2}, {3, 4}, {4, 1}};
  for (int h = 0; h < 3; ++h) {
    Node& holder = candles.Child("Holder " + std::to_string(h + 1));
    holder.At({-0.2f + 0.2f * h, 0.004f, 0});
    holder.Child("0");  // where a candle stands
    for (int c = 0; c < 2; ++c) {
      const int s = sizes[h][c];
      const float height = 0.02f * s + 0.02f;
      Node& candle = holder.Child(std::to_string(s));
      candle.At({c == 0 ? -0.03f : 0.03f, 0, 0});
      // A tap picks the candle by its part's name: the holder's number keeps two of one size apart.
      Node& wax = b.Piece(candle, std::to_string(h + 1) + "-" + std::to_string(s) + ".candle", {0, height / 2, 0},
                          {0.02f, height / 2, 0.02f}, M("Candle Wax", "#F8F0D8"), kSolid, "Cylinder");
      b.Clickable(wax, candles);
      b.Piece(candle, "Flame", {0, height + 0.007f, 0}, {0.012f, 0.02f, 0.012f},
              Builder::Glow("Flame", "#FFB030", "#FF8000"), 0, "Sphere")
          .Inactive();
    }
  }
  b.Item(p, "Red Gem", {34, 17.05f, -24.4f}, {0.5f, 0.5f, 0.5f}, "#E02040", "Sphere").Inactive();
  b.Mark("Candle puzzle", candles.WorldPosition(), "puzzle");
  b.Mark("Red Gem", {34, 17, -24.4f}, "item", 12);

  Node& cat = p.Child("Toy Cat");
  cat.At({45, 14, -4});
  Node& body = b.Piece(cat, "Body", {0, 0.6f, 0}, {1.2f, 1.0f, 2.0f}, M("Toy Cat", "#F0A040"), kSolid);
  b.Clickable(body, cat);
  b.Piece(cat, "Head", {0, 1.4f, -0.9f}, {0.9f, 0.9f, 0.9f}, M("Toy Cat", "#F0A040"), 0, "Sphere");
  b.Item(p, "Blue Gem", {45, 14.35f, -6}, {0.5f, 0.5f, 0.5f}, "#2060E0", "Sphere").Inactive();
  b.Obstacle({{44, 14, -5.5f}, {46, 16, -2.5f}});
  b.Mark("Toy cat", cat.WorldPosition(), "puzzle");
  b.Mark("Blue Gem", {45, 14.35f, -6}, "item", 12);

  Node& chest = p.Child("Garret Chest");
  chest.At({24.5f, 14, -3});
  const Json wood = M("Chest Wood", "#7A4A2A");
  // The boards stand on the bottom, the sides between the front and the back.
  b.Piece(chest, "Bottom", {0, 0.05f, 0}, {4, 0.1f, 3}, wood, kSolid);
  Node& cfront = b.Piece(chest, "Front", {0, 1.3f, -1.45f}, {4, 2.4f, 0.1f}, wood, kSolid);
  b.Piece(chest, "Back", {0, 1.3f, 1.45f}, {4, 2.4f, 0.1f}, wood, kSolid);
  b.Piece(chest, "Left", {-1.95f, 1.3f, 0}, {0.1f, 2.4f, 2.8f}, wood, kSolid);
  b.Piece(chest, "Right", {1.95f, 1.3f, 0}, {0.1f, 2.4f, 2.8f}, wood, kSolid);
  // Old blankets fill the chest nearly to the top: the key lies on them, in sight over the front.
  b.Piece(chest, "Blankets", {0, 1.1f, 0}, {3.78f, 2.0f, 2.78f}, M("Old Blankets", "#8A7A9A"), 0);
  b.Obstacle({{22.5f, 14, -4.5f}, {26.5f, 16.7f, -1.5f}});
  b.Clickable(cfront, chest);
  Node& clid = chest.Child("Lid");
  clid.At({0, 2.5f, 1.5f});
  Node& clid_panel =
      b.Piece(clid, "Panel", {0, 0.1f, -1.5f}, {4.1f, 0.2f, 3.1f}, M("Chest Lid", "#8A5A30"), kSolid);
  b.Clickable(clid_panel, chest);
  b.Piece(chest, "Red Socket Gem", {-0.8f, 1.6f, -1.55f}, {0.4f, 0.4f, 0.1f}, M("Red Gem", "#E02040"), 0)
      .Inactive();
  b.Piece(chest, "Blue Socket Gem", {0.8f, 1.6f, -1.55f}, {0.4f, 0.4f, 0.1f}, M("Blue Gem", "#2060E0"), 0)
      .Inactive();
  b.Item(chest, "Gate Key", {0, 2.2f, 0}, {1.0f, 0.18f, 0.5f}, "#5A9A5A");
  b.Mark("Garret Chest", chest.WorldPosition(), "puzzle");
  b.Mark("Gate Key (KeyGate)", chest.WorldPosition(), "item", 12);
}

// ---------------------------------------------------------------------------------------------------
// Hall and foyer: the door bell, the attic stair, the targets of the ball-shooting event.

void Hall(Builder& b) {
  Node& p = b.Props("Hall");
  Node& bell = p.Child("Door Bell");
  bell.At({39, 4.5f, -29.45f});
  Node& button = b.Piece(bell, "Button", {0, 0, 0}, {0.5f, 0.7f, 0.15f}, M("Bell Button", "#F0E0A0"), kSolid);
  b.Clickable(button, bell);
  for (const char* side : {"L", "R"}) {
    const float x = side[0] == 'L' ? 31 : 39;
    b.Piece(p, std::string("Porch Lamp ") + side, {x, 7, -29.3f}, {0.7f, 0.7f, 0.7f},
            Builder::Glow("Porch Lamp " + std::string(side), "#FFFFFF", "#404040"), 0, "Sphere");
  }
  b.Mark("Door bell", bell.WorldPosition(), "puzzle");

  // The attic stair, scaled by 10: the hatch drops from 0.5 to -0.32, the ladder shows with its trigger.
  Node& stair = p.Child("Attic Stair");
  stair.At({44, 8.5f, -15}).Scale({10, 10, 10});
  b.Piece(stair, "Hatch", {0, 0.5f, 0}, {0.6f, 0.02f, 0.6f}, M("Hatch", "#8A6A40"), 0);
  Node& ladder = stair.Child("Ladder");
  ladder.Inactive();
  const Json wood = M("Ladder Wood", "#B08850");
  b.Piece(ladder, "Rail L", {-0.1f, -0.15f, -0.25f}, {0.03f, 1.4f, 0.03f}, wood, 0);
  b.Piece(ladder, "Rail R", {0.1f, -0.15f, -0.25f}, {0.03f, 1.4f, 0.03f}, wood, 0);
  for (int r = 0; r < 13; ++r)
    b.Piece(ladder, "Rung " + std::to_string(r + 1), {0, -0.75f + 0.1f * r, -0.25f}, {0.2f, 0.015f, 0.015f},
            wood, 0);
  Node& trigger = ladder.Child("Stair");
  trigger.Layer(kLayerVolumes);
  trigger.Add("BoxCollider",
              Json{{"isTrigger", true}, {"center", V({0, 0.35f, 0})}, {"size", V({0.6f, 2.4f, 0.6f})}});
  b.Mark("Attic stair", stair.WorldPosition(), "stair", 11);

  Node& ball = p.Child("Ball Shoot");
  ball.Inactive();
  const char* colors[] = {"#F04040", "#40C040", "#4080F0", "#F0C020", "#C040C0", "#40C0C0"};
  for (int i = 0; i < 6; ++i) {
    Node& t = b.Piece(ball, "Target " + std::to_string(i + 1),
                      {-62.0f + 8 * i, 5.5f + (i % 2), i % 2 ? 8.5f : 3.5f}, {1.2f, 1.2f, 1.2f},
                      Builder::Glow("Target", colors[i], "#202020"), kSolid, "Sphere");
    t.Layer(kLayerTargets);
  }
  // What starts the event: a ball on a stand down the corridor from the targets. With the centre ray
  // on it the HUD offers the join button; the ball hides while the event runs. (Not the stand: its
  // listener would stop listening and never hear the event end.)
  Node& stand = b.Piece(p, "Ball Stand", {-8, 1.5f, 2}, {1.2f, 3, 1.2f}, M("Ball Stand", "#5A6A7A"), kSolid);
  Node& ball_on_stand = b.Piece(stand, "Ball", {0, 0.62f, 0}, {0.7f, 0.24f, 0.7f},
                                Builder::Glow("Event Ball", "#F04040", "#401010"), 0, "Sphere");
  (void)ball_on_stand;
  b.StyleOutline(stand.Add("Outline", Json{{"enabled", false}}));
  stand.Add("ListenEvent", Json{{"_Event", "Ball Shoot"},
                                {"_object", "./Props/Hall/Ball Stand/Ball"},
                                {"outlines", Json::array({"./Props/Hall/Ball Stand"})},
                                {"_Description", "Knock down every target to win a gas spray"}});
  b.Mark("Ball-shooting event", stand.WorldPosition(), "puzzle");
}

}  // namespace

void BuildObjects(Builder& b) {
  Bedroom(b);
  Bathroom(b);
  MasterBedroom(b);
  LivingRoom(b);
  Kitchen(b);
  DryingRoom(b);
  LockedRoom(b);
  Garage(b);
  Garret(b);
  Hall(b);
}

}  // namespace house
