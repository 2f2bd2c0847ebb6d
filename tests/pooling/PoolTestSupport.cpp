/*
 * Lets pool tests see the state a copy was in when its reuse hook ran.
 */
#include "tests/pooling/PoolTestSupport.h"

#include "engine/Registry.h"

namespace test {

void PoolProbe::OnObjectReuse() {
  // Recorded first, because the base hook clears destroyActivated.
  reuses.push_back({transform().position(), transform().rotation(), gameObject().activeSelf(),
                    destroyActivated});
  PoolObject::OnObjectReuse();
}

ENG_COMPONENT(PoolProbe, f("destroyActivated", &PoolProbe::destroyActivated);
              f("poolParent", &PoolProbe::poolParent););

}  // namespace test
