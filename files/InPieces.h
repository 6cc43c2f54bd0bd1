// Work over many items that waits on the system more than on the processor, split into
// pieces that run at once, each on a thread of its own.
#pragma once

#include <cstddef>
#include <functional>

namespace morvane {

// How many pieces count items are split into: at least leastPerPiece items in each, and
// no more pieces than mostPieces (at least one).
std::size_t PiecesFor(std::size_t count, std::size_t leastPerPiece, std::size_t mostPieces);

// Calls work(first, end) for pieces consecutive pieces that together cover [0, count),
// the first on the calling thread and each other on a thread of its own, and returns once
// every piece is done. A piece whose thread cannot be started is worked on the calling
// thread. work is called from several threads at once.
void WorkInPieces(std::size_t count, std::size_t pieces,
                  const std::function<void(std::size_t first, std::size_t end)>& work);

}  // namespace morvane
