#pragma once
// Level1 from the shipped content with a horde of N zombies from the shipped template on a grid over
// the arena, chasing the player, who holds fire with the assault rifle (its reserve never runs out);
// nobody dies, so that N holds for the whole run. From 2,000 zombies up the arena grows with the horde:
// one Level1 arena (floor, cover, crates) per 1,000 zombies, side by side and walled round the outside,
// so that the zombies stand as densely as 1,000 do in Level1. The scene has played two seconds when
// this returns.
namespace benchmark {
class State;
}
namespace engine {
class Runtime;
}

namespace bench {

// The horde has state.range(0) zombies (the "zombies" counter says so). False, and the benchmark
// skipped with the reason, when Level1, its navigation mesh or the zombie template is missing.
bool startHordeLevel(engine::Runtime& rt, benchmark::State& state);

}  // namespace bench
