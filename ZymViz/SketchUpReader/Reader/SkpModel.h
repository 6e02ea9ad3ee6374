// SkpModel: the in-memory model of a reader text file, and its parser with the input caps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SkpReader
{

// Caps of one file: the parser refuses a file that goes past any of them.
const std::size_t kMaxFileBytes = 8u << 20;
const std::size_t kMaxLineBytes = 64u << 10;
const std::size_t kMaxMaterials = 4096;
const std::size_t kMaxDefinitions = 4096;
const std::size_t kMaxEntities = 100000; // faces, groups and instances together
const std::size_t kMaxPoints = 1000000;  // corners of every loop and polygon together
const std::size_t kMaxBlockDepth = 32;   // definition, group and face blocks open at once

struct Point3
{
    double x, y, z;
};

struct Material
{
    std::string name;
    bool hasColour = false;
    uint32_t colour = 0; // red in the high byte, alpha in the low byte
    bool hasOpacity = false;
    double opacity = 1.0;
    bool hasTexture = false;
    std::wstring texture;
};

struct Face
{
    std::vector<std::vector<Point3>> loops;    // the outer loop first
    std::vector<std::vector<Point3>> polygons; // the mesh; the loops when none are given
    int front = -1;                            // material index, -1 none
    int back = -1;
    // u = uv[0]x + uv[1]y + uv[2]z + uv[3], v = uv[4]x + uv[5]y + uv[6]z + uv[7].
    double uv[8] = {1, 0, 0, 0, 0, 1, 0, 0};
};

struct Entities;

// A group (its own body) or a component instance (a definition's body, by index).
struct Placement
{
    double matrix[16];
    int material = -1;
    int definition = -1;            // instances only
    std::shared_ptr<Entities> body; // groups only
    std::string definitionName;     // instances only, until resolved
};

struct Entities
{
    std::vector<Face> faces;
    std::vector<Placement> groups;
    std::vector<Placement> instances;
};

struct Model
{
    std::vector<Material> materials;
    std::vector<std::string> definitionNames;
    std::vector<std::shared_ptr<Entities>> definitions;
    std::shared_ptr<Entities> top = std::make_shared<Entities>();
};

// Parses the text of a model file; null with the reason in `error` when the text is not one.
std::shared_ptr<const Model> ParseModel(const std::string& text, std::string& error);

// Reads a model file: only a regular file of at most kMaxFileBytes is read. '\' in the path is
// taken as '/'.
std::shared_ptr<const Model> LoadModelFile(const std::wstring& path, std::string& error);

// The path in the file system's form: '\' as '/', UTF-8.
std::string NativePath(const std::wstring& path);

} // namespace SkpReader
