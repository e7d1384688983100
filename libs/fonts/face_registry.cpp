#include "fonts/face_registry.hpp"

#include <mutex>
#include <shared_mutex>
#include <vector>

namespace quiltavel::fonts {

namespace {

struct FaceRegistry {
  std::shared_mutex mutex;
  std::vector<FaceRef> slots;  // indexed by face id; a filled slot is never emptied
};

// Never destroyed: faces in it must outlive every static that refers to them.
FaceRegistry& registry() {
  static FaceRegistry* instance = new FaceRegistry;
  return *instance;
}

}  // namespace

const FontFace& face_registry_get(const FaceRef& face) {
  FaceRegistry& reg = registry();
  const std::size_t id = face->id();
  {
    std::shared_lock lock(reg.mutex);
    if (id < reg.slots.size() && reg.slots[id]) return *reg.slots[id];
  }
  std::unique_lock lock(reg.mutex);
  if (id >= reg.slots.size()) reg.slots.resize(id + 1);
  if (!reg.slots[id]) reg.slots[id] = face;
  return *reg.slots[id];
}

std::size_t face_registry_len() {
  FaceRegistry& reg = registry();
  std::shared_lock lock(reg.mutex);
  return reg.slots.size();
}

}  // namespace quiltavel::fonts
