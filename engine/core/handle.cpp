#include "engine/core/handle.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

struct HandleTable {
  std::vector<uint32_t> generations{0};  // slot 0 is never handed out
  std::vector<uint32_t> freeSlots;
};

// Never destroyed: objects held by other statics (templates of the run's content) may die after it.
HandleTable& table() {
  static HandleTable& t = *new HandleTable;
  return t;
}

}  // namespace

Tracked::Tracked() {
  HandleTable& t = table();
  if (!t.freeSlots.empty()) {
    slot_ = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(1);
    generations_ = t.generations.data();
    slotCount_ = t.generations.size();
  }
  generation_ = t.generations[slot_];
}

Tracked::~Tracked() {
  HandleTable& t = table();
  ++t.generations[slot_];
  t.freeSlots.push_back(slot_);
}

void nullRefFailure(const std::type_info& target) {
  int status = 0;
  // Never freed: the process ends here.
  char* readable = abi::__cxa_demangle(target.name(), nullptr, nullptr, &status);
  std::fprintf(stderr, "fatal: dereferenced a null or destroyed Ref<%s>\n", status == 0 ? readable : target.name());
  std::abort();
}

}  // namespace engine
