#pragma once

#include "base/Rgba.h"
#include "engine/Exceptions.h"
#include "engine/Random.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

// Helpers over any sequence that supports std::begin / std::end.
struct Extensions {
    // The element at an index drawn from the shared generator in [0, count); throws
    // ArgumentOutOfRangeException for an empty sequence without drawing.
    template <class Seq> static auto GetRandom(const Seq& seq) {
        const auto count = static_cast<int>(std::distance(std::begin(seq), std::end(seq)));
        if (count == 0) {
            throw ArgumentOutOfRangeException("GetRandom: the sequence is empty");
        }
        const int index = Random::Range(0, count);
        return *std::next(std::begin(seq), index);
    }

    // Calls action(element) for each element in order, or action(index, element) with the index
    // counted from 0 when the action takes two arguments. An empty std::function or a null
    // function pointer is skipped.
    template <class Seq, class Action> static void ForEach(Seq&& seq, const Action& action) {
        if (IsAbsent(action)) {
            return;
        }
        using Element = decltype(*std::begin(seq));
        if constexpr (std::is_invocable_v<const Action&, int, Element>) {
            int index = 0;
            for (auto&& element : seq) {
                action(index++, element);
            }
        } else {
            for (auto&& element : seq) {
                action(element);
            }
        }
    }

    // True when every element of items occurs in seq; multiplicity is not compared, so empty
    // items give true.
    template <class Seq, class Items> static bool Contains(const Seq& seq, const Items& items) {
        for (const auto& item : items) {
            if (std::find(std::begin(seq), std::end(seq), item) == std::end(seq)) {
                return false;
            }
        }
        return true;
    }

    // Multiset equality: the same elements, each the same number of times, in any order.
    template <class Seq, class Items>
    static bool HasSameElementsSameNumber(const Seq& seq, const Items& items) {
        using Element = std::decay_t<decltype(*std::begin(seq))>;
        std::vector<Element> first(std::begin(seq), std::end(seq));
        std::vector<Element> second(std::begin(items), std::end(items));
        while (!first.empty()) {
            const auto match = std::find(second.begin(), second.end(), first.front());
            if (match == second.end()) {
                return false;
            }
            second.erase(match);
            first.erase(first.begin());
        }
        return second.empty();
    }

    static constexpr Rgba WithAlpha(Rgba colour, float alpha) {
        colour.a = alpha;
        return colour;
    }

private:
    template <class Action> static bool IsAbsent(const Action& action) {
        if constexpr (std::is_pointer_v<Action>) {
            return action == nullptr;
        } else if constexpr (IsStdFunction<Action>::value) {
            return !action;
        } else {
            return false;
        }
    }

    template <class T> struct IsStdFunction : std::false_type {};
    template <class Signature> struct IsStdFunction<std::function<Signature>> : std::true_type {};
};
