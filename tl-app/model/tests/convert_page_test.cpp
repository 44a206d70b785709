// The closed texts of the convert page's lists.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/pages/convert_page.hpp"

namespace tl::app {
namespace {

// Starts the application before each test, so every test sees a freshly started app.
class ConvertPage : public AppFixture {
protected:
    void SetUp() override { start(); }
};

// The lookup is case-sensitive. "YAML" matches no key and falls back to the key text, just as
// "nope" does.
TEST_F(ConvertPage, ConverterListText) {
    EXPECT_EQ(converter_list_text(*app, "yaml"), "YAML");
    EXPECT_EQ(converter_list_text(*app, "url-query"), "URL Query");
    EXPECT_EQ(converter_list_text(*app, "json-to-java"), "Java");  // aliases name their row
    EXPECT_EQ(converter_list_text(*app, "YAML"), "YAML");          // unknown: the key itself
    EXPECT_EQ(converter_list_text(*app, "nope"), "nope");
}

// The first option of the yaml converter is its direction choice. Known values map to translated
// texts, and the case-sensitive lookup returns other values unchanged.
TEST_F(ConvertPage, ChoiceListText) {
    const convert::ConverterInfo* yaml = convert::find_converter("yaml");
    ASSERT_TRUE(yaml);
    const convert::OptionSpec& direction = yaml->options[0];
    ASSERT_EQ(direction.key, "direction");
    EXPECT_EQ(choice_list_text(*app, direction, "json-to-text"), app->texts.tr("convert.direction.jsonToText"));
    EXPECT_EQ(choice_list_text(*app, direction, "text-to-json"), app->texts.tr("convert.direction.textToJson"));
    EXPECT_EQ(choice_list_text(*app, direction, "Text-To-Json"), "Text-To-Json");
}

}  // namespace
}  // namespace tl::app
