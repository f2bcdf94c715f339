/*
 * Binds the names that test content files use to members of the fixture types, and registers those
 * types with the engine. The loader can then turn a JSON field or event method name into a member.
 * Registration has to come before a file naming these types is loaded, so the ContentDir
 * constructor calls it.
 */
#include "content_fixtures.h"

#include "engine/core/builder.h"

namespace contenttest {

GW_DEFINE_TYPE(Stock) {
  t.base<engine::DataAsset>();
  t.field("rockets", &Stock::rockets);
  t.field("label", &Stock::label);
}

GW_DEFINE_TYPE(Clip) {
  t.field("length", &Clip::length);
  t.field("stock", &Clip::stock);
  t.field("next", &Clip::next);
}

// The order shows in error messages: the loader test expects the fields listed from "count, speed"
// and the methods as "Hit, Score".
GW_DEFINE_TYPE(Probe) {
  t.field("count", &Probe::count);
  t.field("speed", &Probe::speed);
  t.field("label", &Probe::label);
  t.field("offset", &Probe::offset);
  t.field("mask", &Probe::mask);
  t.field("target", &Probe::target);
  t.field("pivot", &Probe::pivot);
  t.field("peer", &Probe::peer);
  t.field("spawn", &Probe::spawn);
  t.field("stock", &Probe::stock);
  t.field("clip", &Probe::clip);
  t.field("list", &Probe::list);
  t.field("onHit", &Probe::onHit);
  t.field("onScore", &Probe::onScore);
  t.method("Hit", &Probe::Hit);
  t.method("Score", &Probe::Score);
}

GW_DEFINE_TYPE(Marker) { t.field("id", &Marker::id); }

void registerTestTypes() {
  engine::registerType<Stock>();
  engine::registerType<Clip>();
  engine::registerType<Probe>();
  engine::registerType<Marker>();
}

}  // namespace contenttest
