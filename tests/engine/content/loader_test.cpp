// Scene, template and asset files: what they build, and what a broken file says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixtures.h"
#include "engine/content/project.h"
#include "engine/core/scene.h"
#include "engine/fx/fx_types.h"

namespace {

using contenttest::Probe;
using engine::SceneObject;
using ::testing::HasSubstr;

// Tests write their files first and load afterwards. Each load opens a new ContentLibrary in place
// of the fixture's previous one, so a file rewritten between two loads is read afresh.
class Loader : public contenttest::ContentDir {
 protected:
  std::unique_ptr<engine::Scene> load(const std::string& name, std::vector<std::string>& errors) {
    return open().loadScene(name, errors);
  }
  std::unique_ptr<engine::Scene> loadClean(const std::string& name) {
    std::vector<std::string> errors;
    auto scene = load(name, errors);
    // Each loader error becomes a test failure with its own text. ADD_FAILURE does not stop the
    // test, so callers still assert that the scene exists before using it.
    for (const auto& e : errors) ADD_FAILURE() << e;
    return scene;
  }
};

TEST_F(Loader, BuildsObjectsInOrderWithTheirLooksAndComponents) {
  project();
  // The file mixes the accepted spellings: a layer by name and by number, a vector as a list and
  // as an object. A scale of {"x": 2} leaves out y and z, which stay 1, hence (2, 1, 1) below.
  write("scenes/Start.json", R"({"objects": [
    {"name": "Player", "tag": "Player", "layer": "Player",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": {"x": 2}},
     "components": [{"type": "Probe", "fields": {"count": 3, "speed": 0.5, "label": "p", "offset": [0, 1, 0],
                                                 "mask": ["Player", "Enemy"]}},
                    {"type": "Marker", "enabled": false}],
     "children": [{"name": "Camera"}, {"name": "Hidden", "active": false, "layer": 9}, {"name": "Camera"}]},
    {"name": "Floor"}
  ]})");
  auto scene = loadClean("Start");
  ASSERT_TRUE(scene);
  // Only top-level objects are roots; the three children hang below Player.
  ASSERT_EQ(scene->roots().size(), 2u);
  SceneObject& player = *scene->roots()[0];
  EXPECT_EQ(player.name(), "Player");
  EXPECT_EQ(player.tag(), "Player");
  EXPECT_EQ(player.layer(), 8);
  EXPECT_EQ(player.transform().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(player.transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(player.transform().localScale(), engine::Vec3(2, 1, 1));
  // Two children share the name "Camera". Both are kept, and "Hidden" stays between them at index
  // 1, so neither duplicate names nor an inactive child disturb the file's order.
  ASSERT_EQ(player.childCount(), 3u);
  EXPECT_EQ(player.child(1)->name(), "Hidden");
  EXPECT_FALSE(player.child(1)->activeSelf());
  EXPECT_EQ(player.child(1)->layer(), 9);
  auto* probe = player.getComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->speed, 0.5f);
  EXPECT_EQ(probe->offset, engine::Vec3(0, 1, 0));
  // A list of layer names becomes one bit per layer number: Player is 8 and Enemy is 9, so the
  // bits are 256 + 512 = 768.
  EXPECT_EQ(probe->mask.bits, (1u << 8) | (1u << 9));
  EXPECT_FALSE(player.getComponent<contenttest::Marker>()->enabled());
  EXPECT_EQ(scene->roots()[1]->name(), "Floor");
}

