/*
 * Checks the easing table and its lookups: endpoints, conversion between names and enum values,
 * the fallback for an unknown name, and sample values of chosen curves. Two of the cases walk
 * Easing::All(), so a curve added to the table gets its endpoint and name checks without being
 * listed here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Log.h"

namespace {

using namespace Lumora::Engine;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The count is tied to the value of InOutElastic, so a curve added after it means changing
    // this line too.
    ASSERT_EQ(Easing::All().size(), static_cast<std::size_t>(Ease::InOutElastic) + 1);
    for (const Easing::Entry& entry : Easing::All()) {
        EXPECT_NEAR(entry.function(0), 0, 1e-6) << entry.name;
        EXPECT_NEAR(entry.function(1), 1, 1e-6) << entry.name;
    }
}

TEST(Easing, NamesAreUniqueAndLeadBackToTheirCurve) {
    std::set<std::string_view> seen;
    for (const Easing::Entry& entry : Easing::All()) {
        EXPECT_TRUE(seen.insert(entry.name).second) << entry.name;
        EXPECT_EQ(Easing::FromName(entry.name), entry.ease) << entry.name;
        EXPECT_EQ(Easing::Name(entry.ease), entry.name);
    }
    for (const char* name : {"linear", "spring", "easeOutExpo", "easeInQuad", "easeInBack"}) {
        EXPECT_EQ(Easing::Name(Easing::FromName(name)), name);
    }
}

TEST(Easing, UnknownNameFallsBackToLinearWithAWarning) {
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so the previous sink goes back before the assertions: a
    // failing ASSERT_EQ returns at once and would leave a sink with a dangling reference.
    auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    const Ease ease = Easing::FromName("easeOutWobble");
    Log::SetSink(previous);
    EXPECT_EQ(ease, Ease::Linear);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("easeOutWobble"), std::string::npos);
}

TEST(Easing, CurvesHaveTheirShapeAtTheMiddle) {
    struct Case {
        Ease ease;
        float expected;
    };
    // OutExpo is not plain 1 - 2^(-10t), which gives 0.96875 here and only 0.99902 at t = 1,
    // outside the 1e-6 allowed by the endpoint test.
    const Case cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
        {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},     {Ease::InSine, 0.2928932f},
        {Ease::OutExpo, 0.9692383f}, {Ease::OutBounce, 0.765625f}, {Ease::InBack, -0.0876975f},
        {Ease::Spring, 1.0510158f},  {Ease::InOutQuad, 0.5f},      {Ease::InOutExpo, 0.5f},
        {Ease::InOutBack, 0.5f},     {Ease::InOutElastic, 0.5f},   {Ease::InOutBounce, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.expected, 1e-5) << Easing::Name(c.ease);
}

TEST(Easing, OvershootingCurvesLeaveTheRange) {
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1);
}

}  // namespace
