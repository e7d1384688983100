#include "engine/cmd/params.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quiltavel::engine::params_test {
namespace {

nlohmann::json nested_arrays(std::size_t depth) {
    nlohmann::json value = 1;
    for (std::size_t i = 1; i < depth; ++i) value = nlohmann::json::array({std::move(value)});
    return value;
}

TEST(CommandParams, DepthIsCountedWithoutRecursionAndLimitedTo127) {
    EXPECT_EQ(json_depth(nlohmann::json(3)), 1u);
    EXPECT_EQ(json_depth(nlohmann::json::object()), 1u);
    EXPECT_EQ(json_depth(nlohmann::json{{"a", {{"b", 1}}}}), 3u);
    EXPECT_TRUE(check_argument_depth(nested_arrays(127)).has_value());
    const auto refused = check_argument_depth(nested_arrays(128));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().display(), "bad parameters: the arguments are nested more than 127 levels deep");
}

TEST(CommandParams, RecordedParamsDropPasswordsAtEveryDepth) {
    const nlohmann::json args = {
        {"password", "top"},
        {"mode", "readOnly"},
        {"inner", {{"password", "deep"}, {"keep", 1}}},
        {"list", {{{"password", "in array"}, {"x", 2}}, "password"}},
    };
    const nlohmann::json recorded = recorded_command_params(args);
    EXPECT_EQ(recorded, (nlohmann::json{{"mode", "readOnly"},
                                        {"inner", {{"keep", 1}}},
                                        {"list", {{{"x", 2}}, "password"}}}));
    EXPECT_EQ(recorded_command_params(nlohmann::json("password")), nlohmann::json("password"));
    EXPECT_EQ(recorded_command_params(nullptr), nlohmann::json(nullptr));
}

TEST(CommandParams, RequiredAndOptionalGetters) {
    const nlohmann::json args = {{"s", "text"}, {"n", 2.5}, {"i", -3}, {"b", true}, {"big", 1e300}};
    EXPECT_EQ(required_str_param(args, "s").value(), "text");
    EXPECT_EQ(required_str_param(args, "n").error().display(), "bad parameters: `n` (string) is required");
    EXPECT_EQ(required_str_param(nlohmann::json::array(), "s").error().display(),
              "bad parameters: `s` (string) is required");
    EXPECT_FLOAT_EQ(required_f32_param(args, "i").value(), -3.0f);
    EXPECT_EQ(required_f32_param(args, "big").error().display(), "bad parameters: `big` (number) is required");
    EXPECT_EQ(required_f32_param(args, "s").error().display(), "bad parameters: `s` (number) is required");
    EXPECT_EQ(opt_str_param(args, "n"), std::nullopt);
    EXPECT_EQ(opt_f32_param(args, "big"), std::nullopt);
    EXPECT_EQ(opt_bool_param(args, "b"), true);
    EXPECT_EQ(opt_bool_param(args, "s"), std::nullopt);
}

TEST(CommandParams, NonFiniteNumbersAreRefusedByName) {
    nlohmann::json args = nlohmann::json::object();
    args["width"] = std::numeric_limits<double>::infinity();
    args["height"] = std::nan("");
    args["huge"] = 1e300;
    args["fine"] = 12.5;
    for (const char* key : {"width", "height", "huge"}) {
        SCOPED_TRACE(key);
        const auto read = finite_number_param(args, key);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().display(), std::string("bad parameters: `") + key + "` must be a finite number");
    }
    EXPECT_EQ(finite_number_param(args, "fine").value(), 12.5);
    EXPECT_EQ(finite_number_param(args, "absent").value(), std::nullopt);
    EXPECT_TRUE(finite_number_param(args, "huge", false).has_value());
}

}  // namespace
}  // namespace quiltavel::engine::params_test
