"""Build step: writes data assets (JSON files) into C++ that makes the same values.

bake_assets.py FUNCTION OUT.cpp FILE.json...
    Writes OUT.cpp defining `std::span<const Assets::BuiltIn> FUNCTION()`, one entry per FILE
    (named by its stem), whose routine builds the file's value with the JSON library's own
    types. A program given these reads its assets without opening a file or running the parser.

The values are exactly the parser's: an integer without a minus sign is unsigned, one with it
signed, and either falls back to a double where it does not fit; a number with a fraction or an
exponent is the double its text names, written into the C++ as that same text, which the
compiler rounds as the parser does; a repeated key keeps its last value. What the parser
refuses (NaN, Infinity, a number out of a double's range) fails the build.
"""
import json
import math
import pathlib
import re
import sys

UINT64_MAX = 2**64 - 1
INT64_MIN = -(2**63)


class Number:
    def __init__(self, text, is_float):
        self.text = text
        self.is_float = is_float


def refuse(what):
    raise ValueError(f"not JSON: {what}")


def string_literal(value):
    # Octal escapes of three digits cannot run into the character after them.
    out = []
    for byte in value.encode("utf-8"):
        char = chr(byte)
        if 0x20 <= byte < 0x7F and char not in '"\\?':
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return f'std::string("{"".join(out)}", {len(value.encode("utf-8"))})'


def double_literal(text, where):
    if not math.isfinite(float(text)):
        sys.exit(f"bake_assets: {where}: the number {text} does not fit a double")
    # A JSON number is a C++ floating literal once it has a fraction or an exponent.
    return text if re.search(r"[.eE]", text) else text + ".0"


class Writer:
    def __init__(self, where):
        self.where = where
        self.lines = []
        self.count = 0

    def fresh(self):
        self.count += 1
        return f"v{self.count}"

    def argument(self, value):
        """A C++ expression of the value, handing over the local a container was built in."""
        expression = self.expression(value)
        return f"std::move({expression})" if isinstance(value, list) else expression

    def expression(self, value):
        """A C++ expression for a scalar, or the name of a local built for a container."""
        if value is None:
            return "Json(nullptr)"
        if value is True or value is False:
            return f"Json({'true' if value else 'false'})"
        if isinstance(value, Number):
            if not value.is_float:
                number = int(value.text)
                if value.text.startswith("-") and number >= INT64_MIN:
                    # The lowest value has no literal of its own: its negation does not fit.
                    if number == INT64_MIN:
                        return "Json(std::numeric_limits<std::int64_t>::min())"
                    return f"Json(std::int64_t{{{number}}})"
                if not value.text.startswith("-") and number <= UINT64_MAX:
                    return f"Json(std::uint64_t{{{number}u}})"
            return f"Json({double_literal(value.text, self.where)})"
        if isinstance(value, str):
            return f"Json({string_literal(value)})"
        name = self.fresh()
        if isinstance(value, Pairs):
            self.lines.append(f"    Json {name} = Json::object();")
            for key, item in value:
                self.lines.append(f"    {name}[{string_literal(key)}] = {self.argument(item)};")
        else:
            self.lines.append(f"    Json {name} = Json::array();")
            for item in value:
                self.lines.append(f"    {name}.push_back({self.argument(item)});")
        return name



def bake(function, out, files):
    makers = []
    body = []
    for index, file in enumerate(files):
        path = pathlib.Path(file)
        text = path.read_text(encoding="utf-8")
        writer = Writer(str(path))
        value = parse_marked(text, str(path))
        result = writer.expression(value)
        body.append(f"Json Make{index}() {{")
        body.extend(writer.lines)
        body.append(f"    return {result};")
        body.append("}")
        body.append("")
        makers.append((path.stem, f"Make{index}"))
    entries = "\n".join(f'    {{"{name}", &{maker}}},' for name, maker in makers)
    source = f"""// Written by scripts/web/bake_assets.py from the data assets; edit the JSON files instead.
#include "engine/assets/Assets.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>

namespace {{
using Json = nlohmann::json;

{chr(10).join(body)}
const std::array<Assets::BuiltIn, {len(makers)}> ASSETS{{{{
{entries}
}}}};
}} // namespace

std::span<const Assets::BuiltIn> {function}();

std::span<const Assets::BuiltIn> {function}() {{
    return ASSETS;
}}
"""
    target = pathlib.Path(out)
    if not target.exists() or target.read_text(encoding="utf-8") != source:
        target.write_text(source, encoding="utf-8")


class Pairs(list):
    """An object's members in the file's order (a repeated key appears twice)."""


def parse_marked(text, where):
    try:
        return json.loads(
            text,
            parse_int=lambda t: Number(t, False),
            parse_float=lambda t: Number(t, True),
            parse_constant=refuse,
            object_pairs_hook=Pairs,
        )
    except ValueError as error:
        sys.exit(f"bake_assets: {where}: {error}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    bake(sys.argv[1], sys.argv[2], sys.argv[3:])