TEST_F(Loader, ResolvesReferencesToObjectsComponentsAndAssets) {
  project();
  write("assets/Heli.json", R"({"type": "Stock", "fields": {"rockets": 5, "label": "heli"}})");
  write("animation/Fly.json", R"({"type": "Clip", "fields": {"length": 2.5, "stock": "Heli"}})");
  // A names B, which comes later in the file, and B names A back, so references can only be
  // resolved once all the objects exist. A path is made of names or of child indexes: "#1/#0" is
  // the second root's first child, the same object as "B/Child". A null entry keeps its place in
  // the list as an empty reference.
  write("scenes/Start.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "fields": {
       "label": "a", "target": "B/Child", "pivot": "B", "peer": "B", "stock": "Heli", "clip": "Fly",
       "list": ["B", null, "#1/#0"],
       "onHit": [{"target": "B", "component": "Probe", "method": "Hit"},
                 {"target": "B/Child", "method": "SetActive", "arg": false},
                 {"target": "B", "component": "Marker", "method": "SetEnabled", "arg": false}],
       "onScore": [{"target": "B", "component": "Probe", "method": "Score", "pass": true},
                   {"target": "A", "component": "Probe", "method": "Score", "arg": 7}]}}]},
    {"name": "B", "components": [{"type": "Marker"}, {"type": "Probe", "fields": {"label": "b", "peer": {"object": "A", "type": "Probe"}}}],
     "children": [{"name": "Child"}]}
  ]})");
  auto scene = loadClean("Start");
  ASSERT_TRUE(scene);
  SceneObject& a = *scene->roots()[0];
  SceneObject& b = *scene->roots()[1];
  auto& pa = *a.getComponent<Probe>();
  auto& pb = *b.getComponent<Probe>();
  EXPECT_EQ(pa.target.get(), b.child(0));
  // The same text "B" gives a different result for each field type: a Transform reference takes
  // B's transform, and a Probe reference takes B's Probe although its Marker is listed first.
  EXPECT_EQ(pa.pivot.get(), &b.transform());
  EXPECT_EQ(pa.peer.get(), &pb);
  EXPECT_EQ(pb.peer.get(), &pa);
  ASSERT_EQ(pa.list.size(), 3u);
  EXPECT_EQ(pa.list[0].get(), &b);
  EXPECT_EQ(pa.list[1].get(), nullptr);
  EXPECT_EQ(pa.list[2].get(), b.child(0));
  // Data assets are the run's shared instances; other assets come from the library.
  ASSERT_TRUE(pa.stock);
  EXPECT_EQ(pa.stock, engine::DataAssets::find("Heli"));
  EXPECT_EQ(pa.stock->rockets, 5);
  ASSERT_TRUE(pa.clip);
  EXPECT_EQ(pa.clip->length, 2.5f);
  // The clip and the probe name "Heli" separately and must share one instance; otherwise a change
  // made through one would not be seen through the other.
  EXPECT_EQ(pa.clip->stock, pa.stock);

  pa.onHit.invoke();
  // "pass": true hands on the invoked value, so b scores 40. A listener with a fixed "arg" ignores
  // that value, so a scores 7.
  pa.onScore.invoke(40);
  // The comparison is exact, so it also shows that loadScene alone runs no activated() hook: the
  // trace holds nothing but the three listener calls.
  EXPECT_EQ(contenttest::trace, (std::vector<std::string>{"b.Hit", "b.Score 40", "a.Score 7"}));
  EXPECT_FALSE(b.child(0)->activeSelf());
  EXPECT_FALSE(b.getComponent<contenttest::Marker>()->enabled()) << "any component can be switched off";
}

