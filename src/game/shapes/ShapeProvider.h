#pragma once

#include "base/Coord.h"
#include "base/Vec2.h"
#include "game/shapes/ShapeAndProbability.h"
#include "game/shapes/ShapeTableLimits.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// The weighted shape table. On first use every authored entry is expanded into itself and its
// turns by 90, 180 and 270 degrees, each with the entry's weight; a draw picks one cell list
// with probability proportional to its weight.
class ShapeProvider {
public:
    static constexpr const char* DEFAULT_NAME = "ShapeTable";

    ShapeProvider() = default;
    explicit ShapeProvider(std::vector<ShapeAndProbability> initialShapeAndProbabilities)
        : _initialShapeAndProbabilities(std::move(initialShapeAndProbabilities)) {}

    // The shared table of an asset: loaded once per name and kept (with its expanded table)
    // for later scenes. Throws AssetException when an entry is empty, does not start at the
    // anchor (0, 0), has a negative weight, or does not fit `limits` (see Validate).
    static std::shared_ptr<ShapeProvider> Load(const std::string& name,
                                               const ShapeTableLimits& limits);
    // Forgets the tables kept by Load.
    static void ClearLoaded();

    // {"shapes": [{"name": "...", "probability": w, "cells": [[x, y], ...]}, ...]}; the first
    // cell of every entry must be [0, 0].
    static ShapeProvider FromJson(const nlohmann::json& json, const std::string& file);
    // Throws AssetException (naming `file` and the field) for an empty table, or an entry that
    // in any turn it is drawn in cannot fit the empty board or would show in a tray slot wider
    // than the distance between slot centres.
    void Validate(const ShapeTableLimits& limits, const std::string& file) const;

    bool Initialized() const { return !_shapeAndProbabilities.empty(); }
    void Init();

    static ShapeAndProbability GetRotatedShape(const ShapeAndProbability& s, float angle);
    // Counter-clockwise by `angle` degrees.
    static Vec2 GetRotatedVector(Vec2 vec, float angle);
    // One weighted draw; the table's own cell list. When float rounding leaves the draw above
    // the last running sum, the last entry is returned, so a draw is never empty unless the
    // table is.
    const std::vector<Coord>& GetRandomShape();

    const std::vector<ShapeAndProbability>& InitialShapeAndProbabilities() const {
        return _initialShapeAndProbabilities;
    }
    const std::vector<ShapeAndProbability>& ShapeAndProbabilities() const {
        return _shapeAndProbabilities;
    }
    float TotalProbability() const { return _totalProbability; }

private:
    // Whether an entry is drawn in its four turns (the authored table) or as it is (a stored
    // expanded table).
    enum class Turns { Drawn, AsGiven };

    std::vector<ShapeAndProbability> _initialShapeAndProbabilities;
    std::vector<ShapeAndProbability> _shapeAndProbabilities;
    float _totalProbability = 0;
};
