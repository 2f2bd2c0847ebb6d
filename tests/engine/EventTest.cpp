#include "engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  eng::Event<int>* event = nullptr;
  void On(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnAndLeave(int v) {
    On(v);
    event->Remove<&Listener::OnAndLeave>(this);
  }
};

TEST(Event, RaisesInSubscriptionOrderAndNothingWithoutSubscribers) {
  eng::Event<int> ev;
  ev.Raise(1);  // no subscriber: nothing happens
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  ev.Add<&Listener::On>(&b);
  ev.Add<&Listener::On>(&a);
  ev.Add([&](int v) { log.push_back("fn:" + std::to_string(v)); });
  ev.Raise(7);
  EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7", "fn:7"}));
}

TEST(Event, RemovesByIdentityOfObjectAndMethod) {
  eng::Event<int> ev;
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  ev.Add<&Listener::On>(&a);
  ev.Add<&Listener::On>(&a);  // twice: runs twice
  ev.Add<&Listener::On>(&b);
  ev.Remove<&Listener::OnAndLeave>(&a);  // a different method of a: not subscribed
  ev.Remove<&Listener::On>(&a);          // removes one of a's two
  ev.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST(Event, HandlerRemovingItselfOrAnotherDuringRaiseIsSafe) {
  eng::Event<int> ev;
  std::vector<std::string> log;
  Listener self{&log, "self", &ev}, later{&log, "later"};
  ev.Add<&Listener::OnAndLeave>(&self);
  eng::Connection killer = ev.Add([&](int) { ev.Remove<&Listener::On>(&later); });
  ev.Add<&Listener::On>(&later);
  ev.Add([&](int) { ev.Add([&](int v) { log.push_back("new:" + std::to_string(v)); }); }, &log);
  ev.Raise(1);
  // "later" was removed before its turn; the handler added during the raise waits for the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"self:1"}));
  ev.Remove(killer);
  ev.RemoveAll(&log);
  ev.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"self:1", "new:2"}));
}

}  // namespace
