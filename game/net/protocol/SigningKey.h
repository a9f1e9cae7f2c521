#pragma once
// The signing key handed out by the server in the "st" header of the login and binding answers:
// Base64 of seven "_"-separated pieces whose piece 2 selects one of three orders in which the
// other six are concatenated into the key text. The three orders are deployment settings shared
// with the server. The client stores and signs with the Base64 of that key text.

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct SigningKey {
    static constexpr std::size_t pieceCount = 7;
    static constexpr std::size_t selectorPiece = 2;
    // Piece orders for the selectors "a", "b" and "c": each names the pieces 0, 1, 3, 4, 5 and 6
    // once.
    using PieceOrders = std::array<std::array<int, 6>, 3>;

    // True when every order is a permutation of the key pieces (all but the selector).
    static bool ValidOrders(const PieceOrders& orders);

    // The key text of an "st" header value, or nothing when the selector is not "a", "b" or "c"
    // or the value has fewer than seven pieces (the stored key then stays as it was). A value that
    // is not Base64 is split as it is. Throws std::invalid_argument for orders that are not valid.
    static std::optional<std::string> GetHttpSt(std::string_view header, const PieceOrders& orders);

    // The form the client keeps and signs with.
    static std::string StoredKey(std::string_view keyText);

    // Server side: the header value for six key pieces (indices 0, 1, 3, 4, 5, 6 of `pieces`;
    // piece 2 is replaced by the selector) and the selector 'a', 'b' or 'c'. Pieces must not
    // contain "_". Returns the key text through keyText.
    static std::string MakeHttpSt(const std::array<std::string, pieceCount>& pieces, char selector,
                                  const PieceOrders& orders, std::string* keyText);
};
