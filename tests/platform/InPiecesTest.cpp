// Work split into pieces that run at once: every item is worked once, in pieces that
// follow each other, on no more threads than pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "InPieces.h"

namespace morvane {
namespace {

TEST(InPiecesTest, PiecesHoldTheLeastAskedAndAreNoMoreThanAllowed) {
    struct Row {
        std::size_t count, least, most, pieces;
    };
    // Whole shares of the least size are counted, then capped: 2047 / 256 gives 7, while 5000 /
    // 256 gives 19, cut to 8. The result never falls below one, even for no items or a most of 0,
    // and a least of 0 acts like 1, so 3 items give 3 pieces.
    const Row rows[] = {
        {0, 256, 8, 1},    {255, 256, 8, 1},  {511, 256, 8, 1},  {512, 256, 8, 2},
        {5000, 256, 8, 8}, {5000, 256, 1, 1}, {5000, 256, 0, 1}, {3, 0, 8, 3},
        {2048, 256, 8, 8}, {2047, 256, 8, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.count << " items, " << row.least << " each, at most " << row.most);
        EXPECT_EQ(PiecesFor(row.count, row.least, row.most), row.pieces);
    }
}

TEST(InPiecesTest, EveryItemIsWorkedOnceInConsecutivePieces) {
    for (const std::size_t count : {0, 1, 2, 7, 256, 1000, 1001}) {
        for (const std::size_t pieces : {0, 1, 2, 3, 8, 16}) {
            SCOPED_TRACE(::testing::Message() << count << " items in " << pieces << " pieces");
            // Atomic, so an item wrongly given to two pieces at once would still be counted as 2.
            std::vector<std::atomic<int>> worked(count);
            std::mutex guard;
            std::vector<std::pair<std::size_t, std::size_t>> ranges;
            std::set<std::thread::id> threads;
            WorkInPieces(count, pieces, [&](std::size_t first, std::size_t end) {
                for (std::size_t i = first; i < end; ++i) {
                    ++worked[i];
                }
                // Pieces may finish at the same time, and neither the vector nor the set can take
                // unguarded inserts.
                const std::lock_guard<std::mutex> lock(guard);
                ranges.emplace_back(first, end);
                threads.insert(std::this_thread::get_id());
            });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(worked[i].load(), 1) << "item " << i;
            }
            // Never more pieces than items: 2 items in 16 pieces make 2 calls. With no items or no
            // pieces asked for, one call is still expected, for 0 items with the empty range 0 to
            // 0.
            const std::size_t expected = std::max<std::size_t>(std::min(pieces, count), 1);
            EXPECT_EQ(ranges.size(), expected);
            EXPECT_LE(threads.size(), expected);
            // Pieces report in whatever order they finish, so they are sorted before the walk,
            // where a gap or overlap shows as a first that differs from the previous end.
            std::sort(ranges.begin(), ranges.end());
            std::size_t next = 0;
            for (const auto& [first, end] : ranges) {
                EXPECT_EQ(first, next);
                EXPECT_LE(first, end);
                next = end;
            }
            EXPECT_EQ(next, count);
        }
    }
}

}  // namespace
}  // namespace morvane
