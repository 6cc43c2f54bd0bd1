/*
 * Cuts a range of item indexes into near-equal runs, gives all but the first to helper threads and
 * joins those before returning.
 */
#include "InPieces.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace morvane {

std::size_t PiecesFor(std::size_t count, std::size_t leastPerPiece, std::size_t mostPieces) {
    const std::size_t filled = leastPerPiece == 0 ? count : count / leastPerPiece;
    // Too few items still give one piece.
    return std::max<std::size_t>(std::min(filled, mostPieces), 1);
}

void WorkInPieces(std::size_t count, std::size_t pieces,
                  const std::function<void(std::size_t first, std::size_t end)>& work) {
    pieces = std::max<std::size_t>(std::min(pieces, count), 1);
    std::vector<std::thread> helpers;
    helpers.reserve(pieces - 1);
    std::size_t leftFrom = count;
    for (std::size_t piece = 1; piece < pieces; ++piece) {
        // Neighbours share a bound, so nothing is skipped or done twice: 10 items in 3 pieces
        // split at 3 and 6.
        const std::size_t first = count * piece / pieces;
        try {
            helpers.emplace_back(work, first, count * (piece + 1) / pieces);
        } catch (const std::system_error&) {
            // Everything from here on becomes one call below.
            leftFrom = first;
            break;
        }
    }
    work(0, count / pieces);
    if (leftFrom < count) {
        work(leftFrom, count);
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace morvane
