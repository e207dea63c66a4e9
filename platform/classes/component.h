// TComponent: a persistent object with a name that may own other
// components. An owner frees the components it owns when it is freed; a
// component freed first leaves its owner. Names are identifiers (or empty)
// and unique among the components of one owner, ignoring case.
//
// Components learn of arrivals and departures through Notification: the
// owner hears of each component inserted into or removed from it and
// passes that on to everything it owns, and a component that asked with
// FreeNotification hears when another one is freed.
//
// TDataModule is a plain container of components.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/persistent.h"

namespace kx {

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  // A component owned by `owner` (none when null).
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  TComponent* Owner() const { return owner_; }  // not owned
  const std::string& Name() const { return name_; }
  // Raises EComponentError for a name that is no identifier or that a
  // sibling already has.
  void SetName(std::string_view name);
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Raises EListError for an index outside 0 .. ComponentCount - 1.
  TComponent* Components(int index) const;
  // The owned component with that name (ignoring case); null when none,
  // and for an empty name.
  TComponent* FindComponent(std::string_view name) const;
  // Takes `component` over as an owned component, from its former owner
  // if it had one. Raises for a name clash and for a component that would
  // come to own itself.
  void InsertComponent(TComponent* component);
  // Gives up an owned component without freeing it; it then has no owner.
  void RemoveComponent(TComponent* component);
  // Frees every owned component, the last first.
  void DestroyComponents();

  // Asks to hear (opRemove) when `component` is freed, and tells it when
  // this one is; components of the same owner hear of each other anyway.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // True once the component has started to be freed.
  bool Destroying() const { return destroying_; }

  // True for '' or a name made of letters, digits and '_' that does not
  // start with a digit.
  static bool IsValidName(std::string_view name);

 protected:
  // Told that `component` arrives (opInsert) or leaves (opRemove). The
  // default forgets a freed component's free notification and passes the
  // news to the owned components; overrides call it.
  virtual void Notification(TComponent* component, TOperation operation);
  // Raises when `component` (owned by this) may not be renamed from
  // `current` to `name`.
  virtual void ValidateRename(const TComponent* component, std::string_view current, std::string_view name) const;

 private:
  void Attach(TComponent* component);
  void Detach(TComponent* component);
  void ForgetFreeNotify(TComponent* component);

  TComponent* owner_ = nullptr;             // the owner, not owned
  std::vector<TComponent*> components_;     // owned: freed with this component
  std::vector<TComponent*> free_notifies_;  // not owned: each one lists this one too
  std::string name_;
  std::int32_t tag_ = 0;
  bool destroying_ = false;
};

class TDataModule : public TComponent {
 public:
  explicit TDataModule(TComponent* owner = nullptr) : TComponent(owner) {}
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }
};

}  // namespace kx
