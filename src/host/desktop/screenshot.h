#pragma once
// The picture on screen as a PNG file.

#include <filesystem>
#include <string>

namespace sneakout::desktop {

// Reads the bound frame buffer's `width` x `height` colour pixels and writes them, top row first, as
// an opaque PNG. False with `error` set when the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error);

}  // namespace sneakout::desktop
