#include "app/JsonPath.h"

#include <gtest/gtest.h>

using namespace Globals;

namespace {
const QString kReply = QStringLiteral(R"({
  "Response": {"User": {"NickName": "anna", " Odd": 1}},
  "error": {"message": "bad token", "code": 401},
  "albums": [{"clientemail": "x@y"}],
  "byName": {"0": {"clientemail": "z@y"}},
  "count": 42, "neg": -7, "ok": true, "no": false, "nothing": null,
  "comments": [], "": "empty-named"
})");
}

TEST(JsonPathTest, ValuesAlongPaths)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"NickName", "Response,User", "anna"}, {"NickName", "Response,user", ""},
        {"error", "", ""}, {"message", "error", "bad token"}, {"code", "error", "401"},
        {"clientemail", "albums,0", ""}, {"clientemail", "byName,0", "z@y"},
        {"count", "", "42"}, {"neg", "", "-7"}, {"ok", "", "True"}, {"no", "", "False"},
        {"nothing", "", ""}, {"NickName", "Response,User,", ""}, {"Odd", "Response, User", ""},
        {"", "", ""}, {"missing", "", ""}};
    for (const auto& [key, path, value] : cases)
        EXPECT_EQ(jsonGetValue(kReply, key, path), QString::fromUtf8(value)) << key << " @ " << path;
}

TEST(JsonPathTest, ArraysOnlyForArrayMembers)
{
    const auto empty = jsonGetArray(kReply, "comments", "");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(jsonGetArray(kReply, "albums", "")->size(), 1);
    EXPECT_FALSE(jsonGetArray(kReply, "error", "").has_value());
    EXPECT_FALSE(jsonGetArray(kReply, "nothing", "").has_value());
}

TEST(JsonPathTest, TextThatIsNotJsonGivesNothing)
{
    const QString html = "<html><body>502 Bad Gateway</body></html>";
    EXPECT_EQ(jsonGetValue(html, "error", ""), "");
    EXPECT_FALSE(jsonGetArray(html, "comments", "albums").has_value());
    EXPECT_EQ(jsonGetValue("", "a", ""), "");
}
