/*
 * Turns an unfinished game into JSON text and back. Encode works out an upper bound for the text's
 * length, then writes it in one pass through TextWriter, which trusts that bound. Decode lets the
 * JSON library parse the text and checks each value against the sizes the caller gives before it
 * goes into the result. The two share no table of keys, so a key or layout changed in one must be
 * changed in the other.
 */
#include "game/control/SavedGame.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

using nlohmann::json;

namespace {
// Writes into a buffer sized for the worst case up front, so each piece of text is a copy into
// place rather than a call that checks the capacity. The buffer is the thread's own and kept:
// the worst case of a save is over a kilobyte, which the allocator serves slowly after every
// move, while the text itself is a few hundred bytes.
class TextWriter {
public:
    // The capacity must cover the whole text, as no Put checks for room. Writing starts at the
    // front of the shared buffer, over the previous text, so only one writer may be in use on a
    // thread at a time.
    explicit TextWriter(size_t capacity) : _text(Buffer(capacity)), _end(_text.data()) {}

    template <size_t N> void Put(const char (&literal)[N]) {
        // N counts the literal's closing zero, which is left out: "null" is an array of 5 and 4
        // characters are copied.
        std::memcpy(_end, literal, N - 1);
        _end += N - 1;
    }
    void Put(char c) { *_end++ = c; }
    // The longest int fits the range given, so the conversion cannot run out of room; ptr is the
    // place just after the last digit.
    void Int(int value) { _end = std::to_chars(_end, _end + MAX_INT_CHARS, value).ptr; }
    // Copies out only what was written, and the buffer stays behind at its full size for the next
    // save.
    std::string Finish() && { return std::string(_text.data(), _end); }

    // "-2147483648"
    static constexpr size_t MAX_INT_CHARS = 11;

private:
    static std::string& Buffer(size_t capacity) {
        thread_local std::string buffer;
        // Only grows, so the buffer is often longer than the text in it; the end of the text is
        // known from _end alone.
        if (buffer.size() < capacity)
            buffer.resize(capacity);
        return buffer;
    }

    // Declared before _end, whose initializer reads it.
    std::string& _text;
    char* _end;
};
} // namespace

// Written by hand in the layout the JSON library prints (keys sorted, no spaces): a save is
// written after every move, and building a document to print it cost more than the move.
std::string SavedGame::Encode() const {
    constexpr size_t INT = TextWriter::MAX_INT_CHARS;
    // Fixed keys and brackets, then per row, cell, slot and tray cell their text at its longest.
    const size_t rows = static_cast<size_t>(std::max(size, 0));
    // The 64 is used up exactly: 42 characters of top-level keys and brackets plus 11 each for
    // score and version, so a new top-level key must raise it. A row adds two brackets and a
    // comma. For an 8 by 8 board this gives 64 + 24 + 64 * 12 = 856.
    size_t capacity = 64 + rows * 3 + rows * rows * (INT + 1);
    for (const auto& shape : tray)
        capacity += 32 + INT + (shape ? shape->cells.size() * (2 * INT + 4) : 0);
    TextWriter text(capacity);
    text.Put("{\"board\":[");
    // Needs size * size entries in cells; a size of 0 writes an empty board.
    for (int y = 0; y < size; ++y) {
        if (y)
            text.Put(',');
        text.Put('[');
        for (int x = 0; x < size; ++x) {
            if (x)
                text.Put(',');
            text.Int(cells[static_cast<size_t>(y * size + x)]);
        }
        text.Put(']');
    }
    text.Put("],\"score\":");
    text.Int(score);
    text.Put(",\"tray\":[");
    for (size_t slot = 0; slot < tray.size(); ++slot) {
        if (slot)
            text.Put(',');
        if (!tray[slot]) {
            text.Put("null");
            continue;
        }
        text.Put("{\"cells\":[");
        for (size_t k = 0; k < tray[slot]->cells.size(); ++k) {
            if (k)
                text.Put(',');
            text.Put('[');
            text.Int(tray[slot]->cells[k].x);
            text.Put(',');
            text.Int(tray[slot]->cells[k].y);
            text.Put(']');
        }
        text.Put("],\"color\":");
        text.Int(tray[slot]->color);
        text.Put('}');
    }
    text.Put("],\"version\":");
    text.Int(FORMAT_VERSION);
    text.Put('}');
    return std::move(text).Finish();
}

