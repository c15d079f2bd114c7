#include "engine/Screen.h"

namespace {
int width = Screen::DEFAULT_WIDTH;
int height = Screen::DEFAULT_HEIGHT;
} // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}
float Screen::Dpi() {
    return 160.0f;
}

void Screen::SetSize(int newWidth, int newHeight) {
    width = newWidth > 0 ? newWidth : DEFAULT_WIDTH;
    height = newHeight > 0 ? newHeight : DEFAULT_HEIGHT;
}
