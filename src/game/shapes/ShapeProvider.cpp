/*
 * Reads weighted cell lists from JSON, checks them against a board and a tray, and draws from them
 * at random. Load keeps one table per name and runs Validate when the limits differ from those
 * last passed. The first draw expands the authored entries through Init unless the asset already
 * stored an expanded list. Because the kept table is shared, that expansion and its total serve
 * every later holder of it.
 */
#include "game/shapes/ShapeProvider.h"

#include "engine/Random.h"
#include "engine/assets/AssetException.h"
#include "engine/assets/AssetField.h"
#include "engine/assets/Assets.h"
#include "game/common/VectorExtensions.h"
#include "game/shapes/Shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr float PI = 3.14159265358979323846f;

// A kept table together with the limits it is known to fit.
struct LoadedTable {
    std::shared_ptr<ShapeProvider> table;
    // The limits the table last passed: a scene loading again with the same board and tray
    // need not walk every turn of every entry again.
    std::optional<ShapeTableLimits> validFor;
};

// Built on the first call and shared by all loads. Callers hold their own shared_ptr, so a table
// in use outlives ClearLoaded.
std::map<std::string, LoadedTable>& LoadedTables() {
    static std::map<std::string, LoadedTable> tables;
    return tables;
}

// Turns a JSON list into entries, throwing at the first bad one, so a caller gets the whole list
// or nothing. An empty list is accepted here; FromJson rejects it for 'shapes' only.
std::vector<ShapeAndProbability> ReadEntries(const nlohmann::json& list, const char* field,
                                             const std::string& file) {
    if (!list.is_array())
        throw AssetException(file + ": field '" + field + "': expected a list of shapes");
    std::vector<ShapeAndProbability> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        // Names the entry in every message below, for example "file: field 'shapes' entry 2
        // (name)", with the name added only when it is a string.
        std::string where = file + ": field '" + field + "' entry " + std::to_string(i);
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
            where += " (" + entry["name"].get<std::string>() + ")";
        ShapeAndProbability record;
        record.probability = AssetField::Get<float>(entry, "probability", where);
        if (record.probability < 0)
            throw AssetException(where + ": the probability must not be negative");
        const auto cells = AssetField::Get<nlohmann::json>(entry, "cells", where);
        if (!cells.is_array() || cells.empty())
            throw AssetException(where + ": field 'cells': expected a non-empty list of [x, y]");
        for (const auto& cell : cells) {
            if (!cell.is_array() || cell.size() != 2)
                throw AssetException(where + ": field 'cells': expected [x, y] integer pairs");
            record.shape.push_back(
                {AssetField::Value<int32_t>(cell[0], where + ": field 'cells'"),
                 AssetField::Value<int32_t>(cell[1], where + ": field 'cells'")});
        }
        // The board snaps and tests for game over with the first cell as the anchor on a
        // board cell, so an entry must start at its own origin.
        if (record.shape.front() != Coord{0, 0})
            throw AssetException(where + ": the first cell must be [0, 0], the anchor");
        entries.push_back(std::move(record));
    }
    return entries;
}

} // namespace

std::shared_ptr<ShapeProvider> ShapeProvider::Load(const std::string& name,
                                                   const ShapeTableLimits& limits) {
    auto& tables = LoadedTables();
    auto it = tables.find(name);
    if (it == tables.end()) {
        auto authored = Assets::LoadFresh<ShapeProvider>(name);
        // The map keeps its own copy, so Init expands that copy and not the object the asset
        // loader returned.
        it =
            tables.emplace(name, LoadedTable{std::make_shared<ShapeProvider>(*authored), {}}).first;
    }
    LoadedTable& loaded = it->second;
    // An empty validFor differs from any limits, so a new table is always checked. It is updated
    // only after Validate returns: when that throws, the next Load with the same limits checks
    // again.
    if (loaded.validFor != limits) {
        loaded.table->Validate(limits, Assets::FilePath(name));
        loaded.validFor = limits;
    }
    return loaded.table;
}

void ShapeProvider::ClearLoaded() {
    LoadedTables().clear();
}

ShapeProvider ShapeProvider::FromJson(const nlohmann::json& json, const std::string& file) {
    ShapeProvider provider(
        ReadEntries(AssetField::Get<nlohmann::json>(json, "shapes", file), "shapes", file));
    if (provider._initialShapeAndProbabilities.empty())
        throw AssetException(file + ": field 'shapes': the table needs at least one shape");
    // Init adds four copies of every weight in single precision; past float's range every
    // draw would land on the last entry.
    float total = 0;
    // Weights 1 and 2 give 12 here, the total Init reaches over the eight expanded entries.
    for (const auto& entry : provider._initialShapeAndProbabilities)
        total += 4 * entry.probability;
    if (!std::isfinite(total))
        throw AssetException(file + ": field 'shapes': the weights add up beyond a float's range");
    // A stored, non-empty expanded list makes Initialized() true, so Init leaves it alone and
    // draws use the stored total as it stands. With an empty list, Init still expands the authored
    // entries and replaces the total.
    if (json.contains("shapeAndProbabilities")) {
        provider._shapeAndProbabilities =
            ReadEntries(json["shapeAndProbabilities"], "shapeAndProbabilities", file);
        provider._totalProbability = AssetField::Get<float>(json, "totalProbability", file);
    }
    return provider;
}

