/*
 * Checks whom eng::Event calls, in which order, and what happens when the list of subscribers
 * changes during a raise. The first tests use plain Listener objects that unsubscribe by hand. The
 * table of DestroyCase uses Guest objects, which derive from eng::Object and are deleted without
 * unsubscribing, so the event itself has to drop them. Handlers write to one shared log, and a
 * test compares that log with the expected calls in order.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace {

// Logs as "name:value" into a vector the test owns, so one log shows the order of calls across
// several listeners.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  // Needed by OnAndLeave alone, which unsubscribes from it; a listener subscribed with On can
  // leave it null.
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
  // b subscribes first although a was made first, so only the order of subscription gives b, a,
  // fn.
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
  // later stands after this handler in the list, so removing it here must keep it from running in
  // the raise already under way.
  eng::Connection killer = ev.Add([&](int) { ev.Remove<&Listener::On>(&later); });
  ev.Add<&Listener::On>(&later);
  // The outer handler is tagged with &log, which lets RemoveAll(&log) find it. The inner one is
  // added without a tag, so it outlives that call and logs new:2.
  ev.Add([&](int) { ev.Add([&](int v) { log.push_back("new:" + std::to_string(v)); }); }, &log);
  ev.Raise(1);
  // "later" was removed before its turn; the handler added during the raise waits for the next one.
  EXPECT_EQ(log, (std::vector<std::string>{"self:1"}));
  ev.Remove(killer);
  ev.RemoveAll(&log);
  ev.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"self:1", "new:2"}));
}

// Listeners that are engine objects; a case destroys some of them between or
// during raises, and the event must neither call them afterwards nor miss the
// others.
struct Room;

// Derives from eng::Object so that the event can notice its end; nothing here calls Remove for a
// guest.
struct Guest : eng::Object {
  Room* room = nullptr;
  std::string name;
  std::function<void(Guest&, int)> then;  // what it does after logging a call
  void On(int v);
};

// Owns the event and its guests. Guests are held by pointer, so one whose handler is running keeps
// its address when Invite grows the vector. The event is declared before the guests, so at the end
// of a room the guests are destroyed first.
struct Room {
  eng::Event<int> event;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Guest>> guests;
  Guest& Invite(const std::string& name) {
    guests.push_back(std::make_unique<Guest>());
    Guest& g = *guests.back();
    g.room = this;
    g.name = name;
    event.Add<&Guest::On>(&g);
    return g;
  }
  // Deletes without unsubscribing. The slot stays behind as a null pointer, so the vector does not
  // shift during a raise, and a second Destroy of the same name finds nothing to do.
  void Destroy(const std::string& name) {
    for (auto& g : guests)
      if (g && g->name == name) g.reset();
  }
};

// Defined after Room because it needs Room's full definition. It logs before calling then, so a
// guest that destroys itself still leaves its entry.
void Guest::On(int v) {
  room->log.push_back(name + ":" + std::to_string(v));
  if (then) then(*this, v);  // may destroy this guest: nothing of it is used after
}

struct DestroyCase {
  const char* name;
  std::function<void(Room&)> setUp;    // invites and plans, before the first raise
  std::function<void(Room&)> between;  // after the first raise
  std::vector<std::string> log;        // both raises (1, then 2)
  // Subscriptions left after the second raise: a destroyed listener's entry must be gone from the
  // event, not merely skipped.
  std::size_t countAfter;
};

class EventDestroyedListener : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(EventDestroyedListener, IsDroppedAndTheOthersStillRun) {
  Room room;
  GetParam().setUp(room);
  room.event.Raise(1);
  // Cases that do their destroying inside handlers pass nullptr, and calling an empty
  // std::function would throw.
  if (GetParam().between) GetParam().between(room);
  room.event.Raise(2);
  EXPECT_EQ(room.log, GetParam().log);
  EXPECT_EQ(room.event.Count(), GetParam().countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EventDestroyedListener,
    ::testing::Values(DestroyCase{"BetweenRaises",
                                  [](Room& r) {
                                    r.Invite("a");
                                    r.Invite("b");
                                  },
                                  [](Room& r) { r.Destroy("a"); },
                                  {"a:1", "b:1", "b:2"},
                                  1},
                      DestroyCase{"SubscribedTwiceThenDestroyed",
                                  [](Room& r) {
                                    Guest& a = r.Invite("a");
                                    // a now has two entries and both must go with it: of three
                                    // subscriptions one is left.
                                    r.event.Add<&Guest::On>(&a);
                                    r.Invite("b");
                                  },
                                  [](Room& r) { r.Destroy("a"); },
                                  {"a:1", "a:1", "b:1", "b:2"},
                                  1},
                      DestroyCase{"ByAnEarlierHandlerDuringARaise",
                                  [](Room& r) {
                                    r.Invite("a").then = [&r](Guest&, int) { r.Destroy("b"); };
                                    r.Invite("b");
                                    r.Invite("c");
                                  },
                                  nullptr,
                                  {"a:1", "c:1", "a:2", "c:2"},
                                  2},
                      DestroyCase{"ItselfDuringItsOwnCall",
                                  [](Room& r) {
                                    r.Invite("a").then = [&r](Guest&, int) { r.Destroy("a"); };
                                    r.Invite("b");
                                  },
                                  nullptr,
                                  {"a:1", "b:1", "b:2"},
                                  1},
                      DestroyCase{"InsideARaiseOfTheSameEvent",
                                  [](Room& r) {
                                    // Raise(1) logs a:1 and raises 11 from within. That inner
                                    // raise logs a:11 and b:11, and b destroys c, so neither the
                                    // inner nor the outer raise reaches c; the outer one goes on
                                    // with b:1. The limit v < 10 stops the nesting after one
                                    // level.
                                    r.Invite("a").then = [&r](Guest&, int v) {
                                      if (v < 10) r.event.Raise(v + 10);
                                    };
                                    r.Invite("b").then = [&r](Guest&, int v) {
                                      if (v > 10) r.Destroy("c");
                                    };
                                    r.Invite("c");
                                  },
                                  nullptr,
                                  {"a:1", "a:11", "b:11", "b:1", "a:2", "a:12", "b:12", "b:2"},
                                  2},
                      DestroyCase{"AfterSubscribingAnotherDuringARaise",
                                  [](Room& r) {
                                    // late joins during Raise(1) and misses it, gets the 3 raised
                                    // in between, and is destroyed before Raise(2).
                                    r.Invite("a").then = [&r](Guest& self, int v) {
                                      if (v == 1) r.Invite("late");
                                      (void)self;
                                    };
                                  },
                                  [](Room& r) {
                                    r.event.Raise(3);
                                    r.Destroy("late");
                                  },
                                  {"a:1", "a:3", "late:3", "a:2"},
                                  1}),
    [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

}  // namespace
