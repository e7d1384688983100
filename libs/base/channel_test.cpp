#include "base/channel.hpp"

#include <thread>

#include <gtest/gtest.h>

namespace quiltavel::base::channel_test {
namespace {

TEST(Channel, DeliversInOrderAcrossThreadsAndEndsWhenClosed) {
  auto channel = make_channel<int>();
  std::thread producer([channel] {
    for (int i = 0; i < 100; ++i) channel->send(i);
    channel->close();
  });
  std::vector<int> got;
  while (auto v = channel->receive()) got.push_back(*v);
  producer.join();
  ASSERT_EQ(got.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
  EXPECT_FALSE(channel->send(1));
  EXPECT_FALSE(channel->try_receive());
}

TEST(Channel, ReceiveForTimesOut) {
  Channel<int> channel;
  EXPECT_FALSE(channel.receive_for(std::chrono::milliseconds(5)));
  channel.send(7);
  EXPECT_EQ(channel.receive_for(std::chrono::milliseconds(5)), 7);
}

}  // namespace
}  // namespace quiltavel::base::channel_test