TEST_F(Loader, TemplatesNestAndCopiesTakeOverrides) {
  project();
  write("templates/Gun.json", R"({"name": "Gun", "components": [{"type": "Marker", "fields": {"id": 1}}],
                                  "children": [{"name": "Muzzle"}]})");
  // Paths in a template start below its own root, so the target is "Body/Gun/Muzzle" without
  // "Zombie". The nested copy of Gun overrides the Marker's id from 1 to 2.
  write("templates/Zombie.json", R"({"components": [{"type": "Probe", "fields": {"label": "z", "count": 100,
                                                                                 "target": "Body/Gun/Muzzle"}}],
    "children": [{"name": "Body", "children": [{"template": "Gun", "overrides": [{"component": "Marker", "fields": {"id": 2}}]}]}]})");
  // Z1 and Z2 change the same template in different ways, so that an override leaking from one
  // copy into the other would show. Unlike the paths inside the template, references in an
  // override are looked up in the scene: Z1's peer is the root "Z2", and the added Scope's peer is
  // "Z1".
  write("scenes/Start.json", R"({"objects": [
    {"template": "Zombie", "name": "Z1", "transform": {"position": [5, 0, 0]},
     "overrides": [{"component": "Probe", "fields": {"count": 50, "peer": "Z2"}},
                   {"path": "Body/Gun", "component": "Marker", "fields": {"id": 3}},
                   {"path": "Body", "active": false}]},
    {"template": "Zombie", "name": "Z2", "children": [{"name": "Extra"}],
     "overrides": [{"path": "Body/Gun", "components": [{"type": "Marker", "fields": {"id": 4}}],
                    "children": [{"name": "Scope", "components": [{"type": "Probe", "fields": {"peer": "Z1"}}]}]}]},
    {"name": "Spawner", "components": [{"type": "Probe", "fields": {"spawn": "Zombie"}}]}
  ]})");
  auto scene = loadClean("Start");
  ASSERT_TRUE(scene);
  SceneObject& z1 = *scene->roots()[0];
  SceneObject& z2 = *scene->roots()[1];
  auto& p1 = *z1.getComponent<Probe>();
  auto& p2 = *z2.getComponent<Probe>();
  EXPECT_EQ(z1.name(), "Z1");
  EXPECT_EQ(z1.transform().localPosition(), engine::Vec3(5, 0, 0));
  EXPECT_EQ(p1.count, 50);
  // Z2 does not override the count and keeps the template's 100, although Z1, built from the same
  // template, has 50.
  EXPECT_EQ(p2.count, 100);
  EXPECT_EQ(p1.peer.get(), &p2);
  EXPECT_FALSE(z1.child(0)->activeSelf());
  EXPECT_TRUE(z2.child(0)->activeSelf());
  // References inside the template point inside each copy.
  EXPECT_EQ(p1.target.get(), z1.child(0)->child(0)->child(0));
  EXPECT_EQ(p2.target.get(), z2.child(0)->child(0)->child(0));
  // The outermost override wins. Gun says 1, Zombie's nested copy says 2 and the scene's Z1 says
  // 3; Z2 leaves that Marker alone and stops at 2.
  EXPECT_EQ(z1.child(0)->child(0)->getComponent<contenttest::Marker>()->id, 3);
  EXPECT_EQ(z2.child(0)->child(0)->getComponent<contenttest::Marker>()->id, 2);
  ASSERT_EQ(z2.childCount(), 2u);
  EXPECT_EQ(z2.child(1)->name(), "Extra");
  // An override adds components and children inside the copy, after the ones it has.
  SceneObject& gun2 = *z2.child(0)->child(0);
  ASSERT_EQ(gun2.getComponents<contenttest::Marker>().size(), 2u);
  EXPECT_EQ(gun2.getComponents<contenttest::Marker>()[1]->id, 4);
  ASSERT_EQ(gun2.childCount(), 2u);
  EXPECT_EQ(gun2.child(1)->name(), "Scope");
  EXPECT_EQ(gun2.child(1)->getComponent<Probe>()->peer.get(), &p1);
  // Z1's gun still has only its Muzzle, so the Scope was added to Z2's copy and not to the shared
  // template.
  EXPECT_EQ(z1.child(0)->child(0)->childCount(), 1u);
  auto* spawn = scene->roots()[2]->getComponent<Probe>()->spawn;
  ASSERT_TRUE(spawn);
  EXPECT_EQ(spawn->assetName(), "Zombie");
  // The template's own object tree is wired up as well: its Probe targets a Muzzle under the same
  // root, not one inside a copy in the scene.
  EXPECT_EQ(&spawn->root().getComponent<Probe>()->target->root(), &spawn->root());
}

// One broken scene. `what` labels a failing case, and `message` has to occur somewhere in the
// first error reported, so it may leave out the file name or a long list at the end.
struct Broken {
  const char* what;
  const char* objects;  // the scene's list of objects
  const char* message;
};

