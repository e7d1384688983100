#include "docx/write/relationship_set.hpp"

namespace quiltavel::docx {

std::string RelationshipSet::add(std::string_view type, std::string_view target, bool external) {
  auto key = std::make_tuple(std::string(type), std::string(target), external);
  if (auto it = index_.find(key); it != index_.end()) return it->second;
  std::string id = "rId" + std::to_string(list_.size() + 1);
  list_.push_back(Relationship{id, std::string(type), std::string(target), external});
  index_.emplace(std::move(key), id);
  return id;
}

void RelationshipSet::add_with_id(std::string_view id, std::string_view type, std::string_view target,
                                  bool external) {
  if (find_relationship(list_, id)) return;
  list_.push_back(Relationship{std::string(id), std::string(type), std::string(target), external});
}

}  // namespace quiltavel::docx