namespace {
bool IsInt(const json& value) {
    return value.is_number_integer();
}

// The type test comes first because get throws on a value that is not a number. Comparing as long
// long refuses 4294967297 instead of narrowing it to 1.
bool ColorIn(const json& value, int colorCount) {
    return IsInt(value) && value.get<long long>() >= 0 && value.get<long long>() < colorCount;
}
} // namespace

// Stops at the first failed check, so the caller gets a complete game or none. A returned game has
// boardSize * boardSize cells and slotCount tray entries.
std::optional<SavedGame> SavedGame::Decode(const std::string& text, int boardSize, int slotCount,
                                           int colorCount, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value. The object test matters
    // too, since value() throws on anything else.
    const json saved = json::parse(text, nullptr, false);
    if (saved.is_discarded() || !saved.is_object()) {
        error = "not JSON";
        return std::nullopt;
    }
    // A missing key becomes null, which fails the type test, so absent and mistyped values take
    // the same way out. Score, board and tray are read likewise.
    const json version = saved.value("version", json());
    if (!IsInt(version) || version.get<long long>() < 1) {
        error = "no format version";
        return std::nullopt;
    }
    if (version.get<long long>() > FORMAT_VERSION) {
        error = "format version " + std::to_string(version.get<long long>()) +
                " is newer than this build reads (" + std::to_string(FORMAT_VERSION) + ")";
        return std::nullopt;
    }
    SavedGame game;
    game.size = boardSize;
    const json score = saved.value("score", json());
    if (!IsInt(score) || score.get<long long>() < 0 ||
        score.get<long long>() > std::numeric_limits<int>::max()) {
        error = "no score";
        return std::nullopt;
    }
    game.score = score.get<int>();
    const json board = saved.value("board", json());
    if (!board.is_array() || static_cast<int>(board.size()) != boardSize) {
        error = "the board is not " + std::to_string(boardSize) + " rows";
        return std::nullopt;
    }
    for (const json& row : board) {
        // Checking each row's length keeps the flat list aligned: on an 8 wide board, x = 5 in row
        // 2 must land at index 21.
        if (!row.is_array() || static_cast<int>(row.size()) != boardSize) {
            error = "a board row is not " + std::to_string(boardSize) + " cells";
            return std::nullopt;
        }
        for (const json& cell : row) {
            if (!(IsInt(cell) && cell.get<long long>() == -1) && !ColorIn(cell, colorCount)) {
                error = "a board cell is neither empty nor a colour";
                return std::nullopt;
            }
            game.cells.push_back(cell.get<int>());
        }
    }
    const json tray = saved.value("tray", json());
    if (!tray.is_array() || static_cast<int>(tray.size()) != slotCount) {
        error = "the tray is not " + std::to_string(slotCount) + " slots";
        return std::nullopt;
    }
    for (const json& slot : tray) {
        if (slot.is_null()) {
            game.tray.emplace_back();
            continue;
        }
        // A slot that is neither null nor an object gets a null colour and is refused by the check
        // below.
        const json color = slot.is_object() ? slot.value("color", json()) : json();
        const json cells = slot.is_object() ? slot.value("cells", json()) : json();
        if (!ColorIn(color, colorCount) || !cells.is_array() || cells.empty() ||
            static_cast<int>(cells.size()) > boardSize * boardSize) {
            error = "a tray shape has no colour or no cells";
            return std::nullopt;
        }
        TrayShape shape{color.get<int>(), {}};
        for (const json& cell : cells) {
            // The length is tested before the two elements are read. Coordinates are relative to
            // the shape's origin and may be negative: a board size of 8 admits -7 to 7.
            if (!cell.is_array() || cell.size() != 2 || !IsInt(cell[0]) || !IsInt(cell[1]) ||
                std::llabs(cell[0].get<long long>()) >= boardSize ||
                std::llabs(cell[1].get<long long>()) >= boardSize) {
                error = "a tray shape's cell is out of the board's reach";
                return std::nullopt;
            }
            shape.cells.push_back(Coord{cell[0].get<int>(), cell[1].get<int>()});
        }
        game.tray.emplace_back(std::move(shape));
    }
    return game;
}
