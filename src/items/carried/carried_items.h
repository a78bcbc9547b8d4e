#pragma once
// The items claimed with one tap or click, one row each: kind, analytics id, and what their claim
// does beyond the common one (claimable_item.h). Where each is used: the door, gate, window, washing
// machine and dog food ask the bag when they are clicked; the other targets are puzzles.

#include <string>

#include "items/carried/claimable_item.h"

namespace sneakout {

class KnifeObject : public ClaimableItem {
 public:
  KnifeObject() : ClaimableItem({PoolName::Knife, "knife", kSound | kMission | kDropOutline}) {}
};

// Forces the study window; its claim is silent.
class CrowBarObject : public ClaimableItem {
 public:
  CrowBarObject() : ClaimableItem({PoolName::CrowBar, "crow_bar", kMission}) {}
};

class ScrewDriverObject : public ClaimableItem {
 public:
  ScrewDriverObject() : ClaimableItem({PoolName::ScrewDriver, "screw_driver", kSound | kMission}) {}
};

class LighterObject : public ClaimableItem {
 public:
  LighterObject() : ClaimableItem({PoolName::Lighter, "light", kSound | kMission}) {}
};

// For the washing machine; no mission waits for its claim.
class ChiliPowderObject : public ClaimableItem {
 public:
  ChiliPowderObject() : ClaimableItem({PoolName::ChiliPowder, "chili_powder", kSound}) {}
};

// For the dog's food.
class MedicineObject : public ClaimableItem {
 public:
  MedicineObject() : ClaimableItem({PoolName::Medicine, "medicine", kSound | kMission}) {}
};

class ChargerObject : public ClaimableItem {
 public:
  ChargerObject() : ClaimableItem({PoolName::Charger, "laptop_charger", kSound | kMission}) {}
};

class PaintingPieceObject : public ClaimableItem {
 public:
  PaintingPieceObject() : ClaimableItem({PoolName::PaintingPiece, "painting_missing", kSound | kMission}) {}
};

// The garage key, with its tag.
class KeyAndTagObject : public ClaimableItem {
 public:
  KeyAndTagObject()
      : ClaimableItem({PoolName::KeyGarage, "garage_key", kSound | kMission | kDropOutline | kKeyTutorial}) {}
};

// Opens the parents' bedroom. The first claim ever (the flag outlives new games) starts the bedroom
// step of the tutorial.
class LockPickObject : public ClaimableItem {
 public:
  LockPickObject() : ClaimableItem({PoolName::KeyBedRoom, "lock_pick", kSound | kMission | kDropOutline}) {}

 protected:
  void AfterClaim() override;
};

// The red or the blue gem, as the scene says; both count as "blue_gem".
class GemObject : public ClaimableItem {
 public:
  GemObject() : ClaimableItem({PoolName::None, "blue_gem", kSound | kMission}) {}

  template <class F>
  static void Reflect(F& f) {
    ClaimableItem::Reflect(f);
    f.Field("_ObjectID", &GemObject::_ObjectID);
  }
};

// A key of the kind the scene gives it: the lock that takes that kind (a door, the gate, the bedroom
// safe) uses it up.
class KeyObject : public ClaimableItem {
 public:
  std::string firebase_message;  // its analytics id
  bool isRemove = true;          // false: a claimed key stays in sight

  KeyObject() : ClaimableItem({PoolName::None, "", kSound | kMission | kKeyTutorial}) {}

  template <class F>
  static void Reflect(F& f) {
    ClaimableItem::Reflect(f);
    f.Field("_ObjectID", &KeyObject::_ObjectID);
    f.Field("firebase_message", &KeyObject::firebase_message);
    f.Field("isRemove", &KeyObject::isRemove);
  }

 protected:
  std::string AnalyticsId() const override { return firebase_message; }
  bool LeavesTheWorld() const override { return isRemove; }
};

}  // namespace sneakout
