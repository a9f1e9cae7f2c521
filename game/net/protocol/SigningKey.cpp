/*
 * Turns the server's header value into key text and, in the other direction, builds such a header
 * value from its pieces. Both directions check the order table first, map the selector to one of
 * its rows and concatenate pieces in that row's order. No state is kept between calls. An unusable
 * header gives an empty result, while a bad order table, selector or piece passed in by the caller
 * throws.
 */
#include "game/net/protocol/SigningKey.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "game/framework/utils/Tools.h"

namespace {

// Empty pieces are kept, so "a__b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> SplitPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('_', start);
        pieces.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

std::optional<std::size_t> OrderIndex(std::string_view selector) {
    if (selector.size() == 1 && selector[0] >= 'a' && selector[0] <= 'c') {
        return static_cast<std::size_t>(selector[0] - 'a');
    }
    return std::nullopt;
}

// Every index must lie within pieces. Callers ensure this by checking the orders and having at
// least seven pieces.
std::string Join(const std::vector<std::string>& pieces, const std::array<int, 6>& order) {
    std::string key;
    for (const int index : order) {
        key += pieces[static_cast<std::size_t>(index)];
    }
    return key;
}

void RequireValid(const SigningKey::PieceOrders& orders) {
    if (!SigningKey::ValidOrders(orders)) {
        throw std::invalid_argument("signing key piece orders must each name the six key pieces");
    }
}

}  // namespace

bool SigningKey::ValidOrders(const PieceOrders& orders) {
    constexpr std::array<int, 6> keyPieces{0, 1, 3, 4, 5, 6};
    return std::all_of(orders.begin(), orders.end(), [&](const std::array<int, 6>& order) {
        // Order does not matter here, only that each index occurs once: {6,5,4,3,1,0} passes,
        // {0,0,3,4,5,6} and a row containing 2 fail.
        return std::is_permutation(order.begin(), order.end(), keyPieces.begin());
    });
}

std::optional<std::string> SigningKey::GetHttpSt(std::string_view header,
                                                 const PieceOrders& orders) {
    RequireValid(orders);
    const auto pieces = SplitPieces(Tools::DecodeBase64(std::string(header)));
    // This has to come before the selector is read and before Join, which index up to piece 6.
    // Pieces beyond the seventh are ignored.
    if (pieces.size() < pieceCount) {
        return std::nullopt;
    }
    const auto order = OrderIndex(pieces[selectorPiece]);
    if (!order) {
        return std::nullopt;
    }
    return Join(pieces, orders[*order]);
}

std::string SigningKey::StoredKey(std::string_view keyText) {
    return Tools::EncodeBase64(std::string(keyText));
}

std::string SigningKey::MakeHttpSt(const std::array<std::string, pieceCount>& pieces, char selector,
                                   const PieceOrders& orders, std::string* keyText) {
    RequireValid(orders);
    const auto order = OrderIndex(std::string_view(&selector, 1));
    if (!order) {
        throw std::invalid_argument("signing key selector must be a, b or c");
    }
    std::string joined;
    for (std::size_t i = 0; i < pieceCount; ++i) {
        // The caller's own piece 2 is neither checked nor used, since no valid order names it.
        const std::string& piece = i == selectorPiece ? std::string(1, selector) : pieces[i];
        if (piece.find('_') != std::string::npos) {
            throw std::invalid_argument("signing key pieces must not contain '_'");
        }
        if (i > 0) {
            joined += '_';
        }
        joined += piece;
    }
    // Filled only after the checks above, so a rejected selector or piece leaves the caller's
    // string untouched.
    if (keyText != nullptr) {
        *keyText = Join({pieces.begin(), pieces.end()}, orders[*order]);
    }
    return Tools::EncodeBase64(joined);
}
