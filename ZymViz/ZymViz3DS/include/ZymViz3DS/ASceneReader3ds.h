// ASceneReader3ds: reads a 3DS scene file through lib3ds into entity nodes with face styles.
#pragma once

#include <ZymVizData/AEntitySceneNode.h>
#include <ZymVizData/AFaceStyle.h>
#include <ZymVizData/AGroupSceneNode.h>
#include <ZymVizData/ASceneNode.h>

#include <map>
#include <memory>
#include <string>

struct Lib3dsFile;
struct Lib3dsNode;

namespace ZymCore
{

// Every mesh instance of the file's node hierarchy becomes one entity node, a direct child of one
// group node, in file order; camera and light subtrees are left out. A file is checked before lib3ds
// sees it: a file that is not a regular file of bounded size, or whose chunks lib3ds could not read
// safely, is refused with a log line. One load places at most MaxPlaced vertices and face corners;
// the instances beyond are left out with a log line. Copies share the styles and the node.
class ASceneReader3ds
{
public:
    static constexpr size_t MaxPlaced = size_t(8) << 20;

    ASceneReader3ds();
    ASceneReader3ds(const ASceneReader3ds& other);
    ASceneReader3ds& operator=(const ASceneReader3ds& other);
    virtual ~ASceneReader3ds();

    // False when the file cannot be read or is refused; the reader is then unchanged. True otherwise,
    // even when nothing of the file became a node. Materials are added to the map (the first of a
    // name wins, also against earlier loads); the node is replaced only by a load that made one.
    bool Load(const std::wstring& fileName);
    std::shared_ptr<ASceneNode> GetSceneNode() const { return m_SceneNode; }

protected:
    // Adds the entity nodes of the chain that starts at `node`, and of their descendants, to the group.
    void ParseNodes(Lib3dsFile* file, Lib3dsNode* node, const std::shared_ptr<AGroupSceneNode>& group);
    // The entity node of one mesh instance; empty when the node names no mesh with vertices.
    std::shared_ptr<AEntitySceneNode> CreateSubMesh(Lib3dsFile* file, Lib3dsNode* node);

private:
    std::map<std::string, std::shared_ptr<AFaceStyle>> m_MaterialMap;
    std::shared_ptr<ASceneNode> m_SceneNode;
    // What the current load may still place, in vertices and face corners: a small file can place
    // one large mesh thousands of times.
    size_t m_PlacedLeft = 0;
};

} // namespace ZymCore