TEST_F(Loader, ErrorsNameTheFileTheObjectAndTheField) {
  project(R"(["Broken"])");
  // Content without errors for the cases to refer to: "Fly" is an asset of the wrong type for a
  // Stock field, "Heli" is an asset where a template is wanted, and "Gun" is a template with one
  // child for override paths to hit or miss.
  write("assets/Heli.json", R"({"type": "Stock"})");
  write("animation/Fly.json", R"({"type": "Clip"})");
  write("templates/Gun.json", R"({"children": [{"name": "Muzzle"}]})");
  std::string deep = R"({"name": "d"})";
  // Each pass wraps the previous text in one more parent. One object and 70 wrappers make 71
  // levels, past the limit of 64.
  for (int i = 0; i < 70; ++i) deep = R"({"name": "d", "children": [)" + deep + "]}";
  deep = "[" + deep + "]";
  // The table stores plain pointers, and one of them is deep.c_str(), so `deep` must be finished
  // before this point and left unchanged until the loop ends.
  const Broken cases[] = {
      {"unknown component", R"([{"name": "P", "components": [{"type": "Nope"}]}])",
       "scenes/Broken.json: P: unknown component type \"Nope\""},
      {"unknown field", R"([{"name": "P", "components": [{"type": "Probe", "fields": {"cuont": 1}}]}])",
       "scenes/Broken.json: P: Probe.cuont: Probe has no field \"cuont\" (its fields: count, speed"},
      {"wrong field type",
       R"([{"name": "P", "children": [{"name": "C", "components": [{"type": "Probe", "fields": {"count": "three"}}]}]}])",
       "scenes/Broken.json: P/C: Probe.count: expected a whole number, got the string \"three\""},
      {"unknown object key", R"([{"name": "P", "colour": "red"}])", "P: unknown key \"colour\" (an object has:"},
      {"unknown component key", R"([{"name": "P", "components": [{"type": "Probe", "enable": true}]}])",
       "P: Probe: unknown key \"enable\""},
      {"unknown tag", R"([{"name": "P", "tag": "Boss"}])", "P: tag: project.json has no tag \"Boss\""},
      {"unknown layer", R"([{"name": "P", "layer": "Water2"}])", "P: layer: expected a layer name of project.json"},
      {"missing object", R"([{"name": "P", "components": [{"type": "Probe", "fields": {"target": "Nobody/Here"}}]}])",
       "P: Probe.target: no object at \"Nobody/Here\""},
      {"missing component",
       R"([{"name": "P", "components": [{"type": "Probe", "fields": {"peer": "Q"}}]}, {"name": "Q", "components": [{"type": "Marker"}]}])",
       "P: Probe.peer: \"Q\" has no Probe component (it has Marker)"},
      {"bad list element", R"([{"name": "P", "components": [{"type": "Probe", "fields": {"list": ["P", "X"]}}]}])",
       "P: Probe.list[1]: no object at \"X\""},
      {"missing asset", R"([{"name": "P", "components": [{"type": "Probe", "fields": {"stock": "Tank"}}]}])",
       "P: Probe.stock: no asset is named \"Tank\""},
      {"asset of another type", R"([{"name": "P", "components": [{"type": "Probe", "fields": {"stock": "Fly"}}]}])",
       "P: Probe.stock: expected a Stock, but \"Fly\" is a"},
      {"missing template", R"([{"template": "Tank", "name": "T"}])", "T: no template is named \"Tank\""},
      {"template field wants a template",
       R"([{"name": "P", "components": [{"type": "Probe", "fields": {"spawn": "Heli"}}]}])",
       "P: Probe.spawn: no template is named \"Heli\""},
      {"override path", R"([{"template": "Gun", "overrides": [{"path": "Barrel", "active": false}]}])",
       "Gun: overrides: the template has no object at \"Barrel\""},
      {"override component",
       R"([{"template": "Gun", "overrides": [{"path": "Muzzle", "component": "Probe", "fields": {}}]}])",
       "Gun/Muzzle: overrides: no Probe component to override (it has none)"},
      {"overrides without template", R"([{"name": "P", "overrides": []}])", "P: overrides: only a copy of a template"},
      {"event method",
       R"([{"name": "P", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "P", "component": "Probe", "method": "Miss"}]}}]}])",
       "P: Probe.onHit[0].method: Probe has no method \"Miss\" (its methods: Hit, Score)"},
      {"event argument",
       R"([{"name": "P", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "P", "component": "Probe", "method": "Score", "arg": "x"}]}}]}])",
       "P: Probe.onHit[0].arg: expected a whole number, got the string \"x\""},
      {"switching a component without saying on or off",
       R"([{"name": "P", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "P", "component": "Probe", "method": "SetEnabled"}]}}]}])",
       "\"SetEnabled\" takes an argument"},
      {"event object method",
       R"([{"name": "P", "components": [{"type": "Probe", "fields": {"onHit": [{"target": "P", "method": "Hit"}]}}]}])",
       "objects have only the method SetActive"},
      {"vector", R"([{"name": "P", "transform": {"position": [1, 2]}}])", "P: transform.position: expected a 3-vector"},
      {"objects nest too deep", deep.c_str(), "objects nest more than 64 levels deep"},
      {"not an object", R"([3])", "objects: expected an object, got the number 3"},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file. This works because load() opens a new library and so
    // keeps nothing from the case before.
    write("scenes/Broken.json", std::string(R"({"objects": )") + c.objects + "}");
    std::vector<std::string> errors;
    auto scene = load("Broken", errors);
    EXPECT_FALSE(scene) << c.what;
    // Without this assertion errors[0] would read from an empty vector. A failure here ends the
    // whole test, so the cases after it do not run.
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_THAT(errors[0], HasSubstr(c.message)) << c.what;
  }
}

