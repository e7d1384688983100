#include "doc/graphic.hpp"

#include <gtest/gtest.h>

#include "doc/freeform.hpp"
#include "doc/payload_sharing.hpp"

namespace quiltavel::doc::graphic_test {
namespace {

std::shared_ptr<const ChartSpec> sample_chart() {
    auto chart = std::make_shared<ChartSpec>();
    chart->kind = ChartKind::Pie;
    chart->categories = {"a", "b", "c"};
    chart->series = {ChartSeries{"s", {1.0, std::nullopt}}};  // fewer values than categories
    return chart;
}

TEST(GraphicPayload, SharedChartOutlivesTheFirstGraphic) {
    std::weak_ptr<const ChartSpec> watch;
    auto second = std::make_shared<Graphic>();
    {
        auto first = std::make_shared<Graphic>();
        first->chart = sample_chart();
        watch = first->chart;
        second->chart = first->chart;
    }
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(second->chart->categories.size(), 3u);
    EXPECT_FALSE(second->chart->series[0].values[1]);
    second.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(GraphicPayload, EqualityComparesSharedPartsByContent) {
    Graphic a;
    a.kind = GraphicKind::Chart;
    a.items.push_back(GraphicItem::Text{{0, 0, 10, 10}, "Title", 12.0f, Rgb{}, true, GraphicTextAlign::Center, {}});
    a.chart = sample_chart();
    Graphic b = a;
    b.chart = sample_chart();  // another allocation, same content
    EXPECT_EQ(a, b);
    auto changed = std::make_shared<ChartSpec>(*b.chart);
    changed->title = "Sales";
    b.chart = changed;
    EXPECT_NE(a, b);
    b.chart = nullptr;
    EXPECT_NE(a, b);
    a.chart = nullptr;
    EXPECT_EQ(a, b);
    b.items.push_back(GraphicItem::Image{{0, 0, 1, 1}, "media/image1.png"});
    EXPECT_NE(a, b);
}

// Writing a shared payload must never change what the other owners see.
TEST(PayloadSharing, WriteCopiesOnlyWhenShared) {
    std::shared_ptr<const Freeform> mine = std::make_shared<Freeform>();
    const Freeform* original = mine.get();
    make_payload_mut(mine).alpha = 0.5f;  // sole owner: changed in place
    EXPECT_EQ(mine.get(), original);
    EXPECT_EQ(mine->alpha, 0.5f);

    std::shared_ptr<const Freeform> other = mine;
    Freeform& writable = make_payload_mut(mine);
    writable.alpha = 0.25f;
    EXPECT_NE(mine.get(), other.get());
    EXPECT_EQ(other->alpha, 0.5f);
    EXPECT_EQ(mine->alpha, 0.25f);
    EXPECT_EQ(other.use_count(), 1);

    std::shared_ptr<const Embedded> none;
    make_payload_mut(none).xml = "<x/>";
    ASSERT_TRUE(none);
    EXPECT_EQ(none->xml, "<x/>");
}

}  // namespace
}  // namespace quiltavel::doc::graphic_test
