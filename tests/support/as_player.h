#pragma once
// Runs a piece of a test with an ordinary player's rights. Tests often run as root, which writes to
// read-only files and folders; a store that cannot be written is only seen without those rights.
#include <functional>
#include <string>

namespace gwtest {

// Runs `body` in a child process that has dropped root's rights (to the user "nobody") if it had
// them, and returns what `body` returned; a child that dies returns "child failed".
std::string asPlayer(const std::function<std::string()>& body);

}  // namespace gwtest
