/*
 * Numbers objects from one shared counter and clears their life block on destruction.
 */
#include "engine/Object.h"

namespace eng {

namespace {
int g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<Life>(Life{this})) {}

Object::~Object() {
  life_->object = nullptr;
}

void Object::ResetIds() {
  g_nextId = 1;
}

}  // namespace eng
