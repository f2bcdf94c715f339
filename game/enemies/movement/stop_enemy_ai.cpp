/*
 * Sends the AiAgent on its own object to a fixed position once, then to a Transform for as long as
 * a flag is set.
 */
#include "game/enemies/movement/stop_enemy_ai.h"

#include "engine/core/builder.h"
#include "engine/packages/ai_agent.h"

GW_DEFINE_TYPE(StopEnemyAI) {
  t.field("updateDestination", &StopEnemyAI::updateDestination);
  t.field("EventsManager", &StopEnemyAI::EventsManager);
  t.field("firstDestination", &StopEnemyAI::firstDestination);
  t.field("secondDestination", &StopEnemyAI::secondDestination);
  t.method("NewDestination", &StopEnemyAI::NewDestination);
}

void StopEnemyAI::firstFrame() {
  EventsManager = getComponent<engine::AiAgent>();
  if (EventsManager) EventsManager->setDestination(firstDestination);
}

void StopEnemyAI::frame() {
  if (updateDestination) NewDestination();
}

// Can also be called by itself, without the flag; it does nothing until there is an agent, which
// firstFrame() looks up.
void StopEnemyAI::NewDestination() {
  if (EventsManager) EventsManager->setDestination(secondDestination.get());
}
