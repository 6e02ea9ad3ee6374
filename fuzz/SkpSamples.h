// SkpSamples: model texts of the SketchUp import's fixtures, the seeds of its fuzz targets.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ZymFuzz
{

// Each pair is a file name and the complete text of that file. A definition stands before the
// instances that name it, and a material before the faces and placements that use it.
inline std::vector<std::pair<std::string, std::string>> SkpSamples()
{
    // Four points of three numbers each: a 10 by 10 square in the plane z = 5. The closing newline
    // matters, since the texts below put "end" directly after it.
    const std::string square = "loop 0 0 5 10 0 5 10 10 5 0 10 5\n";
    // Two loops and a polygon that repeats the corners of the first loop.
    const std::string holed = "loop 0 0 0 4 0 0 4 4 0\nloop 1 1 0 2 1 0 2 2 0\npolygon 0 0 0 4 0 0 4 4 0\n";
    return {
        {"empty.skp", "ZYMSKP 1\n"},
        {"placed.skp", "ZYMSKP 1\ndefinition d\nface\n" + square +
                           "end\nend\n"
                           "instance d 1 0 0 0 0 1 0 0 0 0 1 0 100 0 0 1\n"
                           "instance d 1 0 0 0 0 1 0 0 0 0 1 0 10 0 0 0.5\n"},
        {"materials.skp", "ZYMSKP 1\nmaterial tex colour 11223344 opacity 0.25 texture C:\\tex/wood.jpg\n"
                          "material plain colour 55667788\n"
                          "definition d\nface front tex uv 0.1 0 0 0 0 0.2 0 0\n" +
                              square +
                              "end\nend\n"
                              "instance d 1 0 0 0 0 1 0 0 0 0 1 0 1 0 0 1 material plain\n"
                              "group 1 0 0 0 0 1 0 0 0 0 1 0 0 1 0 1 material tex\nface\n" +
                              holed +
                              "end\nend\n"
                              "face front plain\n" +
                              holed + "end\nface back tex\n" + holed + "end\n"},
    };
}

} // namespace ZymFuzz
