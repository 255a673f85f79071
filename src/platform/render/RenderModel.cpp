// Which camera the player sees: of all cameras switched on, the deepest,
// and of equal depths the one switched on last.
#include "platform/render/RenderModel.h"

#include <algorithm>

#include "platform/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace bl {

// Keeps plain pointers to the cameras, lights, renderers and environments in use, in the order
// they were added. mainLight() and environment() take the last entry of their list, while
// shownCamera() compares depths and enabling orders.
BL_REGISTER_SYSTEM(RenderModel, SystemOrder::Render);

namespace {

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  // std::remove keeps the order of the rest, which mainLight() and environment() depend on;
  // swapping in the last element would break them.
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

Camera* RenderModel::shownCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    // Depths 0, 1, 1 with orders 5, 2, 3 give the third camera.
    if (!best || c->depth > best->depth || (c->depth == best->depth && c->enabledOrder() > best->enabledOrder()))
      best = c;
  }
  return best;
}

void RenderModel::added(Camera& c) { cameras_.push_back(&c); }
void RenderModel::removed(Camera& c) { eraseValue(cameras_, &c); }
void RenderModel::added(Light& l) { lights_.push_back(&l); }
void RenderModel::removed(Light& l) { eraseValue(lights_, &l); }
void RenderModel::added(Renderer& r) { renderers_.push_back(&r); }
void RenderModel::removed(Renderer& r) { eraseValue(renderers_, &r); }
void RenderModel::added(Environment& e) { environments_.push_back(&e); }
void RenderModel::removed(Environment& e) { eraseValue(environments_, &e); }

}  // namespace bl
