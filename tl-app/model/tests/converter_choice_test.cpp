// Choosing a tab's converter: what happens to the options it holds.
#include <gtest/gtest.h>

#include "app_fakes.hpp"
#include "tl/app/state/converter_choice.hpp"

namespace tl::app {
namespace {

// Choosing the converter the tab already has keeps its options, such as indent 8. Switching to xml
// replaces all options with xml's defaults. fill_default_options only adds missing defaults and
// never overwrites a value the tab already holds. An unknown key has no defaults.
TEST_F(AppFixture, ConverterChoiceKeepsOrResetsOptions) {
    start();
    tab().convert_options["indent"] = 8.0;
    set_converter(tab(), "yaml");
    EXPECT_EQ(std::get<double>(tab().convert_options["indent"]), 8.0);
    set_converter(tab(), "xml");
    EXPECT_EQ(tab().convert_options, default_convert_options("xml"));
    tab().convert_options.clear();
    tab().convert_options["rootName"] = std::string("mine");
    fill_default_options(tab());
    EXPECT_EQ(std::get<std::string>(tab().convert_options["rootName"]), "mine");
    EXPECT_EQ(tab().convert_options.size(), default_convert_options("xml").size());
    EXPECT_TRUE(default_convert_options("nope").empty());
}

}  // namespace
}  // namespace tl::app
