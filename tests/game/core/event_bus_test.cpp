#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/listen_message.h"
#include "game/support/game_fixture.h"
#include "platform/render.h"

using namespace sneakout;
using game_testing::GameTest;

namespace {

std::vector<std::string> g_calls;

// A listener that can change the subscription of itself or others in the middle of a raise.
class Listener : public platform::Component {
 public:
  std::string label;
  Listener* remove_during_raise = nullptr;
  Listener* add_during_raise = nullptr;
  void OnMode(const std::string& mode) {
    g_calls.push_back(label + ":" + mode);
    if (remove_during_raise) InGameEvent::OnChangeMode.Remove(remove_during_raise, &Listener::OnMode);
    if (add_during_raise) InGameEvent::OnChangeMode.Add(add_during_raise, &Listener::OnMode);
    remove_during_raise = add_during_raise = nullptr;
  }
  void OnOther(const std::string& mode) { g_calls.push_back(label + ".other:" + mode); }
  void OnDisable() override { InGameEvent::OnChangeMode.Remove(this, &Listener::OnMode); }
};

class EventBus : public GameTest {
 protected:
  EventBus() { g_calls.clear(); }
  ~EventBus() override { InGameEvent::OnChangeMode.Clear(); }
  Listener* Make(const std::string& label) {
    auto* l = engine().CreateObject(label)->AddComponent<Listener>();
    l->label = label;
    return l;
  }
};

// The owner of a clickable part that reports its state; stands in for an interactive object.
class PartOwner : public platform::Component, public IListenMessageOwner {
 public:
  bool using_ = false;
  std::vector<TextList> clicks;
  bool IsUsingPart(const std::string&) const override { return using_; }
  void OnListenMessage(const TextList& message) { clicks.push_back(message); }
};

}  // namespace

TEST_F(EventBus, ARaiseWalksTheListAsItWasWhenItBegan) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Listener* c = Make("c");
  for (Listener* l : {a, b, c}) InGameEvent::OnChangeMode.Add(l, &Listener::OnMode);
  a->remove_during_raise = b;  // b still hears this raise
  b->add_during_raise = a;     // a is added again, heard only from the next raise
  c->remove_during_raise = c;  // removing itself mid-raise is fine
  InGameEvent::OnChangeModeMethod("Easy");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Easy", "b:Easy", "c:Easy"}));
  g_calls.clear();
  InGameEvent::OnChangeModeMethod("Hard");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Hard", "a:Hard"}));
}

TEST_F(EventBus, PairsAreMatchedByReceiverAndOperationAndTheLastOneGoes) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  InGameEvent::OnChangeMode.Add(a, &Listener::OnMode);
  InGameEvent::OnChangeMode.Add(b, &Listener::OnMode);
  InGameEvent::OnChangeMode.Add(a, &Listener::OnOther);
  InGameEvent::OnChangeMode.Add(a, &Listener::OnMode);      // twice: called twice
  InGameEvent::OnChangeMode.Remove(b, &Listener::OnOther);  // not in the list: nothing
  InGameEvent::OnChangeModeMethod("1");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a.other:1", "a:1"}));
  g_calls.clear();
  InGameEvent::OnChangeMode.Remove(a, &Listener::OnMode);  // the last (a, OnMode) goes
  InGameEvent::OnChangeModeMethod("2");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "b:2", "a.other:2"}));
}

TEST_F(EventBus, AReceiverDestroyedWithoutRemovingItselfIsSkipped) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  InGameEvent::OnChangeMode.Add(a, &Listener::OnOther);  // OnDisable removes only OnMode
  InGameEvent::OnChangeMode.Add(b, &Listener::OnOther);
  engine().Destroy(a->gameObject());
  RunFrames(1);  // a's memory is released here
  InGameEvent::OnChangeModeMethod("x");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.other:x"}));

  // An event nobody listens to reaches nobody, not even another event's listeners, and gains none.
  const size_t mission_listeners = InGameEvent::OnGameMission.Count();
  InGameEvent::OnGameMissionMethod(PoolName{}, {"claim"});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.other:x"}));
  EXPECT_EQ(InGameEvent::OnGameMission.Count(), mission_listeners);
  // Nor does one whose last live listener has left, with only the destroyed one's pair still listed.
  InGameEvent::OnChangeMode.Remove(b, &Listener::OnOther);
  InGameEvent::OnChangeModeMethod("y");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.other:x"}));
}

TEST_F(EventBus, ListenMessagePassesClicksAndSwitchesOutlinesUnlessTheOwnerUsesThePart) {
  platform::GameObject* item = engine().CreateObject("Cabinet");
  auto* owner = item->AddComponent<PartOwner>();
  platform::GameObject* part = engine().CreateObject("cua10", item->transform());
  auto* outline = part->AddComponent<platform::Outline>();
  auto* listen = part->AddComponent<ListenMessage>();
  EXPECT_FALSE(outline->enabled());  // enabling the part drops its outline
  listen->_OnListenMessage.Add(owner, &PartOwner::OnListenMessage);

  // No renderer: every "Outline" is ignored, clicks still pass.
  listen->SendMessage({"Outline", "Enable"});
  EXPECT_FALSE(outline->enabled());
  listen->SendMessage({"Click", "cua10", "Door", "Claim"});
  listen->SendMessage({});
  ASSERT_EQ(owner->clicks.size(), 1u);
  EXPECT_EQ(owner->clicks[0], (TextList{"Click", "cua10", "Door", "Claim"}));

  listen->_meshRenderer = part->AddComponent<platform::MeshRenderer>();
  listen->SendMessage({"Outline", "Enable"});
  EXPECT_TRUE(outline->enabled());
  listen->SendMessage({"Outline", "Disable"});
  EXPECT_FALSE(outline->enabled());
  EXPECT_EQ(listen->_Core(), owner);
  owner->using_ = true;  // an open door: asking for the outline removes it
  outline->SetEnabled(true);
  listen->SendMessage({"Outline", "Enable"});
  EXPECT_FALSE(outline->enabled());

  // A part that lies elsewhere names its owner's object; it is not taken for the owner above it.
  platform::GameObject* far = engine().CreateObject("Far Handle", part->transform());
  auto* far_listen = far->AddComponent<ListenMessage>();
  platform::GameObject* other = engine().CreateObject("Wardrobe");
  auto* other_owner = other->AddComponent<PartOwner>();
  far_listen->_core = other;
  EXPECT_EQ(far_listen->_Core(), other_owner);
  platform::GameObject* stray = engine().CreateObject("Stray");
  auto* stray_listen = stray->AddComponent<ListenMessage>();
  stray_listen->_core = engine().CreateObject("No Owner Here");
  EXPECT_EQ(stray_listen->_Core(), nullptr);
}