void ShapeProvider::Validate(const ShapeTableLimits& limits, const std::string& file) const {
    if (_initialShapeAndProbabilities.empty() && _shapeAndProbabilities.empty())
        throw AssetException(file + ": the shape table is empty");
    const int boardRows = limits.boardRows;
    // Runs the same two tests, board span and then tray width, on either list; `turns` affects
    // only the tray test. Each entry needs at least one cell, because the minimum and maximum are
    // dereferenced; ReadEntries ensures that for loaded tables.
    auto check = [&](const std::vector<ShapeAndProbability>& entries, const char* field,
                     Turns turns) {
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& cells = entries[i].shape;
            const std::string where =
                file + ": field '" + field + "' entry " + std::to_string(i) + ": ";
            auto [minX, maxX] = std::minmax_element(cells.begin(), cells.end(),
                                                    [](Coord a, Coord b) { return a.x < b.x; });
            auto [minY, maxY] = std::minmax_element(cells.begin(), cells.end(),
                                                    [](Coord a, Coord b) { return a.y < b.y; });
            // Turns swap the two spans, so both must fit the board's side. Cells may lie
            // anywhere in int's range, so the spans are taken in 64 bits.
            const int64_t spanX = int64_t{maxX->x} - minX->x + 1;
            const int64_t spanY = int64_t{maxY->y} - minY->y + 1;
            if (spanX > boardRows || spanY > boardRows)
                throw AssetException(where + "a " + std::to_string(spanX) + " x " +
                                     std::to_string(spanY) + " shape cannot fit an empty " +
                                     std::to_string(boardRows) + " x " + std::to_string(boardRows) +
                                     " board");
            // The tray's row runs along x; an authored entry is also drawn turned, with its
            // height across the row.
            const Vec2 box =
                Shape::PickUpBoxOf(cells, limits.tileSize, limits.spacing).size * limits.shapeScale;
            // At scale 0.5 a 3.5 x 6 box shows as 1.75 x 3. With a pitch of 2.83 an authored entry
            // fails, since a quarter turn lays the 3 along the row, while a stored entry passes
            // with 1.75.
            const float across = turns == Turns::Drawn ? std::max(box.x, box.y) : box.x;
            if (across > limits.slotPitch)
                throw AssetException(where + "its pick-up area in the tray is " +
                                     std::to_string(across) +
                                     " wide, more than the distance between slot centres (" +
                                     std::to_string(limits.slotPitch) +
                                     "): a press on it could pick up its neighbour");
        }
    };
    check(_initialShapeAndProbabilities, "shapes", Turns::Drawn);
    check(_shapeAndProbabilities, "shapeAndProbabilities", Turns::AsGiven);
}

// Expands once: the filled list is itself the mark that this has run, so a repeated call cannot
// add the turns again.
void ShapeProvider::Init() {
    if (Initialized())
        return;
    // Turns that look alike are kept as separate entries. A square thus counts four times, like
    // any other shape, and the authored proportions hold: weights 1 and 3 become 4 and 12 out of
    // 16.
    for (const auto& entry : _initialShapeAndProbabilities) {
        _shapeAndProbabilities.push_back(entry);
        _shapeAndProbabilities.push_back(GetRotatedShape(entry, 90));
        _shapeAndProbabilities.push_back(GetRotatedShape(entry, 180));
        _shapeAndProbabilities.push_back(GetRotatedShape(entry, 270));
    }
    // Summed in the order GetRandomShape walks the list, so the running sum there ends at this
    // total.
    _totalProbability = 0;
    for (const auto& entry : _shapeAndProbabilities)
        _totalProbability += entry.probability;
}

ShapeAndProbability ShapeProvider::GetRotatedShape(const ShapeAndProbability& s, float angle) {
    ShapeAndProbability turned;
    turned.probability = s.probability;
    turned.shape.reserve(s.shape.size());
    for (Coord c : s.shape) {
        // The turn is about the origin and keeps the cell order, so a first cell of (0, 0) remains
        // the anchor. Rounding is needed because the float cosine of 90 degrees is not exactly 0:
        // (2, 1) comes out only close to (-1, 2).
        const Vec2 v = GetRotatedVector({static_cast<float>(c.x), static_cast<float>(c.y)}, angle);
        turned.shape.push_back(VectorExtensions::RoundToInt(v));
    }
    return turned;
}

Vec2 ShapeProvider::GetRotatedVector(Vec2 vec, float angle) {
    const float radians = angle * PI / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {vec.x * cosine - vec.y * sine, vec.x * sine + vec.y * cosine};
}

// The result refers to a list inside the table, or to the static empty one, so it must not be kept
// beyond the table's life.
const std::vector<Coord>& ShapeProvider::GetRandomShape() {
    static const std::vector<Coord> none;
    if (!Initialized())
        Init();
    if (_shapeAndProbabilities.empty())
        return none;
    // The entry whose stretch of the running sum contains r wins. Expanded weights 1, 1, 1, 1, 3,
    // 3, 3, 3 total 16; r = 5.5 passes the sums 1 to 4 and stops at 7, the fifth entry.
    const float r = Random::Range(0.0f, _totalProbability);
    float sum = 0;
    for (const auto& entry : _shapeAndProbabilities) {
        sum += entry.probability;
        if (r <= sum)
            return entry.shape;
    }
    return _shapeAndProbabilities.back().shape;
}
