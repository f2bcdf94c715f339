/*
 * Zeroes the shared score on creation and rewrites the text on its own object from that score each
 * frame.
 */
#include "game/core/score_manager.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/math/text.h"
#include "engine/ui/text.h"

GW_DEFINE_TYPE(ScoreManager) { t.field("text", &ScoreManager::text); }

void ScoreManager::created() {
  text = getComponent<engine::Text>();
  score = 0;
}

void ScoreManager::frame() {
  if (text) text->text = "Score:aaa " + engine::text::integer(score);
}
