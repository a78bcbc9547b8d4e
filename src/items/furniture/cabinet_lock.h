#pragma once
// What the medicine cabinet needs of the lock that holds it shut. The padlock implements it beside its
// item core, so the cabinet can ask without knowing the padlock's class.

namespace sneakout {

class ICabinetLock {
 public:
  virtual ~ICabinetLock() = default;
  // Still locked: the cabinet's wings do not move.
  virtual bool IsLocked() const = 0;
};

}  // namespace sneakout