// Checks that one pass over the content goes on after an error, whether in the project file, a
// scene, a template or an asset.
TEST_F(Loader, BrokenFilesOfEveryKindAreReportedAllAtOnce) {
  write("project.json", R"({"scenes": ["Start", "Gone"], "tags": ["Player", "Player"], "layers": {"40": "Far"},
                            "colour": 1, "settings": {"privacyPolicyUrl": 3}})");
  // Both objects lean on something broken. The template and the asset each report their own fault,
  // and the scene adds an error for each use, so two faults make four messages.
  write(
      "scenes/Start.json",
      R"({"objects": [{"template": "Bad"}, {"name": "P", "components": [{"type": "Probe", "fields": {"stock": "Wrong"}}]}]})");
  // This scene is not in the project's list and its JSON stops halfway. It is still reported, so
  // the check goes by the files in the folder and not only by the list.
  write("scenes/Other.json", "{\"objects\": [");
  write("templates/Bad.json", R"({"components": [{"type": "Probe", "fields": {"speed": true}}]})");
  write("assets/Wrong.json", R"({"type": "Stock", "fields": {"rockets": "many"}})");
  // Nothing refers to this asset; its unknown type has to be found all the same.
  write("assets/Unknown.json", R"({"type": "Lamp"})");
  const auto errors = engine::checkContent(dir);
  const char* expected[] = {
      "project.json: tags: \"Player\" is listed twice",
      "project.json: layers: \"40\" is not a layer number from 0 to 31",
      "project.json: unknown key \"colour\"",
      "project.json: settings.privacyPolicyUrl: expected a string, got the number 3",
      "project.json: the scene list names \"Gone\" but scenes/Gone.json does not exist",
      "scenes/Other.json: not valid JSON: ",
      "templates/Bad.json: Bad: Probe.speed: expected a number, got true",
      "scenes/Start.json: Bad: the template \"Bad\" has errors",
      "assets/Wrong.json: Stock.rockets: expected a whole number, got the string \"many\"",
      "scenes/Start.json: P: Probe.stock: \"Wrong\" has errors",
      "assets/Unknown.json: unknown asset type \"Lamp\"",
  };
  // The messages may come in any order. The count after the loop then rules out an extra error
  // that the table does not name.
  for (const char* e : expected) EXPECT_THAT(errors, testing::Contains(HasSubstr(e))) << e;
  EXPECT_EQ(errors.size(), std::size(expected));
}

