// Data-asset JSON: the members a file holds, in declaration order, and the overwrite rules of reading.
#include "engine/persist/asset_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "persist_fixtures.h"

namespace {

using persisttest::GunAsset;
using ::testing::HasSubstr;

// The object is passed by address next to its type information, so the two must describe the same
// type; read follows the same rule.
std::string json(const GunAsset& a) { return engine::writeAssetJson(GunAsset::typeInfo(), &a); }
engine::Status read(GunAsset& a, std::string_view text) {
  return engine::readAssetJson(GunAsset::typeInfo(), &a, text);
}

// Everything but Reload keeps the fixture type's defaults, which later tests rely on. The float
// comes out as the short 0.12, and the enum as its number, although reading accepts its name too.
TEST(AssetJson, WritesSerialisableFieldsInDeclarationOrder) {
  GunAsset a;
  a.Reload = 0.12f;
  EXPECT_EQ(json(a),
            R"({"name":"Pistol","Damage":3,"Reload":0.12,"Buy":false,"grade":0,"offset":{"x":0.0,"y":1.0,"z":2.0},)"
            R"("prices":[500,1000],"bar":{"fill":0.5,"label":"DMG"}})");
}

TEST(AssetJson, RoundTripsThroughTheFile) {
  GunAsset a;
  a.name = "Ружьё";
  a.Damage = -7;
  a.Reload = 1e-7f;
  a.Buy = true;
  a.grade = persisttest::Grade::Epic;
  a.offset = {1.5f, -2, 3.25f};
  a.prices = {1, 2, 3};
  a.bar.fill = 0.3f;
  GunAsset b;
  ASSERT_TRUE(read(b, json(a)).ok());
  // Comparing the two texts covers every field that is written. Reload is compared directly as
  // well, since a value as small as 1e-7 would show any digits lost in the text.
  EXPECT_EQ(json(b), json(a));
  EXPECT_EQ(b.Reload, a.Reload);
}

TEST(AssetJson, PresentMembersOverwriteMissingLeaveUnknownIgnored) {
  GunAsset a;
  // Differs from the default prices, so the last check can tell a list left alone from one reset
  // to its default.
  a.prices = {9};
  const auto status = read(
      a, R"({"Damage":30,"grade":"Rare","offset":{"y":5},"bar":{"label":"ACC"},"upgradeStar":4,"model":{"id":3}})");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(a.Damage, 30);
  EXPECT_EQ(a.grade, persisttest::Grade::Rare);
  // Only y was in the file: (0, 1, 2) becomes (0, 5, 2). Nested objects merge member by member in
  // the same way, so bar keeps its fill.
  EXPECT_EQ(a.offset, engine::Vec3(0, 5, 2));
  EXPECT_EQ(a.bar.label, "ACC");
  EXPECT_EQ(a.bar.fill, 0.5f);
  EXPECT_EQ(a.name, "Pistol");
  EXPECT_EQ(a.prices, std::vector<int>{9});
}

TEST(AssetJson, IntegralNumbersReadIntoIntsAndAnyNumberIntoFloats) {
  GunAsset a;
  // 40.0 has a fraction part in the text but is a whole number, so an int takes it; 1.5 is refused
  // in the cases further down.
  ASSERT_TRUE(read(a, R"({"Damage":40.0,"Reload":2})").ok());
  EXPECT_EQ(a.Damage, 40);
  EXPECT_EQ(a.Reload, 2.0f);
}

struct BadFile {
  const char* text;
  // A part of the expected error, not the full text.
  const char* message;
};

// Covers wrong types, values out of range and text that does not parse. Messages name the place by
// path, such as prices[1] or bar.fill. 3000000000 is above the int limit of 2147483647, 1e300 is
// beyond the largest float of about 3.4e38, and the byte 0xff cannot occur in UTF-8. A complete
// object followed by more text is refused as a whole.
TEST(AssetJson, ABadFileIsAnErrorAndChangesNothing) {
  const BadFile cases[] = {
      {R"({"Damage":"ten"})", "Damage: expected a whole number, got the string \"ten\""},
      {R"({"Damage":1.5})", "Damage: expected a whole number"},
      {R"({"Damage":3000000000})", "from -2147483648 to 2147483647"},
      {R"({"Buy":1})", "Buy: expected true or false, got the number 1"},
      {R"({"name":null})", "name: expected a string, got null"},
      {R"({"Reload":1e300})", "within the range of a float"},
      {R"({"grade":"Legendary"})", "one of Common, Rare, Epic"},
      {R"({"prices":[1,"2"]})", "prices[1]: expected a whole number"},
      {R"({"offset":[1,2]})", "offset: expected a 3-vector"},
      {R"({"bar":{"fill":"full"}})", "bar.fill: expected a number"},
      {R"([1,2])", "expected a JSON object of GunAsset fields, got a list of 2"},
      {R"({"Damage":50,)", "not valid JSON"},
      {"", "not valid JSON"},
      {"{\"name\":\"\xff\"}", "not valid JSON"},
      {R"({"Damage":50} trailing)", "not valid JSON"},
  };
  for (const auto& c : cases) {
    GunAsset a;
    a.Damage = 50;  // the first member is good in some cases: it must not be taken either
    const std::string before = json(a);
    const auto status = read(a, c.text);
    ASSERT_FALSE(status.ok()) << c.text;
    EXPECT_THAT(status.error(), HasSubstr(c.message)) << c.text;
    EXPECT_EQ(json(a), before) << c.text;
  }
}

// Good members stand on both sides of the bad "Buy", so neither those read before the error nor
// those after it may be applied.
TEST(AssetJson, AMixOfGoodAndBadMembersTakesNone) {
  GunAsset a;
  ASSERT_FALSE(read(a, R"({"Damage":99,"name":"AK","Buy":"yes","prices":[7]})").ok());
  EXPECT_EQ(a.Damage, 3);
  EXPECT_EQ(a.name, "Pistol");
  EXPECT_EQ(a.prices, (std::vector<int>{500, 1000}));
}

}  // namespace
