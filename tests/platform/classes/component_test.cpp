// TComponent: ownership and lifetime (owners free what they own, a
// component freed first leaves its owner, handles of freed components stop
// working), names, and notifications.
#include "platform/classes/component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/exceptions.h"
#include "platform/objects/handles.h"

namespace kx {
namespace {

// Writes its arrivals, departures and destruction into a shared log.
class TLogged : public TComponent {
 public:
  TLogged(TComponent* owner, std::string name, std::string& log) : TComponent(owner), log_(log) {
    SetName(name);
  }
  ~TLogged() override { log_ += "~" + Name() + " "; }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    log_ += Name() + (operation == TOperation::opInsert ? "+" : "-") + component->Name() + " ";
    TComponent::Notification(component, operation);
  }

 private:
  std::string& log_;
};

TEST(ComponentTest, OwnerFreesWhatItOwnsLastFirstAndHandlesDie) {
  std::string log;
  auto owner = std::make_unique<TComponent>();
  auto* a = new TLogged(owner.get(), "A", log);
  auto* b = new TLogged(a, "B", log);
  auto* c = new TLogged(owner.get(), "C", log);
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), c);
  EXPECT_EQ(b->Owner(), a);
  const ObjectHandle hb = b->Handle();
  const ObjectHandle hc = c->Handle();
  EXPECT_EQ(ObjectOf(hb), b);

  log.clear();
  owner.reset();
  EXPECT_EQ(log, "~C ~A ~B ");
  EXPECT_THROW(ObjectOf(hb), EAccessViolation);
  EXPECT_THROW(ObjectOf(hc), EAccessViolation);
}

TEST(ComponentTest, ComponentFreedFirstLeavesItsOwnerAndSiblingsHear) {
  std::string log;
  TComponent owner;
  auto* a = new TLogged(&owner, "A", log);
  auto* b = new TLogged(&owner, "B", log);
  log.clear();
  delete a;
  EXPECT_EQ(log, "~A B-A ");  // the survivor hears of the departure
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(owner.FindComponent("a"), nullptr);
  EXPECT_THROW(owner.Components(1), EListError);
}

TEST(ComponentTest, InsertAndRemoveMoveOwnership) {
  std::string log;
  TComponent first, second;
  auto* watcher = new TLogged(&second, "W", log);
  auto child = std::make_unique<TLogged>(&first, "Child", log);
  log.clear();

  second.InsertComponent(child.get());  // taken from its former owner
  EXPECT_EQ(child->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.ComponentCount(), 2);
  EXPECT_EQ(log, "Child-Child Child+Child W+Child ");  // the old owner tells, then the new one

  log.clear();
  second.RemoveComponent(child.get());
  EXPECT_EQ(child->Owner(), nullptr);
  EXPECT_EQ(log, "Child-Child W-Child ");
  second.RemoveComponent(child.get());  // not owned any more: nothing happens
  first.RemoveComponent(watcher);       // not first's
  EXPECT_EQ(watcher->Owner(), &second);
  // Unowned now: freeing second leaves it alone, the test's pointer frees it.
}

TEST(ComponentTest, OwnershipCannotLoop) {
  TComponent root;
  auto* mid = new TComponent(&root);
  auto* leaf = new TComponent(mid);
  EXPECT_THROW(leaf->InsertComponent(&root), EComponentError);
  EXPECT_THROW(leaf->InsertComponent(mid), EComponentError);
  EXPECT_THROW(mid->InsertComponent(mid), EComponentError);
  EXPECT_EQ(leaf->Owner(), mid);
  EXPECT_EQ(mid->Owner(), &root);
  leaf->InsertComponent(nullptr);  // nothing to take
  EXPECT_EQ(leaf->ComponentCount(), 0);
}

TEST(ComponentTest, NamesAreIdentifiersUniqueAmongSiblings) {
  TComponent owner;
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Button1");
  EXPECT_EQ(owner.FindComponent("BUTTON1"), a);
  EXPECT_EQ(owner.FindComponent(""), nullptr);  // two unnamed siblings are fine
  try {
    b->SetName("button1");
    ADD_FAILURE() << "duplicate name accepted";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named button1 already exists");
  }
  a->SetName("BUTTON1");  // only its own letter case changes
  EXPECT_EQ(a->Name(), "BUTTON1");

  const struct {
    const char* name;
    bool valid;
  } names[] = {{"", true},      {"_", true},     {"a1_b", true},  {"Z9", true},
               {"1abc", false}, {"a b", false},  {"a-b", false},  {"\xC3\xA9", false},
               {"a.b", false},  {" a", false}};
  for (const auto& n : names) {
    try {
      b->SetName(n.name);
      EXPECT_TRUE(n.valid) << n.name;
      EXPECT_EQ(b->Name(), n.name);
    } catch (const EComponentError& e) {
      EXPECT_FALSE(n.valid) << n.name;
      EXPECT_EQ(e.Message(), std::string("\"") + n.name + "\" is not a valid component name");
    }
  }

  // A component can only join an owner whose components it does not clash with.
  TComponent other;
  auto named = std::make_unique<TComponent>(&other);
  named->SetName("button1");
  EXPECT_THROW(owner.InsertComponent(named.get()), EComponentError);
  EXPECT_EQ(named->Owner(), &other);  // left where it was
}

TEST(ComponentTest, FreeNotificationTellsOfAnUnrelatedComponentsEnd) {
  std::string log;
  auto watcher = std::make_unique<TLogged>(nullptr, "W", log);
  auto* target = new TLogged(nullptr, "T", log);
  watcher->FreeNotification(target);
  log.clear();
  delete target;
  EXPECT_EQ(log, "~T W-T ");

  // Freeing the watcher first leaves nothing behind that would call it.
  auto* target2 = new TLogged(nullptr, "T2", log);
  watcher->FreeNotification(target2);
  watcher.reset();
  log.clear();
  delete target2;
  EXPECT_EQ(log, "~T2 ");
}

TEST(ComponentTest, PublishedNameAndTagAndClassDescriptions) {
  TDataModule module;
  auto* c = new TComponent(&module);
  const PropDesc* name = module.ClassType().FindProperty("name");
  const PropDesc* tag = module.ClassType().FindProperty("Tag");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(tag, nullptr);
  name->set(*c, Variant("Data1"));
  tag->set(*c, Variant(42));
  EXPECT_EQ(c->Name(), "Data1");
  EXPECT_EQ(tag->get(*c).ToInteger(), 42);
  EXPECT_THROW(name->set(*c, Variant("1x")), EComponentError);
  EXPECT_EQ(name->get(*c).ToString(), "Data1");

  EXPECT_EQ(module.ClassName(), "TDataModule");
  EXPECT_TRUE(module.InheritsFrom(TComponent::StaticClass()));
  EXPECT_TRUE(module.InheritsFrom(TPersistent::StaticClass()));
  std::unique_ptr<TObject> made(TComponent::StaticClass().Allocate());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), "TComponent");
  EXPECT_EQ(static_cast<TComponent*>(made.get())->Owner(), nullptr);
}

}  // namespace
}  // namespace kx