TEST_F(Loader, GoodContentChecksClean) {
  // Only "Start" is listed, because the default list also names "Next", and a listed scene without
  // a file is an error.
  project(R"(["Start"])");
  write("templates/Gun.json", R"({"components": [{"type": "Marker"}]})");
  write("assets/Heli.json", R"({"type": "Stock", "fields": {"rockets": 5}})");
  write(
      "scenes/Start.json",
      R"({"objects": [{"template": "Gun"}, {"name": "P", "components": [{"type": "Probe", "fields": {"stock": "Heli"}}]}]})");
  EXPECT_THAT(engine::checkContent(dir), testing::IsEmpty());
}

TEST_F(Loader, AssetFilesMayReferToEachOtherInACycle) {
  project(R"(["Start"])");
  write("assets/Heli.json", R"({"type": "Stock", "fields": {"rockets": 5}})");
  // A's next is B and B's next is A. Loading can only end if an asset that is still being read can
  // already be found by name.
  write("animation/A.json", R"({"type": "Clip", "fields": {"stock": "Heli", "next": "B"}})");
  write("animation/B.json", R"({"type": "Clip", "fields": {"next": "A"}})");
  auto& lib = open();
  std::vector<std::string> errors;
  auto* a = dynamic_cast<contenttest::Clip*>(lib.findAsset("A", errors));
  // The condition keeps the failure message from reading errors[0] when the lookup failed without
  // reporting anything.
  ASSERT_TRUE(a) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(a->stock, engine::DataAssets::find("Heli"));
  ASSERT_TRUE(a->next);
  // Following the cycle has to lead back to the same object; a loader that made a new Clip for
  // each reference would fail here.
  EXPECT_EQ(a->next->next, a);
  // A later lookup by name returns the instance that was created while A was loading.
  EXPECT_EQ(lib.findAsset("B", errors), a->next);
  EXPECT_THAT(errors, testing::IsEmpty());
}

TEST_F(Loader, TemplatesThatContainThemselvesAreRefused) {
  project(R"(["Start"])");
  write("templates/Loop.json", R"({"children": [{"template": "Loop"}]})");
  const auto errors = engine::checkContent(dir);
  // Contains is used because the listed scene "Start" has no file here, which is an error of its
  // own.
  EXPECT_THAT(errors, testing::Contains(HasSubstr("templates/Loop.json: the template contains a copy of itself")));
}

TEST_F(Loader, ProjectSettingsAreRead) {
  write("project.json", R"({"scenes": ["Start"], "tags": ["Enemy"], "layers": {"8": "Player", "12": "Projectile"},
    "ignoreCollisions": [["Projectile", "Player"], ["UI", "*"]], "gravity": [0, -20, 0], "queriesHitTriggers": true,
    "input": {"stickPressPoint": 0.3}, "navigation": {"agentRadius": 0.4, "queryExtents": [1, 2, 1]},
    "settings": {"privacyPolicyUrl": "https://example.org/privacy"}})");
  // p refers to data inside the library that open() stores in the fixture, so the test must not
  // call open() again while it uses p.
  const auto& p = open().project();
  EXPECT_THAT(library->projectErrors(), testing::IsEmpty());
  EXPECT_EQ(p.scenes, std::vector<std::string>{"Start"});
  EXPECT_TRUE(p.hasTag("Enemy"));
  // "Untagged" and, below, the layer "Default" are not in the file, so a project has them without
  // listing them.
  EXPECT_TRUE(p.hasTag("Untagged"));
  EXPECT_EQ(p.layer("Projectile"), 12);
  EXPECT_EQ(p.layer("Default"), 0);
  // The file gives the pair once, as Projectile and Player, and it must hold both ways round.
  // Layer 12 still collides with itself, since only the named pair is switched off.
  EXPECT_FALSE(p.physics.layersCollide(12, 8));
  EXPECT_FALSE(p.physics.layersCollide(8, 12));
  EXPECT_TRUE(p.physics.layersCollide(12, 12));
  // "*" pairs a layer with all layers, so the row of "UI", number 5, ends up with no bits set. The
  // file uses that name without defining it.
  EXPECT_EQ(p.physics.collisionMatrix[5], 0u);
  EXPECT_EQ(p.physics.gravity, engine::Vec3(0, -20, 0));
  EXPECT_TRUE(p.physics.queriesHitTriggers);
  EXPECT_EQ(p.input.stickPressPoint, 0.3f);
  EXPECT_FALSE(p.input.axes.empty());  // the standard axes stay unless the file lists its own
  EXPECT_EQ(p.navigation.agentRadius, 0.4f);
  EXPECT_EQ(p.navigation.queryExtents, engine::Vec3(1, 2, 1));
  // Opening the run's content hands the settings to the engine modules.
  engine::openContent(dir);
  // These read the engine's own settings and not p, so they show that openContent passed the
  // values on.
  EXPECT_EQ(engine::physicsSettings().layerNames[12], "Projectile");
  EXPECT_EQ(engine::layerFromName("Projectile"), 12);
  EXPECT_EQ(engine::inputSettings().stickPressPoint, 0.3f);
  EXPECT_EQ(engine::navSettings().agentRadius, 0.4f);
  EXPECT_EQ(engine::projectSetting("privacyPolicyUrl"), "https://example.org/privacy");
  EXPECT_EQ(engine::projectSetting("adApplicationId"), "");
}

}  // namespace

