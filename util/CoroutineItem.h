#pragma once
// Handle of a timed routine run on an owner component. The item keeps the
// routine as a recipe, so the same steps can be started again as a fresh run.
// Items are shared objects: the routine builders hand them out as shared_ptr.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class CoroutineItem {
 public:
  /// Stores owner and routine; starts at once when `start` is set.
  CoroutineItem(eng::Component* owner, eng::RoutineFactory routine, bool start);
  /// Copies owner and routine, not the running routine's handle; does not start.
  CoroutineItem(const CoroutineItem& other);
  CoroutineItem& operator=(const CoroutineItem&) = delete;
  virtual ~CoroutineItem() = default;

  /// Starts a fresh run of the routine on the owner and keeps its handle
  /// (nothing when the owner is gone).
  virtual void Start();
  /// Stops the routine of the last Start(), if there was one.
  void Stop();

  /// The running routine's handle (none before Start()).
  eng::RoutineHandle Coroutine() const { return coroutine; }

 protected:
  eng::Ref<eng::Component> monoBehaviour;
  eng::RoutineHandle coroutine;
  eng::RoutineFactory routine;
};
