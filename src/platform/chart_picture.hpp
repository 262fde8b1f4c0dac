// The chart surface saved as a picture: a 640 x 480 PNG of the 16 palette colours.
#pragma once
#include <string>

namespace platform {

struct GraphSurface;

// Writes the surface to `path`; false with the reason when it could not be written.
bool writeSurfacePng(const GraphSurface& surface, const std::string& path, std::string& error);
// Saves the surface as korvanix-chart-N.png in the current directory, N the first
// number not yet taken; `fileName` is the name used.
bool saveChartPicture(const GraphSurface& surface, std::string& fileName, std::string& error);

} // namespace platform
