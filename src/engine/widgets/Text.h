#pragma once

#include "engine/widgets/Graphic.h"
#include "engine/widgets/TextAnchor.h"

#include <string>

// A text label. Font size is in canvas units; the text wraps at the rectangle's width and is
// placed inside the rectangle by alignment. Labels take no pointer hits unless raycastTarget
// is set.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}
    explicit Text(std::string text, int size = 32, TextAnchor anchor = TextAnchor::MiddleCenter)
        : Graphic(false), fontSize(size), alignment(anchor), _text(std::move(text)) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string value) { _text = std::move(value); }

    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

private:
    std::string _text;
};
