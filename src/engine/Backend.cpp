#include "engine/Backend.h"

#include "engine/assets/Assets.h"

#include <filesystem>
#include <system_error>

std::string Backend::ShippedPageAddress(const std::string& name) {
    std::error_code error;
    const std::filesystem::path page =
        std::filesystem::absolute(std::filesystem::path(Assets::Root()) / name, error);
    if (error || !std::filesystem::is_regular_file(page, error))
        return "";
    return "file://" + page.string();
}
