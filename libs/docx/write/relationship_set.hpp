#pragma once

// The relationships of one part being written, in the order of addition.

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "docx/package/relationships.hpp"

namespace quiltavel::docx {

class RelationshipSet {
 public:
  // The Id of an equal relationship already added, else a new "rId<n>".
  std::string add(std::string_view type, std::string_view target, bool external);
  // Appends with the given Id unless the set already holds that Id.
  void add_with_id(std::string_view id, std::string_view type, std::string_view target, bool external);

  const std::vector<Relationship>& relationships() const { return list_; }
  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }

 private:
  std::vector<Relationship> list_;
  std::map<std::tuple<std::string, std::string, bool>, std::string, std::less<>> index_;
};

}  // namespace quiltavel::docx
