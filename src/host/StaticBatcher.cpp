#include "host/StaticBatcher.h"

#include <cmath>
#include <limits>

namespace bl::host {

void StaticBatcher::update(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& singles) {
  ++frame_;
  std::map<BatchKey, std::vector<const DrawItem*>> wanted;
  for (const DrawItem& item : items) {
    auto [it, isNew] = tracks_.try_emplace(PartId{item.token.get(), item.part});
    Track& track = it->second;
    if (isNew) {
      // A renderer is taken to be still until it is seen to move, so a level
      // is batched from its first frame.
      track.token = item.token;
      track.world = item.world;
      track.look = item.look;
    } else if (track.world != item.world || !(track.look == item.look)) {
      track.world = item.world;
      track.look = item.look;
      track.lastChanged = frame_;
      track.everChanged = true;
    }
    track.lastSeen = frame_;
    bool settled = !track.everChanged || frame_ - track.lastChanged >= kSettleFrames;
    if (item.underPhysics || !settled) {
      singles.push_back(&item);
      continue;
    }
    Vec3 origin(item.world[3]);
    wanted[BatchKey{item.look.texture, item.look.offset, item.look.scale, item.look.unlit, item.castsShadow,
                    static_cast<int>(std::floor(origin.x / kCellSize)), static_cast<int>(std::floor(origin.z / kCellSize))}]
        .push_back(&item);
  }
  for (auto it = tracks_.begin(); it != tracks_.end();)
    it = it->second.lastSeen == frame_ ? std::next(it) : tracks_.erase(it);

  for (auto it = batches_.begin(); it != batches_.end();)
    it = wanted.count(it->first) ? std::next(it) : batches_.erase(it);
  for (auto& [key, members] : wanted) {
    Batch& batch = batches_[key];
    bool same = batch.members.size() == members.size();
    for (size_t i = 0; same && i < members.size(); ++i)
      same = batch.members[i] == PartId{members[i]->token.get(), members[i]->part};
    if (same) continue;
    batch.key = key;
    batch.members.clear();
    MeshData merged;
    for (const DrawItem* item : members) {
      merged.append(*item->mesh, item->world, item->look.color);
      batch.members.emplace_back(item->token.get(), item->part);
    }
    batch.mesh.upload(merged);
    batch.boundsMin = Vec3(std::numeric_limits<float>::max());
    batch.boundsMax = Vec3(-std::numeric_limits<float>::max());
    for (const Vertex& v : merged.vertices) {
      batch.boundsMin = glm::min(batch.boundsMin, v.position);
      batch.boundsMax = glm::max(batch.boundsMax, v.position);
    }
    ++rebuilds_;
  }
}

void StaticBatcher::clear() {
  tracks_.clear();
  batches_.clear();
}

}  // namespace bl::host