namespace {

TEST_F(Loader, TexturesThatMaterialsNameOrTheFolderHoldsMustDecode) {
  // The "Material" files below cannot be read until this type is registered; the fixture registers
  // only its own types.
  engine::registerFxTypes();
  project(R"(["Start"])");
  // An empty scene satisfies the project's list, so that the exact comparison below sees nothing
  // but texture errors.
  write("scenes/Start.json", R"({"objects": []})");
  write("assets/materials/Floor.json", R"({"type": "Material", "fields": {"texture": "floor", "textureScale": 2}})");
  write("assets/materials/Plain.json", R"({"type": "Material", "fields": {"color": [1, 0, 0, 1]}})");
  write("textures/notes.png", "not a picture");
  const auto errors = engine::checkContent(dir);
  // Floor names a texture that has no file, and notes.png is found although no material names it.
  // Plain names no texture and adds no error.
  EXPECT_THAT(errors, testing::ElementsAre("textures/floor.png: the texture file does not exist or cannot be read",
                                           "textures/notes.png: not a PNG file"));
}

}  // namespace

namespace {

TEST_F(Loader, EveryModelFileMustLoadFromInsideTheContentFolder) {
  engine::registerFxTypes();
  project(R"(["Start"])");
  write("scenes/Start.json", R"({"objects": []})");
  write("models/Crate.json", R"({"type": "Model", "fields": {"file": "models/crate.glb"}})");
  // The source path is relative, so the test has to run from the directory that holds `content`.
  // The write above must come first, because it creates the models folder and copy_file does not.
  std::filesystem::copy_file("content/models/crate.glb", dir / "models/crate.glb");
  write("models/Gone.json", R"({"type": "Model", "fields": {"file": "models/gone.glb"}})");
  write("models/Torn.json", R"({"type": "Model", "fields": {"file": "models/torn.glb"}})");
  // Begins with the letters of a binary glTF file, so a check of those alone would accept it; the
  // rest is no model.
  write("models/torn.glb", "glTF\x02 and then nothing a model file holds");
  write("models/Outside.json", R"({"type": "Model", "fields": {"file": "../crate.glb"}})");
  const auto errors = engine::checkContent(dir);
  using testing::StartsWith;
  // ElementsAre fixes both number and order: the errors come by file name, not in the order
  // written, and Crate adds none. StartsWith leaves the end of two messages open.
  EXPECT_THAT(errors, testing::ElementsAre(
                          StartsWith(R"(models/Gone.json: file "models/gone.glb": cannot read the file)"),
                          R"(models/Outside.json: file "../crate.glb": must be a path inside the content folder)",
                          StartsWith(R"(models/Torn.json: file "models/torn.glb": not a valid glTF 2.0 file)")));
}

}  // namespace
