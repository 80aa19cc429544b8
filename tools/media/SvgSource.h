#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelgara::media {

using Palette = std::map<std::string, std::string>;

// Reads "name #rrggbb" lines; '#' at the start of a line is a comment.
Palette LoadPalette(const std::string& path);

// Replaces every @name of the palette; throws std::runtime_error naming the
// first unknown name.
std::string ApplyPalette(const std::string& svg, const Palette& palette);

// Replaces every ${expression} with its value for frame i of n (t = i / n).
// Throws std::runtime_error on a malformed expression.
std::string ExpandFrame(const std::string& svg, int frame, int frames);

// Renders an SVG document to straight RGBA at exactly width x height.
// Throws std::runtime_error when librsvg cannot read it.
std::vector<std::uint8_t> RenderSvg(const std::string& svg, int width, int height,
                                    const std::string& nameForErrors);

std::string ReadTextFile(const std::string& path);

}  // namespace zelgara::media
