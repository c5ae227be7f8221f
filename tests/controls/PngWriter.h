#pragma once
#include <cstdint>
#include <string>

// Writes 32-bit pixels (0xAARRGGBB, top row first) as an 8-bit RGB PNG file.
bool WritePngFile(const std::string& path, int width, int height, const uint32_t* pixels);
